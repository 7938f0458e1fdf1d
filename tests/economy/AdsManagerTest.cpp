// The advert manager on the recording advert service and the scripted reachability checker: start-up,
// both flows with their waits and panels, payment by reward name, the offline and stale-result paths,
// the bounded wait, the interstitial that never covers an opening or a rewarded video, the music held
// under an advert, and the log lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "tests/boxes/BoxWorld.h"

namespace {

using boxtest::BoxServices;
using boxtest::BoxWorld;
using boxtest::MakeBox;
using Price = BoxScriptableObjects::PriceTypes;
using Rarity = SkirmersScriptableObjects::rarity;
using vx::ConnectionResult;

// Members are destroyed in reverse order, so the world and the manager in it go while the services
// they use still exist. A test scripts the answers on `adverts` and `reach`, calls Load, starts a
// flow and then runs frames to let its waits pass. Both references point at objects the fixture
// owns, so recorded calls and flags carry over when one test calls Load again, while the scene and
// the manager are new each time.
struct AdsTest : ::testing::Test {
    BoxServices services;
    BoxWorld world;
    vx::RecordingAdvertService& adverts = services.services.adverts;
    vx::ScriptedReachability& reach = services.services.reachability;
    vx::GameObject* panel = nullptr;
    vx::GameObject* notice = nullptr;

    // Load is left to each test, so a test can replace the connection answer before the manager
    // makes its start-up check.
    void SetUp() override {
        world.definitions = {MakeBox("coin_box", Price::Coin, 10, 100, 1, 0, 0, 0, 0, 0, 0),
                             MakeBox("VexaBox", Price::VexaBox, 0, 0, 0, 0, 0, 0, 0, 100, 1)};
        world.skirmers = boxtest::MakeSkirmers({Rarity::Common, Rarity::Rare});
        reach.answer = ConnectionResult::Working;
    }
    // The first frame has already run when world.Load returns, so the panel and the notice are
    // handed to the manager after its start-up. Each call replaces both pointers; one kept from an
    // earlier Load belongs to a scene that is gone.
    void Load() {
        world.Load();
        panel = world.scene().Create("AdsInitializePanel");
        notice = world.scene().Create("ToastADS");
        // Both start hidden, so a test that finds one active knows that a flow switched it on.
        panel->SetActive(false);
        notice->SetActive(false);
        world.ads->AdsInitializePanel = panel;
        world.ads->ToastADS = notice;
    }
    // Adding 0.5 rounds to the nearest frame instead of cutting down: 5.1 seconds is 306 frames
    // even if the product comes out a hair under 306.
    void Seconds(double s) { world.Frames(static_cast<int>(s * 60 + 0.5)); }
    // The reward must be recorded before the flow starts, because the payment goes by the name and
    // value held at the time the video finishes. A failed ASSERT here leaves this helper only; the
    // calling test runs on.
    void RequestCoins(int value) {
        world.ads->GetParametr("CoinADS", value, nullptr);
        ASSERT_TRUE(world.ads->StartCoroutine("IEShowRewardedVideoTimer"));
    }
    // Runs frames until `done` holds (at most `limit` seconds); the frames it took.
    int FramesUntil(const std::function<bool()>& done, double limit = 30) {
        // The condition is tested before the first frame, so 0 means it already held. Reaching the
        // limit is not reported: the default gives 1800 frames, and the caller has to notice from
        // the count.
        int n = 0;
        while (!done() && n < limit * 60) {
            world.Frames(1);
            ++n;
        }
        return n;
    }
};

TEST_F(AdsTest, TheFirstFrameStartsTheServiceWithTheBuildKeyListensAndChecksTheConnection) {
    // With no scripted answer a check stays open until Complete is called, which lets the test
    // look at the manager before it knows the connection state.
    reach.answer.reset();
    Load();
    EXPECT_EQ(AdsManager::SAdsManager, world.ads);
    // The whole list is compared, so the order matters and an additional call to the service fails
    // the test as well.
    EXPECT_EQ(adverts.calls(), (std::vector<std::string>{"initialize interstitial rewarded consent=1",
                                                         "rewarded listener set", "mute calls=1"}));
    EXPECT_EQ(adverts.appKey(), AdsManager::APP_KEY);
    EXPECT_TRUE(vx::IsValidAdvertAppKey(AdsManager::APP_KEY));
    EXPECT_EQ(adverts.rewardedListener(), world.ads);
    EXPECT_EQ(adverts.interstitialListener(), nullptr) << "interstitial events are never registered";
    EXPECT_EQ(reach.checks(), 1);
    EXPECT_FALSE(world.ads->InternetWork) << "false until a check says working";
    reach.Complete(ConnectionResult::Working);
    EXPECT_TRUE(world.ads->InternetWork);
    // The key is handed to the service but must not reach the log.
    EXPECT_FALSE(services.services.log.Contains(AdsManager::APP_KEY));

    // A reload never leaves the service talking to a destroyed manager.
    world.engine.reset();
    EXPECT_EQ(adverts.rewardedListener(), nullptr);
    EXPECT_EQ(AdsManager::SAdsManager, nullptr);
    // There is no expectation after this call: an answer that still reached the destroyed manager
    // would show up as a crash.
    reach.Complete(ConnectionResult::Working);  // an answer after the manager went does nothing
}

TEST_F(AdsTest, TheWaitingPanelShowsFiveSecondsAndGoesRightAfterTheShowCall) {
    Load();
    adverts.rewardedReady = true;
    // Switched on by hand, so that the rewarded flow has something to hide.
    notice->SetActive(true);
    RequestCoins(100);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FALSE(notice->activeSelf()) << "the notice is for interstitials";
    // Stops on the very frame of the show call, so the checks below see the panel and the flow
    // flag as they stand on that frame.
    const int frames = FramesUntil([&] { return adverts.Count("show rewarded") == 1; });
    EXPECT_GE(frames, 300) << "at least five seconds of the panel";
    // Five seconds are 300 frames; two more are allowed for the steps of the flow itself.
    EXPECT_LE(frames, 302);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(world.ads->rewardedFlowRunning());
}

TEST_F(AdsTest, OnlyAVideoWatchedToTheEndPaysAndItPaysThePendingReward) {
    // The wallet starts at 1000 and the pending reward is 100, so 1100 means paid. The third case
    // closes with the finished flag set and still expects 1000: the payment hangs on the finished
    // event, not on what the close event says.
    struct Case {
        const char* what;
        std::function<void(vx::RecordingAdvertService&)> end;
        int coins;
        bool toldWhy;  // the toast says the reward needs the whole video
    } cases[] = {
        {"watched to the end", [](auto& a) { a.FireRewardedWatchedToTheEnd(); }, 1100, false},
        {"closed early", [](auto& a) { a.FireRewardedClosed(false); }, 1000, true},
        {"closed as finished without the finished event", [](auto& a) { a.FireRewardedClosed(true); }, 1000,
         false},
        {"show failed", [](auto& a) { a.FireRewardedShowFailed(); }, 1000, false},
    };
    for (const Case& c : cases) {
        // The log belongs to the fixture, so without this a line from an earlier case could
        // satisfy the check for "Video closed".
        services.services.log.Clear();
        Load();
        adverts.rewardedReady = true;
        RequestCoins(100);
        // 306 frames, just past the five-second wait, so the video is on screen when the case ends
        // it.
        Seconds(5.1);
        ASSERT_TRUE(adverts.showing) << c.what;
        c.end(adverts);
        EXPECT_EQ(world.player->coins, c.coins) << c.what;
        if (c.coins > 1000) {
            EXPECT_TRUE(world.coin->coin_obj->activeSelf()) << "the coin presenter shows the gain";
            EXPECT_EQ(world.coin->coin_value_text->text, "X 100");
            EXPECT_EQ(services.audio.PlayCount("CoinsSound"), 1);
        }
        if (std::string(c.what) == "closed early") {
            EXPECT_TRUE(services.services.log.Contains("Video closed"));
        }
        // Comparing the two booleans checks both directions: the toast must appear for the early
        // close and must not appear for the other endings.
        EXPECT_EQ(world.toastText->text == "ads_closed_early", c.toldWhy) << c.what;
        EXPECT_EQ(world.ads->RewardedName, "CoinADS") << "the pending reward stays";
        // The flag lives in the fixture's service and would outlast the next Load, so it is put
        // down by hand before the next case.
        adverts.showing = false;
    }
}

TEST_F(AdsTest, TheMusicHoldsWhileAnAdvertShowsAndCarriesOnAfterUnlessItIsSwitchedOff) {
    for (bool musicOff : {false, true}) {
        Load();
        // Fetched again in each round, because Load builds a new scene with a new source.
        vx::AudioSource* music = world.sfx->BackgroundMusic;
        if (musicOff) {
            world.sfx->musicOff = true;
            // Setting the flag alone is not relied on; this call applies it, and the source then
            // counts as paused for the whole round.
            world.sfx->CheckSFX();
        }
        adverts.rewardedReady = true;
        RequestCoins(100);
        Seconds(4.9);
        EXPECT_EQ(music->isPaused(), musicOff) << "the wait before the advert keeps the music";
        // Brings the total from 294 to 306 frames, across the end of the wait at 300.
        Seconds(0.2);
        ASSERT_TRUE(adverts.showing);
        EXPECT_TRUE(music->isPaused()) << musicOff;
        // Forgets the sounds up to here, so the search below can only find a play that came after
        // the advert.
        services.audio.Clear();
        adverts.FireRewardedWatchedToTheEnd();
        adverts.showing = false;
        // The music is given one frame to carry on once the advert is gone.
        world.Frames(1);
        EXPECT_EQ(music->isPaused(), musicOff);
        const auto& heard = services.audio.entries();
        // The `resumed` mark tells a continued track from a restarted one; a play without it does
        // not count.
        const bool resumed = std::any_of(heard.begin(), heard.end(), [](const vx::RecordingAudio::Entry& e) {
            return e.source == "BackgroundMusic" && e.action == "play" && e.resumed;
        });
        EXPECT_EQ(resumed, !musicOff) << "carried on from where it held, not started over";
    }
}

TEST_F(AdsTest, TwoRequestsBeforeTheFirstVideoFinishesPayTheSecondOnly) {
    Load();
    adverts.rewardedReady = true;
    RequestCoins(100);
    // Overwrites the pending name and value of the first request. There is one pending reward, not
    // a queue, so the coins asked for first are lost.
    world.ads->GetParametr("GemADS", 25, nullptr);
    ASSERT_TRUE(world.ads->StartCoroutine("IEShowRewardedVideoTimer"));
    Seconds(5.1);
    // One finished event pays once, from the values held now: gems go from 100 to 125 and coins
    // stay at 1000.
    adverts.FireRewardedWatchedToTheEnd();
    EXPECT_EQ(world.player->coins, 1000);
    EXPECT_EQ(world.player->gems, 125);
    EXPECT_EQ(world.gem->gem_value_text->text, "X 25");
    EXPECT_EQ(world.ads->RewardedName, "GemADS");
    EXPECT_EQ(world.ads->Value, 25);
}

TEST_F(AdsTest, AWatchedVexaBoxVideoOpensTheRememberedBoxAndNothingIsCharged) {
    Load();
    adverts.rewardedReady = true;
    Box* vexa = world.BoxNamed("VexaBox");
    // The purchase goes through the same rewarded flow, with the box's name as the pending reward,
    // so no opening may start before the finished event.
    vexa->BuyBox();
    Seconds(5.1);
    EXPECT_FALSE(world.open->boxOpeningBool) << "nothing opens before the video ends";
    adverts.FireRewardedWatchedToTheEnd();
    EXPECT_TRUE(world.open->boxOpeningBool);
    EXPECT_EQ(world.open->box, vexa);
    EXPECT_EQ(vexa->click_string.size(), 2u);
    EXPECT_EQ(world.player->coins, 1000);
    EXPECT_EQ(world.player->gems, 100);
}

TEST_F(AdsTest, WithNoNetworkTheRequestSaysSoAtOnceAndNothingElseHappens) {
    // Set before Load, so the start-up check has already failed when the box is bought.
    reach.answer = ConnectionResult::NetworkCardDisabled;
    Load();
    adverts.rewardedReady = true;
    world.BoxNamed("VexaBox")->BuyBox();
    EXPECT_EQ(world.toastText->text, "you do not have an internet connection!")
        << "without a translation the key itself is the message";
    EXPECT_FALSE(panel->activeSelf());
    // Longer than the five-second wait, so a flow that had started in spite of the message would
    // have reached its show call.
    Seconds(6);
    EXPECT_EQ(adverts.Count("show rewarded"), 0);
    EXPECT_FALSE(world.open->boxOpeningBool);
    EXPECT_EQ(world.ads->RewardedName, "VexaBox") << "recorded, paid only if a later video finishes";
}

TEST_F(AdsTest, ARequestActsOnTheLastCompletedCheckAndARetryAfterANewOneProceeds) {
    // Keeps each check open until the test completes it, which separates the last finished answer
    // from the one still under way.
    reach.answer.reset();
    Load();
    reach.Complete(ConnectionResult::CannotReachWebsite);
    adverts.rewardedReady = true;
    RequestCoins(100);  // its own check is still running: the old "not working" applies
    EXPECT_EQ(world.toastText->text, "you do not have an internet connection!");
    EXPECT_FALSE(panel->activeSelf());
    // Answers the check that the refused request started. The refused request is not revived by
    // it; a second request is needed.
    reach.Complete(ConnectionResult::Working);
    EXPECT_TRUE(world.ads->InternetWork);
    RequestCoins(100);
    EXPECT_TRUE(panel->activeSelf());
    Seconds(5.1);
    EXPECT_EQ(adverts.Count("show rewarded"), 1);
}

TEST_F(AdsTest, AVideoThatNeverBecomesReadyIsGivenUpAfterTenSecondsAndPaysNothing) {
    Load();
    RequestCoins(100);
    // 14.5 seconds: the five of the panel plus the ten-second limit, less half a second. The 0.6
    // seconds that follow take it to 15.1, just past the limit.
    Seconds(5 + AdsManager::kReadyWaitLimit - 0.5);
    EXPECT_TRUE(panel->activeSelf()) << "still waiting";
    Seconds(0.6);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(world.toastText->text, "Adverts are not available yet");
    EXPECT_EQ(adverts.Count("show rewarded"), 0);
    EXPECT_FALSE(world.ads->rewardedFlowRunning());
    adverts.rewardedReady = true;  // ready too late: the given-up request shows nothing
    Seconds(1);
    EXPECT_EQ(adverts.Count("show rewarded"), 0);
    EXPECT_EQ(world.player->coins, 1000);
}

TEST_F(AdsTest, TheInterstitialShowsAfterItsNoticeOnlineAndNotAtAllOffline) {
    Load();
    adverts.interstitialReady = true;
    ASSERT_TRUE(world.ads->StartCoroutine("showInterstitialTimer"));
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_TRUE(notice->activeSelf());
    Seconds(4.9);
    EXPECT_EQ(adverts.Count("show interstitial"), 0);
    Seconds(0.2);
    EXPECT_EQ(adverts.Count("show interstitial"), 1);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(notice->activeSelf()) << "the notice is left to go by itself";

    // A new scripted answer changes nothing until a check has run, because the flow goes by the
    // stored result; hence the explicit CheckConnection.
    reach.answer = ConnectionResult::NetworkCardDisabled;
    world.ads->CheckConnection();
    ASSERT_TRUE(world.ads->StartCoroutine("showInterstitialTimer"));
    EXPECT_FALSE(panel->activeSelf());
    Seconds(6);
    // The count still includes the online show, so 1 means that the offline request added none.
    EXPECT_EQ(adverts.Count("show interstitial"), 1);
}

TEST_F(AdsTest, TheFifteenthCloseReachesTheInterstitialOnlineOnly) {
    for (ConnectionResult net : {ConnectionResult::Working, ConnectionResult::NetworkCardDisabled}) {
        reach.answer = net;
        Load();
        adverts.interstitialReady = true;
        // The count runs on across both rounds, so each round is measured by its difference.
        const int before = adverts.Count("show interstitial");
        // The fifteenth close starts the interstitial's notice and not the advert itself, so the
        // five seconds still have to pass after the loop.
        for (int i = 0; i < 15; ++i) {
            world.BoxNamed("coin_box")->BuyBox();
            ASSERT_TRUE(world.TapToClose());
        }
        Seconds(5.1);
        EXPECT_EQ(adverts.Count("show interstitial") - before, net == ConnectionResult::Working ? 1 : 0);
    }
}

TEST_F(AdsTest, AnInterstitialWaitsWhileABoxOpensOrARewardedVideoRuns) {
    Load();
    adverts.interstitialReady = true;
    adverts.rewardedReady = true;

    ASSERT_TRUE(world.ads->StartCoroutine("showInterstitialTimer"));
    Seconds(1);
    world.BoxNamed("coin_box")->BuyBox();  // an opening starts under the notice
    ASSERT_TRUE(world.open->boxOpeningBool);
    // Seven seconds since the request, two past the end of the notice: the advert is due and held
    // back by the opening.
    Seconds(6);
    EXPECT_EQ(adverts.Count("show interstitial"), 0);
    EXPECT_FALSE(panel->activeSelf()) << "the waiting panel would cover the opening";
    ASSERT_TRUE(world.TapToClose());
    // Six frames are enough, as the held advert is postponed and not dropped, and does not wait
    // out its notice again.
    Seconds(0.1);
    EXPECT_EQ(adverts.Count("show interstitial"), 1);
    adverts.showing = false;

    RequestCoins(10);
    // Both waits start on the same frame and end together, so this also settles which advert goes
    // first when both are due.
    ASSERT_TRUE(world.ads->StartCoroutine("showInterstitialTimer"));
    Seconds(5.1);
    EXPECT_EQ(adverts.Count("show rewarded"), 1);
    EXPECT_EQ(adverts.Count("show interstitial"), 1) << "not over the rewarded video";
    Seconds(3);
    EXPECT_EQ(adverts.Count("show interstitial"), 1);
    adverts.FireRewardedWatchedToTheEnd();
    Seconds(0.1);
    EXPECT_EQ(adverts.Count("show interstitial"), 2);
}

TEST_F(AdsTest, EveryRewardedEventAndPermissionAnswerWritesItsLine) {
    Load();
    // For permission answers 0 alone means granted; -1 and 2 show that a refusal is not tied to
    // one number or sign.
    struct Case {
        std::function<void()> fire;
        const char* line;
    } cases[] = {
        {[&] { adverts.FireRewardedLoaded(true); }, "Video loaded"},
        {[&] { adverts.FireRewardedFailedToLoad(); }, "Video failed"},
        {[&] { adverts.FireRewardedShowFailed(); }, "Video show failed"},
        {[&] { adverts.FireRewardedShown(); }, "Video shown"},
        {[&] { adverts.FireRewardedClicked(); }, "Video clicked"},
        {[&] { adverts.FireRewardedClosed(true); }, "Video closed"},
        {[&] { adverts.FireRewardedExpired(); }, "Video expired"},
        {[&] { world.ads->writeExternalStorageResponse(0); }, "WRITE_EXTERNAL_STORAGE permission granted"},
        {[&] { world.ads->writeExternalStorageResponse(-1); },
         "WRITE_EXTERNAL_STORAGE permission grant refused"},
        {[&] { world.ads->accessCoarseLocationResponse(0); }, "ACCESS_COARSE_LOCATION permission granted"},
        {[&] { world.ads->accessCoarseLocationResponse(2); },
         "ACCESS_COARSE_LOCATION permission grant refused"},
    };
    for (const Case& c : cases) {
        services.services.log.Clear();
        c.fire();
        // Exactly one line for each event, so a doubled or additional message fails too. It is an
        // ASSERT because the next line reads the first entry.
        ASSERT_EQ(services.services.log.Infos().size(), 1u) << c.line;
        EXPECT_EQ(services.services.log.Infos()[0], c.line);
    }
    // No finished event was fired, so neither the other events nor the permission answers may
    // touch the wallet.
    EXPECT_EQ(world.player->coins, 1000);
    EXPECT_EQ(world.player->gems, 100);
}

}  // namespace
