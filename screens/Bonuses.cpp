/*
 * Turns the bonus definitions loaded by ShopCatalogue into a column of buttons inside a given
 * content object. BuildBonusList loads, logs what went wrong and calls BonusButton once per
 * definition. Each row gets a btn_bonusShop with the bonus's data and an animator with a
 * BonusClaimClip, and both are pointed at the same row objects.
 */
#include "screens/Bonuses.h"

#include <memory>
#include <string>

#include "core/GameLog.h"
#include "core/TextTranslator.h"
#include "economy/BonusClaimClip.h"
#include "economy/ShopCatalogue.h"
#include "economy/btn_bonusShop.h"
#include "platform/services/Services.h"
#include "platform/ui/Animator.h"
#include "screens/Kit.h"

using namespace kit;

namespace screens {

namespace {

// The step from row to row is 240 + 34 = 274, so with the first row at 170 the next two start at
// 444 and 718.
constexpr float kRowH = 240, kRowGap = 34;

vx::GameObject* BonusButton(vx::GameObject* content, const BonusDefinition& b, float y) {
    vx::GameObject* row = Place(content, b.name, Top, {0, y}, {900, kRowH});
    Picture(row, "bonus_row", kWhite, true);
    row->Add<vx::Button>();
    auto* bonus = row->Add<btn_bonusShop>();
    bonus->youtube = b.youtube;
    bonus->url = b.url;
    bonus->url_rus = b.url_rus;
    bonus->url_eng = b.url_eng;
    bonus->gem_value = b.gem_value;

    // First child: the gem badge with its rays; its animator plays the claim.
    vx::GameObject* anim = Place(row, "anim", Right, {-36, 6}, {210, 210});
    vx::GameObject* ray = Place(anim, "ray", Center, {0, 0}, {250, 250});
    Picture(ray, "rays", {1, 0.85f, 0.3f, 0.55f});
    vx::GameObject* badge = Place(anim, "badge", Center, {0, 0}, {210, 210});
    vx::GameObject* gem = Place(badge, "img_gem", Center, {0, -18}, {120, 120});
    Picture(gem, "icon_gem");
    vx::GameObject* amount = Place(badge, "text_gem", Bottom, {0, -6}, {200, 64});
    Caption(amount, "+" + std::to_string(b.gem_value), kButton, true, kWhite);
    auto* animator = anim->Add<vx::Animator>();
    auto clip = std::make_unique<BonusClaimClip>();
    // Keep a plain pointer before the move: the animator takes the clip over, but the clip's
    // targets can only be set at the end, once they exist.
    BonusClaimClip* clipRef = clip.get();
    animator->controller = std::move(clip);

    vx::GameObject* icon = Place(row, "icon", Left, {34, -4}, {168, 168});
    // The bonus's name is also its key: a bonus named x needs the sprite icon_x and the texts x
    // and x_info.
    Picture(icon, "icon_" + b.name);
    Translated(Place(row, "title", TopLeft, {226, 34}, {450, 70}), b.name, kButton * 0.92f, true, kWhite,
               vx::HAlign::Left);
    vx::Text* info = Translated(Place(row, "info", TopLeft, {226, 106}, {450, 96}), b.name + "_info", kSmall,
                                false, kSoft, vx::HAlign::Left)
                         ->gameObject()
                         ->Get<vx::Text>();
    info->vAlign = vx::VAlign::Top;

    vx::GameObject* free = Place(row, "text_Free", TopRight, {-58, -14}, {170, 58});
    free->rect().localEuler.z = 8;
    Picture(free, "btn_green");
    Translated(Fill(free, "caption", 10, 4, 10, 10), "bonus_free", kSmall);

    vx::GameObject* ready = Place(row, "getReady", Right, {-52, 0}, {180, 200});
    Picture(Place(ready, "check", Top, {0, 8}, {124, 124}), "bonus_claimed");
    Translated(Place(ready, "caption", Bottom, {0, -6}, {200, 54}), "bonus_claimed", kBody, true,
               {0.6f, 1, 0.7f, 1});

    bonus->ray = ray;
    bonus->text_gem = amount;
    bonus->img_gem = gem;
    bonus->text_Free = free;
    bonus->getReady = ready;
    clipRef->ray = ray;
    clipRef->badge = badge;
    clipRef->caption = free;
    clipRef->mark = ready;
    return row;
}

}  // namespace

std::vector<vx::GameObject*> BuildBonusList(vx::GameObject* content) {
    std::vector<shopElement_Scriptableobj> offers;
    std::vector<BonusDefinition> bonuses;
    std::vector<std::string> problems;
    // Without a resources service both lists stay empty, so the tab shows its empty state and logs
    // nothing.
    if (vx::Resources* resources = vx::Svc().resources)
        ShopCatalogue::Load(*resources, offers, bonuses, problems);
    // A problem does not stop the build: the bonuses that did load still get their buttons.
    for (const std::string& p : problems) GameLogError(p);

    std::vector<vx::GameObject*> buttons;
    if (bonuses.empty()) {
        EmptyState(content, "icon_bonuses", "bonuses_none", -110);
        return buttons;
    }
    vx::Text* hint = Translated(Place(content, "bonuses_hint", Top, {0, 24}, {860, 120}), "bonuses_hint",
                                kSmall, false, kSoft)
                         ->gameObject()
                         ->Get<vx::Text>();
    hint->shrinkToFit = true;
    float y = 170;
    for (const BonusDefinition& b : bonuses) {
        buttons.push_back(BonusButton(content, b, y));
        y += kRowH + kRowGap;
    }
    return buttons;
}

}  // namespace screens
