/*
 * Simulates an advert network as one small state machine per advert kind, driven by Advance. A
 * slot goes from Requested to Loaded, or to Failed and back to Requested; Show uses up a loaded
 * advert and EndShow requests the next one. Listeners are not called directly: events are queued
 * as closures and run at the end of Advance, so a caller of Show or Close gets its answer before
 * the listener hears of it. Initialize must have accepted a key and a screen must be attached
 * before an advert can show.
 */
#include "platform/services/LocalAdvertService.h"

#include <algorithm>
#include <cmath>

#include "platform/services/Log.h"

namespace vx {

AdvertScreen::~AdvertScreen() = default;

bool ParseAdvertFill(const std::string& text, AdvertFill& out) {
    if (text == "fill") {
        out = AdvertFill::Fill;
    } else if (text == "nofill") {
        out = AdvertFill::NoFill;
    } else if (text == "fail") {
        out = AdvertFill::Fail;
    } else {
        return false;
    }
    return true;
}

namespace {
// Time is stepped in frames of 1/60 s, whose float sum misses whole seconds by a hair.
constexpr float kSlack = 1e-4f;

const char* KindName(AdvertType type) {
    return type == AdvertType::Interstitial ? "interstitial" : "rewarded video";
}
}  // namespace

LocalAdvertService::LocalAdvertService(AdvertFill fill, Log& log) : fill_(fill), log_(log) {}

LocalAdvertService::~LocalAdvertService() = default;

void LocalAdvertService::Initialize(const std::string& appKey, AdvertTypes types, bool consent) {
    if (!IsValidAdvertAppKey(appKey)) {
        log_.Error(
            "adverts: the application key is not 48 lowercase hexadecimal characters; adverts are off");
        return;
    }
    initialized_ = true;
    consent_ = consent;
    // A repeated Initialize leaves a slot that is loading, loaded or waiting to retry as it is.
    if (types.interstitial && interstitialSlot_.state == Load::Off) Request(interstitialSlot_);
    if (types.rewardedVideo && rewardedSlot_.state == Load::Off) Request(rewardedSlot_);
    std::string kinds;
    if (types.interstitial) kinds += "interstitial";
    if (types.rewardedVideo) kinds += kinds.empty() ? "rewarded video" : ", rewarded video";
    if (kinds.empty()) kinds = "no advert kind";
    const char* mode = fill_ == AdvertFill::Fill ? "fill" : fill_ == AdvertFill::NoFill ? "nofill" : "fail";
    log_.Info(std::string("adverts: local advert network started for ") + kinds + " (" + mode + "; " +
              (consent ? "consent given" : "no consent: adverts are not personalised") + ")");
}

// Restarts the load countdown but leaves `retry` alone, so the pause keeps growing over repeated
// failures.
void LocalAdvertService::Request(Slot& slot) {
    slot.state = Load::Requested;
    slot.timer = kLoadSeconds;
}

bool LocalAdvertService::CanShow(AdvertType type) const {
    return initialized_ && !showing_ && SlotOf(type).state == Load::Loaded;
}

// Reports a refusal twice: a log line now, and an event for the listener at a later delivery.
void LocalAdvertService::ShowFailed(AdvertType type, const char* why) {
    log_.Info(std::string("adverts: cannot show the ") + KindName(type) + ": " + why);
    if (type == AdvertType::RewardedVideo) {
        Queue([this] {
            // The listener is read when the event runs, not when it is queued, so one cleared or
            // replaced in between is respected.
            if (rewarded_) rewarded_->OnRewardedVideoShowFailed();
        });
    } else {
        Queue([this] {
            if (interstitial_) interstitial_->OnInterstitialShowFailed();
        });
    }
}

// Each refusal returns before any state changes, so a failed Show leaves the slots and a running
// advert untouched.
bool LocalAdvertService::Show(AdvertType type) {
    if (!initialized_) {
        ShowFailed(type, "the advert network is not started");
        return false;
    }
    if (showing_) {
        ShowFailed(type, "another advert is showing");
        return false;
    }
    if (SlotOf(type).state != Load::Loaded) {
        ShowFailed(type, "none is loaded");
        return false;
    }
    if (!screen_) {
        ShowFailed(type, "there is no screen to show it on");
        return false;
    }
    SlotOf(type).state = Load::Off;  // this one is used up; the next is requested when it ends
    showing_ = true;
    showingType_ = type;
    elapsed_ = 0;
    // The show state is complete before the screen is told, so BeginAdvert can already read
    // showingType() and SecondsLeft() for this advert.
    screen_->BeginAdvert(type);
    if (type == AdvertType::RewardedVideo) {
        Queue([this] {
            if (rewarded_) rewarded_->OnRewardedVideoShown();
        });
    } else {
        Queue([this] {
            if (interstitial_) interstitial_->OnInterstitialShown();
        });
    }
    return true;
}

// Makes at most one state change per call; time left over from a long frame is not carried into
// the next state.
void LocalAdvertService::AdvanceSlot(AdvertType type, float dt) {
    Slot& slot = SlotOf(type);
    const bool rewarded = type == AdvertType::RewardedVideo;
    switch (slot.state) {
        case Load::Off:
            break;
        case Load::Requested:
            if (fill_ == AdvertFill::NoFill) break;  // the network never answers
            slot.timer -= dt;
            // Sixty steps of 1/60 s may leave a tiny remainder of the one-second load; up to
            // 0.0001 s counts as arrived.
            if (slot.timer > kSlack) break;
            if (fill_ == AdvertFill::Fill) {
                slot.state = Load::Loaded;
                // The timer changes direction here: it counted down to the arrival and now counts
                // up as the advert's age.
                slot.timer = 0;
                slot.retry = kFirstRetrySeconds;
                Queue([this, rewarded] {
                    if (rewarded && rewarded_) rewarded_->OnRewardedVideoLoaded(false);
                    if (!rewarded && interstitial_) interstitial_->OnInterstitialLoaded(false);
                });
            } else {
                slot.state = Load::Failed;
                // The pause is taken before it is doubled, so successive failures wait 2, 4, 8, 16
                // and then 30 s, as 32 is capped. Each wait is followed by another one-second
                // load.
                slot.timer = slot.retry;
                slot.retry = std::min(slot.retry * 2, kLongestRetrySeconds);
                Queue([this, rewarded] {
                    if (rewarded && rewarded_) rewarded_->OnRewardedVideoFailedToLoad();
                    if (!rewarded && interstitial_) interstitial_->OnInterstitialFailedToLoad();
                });
            }
            break;
        case Load::Loaded:
            slot.timer += dt;
            // An advert on screen cannot expire, because Show has already taken it out of its
            // slot.
            if (slot.timer < kExpireSeconds - kSlack) break;
            Request(slot);
            Queue([this, rewarded] {
                if (rewarded && rewarded_) rewarded_->OnRewardedVideoExpired();
                if (!rewarded && interstitial_) interstitial_->OnInterstitialExpired();
            });
            break;
        case Load::Failed:
            slot.timer -= dt;
            if (slot.timer <= kSlack) Request(slot);
            break;
    }
}

void LocalAdvertService::Advance(float dt) {
    // Written as a negation so that NaN, which fails every comparison, also becomes 0. A zero step
    // still delivers queued events.
    if (!(dt > 0) || !std::isfinite(dt)) dt = 0;
    if (initialized_) {
        // Slots move before the show does, so the request made by EndShow starts counting on the
        // next call and not with this frame's dt.
        AdvanceSlot(AdvertType::Interstitial, dt);
        AdvanceSlot(AdvertType::RewardedVideo, dt);
    }
    if (showing_) {
        elapsed_ += dt;
        if (elapsed_ >= kAdvertSeconds - kSlack) EndShow(true);
    }
    // Comes last so that events queued during this step go out in the same call.
    Deliver();
}

// The common end of every show; `watched` is true only when Advance saw the time run out.
void LocalAdvertService::EndShow(bool watched) {
    if (!showing_) return;
    // Cleared before the screen is called, so a Close made from inside EndAdvert finds nothing to
    // end.
    showing_ = false;
    const AdvertType type = showingType_;
    Request(SlotOf(type));
    if (screen_) screen_->EndAdvert();
    if (type == AdvertType::RewardedVideo) {
        if (watched) {
            Queue([this] {
                if (rewarded_) rewarded_->OnRewardedVideoFinished(1, "reward");
            });
        }
        Queue([this, watched] {
            if (rewarded_) rewarded_->OnRewardedVideoClosed(watched);
        });
    } else {
        Queue([this] {
            if (interstitial_) interstitial_->OnInterstitialClosed();
        });
    }
}

void LocalAdvertService::Deliver() {
    // Events queued by a callback wait for the next tick.
    std::vector<std::function<void()>> due;
    // Swapping empties due_ before an event runs, so a callback may call Show or Close, which
    // append to due_, without disturbing the loop below.
    due.swap(due_);
    for (auto& event : due) event();
}

int LocalAdvertService::SecondsLeft() const {
    if (!showing_) return 0;
    // Taking off the slack stops a sum that is a hair short from showing a second too many: at
    // 13.99995 s elapsed, 1.00005 s are left, which becomes 0.99995 and rounds up to 1, not 2.
    return std::max(0, static_cast<int>(std::ceil(kAdvertSeconds - elapsed_ - kSlack)));
}

bool LocalAdvertService::CloseAvailable() const {
    return showing_ && CloseAvailableIn() <= 0;
}

// Also 0 when nothing shows, which is why CloseAvailable tests showing_ itself. Three seconds into
// an interstitial it gives 2.
float LocalAdvertService::CloseAvailableIn() const {
    if (!showing_ || showingType_ == AdvertType::RewardedVideo) return 0;
    const float left = kInterstitialCloseAfter - elapsed_;
    return left <= kSlack ? 0.0f : left;
}

// The screen gets EndAdvert before this returns; the closed event waits for Advance.
bool LocalAdvertService::Close() {
    if (!CloseAvailable()) return false;
    EndShow(false);
    return true;
}

// Only reports the tap: the advert keeps running and its time is not touched.
void LocalAdvertService::Click() {
    if (!showing_) return;
    if (showingType_ == AdvertType::RewardedVideo) {
        Queue([this] {
            if (rewarded_) rewarded_->OnRewardedVideoClicked();
        });
    } else {
        Queue([this] {
            if (interstitial_) interstitial_->OnInterstitialClicked();
        });
    }
}

void LocalAdvertService::AttachScreen(AdvertScreen* screen) {
    if (screen_ == screen) return;
    // The old screen must get its EndAdvert before it is replaced, because EndShow talks to
    // whatever screen_ holds.
    if (screen_ && showing_) EndShow(false);
    screen_ = screen;
}

void LocalAdvertService::DetachScreen(AdvertScreen* screen) {
    // A screen that is no longer the attached one is ignored, so a late detach cannot remove its
    // successor.
    if (screen_ != screen || !screen) return;
    if (showing_) EndShow(false);
    screen_ = nullptr;
}

}  // namespace vx
