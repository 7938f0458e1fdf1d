#include "screens/Adverts.h"

#include "core/GameMultiLang.h"
#include "core/TextTranslator.h"
#include "economy/AdvertNotice.h"
#include "platform/ads/AdvertOverlay.h"
#include "platform/services/LocalAdvertService.h"
#include "platform/services/Services.h"
#include "screens/Kit.h"
#include "shell/RotationAnimation.h"
#include "shell/SfxManager.h"

using namespace kit;

namespace screens {

AdvertWaiting BuildAdvertWaiting(const Refs& r) {
    AdvertWaiting made;

    // The waiting panel: a shade over the whole game (it takes every tap) and a card with a spinner.
    vx::GameObject* panel = Fill(r.overlayRoot, "AdsInitializePanel");
    Picture(panel, "", {0.03f, 0.02f, 0.09f, 0.78f}, true);
    vx::GameObject* card = Place(panel, "card", Center, {0, -40}, {820, 600});
    Picture(card, "window_frame");
    vx::GameObject* spinner = Place(card, "spinner", Top, {0, 90}, {190, 190});
    // It turns round its own centre.
    spinner->rect().pivot = {0.5f, 0.5f};
    spinner->rect().anchoredPosition.y += 95;
    Picture(spinner, "ad_spinner");
    spinner->Add<RotationAnimation>()->SetSpeed(0.9f);
    Picture(Place(card, "video", Top, {0, 142}, {86, 86}), "icon_video");
    Translated(Place(card, "title", Top, {0, 310}, {720, 90}), "ads_wait_title", kButton);
    vx::Text* text =
        Translated(Place(card, "text", Top, {0, 410}, {700, 120}), "ads_wait_text", kBody, false, kSoft)
            ->gameObject()
            ->Get<vx::Text>();
    text->vAlign = vx::VAlign::Top;
    panel->SetActive(false);
    made.panel = panel;

    // The notice: a banner under the top bar that goes by itself.
    vx::GameObject* notice = Place(r.overlayRoot, "ToastADS", Top, {0, 250}, {940, 150});
    notice->Add<vx::CanvasGroup>()->blocksRaycasts = false;
    Picture(notice, "toast_bg");
    vx::GameObject* disc = Place(notice, "icon_disc", Left, {26, -4}, {104, 104});
    Picture(disc, "btn_round_gold");
    Picture(Place(disc, "icon", Center, {0, -2}, {60, 60}), "icon_video");
    Translated(Fill(notice, "message", 150, 18, 40, 28), "ads_notice", kBody, true, kWhite, vx::HAlign::Left);
    notice->Add<AdvertNotice>()->seconds = 8;
    notice->SetActive(false);
    made.notice = notice;
    return made;
}

vx::AdvertOverlay* BuildAdvertLayer(const Refs& r) {
    auto* local = dynamic_cast<vx::LocalAdvertService*>(vx::Svc().adverts);
    if (!local) return nullptr;
    vx::AdvertArt art;
    // The advert shows off three of the game's own skirmers, of rising rarity.
    art.heroes = {"sk_glimmra_portrait", "sk_hexabel_portrait", "sk_solgrim_portrait"};
    art.heroColours = {{0.18f, 0.82f, 0.35f, 1}, {0.72f, 0.24f, 1, 1}, {1, 0.77f, 0, 1}};
    // The advert's sounds are effects: the effects switch silences them as it does the game's own.
    art.effectsLevel = [] {
        const SfxManager* sfx = SfxManager::SSfxManager;
        return sfx && sfx->soundsEffectOff ? 0.f : 1.f;
    };
    vx::AdvertCaptions captions;
    captions.translate = [](const std::string& key) { return GameMultiLang::GetTraduction(key); };
    return vx::AdvertOverlay::Build(*r.scene, r.canvas, *local, art, captions);
}

}  // namespace screens
