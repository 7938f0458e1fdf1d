// The local advert network's full-screen view, driven through the engine's frames and real taps: it
// blocks the game beneath it, counts down, offers its close button at once for a rewarded video and
// after five seconds for an interstitial, and plays its story's sounds once each, at the level the game
// gives its effects.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ads/AdvertOverlay.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/services/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace {

// Time moves only by this step, so a check some seconds into an advert lands on the same frame in
// each run.
constexpr float kFrame = 1.f / 60.f;
const std::string kKey = "00112233445566778899aabbccddeeff0011223344556677";

// The loading, failed-load and expiry callbacks leave no line, so `lines` holds just what a show
// reported, in order, and can be compared whole.
struct Heard : vx::RewardedVideoListener {
    std::vector<std::string> lines;
    void OnRewardedVideoLoaded(bool) override {}
    void OnRewardedVideoFailedToLoad() override {}
    void OnRewardedVideoShowFailed() override { lines.push_back("show failed"); }
    void OnRewardedVideoShown() override { lines.push_back("shown"); }
    void OnRewardedVideoClicked() override { lines.push_back("clicked"); }
    void OnRewardedVideoClosed(bool finished) override {
        lines.push_back(finished ? "closed finished" : "closed");
    }
    void OnRewardedVideoFinished(double, const std::string&) override { lines.push_back("finished"); }
    void OnRewardedVideoExpired() override {}
};

// The service, the log and the effects level belong to the fixture, not to the scene, so they live
// through a scene reload. `log` must stay declared before `ads`, which is constructed with it.
struct OverlayTest : ::testing::Test {
    vx::CaptureLog log;
    vx::RecordingAudio audio;
    vx::LocalAdvertService ads{vx::AdvertFill::Fill, log};
    Heard heard;
    float effects = 1;  // the game's level for its effects, as the overlay asks for it
    std::unique_ptr<vx::Engine> engine;
    vx::AdvertOverlay* overlay = nullptr;
    int gameTaps = 0;

    void SetUp() override {
        // The requests are reached through static calls, not through an engine, so a reload asked
        // for in one test could reach the next. They are cleared on both sides of each test.
        vx::Application::ClearRequests();
        // The builder runs at `Load` and again at a reload, which points `overlay` at the new
        // scene's view. A pointer copied before a reload must not be used after it.
        engine = std::make_unique<vx::Engine>([this](vx::Scene& s) {
            vx::GameObject* canvas = s.Create("Canvas");
            canvas->rect().Stretch();
            // A game button under the advert.
            vx::GameObject* game = s.Create("game_button", canvas);
            game->rect().Stretch();
            game->Add<vx::Image>();
            game->Add<vx::Button>()->onClick.AddListener([this] { ++gameTaps; });
            vx::AdvertCaptions captions;
            // The brackets show that a caption went through `translate`: the key `ad_reward_hint`
            // must come out as `[ad_reward_hint]`.
            captions.translate = [](const std::string& key) { return "[" + key + "]"; };
            vx::AdvertArt art;
            // This reads the member at each call, so a test can change `effects` while an advert
            // is running.
            art.effectsLevel = [this] { return effects; };
            overlay = vx::AdvertOverlay::Build(s, canvas, ads, art, captions);
        });
        engine->Load();
        ads.SetRewardedVideoListener(&heard);
        ads.Initialize(kKey, {.interstitial = true, .rewardedVideo = true}, true);
        Seconds(1.1f);  // both kinds load
    }
    void TearDown() override {
        // The listener goes first, so an advert that ends because its view is destroyed cannot add
        // lines to `heard`. The engine then goes while the service and `effects`, which the
        // overlay was built with, still exist.
        ads.SetRewardedVideoListener(nullptr);
        engine.reset();
        vx::Application::ClearRequests();
    }
    void Seconds(float s) {
        // Adding a half rounds to the nearest whole frame, so float error cannot drop one: 0.1 s
        // gives 6 frames and 1.1 s gives 66.
        for (int i = 0, n = static_cast<int>(s * 60 + 0.5f); i < n; ++i) engine->Frame(kFrame);
    }
    vx::GameObject* Find(const char* name) { return engine->scene().Find(name); }
    // The tap goes to a point on the canvas, not to the button's handler, so whatever covers that
    // point can take it. The name must exist in the scene, as the result of `Find` is not checked.
    void Tap(const char* name) { engine->events().Tap(Find(name)->rect().canvasBounds.Center()); }
    std::string Countdown() { return Find("ad_countdown")->Get<vx::Text>()->text; }
};

TEST_F(OverlayTest, ARewardedVideoCoversTheGameCountsDownAndClosesAtOnceWithoutItsReward) {
    ASSERT_TRUE(ads.CanShow(vx::AdvertType::RewardedVideo));
    ASSERT_TRUE(ads.Show(vx::AdvertType::RewardedVideo));
    Seconds(0.1f);
    EXPECT_TRUE(overlay->view()->activeInHierarchy());
    // About 14.9 of the 15 seconds are left here, and 11.9 at the next reading, shown as 15 and
    // 12. A countdown that rounded down would read 14 and 11.
    EXPECT_EQ(Countdown(), "15");
    EXPECT_EQ(Find("ad_hint")->Get<vx::Text>()->text, "[ad_reward_hint]");
    // The game's button fills the canvas, so this point is on it. The same tap counts once the
    // advert has closed, which proves that the cover, not the position, stopped it here.
    engine->events().Tap({540, 1500});
    EXPECT_EQ(gameTaps, 0) << "the advert takes every tap";
    Seconds(3);
    EXPECT_EQ(Countdown(), "12");
    EXPECT_TRUE(Find("ad_close")->Get<vx::Button>()->interactable);
    Tap("ad_close");
    Seconds(0.1f);
    EXPECT_FALSE(overlay->view()->activeInHierarchy());
    // A plain "closed", with no "finished" before it, is how the game learns that the video was
    // left early and earns nothing.
    EXPECT_EQ(heard.lines, (std::vector<std::string>{"shown", "closed"}));
    engine->events().Tap({540, 1500});
    EXPECT_EQ(gameTaps, 1) << "the game takes taps again";
}

TEST_F(OverlayTest, AnInterstitialCanBeClosedByButtonOrBackKeyOnlyAfterFiveSeconds) {
    ASSERT_TRUE(ads.Show(vx::AdvertType::Interstitial));
    Seconds(4.5f);
    EXPECT_FALSE(Find("ad_close")->Get<vx::Button>()->interactable);
    EXPECT_TRUE(Find("ad_close_in")->activeInHierarchy());
    // Both ways out are tried at 4.5 s, and the view must still be up at 4.6 s. The next half
    // second passes the five-second mark, at 5.1 s, with 9.9 s left shown as 10.
    Tap("ad_close");
    engine->Post(vx::KeyEvent{"Escape"});
    Seconds(0.1f);
    EXPECT_TRUE(overlay->view()->activeInHierarchy()) << "too early to close";
    Seconds(0.5f);
    EXPECT_EQ(Countdown(), "10");
    EXPECT_TRUE(Find("ad_close")->Get<vx::Button>()->interactable);
    EXPECT_FALSE(Find("ad_close_in")->activeInHierarchy());
    engine->Post(vx::KeyEvent{"Escape"});  // the back key closes it as the button would
    Seconds(0.1f);
    EXPECT_FALSE(overlay->view()->activeInHierarchy());
}

TEST_F(OverlayTest, AVideoWatchedToTheEndLeavesByItselfAfterPlayingEachSoundOfItsStory) {
    ASSERT_TRUE(ads.Show(vx::AdvertType::RewardedVideo));
    // The tap comes at 13.4 s and the next wait ends at 15.1 s, just past the video's end. The
    // click must not end the advert: "finished" and "closed finished" still follow it.
    Seconds(13.4f);
    Tap("ad_play");  // the end card's call to action
    Seconds(1.7f);
    EXPECT_FALSE(overlay->view()->activeInHierarchy());
    EXPECT_EQ(heard.lines, (std::vector<std::string>{"shown", "clicked", "finished", "closed finished"}));
    // The counts are totals for the whole story, so a sound used at several moments counts once
    // for each of them. A higher number would mean that a moment fired again on a later frame.
    EXPECT_EQ(audio.PlayCount("sound_box.ogg"), 2);
    EXPECT_EQ(audio.PlayCount("sound_coins.ogg"), 1);
    EXPECT_EQ(audio.PlayCount("sound_gems.ogg"), 1);
    EXPECT_EQ(audio.PlayCount("sound_newskirmer.ogg"), 1);
    EXPECT_EQ(audio.PlayCount("sound_levelup.ogg"), 1);
    EXPECT_EQ(audio.PlayCount("sound_result.ogg"), 3);

    // The next advert of that kind is there a second later, and its story starts over.
    Seconds(1.1f);
    ASSERT_TRUE(ads.Show(vx::AdvertType::RewardedVideo));
    Seconds(0.1f);
    EXPECT_EQ(Countdown(), "15");
    // The logo must be visible again 0.1 s into the second run, so the view has been put back to
    // its opening state and not left at the end card.
    EXPECT_TRUE(Find("logo")->activeInHierarchy());
}

TEST_F(OverlayTest, EachSoundPlaysAtTheGamesEffectsLevelAsItIsWhenTheSoundComes) {
    effects = 0;  // effects switched off before the advert
    ASSERT_TRUE(ads.Show(vx::AdvertType::RewardedVideo));
    Seconds(5);
    // There is one volume for each play, so a muted sound is still played and recorded, at level
    // 0. Both box sounds and the coins fall within the first 5 s.
    EXPECT_EQ(audio.PlayVolumes("sound_box.ogg"), (std::vector<float>{0, 0}));
    EXPECT_EQ(audio.PlayVolumes("sound_coins.ogg"), std::vector<float>{0});
    effects = 1;  // and back on
    Seconds(5.5f);
    EXPECT_EQ(audio.PlayVolumes("sound_newskirmer.ogg"), std::vector<float>{1});
    // Only two of the story's three result sounds have come by 10.5 s. Both carry the new level,
    // so the level was not fixed when the advert began.
    EXPECT_EQ(audio.PlayVolumes("sound_result.ogg"), (std::vector<float>{1, 1}));
}

TEST_F(OverlayTest, AReloadedSceneDetachesItsOverlayAndTheNewOneTakesOver) {
    ASSERT_TRUE(ads.Show(vx::AdvertType::RewardedVideo));
    Seconds(0.5f);
    vx::Application::LoadScene(0);
    Seconds(0.1f);  // the reload at the end of this frame
    EXPECT_FALSE(ads.IsShowing()) << "the advert ended with its view";
    Seconds(0.1f);
    // The view went before the video's end, so the listener hears the plain "closed", without the
    // reward. The remaining wait gives the service time to load the next video.
    EXPECT_EQ(heard.lines.back(), "closed");
    Seconds(1.1f);
    EXPECT_TRUE(ads.Show(vx::AdvertType::RewardedVideo)) << "the new scene's overlay shows the next one";
}

}  // namespace
