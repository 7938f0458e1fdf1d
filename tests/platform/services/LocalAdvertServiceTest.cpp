/*
 * Drives the local advert service with a simulated clock and checks what it tells its listeners
 * and its screen. Nothing moves unless Advance is called, so loading, running time, expiry and
 * retries are all measured in frames. A recorder turns callbacks into text lines, which the tests
 * take and compare in order. The usual path is to initialise with a key, wait for the load, show,
 * advance to deliver the queued callbacks, and then end or close the advert.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/services/LocalAdvertService.h"
#include "platform/services/Log.h"

namespace vx {
namespace {

const std::string kKey = "0123456789abcdef0123456789abcdef0123456789abcdef";

// Writes every callback as a line.
struct Heard : RewardedVideoListener, InterstitialListener {
    // Both listener interfaces write to this one list, so the order between the two kinds is kept;
    // the "i " prefix marks the interstitial lines.
    std::vector<std::string> lines;
    void OnRewardedVideoLoaded(bool precache) override {
        lines.push_back(precache ? "loaded precache" : "loaded");
    }
    void OnRewardedVideoFailedToLoad() override { lines.push_back("failed"); }
    void OnRewardedVideoShowFailed() override { lines.push_back("show failed"); }
    void OnRewardedVideoShown() override { lines.push_back("shown"); }
    void OnRewardedVideoClicked() override { lines.push_back("clicked"); }
    void OnRewardedVideoClosed(bool finished) override {
        lines.push_back(finished ? "closed finished" : "closed");
    }
    void OnRewardedVideoFinished(double, const std::string&) override { lines.push_back("finished"); }
    void OnRewardedVideoExpired() override { lines.push_back("expired"); }
    void OnInterstitialLoaded(bool) override { lines.push_back("i loaded"); }
    void OnInterstitialFailedToLoad() override { lines.push_back("i failed"); }
    void OnInterstitialShowFailed() override { lines.push_back("i show failed"); }
    void OnInterstitialShown() override { lines.push_back("i shown"); }
    void OnInterstitialClosed() override { lines.push_back("i closed"); }
    void OnInterstitialClicked() override { lines.push_back("i clicked"); }
    void OnInterstitialExpired() override { lines.push_back("i expired"); }
    // Hands over the lines and leaves the list empty, so the next check sees only what arrived
    // since this call.
    std::vector<std::string> Take() { return std::exchange(lines, {}); }
};

// Kept apart from the listener's lines because the screen is told directly inside Show and
// DetachScreen, while listeners hear at a later tick.
struct Screen : AdvertScreen {
    std::vector<std::string> lines;
    void BeginAdvert(AdvertType t) override {
        lines.push_back(t == AdvertType::RewardedVideo ? "begin rewarded" : "begin interstitial");
    }
    void EndAdvert() override { lines.push_back("end"); }
};

using Lines = std::vector<std::string>;

// The service is given pointers to the recorder and the screen, so it is declared last: it is
// built after them and destroyed before them.
struct Network {
    CaptureLog log;
    Heard heard;
    Screen screen;
    LocalAdvertService ads;
    explicit Network(AdvertFill fill = AdvertFill::Fill) : ads(fill, log) {
        ads.SetRewardedVideoListener(&heard);
        ads.SetInterstitialListener(&heard);
        ads.AttachScreen(&screen);
        // Listeners and screen are in place before this call starts the loading. Both kinds are
        // requested, so a test that cares about one must silence or discard the lines of the
        // other.
        ads.Initialize(kKey, {.interstitial = true, .rewardedVideo = true}, true);
    }
    // Advances in frames of 1/60 s.
    void Run(float seconds) {
        // Adding a half rounds to the nearest frame, since a cast alone would drop one whenever
        // the product falls just short. For example, 14.9 s is 894 frames and 0.1 s is 6.
        for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5f); i < n; ++i) ads.Advance(1.0f / 60);
    }
};

TEST(AdvertKeyTest, OnlyFortyEightLowercaseHexDigits) {
    struct Case {
        std::string key;
        // The bad keys each break one rule: 47 digits, 49 digits, capital letters at the right
        // length, a 'g' at the right length, and nothing at all.
        bool ok;
    } cases[] = {
        {kKey, true},
        {std::string(48, 'f'), true},
        {kKey.substr(1), false},
        {kKey + "0", false},
        {"0123456789ABCDEF0123456789abcdef0123456789abcdef", false},
        {"0123456789abcdeg0123456789abcdef0123456789abcdef", false},
        {"", false},
    };
    for (auto& c : cases) EXPECT_EQ(IsValidAdvertAppKey(c.key), c.ok) << c.key;
}

TEST(LocalAdvertServiceTest, AKeyOfTheWrongFormLeavesAdvertsOffAndIsNeverLogged) {
    CaptureLog log;
    LocalAdvertService ads(AdvertFill::Fill, log);
    // This key has the right length and fails only on its capitals. The log check can then search
    // for the whole key.
    const std::string bad = "ABCDEF0123456789abcdef0123456789abcdef0123456789";
    ads.Initialize(bad, {.interstitial = true, .rewardedVideo = true}, true);
    // Ten seconds is well past the one-second load time, so adverts that stay unavailable are off
    // and not merely late.
    for (int i = 0; i < 600; ++i) ads.Advance(1.0f / 60);
    EXPECT_FALSE(ads.initialized());
    EXPECT_FALSE(ads.CanShow(AdvertType::RewardedVideo));
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_FALSE(log.Contains(bad));

    CaptureLog goodLog;
    LocalAdvertService good(AdvertFill::Fill, goodLog);
    good.Initialize(kKey, {.rewardedVideo = true}, false);
    EXPECT_TRUE(good.initialized());
    EXPECT_FALSE(goodLog.Contains(kKey));
    EXPECT_TRUE(goodLog.Contains("not personalised"));
}

TEST(LocalAdvertServiceTest, AdvertsLoadAboutOneSecondAfterTheRequestAndOnlyTheKindsAskedFor) {
    CaptureLog log;
    Heard heard;
    LocalAdvertService ads(AdvertFill::Fill, log);
    ads.SetRewardedVideoListener(&heard);
    ads.SetInterstitialListener(&heard);
    ads.Initialize(kKey, {.rewardedVideo = true}, true);
    // 59 frames stop one short of a second; the single Advance below is the 60th and completes the
    // load.
    for (int i = 0; i < 59; ++i) ads.Advance(1.0f / 60);
    EXPECT_FALSE(ads.CanShow(AdvertType::RewardedVideo));
    EXPECT_TRUE(heard.lines.empty());
    ads.Advance(1.0f / 60);
    EXPECT_TRUE(ads.CanShow(AdvertType::RewardedVideo));
    EXPECT_FALSE(ads.CanShow(AdvertType::Interstitial));
    EXPECT_EQ(heard.Take(), Lines{"loaded"});
}

TEST(LocalAdvertServiceTest, ARewardedVideoWatchedToTheEndFinishesThenClosesAndTheNextOneLoads) {
    Network n;
    // Loads both kinds, so the interstitial refused further down is refused because of the running
    // advert and not because it is missing.
    n.Run(1);
    n.heard.Take();
    ASSERT_TRUE(n.ads.Show(AdvertType::RewardedVideo));
    // Callbacks never arrive inside a call: "shown" comes at the next tick.
    EXPECT_TRUE(n.heard.lines.empty());
    EXPECT_EQ(n.screen.lines, Lines{"begin rewarded"});
    EXPECT_TRUE(n.ads.IsShowing());
    EXPECT_FALSE(n.ads.CanShow(AdvertType::Interstitial));  // nothing on top of a running advert
    EXPECT_TRUE(n.ads.CloseAvailable());
    EXPECT_EQ(n.ads.SecondsLeft(), 15);
    n.ads.Advance(1.0f / 60);
    EXPECT_EQ(n.heard.Take(), Lines{"shown"});

    n.Run(14.9f);
    EXPECT_TRUE(n.ads.IsShowing());
    // Seconds are rounded up. One frame plus 894 makes 895 of the 900 frames in 15 s, and the
    // remaining 5/60 s reads as 1.
    EXPECT_EQ(n.ads.SecondsLeft(), 1);
    n.Run(0.1f);
    EXPECT_FALSE(n.ads.IsShowing());
    EXPECT_EQ(n.heard.Take(), (Lines{"finished", "closed finished"}));
    EXPECT_EQ(n.screen.lines, (Lines{"begin rewarded", "end"}));
    // Showing used up the loaded advert, so another second of loading must pass before the next
    // one can be shown.
    EXPECT_FALSE(n.ads.CanShow(AdvertType::RewardedVideo));
    n.Run(1);
    EXPECT_TRUE(n.ads.CanShow(AdvertType::RewardedVideo));
}

TEST(LocalAdvertServiceTest, TheCloseButtonEndsARewardedVideoAtOnceAndAnInterstitialAfterFiveSeconds) {
    Network n;
    n.Run(1);
    n.heard.Take();
    ASSERT_TRUE(n.ads.Show(AdvertType::RewardedVideo));
    n.Run(3);
    // Close takes effect at once, but its callback waits for the Advance below, like the others.
    EXPECT_TRUE(n.ads.Close());
    n.ads.Advance(1.0f / 60);
    EXPECT_EQ(n.heard.Take(), (Lines{"shown", "closed"}));  // no "finished": nothing earned

    n.ads.SetRewardedVideoListener(nullptr);  // its reload is heard no more
    ASSERT_TRUE(n.ads.Show(AdvertType::Interstitial));
    n.Run(4.9f);
    // 4.9 s is 294 frames, just under the five seconds. The refused Close must leave the advert
    // running; the next 6 frames reach 300 and the same call succeeds.
    EXPECT_FALSE(n.ads.CloseAvailable());
    EXPECT_GT(n.ads.CloseAvailableIn(), 0.f);
    EXPECT_FALSE(n.ads.Close());
    EXPECT_TRUE(n.ads.IsShowing());
    n.Run(0.1f);
    EXPECT_TRUE(n.ads.Close());
    n.ads.Advance(1.0f / 60);
    EXPECT_EQ(n.heard.Take(), (Lines{"i shown", "i closed"}));
    EXPECT_FALSE(n.ads.Close());  // nothing showing
}

TEST(LocalAdvertServiceTest, ShowingWhatCannotBeShownFailsAndSaysSo) {
    // Each case leaves one reason to fail: 0.5 s is too short to load, whereas after 2 s the
    // advert is ready and only the missing screen or the running interstitial stands in the way.
    struct Case {
        const char* what;
        bool attach;
        float wait;
        bool occupied;
    } cases[] = {
        {"before it loaded", true, 0.5f, false},
        {"with no screen", false, 2, false},
        {"while another advert shows", true, 2, true},
    };
    for (auto& c : cases) {
        Network n;
        if (!c.attach) n.ads.DetachScreen(&n.screen);
        n.Run(c.wait);
        if (c.occupied) {
            ASSERT_TRUE(n.ads.Show(AdvertType::Interstitial));
        }
        n.heard.Take();
        EXPECT_FALSE(n.ads.Show(AdvertType::RewardedVideo)) << c.what;
        n.ads.Advance(1.0f / 60);
        auto heard = n.heard.Take();
        // The line is searched for, not compared as a full list, because the occupied case also
        // delivers "i shown" at this tick.
        EXPECT_NE(std::find(heard.begin(), heard.end(), "show failed"), heard.end()) << c.what;
    }
}

TEST(LocalAdvertServiceTest, NoFillNeverLoadsAndFailRetriesWithAGrowingPause) {
    // No fill is silent: not even a failure callback arrives in a full minute.
    Network none(AdvertFill::NoFill);
    none.Run(60);
    EXPECT_FALSE(none.ads.CanShow(AdvertType::RewardedVideo));
    EXPECT_TRUE(none.heard.lines.empty());

    Network failing(AdvertFill::Fail);
    // Both kinds fail on the same schedule, so the interstitial's "i failed" lines would otherwise
    // mix with the ones counted here.
    failing.ads.SetInterstitialListener(nullptr);
    failing.Run(1);
    EXPECT_EQ(failing.heard.Take(), Lines{"failed"});
    failing.Run(2.9f);  // retried after 2 s, failing 1 s later
    EXPECT_TRUE(failing.heard.lines.empty());
    failing.Run(0.1f);
    EXPECT_EQ(failing.heard.Take(), Lines{"failed"});
    // Failures fall at 1 s, at 4 s (a 2 s pause and 1 s of loading) and at 9 s (a 4 s pause and 1
    // s). This run ends at 8.9 s and the next at 9.1 s.
    failing.Run(4.9f);  // then after 4 s
    EXPECT_TRUE(failing.heard.lines.empty());
    failing.Run(0.2f);
    EXPECT_EQ(failing.heard.Take(), Lines{"failed"});
    EXPECT_FALSE(failing.ads.CanShow(AdvertType::RewardedVideo));
}

TEST(LocalAdvertServiceTest, ALoadedAdvertExpiresAndIsRequestedAgain) {
    Network n;
    n.ads.SetInterstitialListener(nullptr);
    n.Run(1);
    n.heard.Take();
    // One large step covers the whole lifetime. What is left of it does not count towards the new
    // load, which still needs the full second run below.
    n.ads.Advance(LocalAdvertService::kExpireSeconds);
    EXPECT_EQ(n.heard.Take(), Lines{"expired"});
    EXPECT_FALSE(n.ads.CanShow(AdvertType::RewardedVideo));
    n.Run(1);
    EXPECT_EQ(n.heard.Take(), Lines{"loaded"});
}

TEST(LocalAdvertServiceTest, AScreenThatGoesEndsItsAdvertAsClosedEarly) {
    Network n;
    n.Run(1);
    ASSERT_TRUE(n.ads.Show(AdvertType::RewardedVideo));
    n.ads.Click();
    n.ads.Advance(1.0f / 60);
    n.heard.Take();
    // The old screen gets its "end" inside this call, while "closed" stays queued and is delivered
    // after another screen has been attached. The earlier Take has already dropped "shown" and the
    // click.
    n.ads.DetachScreen(&n.screen);
    EXPECT_FALSE(n.ads.IsShowing());
    EXPECT_EQ(n.screen.lines.back(), "end");
    Screen next;
    n.ads.AttachScreen(&next);
    n.ads.Advance(1.0f / 60);
    EXPECT_EQ(n.heard.Take(), Lines{"closed"});
}

}  // namespace
}  // namespace vx
