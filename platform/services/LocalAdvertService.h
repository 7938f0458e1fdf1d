#pragma once
// The game's own advert network, for machines without a third-party advertising library: it behaves
// like one, in the game's own window.
//
//   AdvertFill           how the network answers load requests (--ads fill|nofill|fail)
//   AdvertScreen         what draws a running advert (platform/ads/AdvertOverlay)
//   LocalAdvertService   the network: loading, showing, timing, callbacks
//
// Loading: each kind the service was initialised for is requested at once and arrives kLoadSeconds
// later (fill); never arrives (nofill); or fails after kLoadSeconds, reported as "failed to load" and
// retried after a growing pause (fail). After every show the next advert of that kind is requested.
// A loaded advert expires after kExpireSeconds and is requested again.
// Showing: an advert lasts kAdvertSeconds on the attached screen. The close button is available at
// once for a rewarded video (closing early means "closed" without "finished") and after
// kInterstitialCloseAfter seconds for an interstitial. A rewarded video that runs to the end reports
// "finished" then "closed" with finished = true, and leaves by itself.
// Time: the service has no clock of its own. Advance(dt) moves it on and delivers the callbacks that
// became due; the attached screen calls it once a frame on the main thread, so every callback arrives
// there. Nothing shows while no screen is attached.
#include <functional>
#include <string>
#include <vector>

#include "platform/services/AdvertService.h"

namespace vx {

class Log;

enum class AdvertFill { Fill, NoFill, Fail };

// Parses "fill", "nofill" or "fail"; false for anything else.
bool ParseAdvertFill(const std::string& text, AdvertFill& out);

// The view of a running advert. The service calls BeginAdvert when a show starts and EndAdvert when
// it ends (watched, closed, or the screen detached).
class AdvertScreen {
public:
    virtual ~AdvertScreen();
    virtual void BeginAdvert(AdvertType type) = 0;
    virtual void EndAdvert() = 0;
};

class LocalAdvertService : public AdvertService {
public:
    static constexpr float kLoadSeconds = 1.0f;
    static constexpr float kAdvertSeconds = 15.0f;
    static constexpr float kInterstitialCloseAfter = 5.0f;
    static constexpr float kExpireSeconds = 3600.0f;
    static constexpr float kFirstRetrySeconds = 2.0f;
    static constexpr float kLongestRetrySeconds = 30.0f;

    // `log` must outlive the service.
    LocalAdvertService(AdvertFill fill, Log& log);
    ~LocalAdvertService() override;
    LocalAdvertService(const LocalAdvertService&) = delete;
    LocalAdvertService& operator=(const LocalAdvertService&) = delete;

    void Initialize(const std::string& appKey, AdvertTypes types, bool consent) override;
    void SetRewardedVideoListener(RewardedVideoListener* listener) override { rewarded_ = listener; }
    void SetInterstitialListener(InterstitialListener* listener) override { interstitial_ = listener; }
    void SetMuteVideosWhenCallsMuted(bool mute) override { muteWhenCallsMuted_ = mute; }
    bool CanShow(AdvertType type) const override;
    bool Show(AdvertType type) override;
    bool IsShowing() const override { return showing_; }

    // Moves time on by dt seconds and delivers the callbacks that became due.
    void Advance(float dt);

    // The screen that draws adverts (not owned; detach it before it goes). Detaching while an advert
    // shows ends it as closed early.
    void AttachScreen(AdvertScreen* screen);
    void DetachScreen(AdvertScreen* screen);
    bool hasScreen() const { return screen_ != nullptr; }

    // The running advert, for its screen.
    AdvertType showingType() const { return showingType_; }
    float elapsed() const { return elapsed_; }
    // Whole seconds left, rounded up (15 at the start, 0 at the end); 0 when nothing shows.
    int SecondsLeft() const;
    bool CloseAvailable() const;
    // Seconds until the close button becomes available (0 when it is).
    float CloseAvailableIn() const;
    // The close button: ends the advert when it is available (a rewarded video before its end: closed
    // without finished). False when nothing shows or the button is not available yet.
    bool Close();
    // The player tapped the advert's call to action.
    void Click();

    bool initialized() const { return initialized_; }
    bool consent() const { return consent_; }
    bool muteWhenCallsMuted() const { return muteWhenCallsMuted_; }
    AdvertFill fill() const { return fill_; }

private:
    enum class Load { Off, Requested, Loaded, Failed };
    struct Slot {
        Load state = Load::Off;
        float timer = 0;  // Requested: until it arrives; Loaded: its age; Failed: until the retry
        float retry = kFirstRetrySeconds;
    };
    Slot& SlotOf(AdvertType type) {
        return type == AdvertType::Interstitial ? interstitialSlot_ : rewardedSlot_;
    }
    const Slot& SlotOf(AdvertType type) const {
        return type == AdvertType::Interstitial ? interstitialSlot_ : rewardedSlot_;
    }
    void Request(Slot& slot);
    void AdvanceSlot(AdvertType type, float dt);
    void EndShow(bool watched);
    void Queue(std::function<void()> event) { due_.push_back(std::move(event)); }
    void Deliver();
    void ShowFailed(AdvertType type, const char* why);

    AdvertFill fill_;
    Log& log_;
    bool initialized_ = false;
    bool consent_ = false;
    bool muteWhenCallsMuted_ = false;
    Slot interstitialSlot_, rewardedSlot_;
    RewardedVideoListener* rewarded_ = nullptr;
    InterstitialListener* interstitial_ = nullptr;
    AdvertScreen* screen_ = nullptr;
    bool showing_ = false;
    AdvertType showingType_ = AdvertType::Interstitial;
    float elapsed_ = 0;
    std::vector<std::function<void()>> due_;
};

}  // namespace vx
