/*
 * Opens a bonus link and pays its gems once the player has left for it. Start settles the link and
 * binds the click; the first click opens the link and starts IEgetBonus, which sleeps until
 * OnApplicationPause sets `Pause`. `claimPending_` covers the wait and `get` the time after it,
 * and either one reduces a click to opening the link. IEwatchLink runs beside the claim and only
 * reports a link that failed late.
 */
#include "economy/btn_bonusShop.h"

#include <chrono>

#include "core/Amounts.h"
#include "core/GameLog.h"
#include "core/GameManager.h"
#include "core/SaveGame.h"
#include "core/StoreKeys.h"
#include "platform/services/Services.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "shell/SfxManager.h"

namespace {

// Gives null when the object, its first child or the animator is missing, so callers must test the
// result.
vx::Animator* FirstChildAnimator(vx::GameObject* obj) {
    vx::GameObject* first = obj ? obj->child(0) : nullptr;
    return first ? first->Get<vx::Animator>() : nullptr;
}

void Show(vx::GameObject* obj, bool on) {
    if (obj) obj->SetActive(on);
}

const char* ResultText(vx::AnalyticsResult r) {
    switch (r) {
        case vx::AnalyticsResult::Ok:
            return "Ok";
        case vx::AnalyticsResult::NotInitialized:
            return "NotInitialized";
        case vx::AnalyticsResult::InvalidName:
            return "InvalidName";
        case vx::AnalyticsResult::Failed:
            return "Failed";
    }
    return "unknown";
}

}  // namespace

// StartCoroutine finds the routines by these names, so a name changed here must change in OpenLink
// and clickBonusBtn too.
btn_bonusShop::btn_bonusShop() {
    RegisterRoutine("IEgetBonus", &btn_bonusShop::IEgetBonus);
    RegisterRoutine("IEwatchLink", &btn_bonusShop::IEwatchLink);
}

void btn_bonusShop::Start() {
    if (get) {
        // "play" is not set here, and BonusClaimClip runs its idle motion while that bool is off,
        // so a claimed button stops the animator and sets the final look by hand.
        if (vx::Animator* animator = FirstChildAnimator(gameObject())) animator->SetEnabled(false);
        Show(ray, false);
        Show(text_gem, false);
        Show(img_gem, false);
        Show(text_Free, false);
        Show(getReady, true);
    } else {
        Show(getReady, false);
    }
    // Replaces `url` itself, so OpenLink needs to know nothing of regions. Any other region, or no
    // store, leaves the link as it was.
    if (youtube) {
        const std::string region =
            vx::Svc().store ? vx::Svc().store->GetString(storekeys::kLanguageRegion, "") : "";
        if (region == "sng") {
            url = url_rus;
        } else if (region == "zarubej") {
            url = url_eng;
        }
    }
    if (vx::Button* button = gameObject()->Get<vx::Button>()) {
        button->onClick.AddListener([this, button] { clickBonusBtn(button); }, gameObject());
    } else {
        GameLogError("btn_bonusShop " + gameObject()->name() +
                     ": no button on its object; it cannot be tapped");
    }
}

void btn_bonusShop::OnApplicationPause(bool) {
    // Set on pausing and on resuming alike and not cleared afterwards, so a claim started after an
    // earlier pause finds its condition already met.
    Pause = true;
}

void btn_bonusShop::OnDisable() {
    // Switching the button off stops its routines, and with them a waiting claim.
    claimPending_ = false;
}

void btn_bonusShop::OpenLink() {
    vx::UrlOpener* urls = vx::Svc().urls;
    if (!urls) GameLogError("btn_bonusShop: no URL opener; the link is not opened");
    if (!urls || !urls->Open(url)) {
        SayLinkNotOpened();
        return;
    }
    // The system may still fail to open it: that is known a moment later.
    StartCoroutine("IEwatchLink");
}

void btn_bonusShop::SayLinkNotOpened() {
    // The opener has logged why; the player hears that the page did not open.
    GameManager* gm = GameManager::SGameManager;
    if (gm && gm->toast) {
        gm->toast->Pop("link_not_opened");
    } else {
        GameLogError("btn_bonusShop: no toast to say the link did not open");
    }
}

vx::Routine btn_bonusShop::IEwatchLink() {
    // The system answers in real time, whatever pace the game runs at (a scripted run is faster).
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(kLinkWatchSeconds);
    for (;;) {
        vx::UrlOpener* urls = vx::Svc().urls;
        // Tested before the deadline, so a failure seen in the very frame in which the time runs
        // out is still told.
        if (urls && urls->TakeFailedOpens() > 0) {
            SayLinkNotOpened();
            co_return;
        }
        if (!urls || std::chrono::steady_clock::now() >= until) co_return;
        co_await vx::NextFrame{};
    }
}

void btn_bonusShop::clickBonusBtn(vx::Button*) {
    SfxManager::PlaySlot(&SfxManager::ButtonSound, "ButtonSound");
    if (get || claimPending_) {
        OpenLink();
        return;
    }
    const std::string& event = gameObject()->name();
    if (vx::Analytics* analytics = vx::Svc().analytics) {
        GameLogInfo("btn_bonusShop: analytics event " + event + ": " +
                    ResultText(analytics->CustomEvent(event)));
    } else {
        GameLogInfo("btn_bonusShop: analytics event " + event + ": NotInitialized");
    }
    // The claim below starts whether or not the link opened, since OpenLink reports a failure only
    // to the player and the log.
    OpenLink();
    claimPending_ = StartCoroutine("IEgetBonus");
}

vx::Routine btn_bonusShop::IEgetBonus() {
    co_await vx::WaitUntil{[this] { return Pause; }};
    // Looked up after the wait, which can last many frames; a pointer taken before it could be
    // stale by now.
    GameManager* gm = GameManager::SGameManager;
    if (!gm || !gm->player) {
        // Nothing is marked claimed without the gems, so a later click can claim them.
        GameLogError("btn_bonusShop " + gameObject()->name() + ": no wallet; the bonus stays unclaimed");
        claimPending_ = false;
        co_return;
    }
    gm->player->gems = AddAmount(gm->player->gems, gem_value);
    if (vx::Animator* animator = FirstChildAnimator(gameObject())) animator->SetBool("play", true);
    // No co_await lies between adding the gems and this line, so no frame passes with the gems
    // paid and the bonus still unclaimed. It also comes before MarkDirty, so the save that follows
    // finds both.
    get = true;
    claimPending_ = false;
    gm->RefreshGameValue();
    SfxManager::PlaySlot(&SfxManager::GemsSound, "GemsSound");
    SaveGame::MarkDirty();
}
