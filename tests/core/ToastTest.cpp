/*
 * Plays the toast in a small scene run frame by frame and checks its text, sound, size and opacity
 * over time. Pop changes the label and sets the animator's trigger at once, while the look changes
 * only as the engine runs frames, so the tests pop, advance the clock, then read the clip's phase
 * and the content's scale and alpha. The fixture builds the whole scene and lets one frame pass
 * before each test body. The last test does without the fixture and wakes a toast that has no
 * parts at all.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/TextTranslator.h"
#include "core/Toast.h"
#include "core/ToastPopClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "shell/SfxManager.h"
#include "tests/core/CoreTestSupport.h"

namespace {

// A toast as the game builds it: the toast object with its Animator and clip, a content child with a
// CanvasGroup, and the message label below it; beside it a sound manager with its toast sound.
class ToastTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = std::make_unique<vx::Engine>([this](vx::Scene& s) {
            vx::GameObject* sound = s.Create("SfxManager");
            toastSound = s.Create("ToastSound", sound)->Add<vx::AudioSource>();
            toastSound->clip = "toast.ogg";
            sfx = sound->Add<SfxManager>();
            sfx->ToastSound = toastSound;
            sfx->BackgroundMusic = s.Create("BackgroundMusic", sound)->Add<vx::AudioSource>();

            vx::GameObject* toastObject = s.Create("Toast");
            animator = toastObject->Add<vx::Animator>();
            // The raw pointer is taken before the move, because afterwards the animator's
            // controller owns the clip and the local pointer is empty.
            auto owned = std::make_unique<ToastPopClip>();
            clip = owned.get();
            animator->controller = std::move(owned);
            toast = toastObject->Add<Toast>();
            content = s.Create("Content", toastObject);
            group = content->Add<vx::CanvasGroup>();
            vx::GameObject* label = s.Create("Message", content);
            message = label->Add<vx::Text>();
            // The translator sits on the same object as the Text. The toast is given only the
            // translator, so what the tests read from message->text has passed through it.
            toast->SetMessageText(label->Add<TextTranslator>());
        });
        engine->Load();
        ASSERT_EQ(SfxManager::SSfxManager, sfx);
        engine->Frame(coretest::kFrame);
    }
    // Ends the engine while lang and audio still exist. The raw pointers below point into its
    // scene and must not be used after this.
    void TearDown() override { engine.reset(); }

    // Reads the content child, not the toast object: the pop scales the child.
    float scale() const { return content->rect().localScale.x; }

    // lang and audio are members, so both exist before SetUp builds the engine.
    coretest::LanguageFixture lang;
    vx::RecordingAudio audio;
    std::unique_ptr<vx::Engine> engine;
    SfxManager* sfx = nullptr;
    vx::AudioSource* toastSound = nullptr;
    vx::Animator* animator = nullptr;
    ToastPopClip* clip = nullptr;
    Toast* toast = nullptr;
    vx::GameObject* content = nullptr;
    vx::CanvasGroup* group = nullptr;
    vx::Text* message = nullptr;
};

TEST_F(ToastTest, ASecondToastReplacesTheFirstAtOnceAndTheSoundPlaysTwice) {
    EXPECT_FLOAT_EQ(group->alpha, 0.f);  // out of sight until a message pops
    // Counting from here leaves out any play that happened during SetUp.
    const int before = audio.PlayCount("ToastSound");
    toast->Pop("insufficient_gems");
    EXPECT_EQ(message->text, "Not enough gems");
    // Still set, because no frame has run since the pop.
    EXPECT_TRUE(animator->IsTriggerSet("Pop"));
    // Three frames are about 0.05 s, so the second pop arrives while the first toast is still
    // growing in.
    coretest::RunFrames(*engine, 3);
    toast->Pop("insufficient_coins");
    EXPECT_EQ(message->text, "Not enough coins");
    EXPECT_EQ(audio.PlayCount("ToastSound") - before, 2);
    EXPECT_TRUE(lang.services.log.Errors().empty());
}

TEST_F(ToastTest, AnUnknownKeyShowsTheKey) {
    toast->Pop("you do not have an internet connection!");
    EXPECT_EQ(message->text, "you do not have an internet connection!");
    // The fallback to the key is reported, with exactly one error for one pop.
    EXPECT_EQ(lang.services.log.Errors().size(), 1u);
}

TEST_F(ToastTest, PopGrowsInHoldsAndFadesOutWithoutDeactivating) {
    toast->Pop("insufficient_gems");
    coretest::RunFrames(*engine, 1);
    EXPECT_FALSE(animator->IsTriggerSet("Pop"));  // consumed
    EXPECT_GT(scale(), 0.6f);
    EXPECT_LT(scale(), 1.f);
    EXPECT_GT(group->alpha, 0.f);
    EXPECT_LT(group->alpha, 0.2f);

    // One frame has already run, so it is taken off: 1/60 + (0.25 - 1/60) = 0.25 s.
    coretest::RunSeconds(*engine, 0.25 - 1 / 60.0);  // 0.25 s after the pop
    EXPECT_NEAR(scale(), 1.f, 1e-4);
    EXPECT_NEAR(group->alpha, 1.f, 1e-4);

    coretest::RunSeconds(*engine, 1.75);  // 2.0 s
    EXPECT_FLOAT_EQ(group->alpha, 1.f);
    EXPECT_EQ(clip->phase(), ToastPopClip::Phase::Hold);

    coretest::RunSeconds(*engine, 0.4);  // 2.4 s: fading
    EXPECT_EQ(clip->phase(), ToastPopClip::Phase::FadeOut);
    EXPECT_GT(group->alpha, 0.f);
    EXPECT_LT(group->alpha, 1.f);

    coretest::RunSeconds(*engine, 0.3);  // 2.7 s: gone
    EXPECT_FLOAT_EQ(group->alpha, 0.f);
    EXPECT_EQ(clip->phase(), ToastPopClip::Phase::Hidden);
    EXPECT_TRUE(toast->gameObject()->activeInHierarchy());
    EXPECT_TRUE(content->activeInHierarchy());
    EXPECT_FALSE(group->blocksRaycasts);  // a toast never swallows a tap

    // Hidden, the next message pops at once.
    toast->Pop("insufficient_coins");
    coretest::RunFrames(*engine, 1);
    EXPECT_GT(group->alpha, 0.f);
    EXPECT_EQ(clip->phase(), ToastPopClip::Phase::GrowIn);
}

TEST_F(ToastTest, APopWhileFadingRestartsTheGrowInFromTheCurrentLook) {
    toast->Pop("insufficient_gems");
    // 2.45 s lies inside the fade, which the test above sees running at 2.4 s and finished by 2.7
    // s.
    coretest::RunSeconds(*engine, 2.45);
    ASSERT_EQ(clip->phase(), ToastPopClip::Phase::FadeOut);
    const float fading = group->alpha;
    ASSERT_GT(fading, 0.f);
    ASSERT_LT(fading, 1.f);

    toast->Pop("insufficient_coins");
    coretest::RunFrames(*engine, 1);
    EXPECT_EQ(clip->phase(), ToastPopClip::Phase::GrowIn);
    EXPECT_GE(group->alpha, fading);  // no blink
    // The clip's clock starts again at the pop: one frame in, it reads one frame and not 2.45 s
    // and more.
    EXPECT_NEAR(clip->elapsed(), 1 / 60.0, 1e-6);

    coretest::RunSeconds(*engine, 0.25);
    EXPECT_NEAR(group->alpha, 1.f, 1e-4);
    // About 2.17 s after the second pop. A clock carried over from the first toast would have
    // hidden it long before this.
    coretest::RunSeconds(*engine, 1.9);  // the whole hold again
    EXPECT_FLOAT_EQ(group->alpha, 1.f);
    coretest::RunSeconds(*engine, 0.6);
    EXPECT_FLOAT_EQ(group->alpha, 0.f);
}

TEST(ToastWiring, AToastWithoutLabelOrAnimatorNamesBothWhenItWakesAndPopsWithoutCrashing) {
    coretest::LanguageFixture lang;
    Toast* toast = nullptr;
    vx::Engine engine([&](vx::Scene& s) { toast = s.Create("Toast")->Add<Toast>(); });
    engine.Load();
    EXPECT_TRUE(lang.services.log.Contains("Toast on /Toast: no message text"));
    EXPECT_TRUE(lang.services.log.Contains("Toast on /Toast: no Animator"));
    // Neither pop may add an error, so the count stays at the two reported on waking.
    toast->Pop("insufficient_gems");
    toast->Pop("insufficient_gems");
    EXPECT_EQ(lang.services.log.Errors().size(), 2u);
}

}  // namespace
