#pragma once
// The advert manager: initialises the advert service on its first frame, keeps the pending rewarded
// reward (name, value, box), checks the connection, shows rewarded videos and interstitials through its
// named routines, and pays the reward when a rewarded video was watched to the end.
// Reward names: "VexaBox" (opens the remembered box), "CoinADS" and "GemADS" (the shop's video offers).
//
// Rewarded flow ("IEShowRewardedVideoTimer", right after GetParametr): a connection check; with the last
// completed check not working, the toast "you do not have an internet connection!" and nothing else.
// Otherwise the waiting panel AdsInitializePanel shows (ToastADS hides) for 5 s, then
// "IEShowRewardedVideo" waits for a video to be ready, shows it and hides the panel. Only the service's
// "finished" pays, by the pending reward name; "closed" pays nothing, and the pending reward stays until
// the next GetParametr overwrites it. A video closed before its end says so with the toast
// "ads_closed_early" (the reward needs the whole video).
//
// Interstitial flow ("showInterstitialTimer", started by the box opening at its fifteenth close): a
// connection check; offline, nothing. Otherwise AdsInitializePanel and ToastADS show for 5 s, then
// "IEShowInterstitial" waits for an interstitial to be ready, shows it and hides the panel.
//
// Two guards the player relies on:
// - a wait for an advert that never becomes ready gives up after kReadyWaitLimit seconds: the panel goes,
//   a rewarded request pops "ads_not_available", and nothing is paid;
// - an interstitial never covers a box opening or a rewarded video: it waits until neither runs (and
//   hides the waiting panel meanwhile when it would cover an opening).
//
// While any advert covers the game (the service says it is showing), the game's music holds, and it
// carries on when the advert has gone (SfxManager::HoldMusicForAdvert).
//
// The application key and the consent flag are build settings (VX_ADS_APP_KEY, VX_ADS_CONSENT); the key
// is handed to the advert service and never logged.
#include <memory>
#include <string>

#include "economy/OpeningRewards.h"
#include "platform/routines/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/services/AdvertService.h"
#include "platform/services/Reachability.h"

class AdsManager : public vx::Component, public vx::RewardedVideoListener, public vx::InterstitialListener {
public:
    // The one advert manager: set on its first frame, cleared when it goes.
    static AdsManager* SAdsManager;

    // The advert network's application key, from the build (48 lowercase hexadecimal characters).
    static const char* const APP_KEY;
    // Seconds a routine waits for an advert to become ready before it gives up.
    static constexpr float kReadyWaitLimit = 10.0f;
    // Seconds the waiting panel shows before an advert is asked for.
    static constexpr float kPanelSeconds = 5.0f;

    vx::GameObject* AdsInitializePanel = nullptr;  // the waiting panel
    vx::GameObject* ToastADS = nullptr;            // the notice before an interstitial
    bool consentValue = true;  // the player's consent; the build's setting unless authored

    // The last reported result of a connection check (false until one says "working").
    bool InternetWork = false;
    // The pending reward of the next finished rewarded video (a new request overwrites it; a payment
    // leaves it as it is).
    std::string RewardedName;
    int Value = 0;
    RewardedBox* box = nullptr;

    // The box opening, registered while it lives (null without one).
    static OpeningRewards* opening;

    AdsManager();

    // Initialises the advert service and registers this manager as its rewarded-video listener, as the
    // first frame does, without a connection check.
    void Initialize();
    void GetParametr(const std::string& rewardedName, int value, RewardedBox* rewardBox);
    // Sets the service's mute-when-calls-are-muted option, then starts a reachability check whose result
    // lands in InternetWork. Without a network the result is there when this returns.
    void CheckConnection();

    // Rewarded-video events (logged; only Finished pays).
    void OnRewardedVideoLoaded(bool isPrecache) override;
    void OnRewardedVideoFailedToLoad() override;
    void OnRewardedVideoShowFailed() override;
    void OnRewardedVideoShown() override;
    void OnRewardedVideoClicked() override;
    void OnRewardedVideoClosed(bool finished) override;
    void OnRewardedVideoFinished(double amount, const std::string& name) override;
    void OnRewardedVideoExpired() override;
    // Interstitial events: never registered with the service; nothing to do.
    void OnInterstitialLoaded(bool isPrecache) override;
    void OnInterstitialFailedToLoad() override;
    void OnInterstitialShowFailed() override;
    void OnInterstitialShown() override;
    void OnInterstitialClosed() override;
    void OnInterstitialClicked() override;
    void OnInterstitialExpired() override;
    // Answers to permission requests (0: granted); they only log.
    void writeExternalStorageResponse(int result);
    void accessCoarseLocationResponse(int result);

    // True while a rewarded flow is between its panel and its show call (or giving up).
    bool rewardedFlowRunning() const { return rewardedPending_ > 0; }

protected:
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    void FrameUpdate(float dt) override;

private:
    vx::Routine showInterstitialTimer();
    vx::Routine IEShowInterstitial();
    vx::Routine IEShowRewardedVideoTimer();
    vx::Routine IEShowRewardedVideo();
    void CompleteMethod(vx::ConnectionResult result);
    void HoldMusic(bool hold);

    bool CanShow(vx::AdvertType type) const;
    bool OpeningRuns() const;
    bool RewardedRuns() const;
    void Pop(const std::string& key) const;

    vx::AdvertService* adverts_ = nullptr;  // the service this manager registered with
    bool listening_ = false;
    int rewardedPending_ = 0;
    bool warnedNoReachability_ = false;
    bool advertCovering_ = false;  // the music is held for an advert showing
    // Reachability answers hold this weakly, so an answer after the manager went does nothing.
    std::shared_ptr<AdsManager*> alive_;
};
