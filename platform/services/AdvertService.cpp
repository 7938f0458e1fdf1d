/*
 * Checks the form of application keys and implements the advert service used in tests. Calls that
 * change something append a line of text to one list, which Count searches, while the answers come
 * from public flags the test sets. No callback comes by itself: the test calls a Fire method,
 * which reaches the current rewarded listener before it returns.
 */
#include "platform/services/AdvertService.h"

#include <algorithm>

namespace vx {

RewardedVideoListener::~RewardedVideoListener() = default;
InterstitialListener::~InterstitialListener() = default;
AdvertService::~AdvertService() = default;

bool IsValidAdvertAppKey(std::string_view key) {
    // The length is tested first, so an empty key fails although all_of accepts an empty range.
    // Uppercase hexadecimal fails too.
    return key.size() == 48 && std::all_of(key.begin(), key.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// The words come in a fixed order, so tests can compare whole lines: rewarded videos alone without
// consent give "initialize rewarded consent=0". The key is kept apart and never enters the line.
void RecordingAdvertService::Initialize(const std::string& appKey, AdvertTypes types, bool consent) {
    appKey_ = appKey;
    std::string line = "initialize";
    if (types.interstitial) line += " interstitial";
    if (types.rewardedVideo) line += " rewarded";
    line += consent ? " consent=1" : " consent=0";
    calls_.push_back(line);
}

void RecordingAdvertService::SetRewardedVideoListener(RewardedVideoListener* listener) {
    rewarded_ = listener;
    calls_.push_back(listener ? "rewarded listener set" : "rewarded listener cleared");
}

void RecordingAdvertService::SetInterstitialListener(InterstitialListener* listener) {
    interstitial_ = listener;
    calls_.push_back(listener ? "interstitial listener set" : "interstitial listener cleared");
}

void RecordingAdvertService::SetMuteVideosWhenCallsMuted(bool mute) {
    calls_.push_back(mute ? "mute calls=1" : "mute calls=0");
}

bool RecordingAdvertService::CanShow(AdvertType type) const {
    if (showing) return false;
    return type == AdvertType::Interstitial ? interstitialReady : rewardedReady;
}

// Looks only at showResult, not at the ready flags or at an advert already showing. The attempt is
// recorded even when it fails, and no listener is told.
bool RecordingAdvertService::Show(AdvertType type) {
    calls_.push_back(type == AdvertType::Interstitial ? "show interstitial" : "show rewarded");
    if (showResult) showing = true;
    return showResult;
}

// Compares whole lines, so "show" alone does not count "show rewarded".
int RecordingAdvertService::Count(std::string_view line) const {
    return static_cast<int>(std::count(calls_.begin(), calls_.end(), line));
}

void RecordingAdvertService::FireRewardedLoaded(bool isPrecache) {
    if (rewarded_) rewarded_->OnRewardedVideoLoaded(isPrecache);
}
void RecordingAdvertService::FireRewardedFailedToLoad() {
    if (rewarded_) rewarded_->OnRewardedVideoFailedToLoad();
}
void RecordingAdvertService::FireRewardedShowFailed() {
    if (rewarded_) rewarded_->OnRewardedVideoShowFailed();
}
void RecordingAdvertService::FireRewardedShown() {
    if (rewarded_) rewarded_->OnRewardedVideoShown();
}
void RecordingAdvertService::FireRewardedClicked() {
    if (rewarded_) rewarded_->OnRewardedVideoClicked();
}
void RecordingAdvertService::FireRewardedClosed(bool finished) {
    // Cleared before the callback, so a listener may call Show from inside it; clearing afterwards
    // would wipe out the state of the advert just started.
    showing = false;
    if (rewarded_) rewarded_->OnRewardedVideoClosed(finished);
}
void RecordingAdvertService::FireRewardedFinished(double amount, const std::string& name) {
    if (rewarded_) rewarded_->OnRewardedVideoFinished(amount, name);
}
void RecordingAdvertService::FireRewardedExpired() {
    if (rewarded_) rewarded_->OnRewardedVideoExpired();
}
// `showing` is still true while the listener hears "finished" and turns false just before
// "closed".
void RecordingAdvertService::FireRewardedWatchedToTheEnd() {
    FireRewardedFinished();
    FireRewardedClosed(true);
}

}  // namespace vx
