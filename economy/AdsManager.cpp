/*
 * Runs the two advert flows as named routines and pays for finished rewarded videos. A flow checks
 * the connection, shows a waiting panel, then hands over to a second routine that polls the
 * service until an advert is ready or the time limit passes. Payment does not happen in the
 * routines: it comes through the service's listener callback, which reads the reward stored by
 * GetParametr, so that call must come before a rewarded flow starts. A pending count, together
 * with the service's showing state, keeps interstitials from starting during a rewarded flow.
 */
#include "economy/AdsManager.h"

#include "core/Amounts.h"
#include "core/GameLog.h"
#include "core/GameManager.h"
#include "core/SaveGame.h"
#include "platform/scene/Scene.h"
#include "platform/services/Services.h"
#include "shell/SfxManager.h"

#ifndef VX_ADS_APP_KEY
#error "VX_ADS_APP_KEY is a build setting (see CMakeLists.txt)"
#endif
#ifndef VX_ADS_CONSENT
#define VX_ADS_CONSENT 1
#endif

AdsManager* AdsManager::SAdsManager = nullptr;
OpeningRewards* AdsManager::opening = nullptr;
const char* const AdsManager::APP_KEY = VX_ADS_APP_KEY;

namespace {
void SetShown(vx::GameObject* obj, bool on) {
    if (obj) obj->SetActive(on);
}
}  // namespace

// The routines are registered under the names that StartCoroutine uses; a renamed string must
// change in both places.
AdsManager::AdsManager() : alive_(std::make_shared<AdsManager*>(this)) {
    wantsFrameUpdate_ = true;
    consentValue = VX_ADS_CONSENT != 0;
    RegisterRoutine("showInterstitialTimer", &AdsManager::showInterstitialTimer);
    RegisterRoutine("IEShowInterstitial", &AdsManager::IEShowInterstitial);
    RegisterRoutine("IEShowRewardedVideoTimer", &AdsManager::IEShowRewardedVideoTimer);
    RegisterRoutine("IEShowRewardedVideo", &AdsManager::IEShowRewardedVideo);
}

void AdsManager::Start() {
    SAdsManager = this;
    Initialize();
    CheckConnection();
}

// The count has to be cleared here because the stopped routines can no longer give it back; a
// leftover 1 would make RewardedRuns true for good and keep every later interstitial waiting.
void AdsManager::OnDisable() {
    // Switching the manager off stops its routines; a flow that was waiting is over, and music held for
    // an advert is not left waiting for its end.
    rewardedPending_ = 0;
    HoldMusic(false);
}

void AdsManager::FrameUpdate(float) {
    HoldMusic(adverts_ && adverts_->IsShowing());
}

// FrameUpdate calls this each frame, so only a change of state is passed on to the sound manager.
// The state is recorded even when there is no sound manager to tell.
void AdsManager::HoldMusic(bool hold) {
    if (hold == advertCovering_) return;
    advertCovering_ = hold;
    if (SfxManager* sfx = SfxManager::SSfxManager) sfx->HoldMusicForAdvert(hold);
}

// The listener is withdrawn first so that the service keeps no pointer to a destroyed manager.
// Dropping alive_ makes the weak pointers in outstanding reachability callbacks expire, and
// SAdsManager is cleared only if it still names this object.
void AdsManager::OnDestroy() {
    if (listening_ && adverts_) adverts_->SetRewardedVideoListener(nullptr);
    listening_ = false;
    alive_.reset();
    if (SAdsManager == this) SAdsManager = nullptr;
}

void AdsManager::Initialize() {
    adverts_ = vx::Svc().adverts;
    if (!adverts_) {
        GameLogError("AdsManager: no advert service; adverts are not available");
        return;
    }
    adverts_->Initialize(APP_KEY, {.interstitial = true, .rewardedVideo = true}, consentValue);
    adverts_->SetRewardedVideoListener(this);
    listening_ = true;
}

void AdsManager::GetParametr(const std::string& rewardedName, int value, RewardedBox* rewardBox) {
    RewardedName = rewardedName;
    box = rewardBox;
    Value = value;
}

// The answer may arrive after this returns, so a routine that reads InternetWork straight
// afterwards may see the result of an earlier check.
void AdsManager::CheckConnection() {
    if (adverts_) adverts_->SetMuteVideosWhenCallsMuted(true);
    vx::Reachability* reach = vx::Svc().reachability;
    if (!reach) {
        if (!warnedNoReachability_)
            GameLogError("AdsManager: no reachability checker; the game counts as offline");
        warnedNoReachability_ = true;
        CompleteMethod(vx::ConnectionResult::NetworkCardDisabled);
        return;
    }
    std::weak_ptr<AdsManager*> weak = alive_;
    reach->Check([weak](vx::ConnectionResult r) {
        if (auto self = weak.lock()) (*self)->CompleteMethod(r);
    });
}

void AdsManager::CompleteMethod(vx::ConnectionResult result) {
    // Every result other than Working counts as offline.
    InternetWork = result == vx::ConnectionResult::Working;
}

bool AdsManager::CanShow(vx::AdvertType type) const {
    return adverts_ && adverts_->CanShow(type);
}

bool AdsManager::OpeningRuns() const {
    return opening && opening->OpeningRuns();
}

// The count covers the time from the panel to the show call, and IsShowing covers the advert
// itself. IsShowing does not tell the kinds of advert apart, so an interstitial on screen makes
// this true as well.
bool AdsManager::RewardedRuns() const {
    return rewardedPending_ > 0 || (adverts_ && adverts_->IsShowing());
}

void AdsManager::Pop(const std::string& key) const {
    GameManager* gm = GameManager::SGameManager;
    if (gm && gm->toast) {
        gm->toast->Pop(key);
    } else {
        GameLogError("AdsManager: no toast to say " + key);
    }
}

vx::Routine AdsManager::showInterstitialTimer() {
    CheckConnection();
    if (!InternetWork) co_return;
    SetShown(AdsInitializePanel, true);
    SetShown(ToastADS, true);
    co_await vx::WaitSeconds{kPanelSeconds};
    // The panel is left up here; the next routine takes it over and hides it.
    StartCoroutine("IEShowInterstitial");
}

vx::Routine AdsManager::IEShowInterstitial() {
    for (;;) {
        if (OpeningRuns() || RewardedRuns()) {
            // Never on top of an opening or a rewarded video: wait until both are over. The panel would
            // cover an opening, so it goes meanwhile unless a rewarded flow is using it.
            if (!RewardedRuns()) {
                SetShown(AdsInitializePanel, false);
                SetShown(ToastADS, false);
            }
            co_await vx::WaitUntil{[this] { return !OpeningRuns() && !RewardedRuns(); }};
            SetShown(AdsInitializePanel, true);
            SetShown(ToastADS, true);
        }
        // The start time is taken anew on each pass, so time spent waiting for an opening or a
        // rewarded video does not use up the 10 s allowed for an advert to become ready.
        const double since = scene().time();
        co_await vx::WaitUntil{[this, since] {
            return CanShow(vx::AdvertType::Interstitial) || OpeningRuns() || RewardedRuns() ||
                   scene().time() - since >= kReadyWaitLimit;
        }};
        // The wait also ends when an opening or a rewarded flow starts meanwhile; going round
        // again gives way to it before anything is shown.
        if (OpeningRuns() || RewardedRuns()) continue;
        break;
    }
    // Readiness is asked again because the wait may have ended by its time limit instead.
    if (CanShow(vx::AdvertType::Interstitial)) {
        adverts_->Show(vx::AdvertType::Interstitial);
        SetShown(AdsInitializePanel, false);
        co_return;
    }
    GameLogInfo("AdsManager: no interstitial became ready in time; none is shown");
    SetShown(AdsInitializePanel, false);
    SetShown(ToastADS, false);
}

vx::Routine AdsManager::IEShowRewardedVideoTimer() {
    CheckConnection();
    if (!InternetWork) {
        Pop("you do not have an internet connection!");
        co_return;
    }
    SetShown(AdsInitializePanel, true);
    SetShown(ToastADS, false);
    // Counted before the 5 s wait, so an interstitial that becomes ready while the panel is up
    // already sees a rewarded flow and holds back.
    ++rewardedPending_;
    co_await vx::WaitSeconds{kPanelSeconds};
    // The count passes to the routine that shows the video, which gives it back.
    if (!StartCoroutine("IEShowRewardedVideo") && rewardedPending_ > 0) --rewardedPending_;
}

// Waits at most 10 s after the panel's 5 s, so a request with no video available ends about 15 s
// after it began.
vx::Routine AdsManager::IEShowRewardedVideo() {
    const double since = scene().time();
    co_await vx::WaitUntil{[this, since] {
        return CanShow(vx::AdvertType::RewardedVideo) || scene().time() - since >= kReadyWaitLimit;
    }};
    if (CanShow(vx::AdvertType::RewardedVideo)) {
        adverts_->Show(vx::AdvertType::RewardedVideo);
        SetShown(AdsInitializePanel, false);
    } else {
        GameLogInfo("AdsManager: no rewarded video became ready in time; nothing is shown or paid");
        SetShown(AdsInitializePanel, false);
        Pop("ads_not_available");
    }
    // Given back only after the show call, so the count still marks the flow as running until the
    // service has been asked. The test keeps it from going below zero when this routine was
    // started without the timer routine.
    if (rewardedPending_ > 0) --rewardedPending_;
}

void AdsManager::OnRewardedVideoLoaded(bool) {
    GameLogInfo("Video loaded");
}
void AdsManager::OnRewardedVideoFailedToLoad() {
    GameLogInfo("Video failed");
}
void AdsManager::OnRewardedVideoShowFailed() {
    GameLogInfo("Video show failed");
}
void AdsManager::OnRewardedVideoShown() {
    GameLogInfo("Video shown");
}
void AdsManager::OnRewardedVideoClicked() {
    GameLogInfo("Video clicked");
}
void AdsManager::OnRewardedVideoClosed(bool finished) {
    GameLogInfo("Video closed");
    // Nothing is paid for part of a video: the player hears why.
    if (!finished) Pop("ads_closed_early");
}
void AdsManager::OnRewardedVideoExpired() {
    GameLogInfo("Video expired");
}

// Pays by the stored RewardedName and Value. The presenter is tried first for coins and gems; if
// there is none or it returns false, the amount is added to the wallet here, so the two paths must
// not both pay.
void AdsManager::OnRewardedVideoFinished(double, const std::string&) {
    // The service's own amount and name are not the game's reward: the pending one is paid.
    if (RewardedName == "VexaBox") {
        if (box) {
            box->VexaBoxGenerator();
        } else {
            GameLogError("AdsManager: a VexaBox video finished with no box remembered; nothing opens");
        }
    } else if (RewardedName == "CoinADS" || RewardedName == "GemADS") {
        const bool coins = RewardedName == "CoinADS";
        if (!(opening && (coins ? opening->PresentCoins(Value) : opening->PresentGems(Value)))) {
            // The video was watched: without the presenter the reward still reaches the wallet.
            GameManager* gm = GameManager::SGameManager;
            if (!gm || !gm->player) {
                GameLogError("AdsManager: no wallet; " + RewardedName + " is not paid");
                // Leaving here skips the "paid" log line and the save mark, since no balance
                // changed.
                return;
            }
            GameLogError("AdsManager: no " + std::string(coins ? "coin" : "gem") +
                         " presenter; the reward goes straight to the wallet");
            // A reference, so the assignment below writes into the player's own coins or gems.
            // RefreshGameValue follows it and so runs with the new balance in place.
            int& balance = coins ? gm->player->coins : gm->player->gems;
            balance = AddAmount(balance, Value);
            gm->RefreshGameValue();
            if (coins) {
                SfxManager::PlaySlot(&SfxManager::CoinsSound, "CoinsSound");
            } else {
                SfxManager::PlaySlot(&SfxManager::GemsSound, "GemsSound");
            }
        }
    } else {
        // An unknown or empty name pays nothing and does not mark the save as changed.
        return;
    }
    GameLogInfo("AdsManager: paid " + RewardedName +
                (RewardedName == "VexaBox" ? "" : " " + std::to_string(Value)));
    // Reached after both the presenter and the wallet path, so either kind of payment marks the
    // progress for saving.
    SaveGame::MarkDirty();
}

void AdsManager::OnInterstitialLoaded(bool) {}
void AdsManager::OnInterstitialFailedToLoad() {}
void AdsManager::OnInterstitialShowFailed() {}
void AdsManager::OnInterstitialShown() {}
void AdsManager::OnInterstitialClosed() {}
void AdsManager::OnInterstitialClicked() {}
void AdsManager::OnInterstitialExpired() {}

void AdsManager::writeExternalStorageResponse(int result) {
    GameLogInfo(result == 0 ? "WRITE_EXTERNAL_STORAGE permission granted"
                            : "WRITE_EXTERNAL_STORAGE permission grant refused");
}

void AdsManager::accessCoarseLocationResponse(int result) {
    GameLogInfo(result == 0 ? "ACCESS_COARSE_LOCATION permission granted"
                            : "ACCESS_COARSE_LOCATION permission grant refused");
}
