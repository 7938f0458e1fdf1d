#pragma once
// The advert service: full-screen interstitial and rewarded-video adverts, as the game asks for them.
//
//   AdvertTypes              which kinds of advert the service is initialised for
//   RewardedVideoListener    what the service reports about rewarded videos
//   InterstitialListener     what the service reports about interstitials
//   AdvertService            the contract: initialise, listeners, the mute option, can-show, show
//   RecordingAdvertService   the test double: records the calls, fires the callbacks on demand
//   IsValidAdvertAppKey      the form of an application key
//
// Contract of every implementation:
// - Initialize is called once with the application key (48 lowercase hexadecimal characters), the kinds
//   of advert to load and the player's consent flag. The key is a secret of the build: an implementation
//   never writes it to the log or anywhere else. A key of the wrong form leaves the service off (nothing
//   loads, CanShow stays false) with one error line.
// - Adverts load in the background; CanShow(type) is true while one is loaded and nothing is showing.
// - Show(type) starts a loaded advert and returns true; otherwise it returns false and the rewarded
//   listener hears "show failed".
// - Callbacks arrive on the main thread, never from inside a call to the service: they are delivered at
//   the service's next tick, so a listener may call the service again from a callback.
// - A listener is not owned. Whoever registers one clears it (Set...Listener(nullptr)) before the
//   listener is destroyed; the service reads the current listener when it delivers an event.
// - A rewarded video reports "finished" only when it was watched to the end, and then "closed" with
//   finished = true. Closing it early reports "closed" with finished = false and no "finished".
#include <string>
#include <string_view>
#include <vector>

namespace vx {

enum class AdvertType { Interstitial, RewardedVideo };

// The kinds of advert an initialisation asks for.
struct AdvertTypes {
    bool interstitial = false;
    bool rewardedVideo = false;
};

// Events of rewarded videos. `amount` and `name` of Finished are the advert network's own reward
// settings; games usually pay their own reward instead.
class RewardedVideoListener {
public:
    virtual ~RewardedVideoListener();
    virtual void OnRewardedVideoLoaded(bool isPrecache) = 0;
    virtual void OnRewardedVideoFailedToLoad() = 0;
    virtual void OnRewardedVideoShowFailed() = 0;
    virtual void OnRewardedVideoShown() = 0;
    virtual void OnRewardedVideoClicked() = 0;
    virtual void OnRewardedVideoClosed(bool finished) = 0;
    virtual void OnRewardedVideoFinished(double amount, const std::string& name) = 0;
    virtual void OnRewardedVideoExpired() = 0;
};

// Events of interstitials.
class InterstitialListener {
public:
    virtual ~InterstitialListener();
    virtual void OnInterstitialLoaded(bool isPrecache) = 0;
    virtual void OnInterstitialFailedToLoad() = 0;
    virtual void OnInterstitialShowFailed() = 0;
    virtual void OnInterstitialShown() = 0;
    virtual void OnInterstitialClosed() = 0;
    virtual void OnInterstitialClicked() = 0;
    virtual void OnInterstitialExpired() = 0;
};

class AdvertService {
public:
    virtual ~AdvertService();
    // Starts the service for `types`; see the contract above for the key.
    virtual void Initialize(const std::string& appKey, AdvertTypes types, bool consent) = 0;
    // The one rewarded-video listener (null: none).
    virtual void SetRewardedVideoListener(RewardedVideoListener* listener) = 0;
    // The one interstitial listener (null: none).
    virtual void SetInterstitialListener(InterstitialListener* listener) = 0;
    // Whether video adverts play silently while the device has calls muted.
    virtual void SetMuteVideosWhenCallsMuted(bool mute) = 0;
    // True when an advert of `type` is loaded and nothing is showing.
    virtual bool CanShow(AdvertType type) const = 0;
    // Shows a loaded advert of `type`: true when it started.
    virtual bool Show(AdvertType type) = 0;
    // True while an advert covers the game.
    virtual bool IsShowing() const = 0;
};

// True for exactly 48 characters of 0-9 and a-f.
bool IsValidAdvertAppKey(std::string_view key);

// Records every call, answers CanShow and Show from its public flags, and fires the listeners' callbacks
// when a test asks. It does not check the key. Use from one thread.
class RecordingAdvertService : public AdvertService {
public:
    void Initialize(const std::string& appKey, AdvertTypes types, bool consent) override;
    void SetRewardedVideoListener(RewardedVideoListener* listener) override;
    void SetInterstitialListener(InterstitialListener* listener) override;
    void SetMuteVideosWhenCallsMuted(bool mute) override;
    bool CanShow(AdvertType type) const override;
    bool Show(AdvertType type) override;
    bool IsShowing() const override { return showing; }

    // The calls in order, one line each: "initialize interstitial rewarded consent=1",
    // "rewarded listener set", "rewarded listener cleared", "interstitial listener set", "mute calls=1",
    // "show interstitial", "show rewarded". CanShow is not recorded (it is asked every frame).
    const std::vector<std::string>& calls() const { return calls_; }
    // The calls equal to `line`.
    int Count(std::string_view line) const;
    // The key of the last Initialize (for comparing, never for printing).
    const std::string& appKey() const { return appKey_; }
    RewardedVideoListener* rewardedListener() const { return rewarded_; }
    InterstitialListener* interstitialListener() const { return interstitial_; }

    // What CanShow answers for each kind, and what Show returns.
    bool interstitialReady = false;
    bool rewardedReady = false;
    bool showResult = true;
    // What IsShowing answers; Show sets it when it succeeds, tests clear it when the advert "ends".
    bool showing = false;

    // Each calls the registered rewarded listener, if any, at once.
    void FireRewardedLoaded(bool isPrecache = false);
    void FireRewardedFailedToLoad();
    void FireRewardedShowFailed();
    void FireRewardedShown();
    void FireRewardedClicked();
    void FireRewardedClosed(bool finished);
    void FireRewardedFinished(double amount = 1, const std::string& name = "reward");
    void FireRewardedExpired();
    // A video watched to the end, as a network reports it: finished, then closed with finished = true.
    void FireRewardedWatchedToTheEnd();

private:
    std::vector<std::string> calls_;
    std::string appKey_;
    RewardedVideoListener* rewarded_ = nullptr;
    InterstitialListener* interstitial_ = nullptr;
};

}  // namespace vx
