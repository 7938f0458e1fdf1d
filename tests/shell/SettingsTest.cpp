/*
 * Drives the settings toggles and the sound manager in small built scenes and checks what a player
 * would see and hear. A call to get_btn goes from the toggle's number to its btnSettings state,
 * its picture and caption, and, for music and effects, to the switches held by the sound manager.
 * The checks read the sprites, captions and voices directly, and use the recorded plays and logged
 * errors in ShellServices. Order matters: the stored switches are set while the scene is built,
 * the first frame applies them to the voices, and opening the panel wakes the settings code and
 * writes the captions.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/TextTranslator.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "shell/Settings.h"
#include "shell/SfxManager.h"
#include "shell/btnSettings.h"
#include "shell/sfxOn_Enable.h"
#include "tests/shell/UiTestSupport.h"

namespace {

using uitest::kFrame;

// The settings panel (off at start) with four toggles: music, effects, language and one of a name the
// game does not know. Every toggle's picture starts as "authored".
struct SettingsScene {
    SfxManager* sfx = nullptr;
    Settings* settings = nullptr;
    vx::GameObject* panel = nullptr;
    // Parallel lists: index i in toggles, states and captions is the same toggle, and it is also
    // the number passed to get_btn.
    std::vector<vx::GameObject*> toggles;
    std::vector<btnSettings*> states;
    std::vector<vx::Text*> captions;

    // Appends to the three lists without clearing them, so a SettingsScene is good for one build;
    // the table test makes a fresh one for each case.
    void Build(vx::Scene& s) {
        sfx = uitest::BuildSound(s, nullptr);
        panel = s.Create("Settings");
        panel->SetActive(false);
        settings = panel->Add<Settings>();
        settings->btn_on = "btn_on";
        settings->btn_off = "btn_off";
        // This order fixes the numbers the tests use: 0 music, 1 effects, 2 language, 3 the
        // unknown name.
        for (const char* name : {"Btn_music", "Btn_soundEffects", "Btn_language", "Btn_vibration"}) {
            vx::GameObject* t = s.Create(name, panel);
            t->Add<vx::Image>()->sprite = "authored";
            btnSettings* state = t->Add<btnSettings>();
            state->btn_name = name;
            vx::GameObject* caption = s.Create("caption", t);
            captions.push_back(caption->Add<vx::Text>());
            state->btn_text = caption->Add<TextTranslator>();
            toggles.push_back(t);
            states.push_back(state);
        }
        // Tests that push further entries into settingsBtn leave toggles at four, so the sprite
        // and state checks by index still name the built toggles.
        settings->settingsBtn = toggles;
    }
    const std::string& sprite(int i) const {
        return toggles[static_cast<size_t>(i)]->Get<vx::Image>()->sprite;
    }
};

// Holds one settings scene for the tests that need no table. A test calls Load itself, because
// what has to be set before the first frame differs from test to test.
class SettingsTest : public ::testing::Test {
protected:
    // `prepare` runs in the build, before the sound manager's first frame applies the switches.
    void Load(const std::function<void(SettingsScene&)>& prepare = {}) {
        // The builder is kept by the engine and can run again on a scene load, so prepare is
        // captured by value and does not depend on the caller's argument.
        engine = std::make_unique<vx::Engine>([this, prepare](vx::Scene& s) {
            scene.Build(s);
            if (prepare) prepare(scene);
        });
        engine->Load();
        engine->Frame(kFrame);
    }
    // Volumes in the order effects() gives them, so a test can compare all the effect voices with
    // one expected list.
    std::vector<float> EffectVolumes() const {
        std::vector<float> v;
        for (vx::AudioSource* a : scene.sfx->effects()) v.push_back(a->volume());
        return v;
    }

    // Members are destroyed in reverse order: the engine goes first, while the scene pointers and
    // the services it was built with still exist.
    uitest::ShellServices env;
    SettingsScene scene;
    std::unique_ptr<vx::Engine> engine;
};

// Each case clicks one toggle once, in a scene of its own, so no switch or recorded sound carries
// over from the case before.
TEST(SettingsToggles, FlipTheirSwitchTheirLookAndTheirCaption) {
    struct Case {
        const char* label;
        int toggle;
        bool startOn;
        std::vector<float> clicks;  // ButtonSound plays, by the volume each was played at
        bool musicOff, effectsOff, musicPaused;
        int musicPlays;
        float effectVolume;
        const char* sprite;
        const char* caption;
        bool on;
    };
    // The click volumes show the order of steps. Turning a known toggle off clicks twice, turning
    // it on clicks once. "effects off" gives {1, 0}: the first click sounds before the effects are
    // muted, the second after. "effects on" gives {0}: its single click is played while the
    // effects are still muted.
    const std::vector<Case> cases = {
        {"music off", 0, true, {1, 1}, true, false, true, 0, 1, "btn_off", "Off!", false},
        {"music on", 0, false, {1}, false, false, false, 1, 1, "btn_on", "On!", true},
        {"effects off", 1, true, {1, 0}, false, true, false, 0, 0, "btn_off", "Off!", false},
        {"effects on", 1, false, {0}, false, false, false, 0, 1, "btn_on", "On!", true},
        {"language off", 2, true, {1, 1}, false, false, false, 0, 1, "btn_off", "Off!", false},
        {"language on", 2, false, {1}, false, false, false, 0, 1, "btn_on", "On!", true},
        {"an unknown toggle", 3, true, {1}, false, false, false, 0, 1, "authored", "On!", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        uitest::ShellServices env;
        SettingsScene s;
        vx::Engine engine([&](vx::Scene& sc) {
            s.Build(sc);
            // A toggle that is off matches its switch being on.
            s.states[static_cast<size_t>(c.toggle)]->on = c.startOn;
            // Only music and effects have a switch in the sound manager, with the opposite sense:
            // startOn false becomes musicOff true. It has to be set here, since the first frame
            // reads it.
            if (c.toggle == 0) s.sfx->musicOff = !c.startOn;
            if (c.toggle == 1) s.sfx->soundsEffectOff = !c.startOn;
        });
        engine.Load();
        engine.Frame(kFrame);
        s.panel->SetActive(true);
        // The first frame has already played the background music once. Clearing after it makes
        // musicPlays count only what the click causes: 1 for "music on", 0 for the rest.
        env.audio.Clear();

        s.settings->get_btn(c.toggle);
        EXPECT_EQ(env.audio.PlayVolumes("ButtonSound"), c.clicks);
        EXPECT_EQ(s.sfx->musicOff, c.musicOff);
        EXPECT_EQ(s.sfx->soundsEffectOff, c.effectsOff);
        EXPECT_EQ(s.sfx->BackgroundMusic->isPaused(), c.musicPaused);
        EXPECT_EQ(env.audio.PlayCount("BackgroundMusic"), c.musicPlays);
        // Turning the music off pauses it and leaves its volume at 1, unlike the box opening,
        // which works through the volume.
        EXPECT_FLOAT_EQ(s.sfx->BackgroundMusic->volume(), 1);
        for (vx::AudioSource* a : s.sfx->effects())
            EXPECT_FLOAT_EQ(a->volume(), c.effectVolume) << a->gameObject()->name();
        EXPECT_EQ(s.sprite(c.toggle), c.sprite);
        EXPECT_EQ(s.captions[static_cast<size_t>(c.toggle)]->text, c.caption);
        EXPECT_EQ(s.states[static_cast<size_t>(c.toggle)]->on, c.on);
        // A click must not repaint its neighbours: they keep the authored picture although their
        // state is on.
        for (int other = 0; other < 4; ++other)
            if (other != c.toggle) {
                EXPECT_EQ(s.sprite(other), "authored");
            }
        // The unknown toggle still clicks once, but logs one error and keeps its state, picture
        // and caption.
        EXPECT_EQ(env.services.log.Errors().size(), c.toggle == 3 ? 1u : 0u);
    }
}

TEST_F(SettingsTest, AToggleClickedTwiceComesBackToWhereItWas) {
    Load();
    scene.panel->SetActive(true);
    env.audio.Clear();
    scene.settings->get_btn(1);
    scene.settings->get_btn(1);
    EXPECT_FALSE(scene.sfx->soundsEffectOff);
    EXPECT_TRUE(scene.states[1]->on);
    EXPECT_EQ(scene.sprite(1), "btn_on");
    EXPECT_EQ(scene.captions[1]->text, "On!");
    // The first call plays at 1 and then, with the effects muted, at 0. The second call clicks
    // before it unmutes them, which adds the last 0.
    EXPECT_EQ(env.audio.PlayVolumes("ButtonSound"), (std::vector<float>{1, 0, 0}));
    // The sound scene has 15 effect voices, and the second click brings every one back to full
    // volume.
    EXPECT_EQ(EffectVolumes(), std::vector<float>(15, 1.f));
}

TEST_F(SettingsTest, ToggleNumbersOutsideTheListOrWithoutAToggleChangeNothing) {
    // Makes a list of six: 0 to 3 are whole toggles, 4 is null, and 5 is an object without
    // btnSettings or Image. Waking therefore logs three errors, one for 4 and two for 5.
    Load([](SettingsScene& s) {
        s.settings->settingsBtn.push_back(nullptr);
        s.settings->settingsBtn.push_back(s.panel);  // no btnSettings on it
    });
    scene.panel->SetActive(true);  // wakes the panel: the missing toggle and the bare one are named
    EXPECT_TRUE(env.services.log.Contains("Settings on /Settings: no toggle 4"));
    EXPECT_TRUE(env.services.log.Contains("Settings on /Settings: no btnSettings on toggle 5 (Settings)"));
    EXPECT_TRUE(env.services.log.Contains("Settings on /Settings: no Image on toggle 5 (Settings)"));
    ASSERT_EQ(env.services.log.Errors().size(), 3u);
    env.services.log.Clear();
    env.audio.Clear();
    // -1, 6 and 1000 lie outside the six entries and log one error each. 4 and 5 are inside the
    // list but were named at waking, so clicking them is silent.
    for (int num : {-1, 4, 5, 6, 1000}) scene.settings->get_btn(num);
    EXPECT_EQ(env.services.log.Errors().size(), 3u);  // numbers outside the list; 4 and 5 are left out
    EXPECT_TRUE(env.audio.entries().empty());
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(scene.states[static_cast<size_t>(i)]->on);
        EXPECT_EQ(scene.sprite(i), "authored");
    }

    // With no valid toggle chosen so far, each of these two calls logs one error, taking the count
    // from 3 to 5, and plays nothing.
    scene.settings->btn_click();  // nothing chosen yet
    scene.settings->color_changer();
    EXPECT_EQ(env.services.log.Errors().size(), 5u);
    EXPECT_TRUE(env.audio.entries().empty());
}

TEST_F(SettingsTest, WithoutASoundManagerAToggleIsLeftAsItIs) {
    Load();
    scene.panel->SetActive(true);
    engine->scene().Destroy(scene.sfx->gameObject());
    engine->Frame(kFrame);
    // An assertion that ends the test, because with a live manager the click below would flip the
    // toggle and prove nothing.
    ASSERT_EQ(SfxManager::SSfxManager, nullptr);
    scene.settings->get_btn(0);
    EXPECT_TRUE(scene.states[0]->on);
    EXPECT_EQ(scene.sprite(0), "authored");
    EXPECT_TRUE(env.services.log.Contains("no sound manager"));
}

TEST_F(SettingsTest, RestoredTogglesShowTheOffLookAndCaptionWhenThePanelOpens) {
    Load([](SettingsScene& s) {
        s.states[0]->on = false;
        s.states[2]->on = false;
        s.settings->settingsBtn.push_back(nullptr);  // a hole in the list is passed over
    });
    // Called while the panel is still off: it repaints the toggles whose state is off and leaves
    // the others as authored, without touching a caption.
    scene.settings->updateBtn();
    EXPECT_EQ(scene.sprite(0), "btn_off");
    EXPECT_EQ(scene.sprite(1), "authored");
    EXPECT_EQ(scene.sprite(2), "btn_off");
    EXPECT_EQ(scene.sprite(3), "authored");
    EXPECT_EQ(scene.captions[0]->text, "");  // captions are written when the panel opens

    scene.panel->SetActive(true);
    EXPECT_EQ(scene.captions[0]->text, "Off!");
    EXPECT_EQ(scene.captions[1]->text, "On!");
    EXPECT_EQ(scene.captions[2]->text, "Off!");
    engine->Frame(kFrame);  // the captions' own first frame keeps the state shown
    EXPECT_EQ(scene.captions[0]->text, "Off!");

    // Changes the table after the captions were written; closing and opening the panel looks the
    // text up again.
    GameMultiLang::Fields["off"] = "Aus";
    scene.panel->SetActive(false);
    scene.panel->SetActive(true);
    EXPECT_EQ(scene.captions[2]->text, "Aus");
}

// Start-up and the box opening's sound steps, with the switches as stored.
TEST(SoundManager, FirstFrameAndBoxOpeningLevelsFollowTheSwitches) {
    struct Case {
        bool musicOff, effectsOff;
        bool paused;
        float musicAtStart, musicInBox, musicAfterBox, effects;
    };
    // In the box the music drops to 0.3 if it is on and to 0 if it is off. CheckSFX then returns
    // it to 1 or leaves it at 0. The paused state stays the same throughout, so a player who
    // turned the music off does not get it back from a box opening.
    const Case cases[] = {
        {false, false, false, 1, 0.3f, 1, 1},
        {true, false, true, 1, 0, 0, 1},
        {false, true, false, 1, 0.3f, 1, 0},
        {true, true, true, 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "musicOff " << c.musicOff << " effectsOff " << c.effectsOff);
        uitest::ShellServices env;
        SfxManager* sfx = nullptr;
        vx::Engine engine([&](vx::Scene& s) {
            sfx = uitest::BuildSound(s, nullptr);
            sfx->musicOff = c.musicOff;
            sfx->soundsEffectOff = c.effectsOff;
        });
        engine.Load();
        // Loading alone starts nothing; the music is started by the first frame, even with
        // musicOff set, and is then held paused.
        EXPECT_EQ(env.audio.PlayCount("BackgroundMusic"), 0);
        engine.Frame(kFrame);
        EXPECT_EQ(env.audio.PlayCount("BackgroundMusic"), 1);
        EXPECT_EQ(sfx->BackgroundMusic->isPaused(), c.paused);
        EXPECT_FLOAT_EQ(sfx->BackgroundMusic->volume(), c.musicAtStart);
        for (vx::AudioSource* a : sfx->effects()) EXPECT_FLOAT_EQ(a->volume(), c.effects);

        sfx->boxSFX();
        EXPECT_FLOAT_EQ(sfx->BackgroundMusic->volume(), c.musicInBox);
        EXPECT_EQ(sfx->BackgroundMusic->isPaused(), c.paused);
        sfx->CoinsSound->Play();
        // The recorded volume shows that a muted effect is still played, at volume 0, rather than
        // skipped.
        EXPECT_EQ(env.audio.PlayVolumes("CoinsSound"), std::vector<float>{c.effects});

        sfx->CheckSFX();
        EXPECT_FLOAT_EQ(sfx->BackgroundMusic->volume(), c.musicAfterBox);
        EXPECT_EQ(sfx->BackgroundMusic->isPaused(), c.paused);
        EXPECT_EQ(env.audio.PlayCount("BackgroundMusic"), 1);  // CheckSFX never starts the music
    }
}

TEST(SoundManager, PublicOperationsPlayPauseAndSwitchVoices) {
    uitest::ShellServices env;
    SfxManager* sfx = nullptr;
    vx::Engine engine([&](vx::Scene& s) { sfx = uitest::BuildSound(s, nullptr); });
    engine.Load();
    engine.Frame(kFrame);
    env.audio.Clear();

    sfx->PauseAll();
    EXPECT_TRUE(sfx->BackgroundMusic->isPaused());
    for (vx::AudioSource* a : sfx->effects()) EXPECT_FLOAT_EQ(a->volume(), 0);
    // Leaves the music at the box opening's level so that PlayAll has to restore the volume as
    // well as resume.
    sfx->BackgroundMusic->SetVolume(0.3f);
    sfx->PlayAll();
    EXPECT_FALSE(sfx->BackgroundMusic->isPaused());
    EXPECT_FLOAT_EQ(sfx->BackgroundMusic->volume(), 1);
    for (vx::AudioSource* a : sfx->effects()) EXPECT_FLOAT_EQ(a->volume(), 1);
    EXPECT_EQ(env.audio.PlayCount("BackgroundMusic"), 1);

    sfx->pauseBackgroundMusic();
    EXPECT_TRUE(sfx->BackgroundMusic->isPaused());
    // Same idea at 0: resuming the music alone must also make it audible again.
    sfx->BackgroundMusic->SetVolume(0);
    sfx->playBackgroundMusic();
    EXPECT_FALSE(sfx->BackgroundMusic->isPaused());
    EXPECT_FLOAT_EQ(sfx->BackgroundMusic->volume(), 1);

    // Both clips go through the one SkirmerVoice source, so the plays are counted under that name
    // and the last entry tells which clip was set.
    sfx->SkirmersVoice_play("voice_mira.ogg");
    sfx->SkirmersVoice_play("voice_bolt.ogg");
    ASSERT_EQ(env.audio.PlayCount("SkirmerVoice"), 2);
    EXPECT_EQ(env.audio.entries().back().clip, "voice_bolt.ogg");
    sfx->Play(sfx->GemsSound);
    EXPECT_EQ(env.audio.PlayCount("GemsSound"), 1);

    // A null source and a missing voice source are each answered with one logged error instead of
    // a play.
    sfx->Play(nullptr);
    sfx->SkirmerVoice = nullptr;
    sfx->SkirmersVoice_play("voice_lost.ogg");
    EXPECT_EQ(env.services.log.Errors().size(), 2u);
}

TEST(SoundManager, TheFirstLiveManagerKeepsTheSingletonUntilItGoes) {
    uitest::ShellServices env;
    SfxManager* first = nullptr;
    SfxManager* second = nullptr;
    vx::Engine engine([&](vx::Scene& s) {
        first = uitest::BuildSound(s, nullptr, "First");
        second = uitest::BuildSound(s, nullptr, "Second");
    });
    engine.Load();
    EXPECT_EQ(SfxManager::SSfxManager, first);
    // The second manager never held the singleton, so its going must not clear the pointer to the
    // first.
    engine.scene().Destroy(second->gameObject());
    engine.Frame(kFrame);
    EXPECT_EQ(SfxManager::SSfxManager, first);
    engine.scene().Destroy(first->gameObject());
    engine.Frame(kFrame);
    EXPECT_EQ(SfxManager::SSfxManager, nullptr);

    // By now both managers are gone. The reload runs the builder again, which assigns first and
    // second anew through the captured references.
    vx::Application::LoadScene(0);  // a reload: the new scene's first manager takes it
    engine.Frame(kFrame);
    ASSERT_NE(SfxManager::SSfxManager, nullptr);
    EXPECT_EQ(SfxManager::SSfxManager, first);  // the builder's pointer now names the new scene's one
    EXPECT_EQ(SfxManager::SSfxManager->gameObject()->name(), "First");
    engine.Shutdown();
    EXPECT_EQ(SfxManager::SSfxManager, nullptr);
}

// Switching the object on plays its sound, switching it off does not: on, off, on makes two plays.
// Without a sound the component logs one error at its first waking and stays quiet at later ones.
TEST(SoundOnShow, PlaysAtEveryActivation) {
    uitest::ShellServices env;
    vx::GameObject* shown = nullptr;
    vx::GameObject* mute = nullptr;
    vx::Engine engine([&](vx::Scene& s) {
        shown = s.Create("Shown");
        shown->SetActive(false);
        vx::AudioSource* pop = s.Create("Pop", shown)->Add<vx::AudioSource>();
        shown->Add<sfxOn_Enable>()->sound = pop;
        mute = s.Create("Mute");
        mute->SetActive(false);
        mute->Add<sfxOn_Enable>();
    });
    engine.Load();
    EXPECT_EQ(env.audio.PlayCount("Pop"), 0);
    shown->SetActive(true);
    shown->SetActive(false);
    shown->SetActive(true);
    EXPECT_EQ(env.audio.PlayCount("Pop"), 2);
    mute->SetActive(true);  // named when it first wakes, and only then
    mute->SetActive(false);
    mute->SetActive(true);
    EXPECT_TRUE(env.services.log.Contains("sfxOn_Enable on /Mute: no sound"));
    EXPECT_EQ(env.services.log.Errors().size(), 1u);
}

}  // namespace
