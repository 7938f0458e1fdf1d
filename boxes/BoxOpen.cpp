#include "boxes/BoxOpen.h"

#include <algorithm>
#include <ctime>
#include <utility>

#include "boxes/Box.h"
#include "boxes/BoxOddsCard.h"
#include "boxes/BoxOpeningRecord.h"
#include "boxes/BoxRandom.h"
#include "boxes/BoxRoll.h"
#include "boxes/BoxScriptableObjects.h"
#include "boxes/DropKinds.h"
#include "boxes/OpeningFeel.h"
#include "boxes/OpeningHistory.h"
#include "boxes/RevealPopIn.h"
#include "boxes/coinDropOBJ.h"
#include "boxes/gemDropObj.h"
#include "boxes/newSkirmerDropObj.h"
#include "boxes/powerPointsDropObj.h"
#include "characters/InventoryManager.h"
#include "characters/SkirmPanelManager.h"
#include "characters/SkirmerSlot.h"
#include "characters/SkirmersScriptableObjects.h"
#include "core/GameLog.h"
#include "core/GameManager.h"
#include "core/GameMultiLang.h"
#include "core/SaveGame.h"
#include "core/SetAside.h"
#include "core/TextTranslator.h"
#include "core/Toast.h"
#include "core/Wiring.h"
#include "economy/AdsManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PictureHints.h"
#include "platform/scene/Scene.h"
#include "platform/services/Services.h"
#include "shell/MotionSettings.h"
#include "shell/RotationAnimation.h"
#include "shell/SfxManager.h"
#include "shell/TotalSlot.h"
#include "shell/ViewManager.h"

BoxOpen* BoxOpen::SBoxOpen = nullptr;

namespace {

const vx::Color kItemsRed{1, 0, 0, 1};
const vx::Color kBonusYellow{254 / 255.f, 196 / 255.f, 0, 1};
constexpr int kInterstitialEvery = 15;
// Holding the screen or Space: the first step after this long, then one step every kHoldStep.
constexpr float kHoldDelay = 0.4f;
constexpr float kHoldStep = 0.18f;

}  // namespace

BoxOpen::BoxOpen() {
    // StartCoroutine finds these routines by name, so the names here must match the strings passed
    // to it.
    RegisterRoutine("IEResumeOpening", &BoxOpen::IEResumeOpening);
    RegisterRoutine("IEHoldAdvance", &BoxOpen::IEHoldAdvance);
}

void BoxOpen::Awake() {
    CheckWiring(*this, "BoxOpen",
                {{viewManager, "viewManager"},
                 {chanceNum_Text, "chanceNum_Text"},
                 {chanceNum_obj, "chanceNum_obj"},
                 {chanceNum_img, "chanceNum_img"},
                 {chanceNum_info, "chanceNum_info"},
                 {final_obj, "final_obj"},
                 {you_GotParent, "you_GotParent"},
                 {you_GotText, "you_GotText"},
                 {bonus_itemsParent, "bonus_itemsParent"},
                 {bonus_itemsText, "bonus_itemsText"},
                 {(static_cast<bool>(coinFinalPrefab)) ? this : nullptr, "coinFinalPrefab"},
                 {(static_cast<bool>(powerpointsFinalPrefab)) ? this : nullptr, "powerpointsFinalPrefab"},
                 {(static_cast<bool>(gemFinalPrefab)) ? this : nullptr, "gemFinalPrefab"},
                 {(static_cast<bool>(newskirmerFinalPrefab)) ? this : nullptr, "newskirmerFinalPrefab"},
                 {Box_image, "Box_image"},
                 {box_obj, "box_obj"},
                 {coinDrop, "coinDrop"},
                 {powerPointsDrop, "powerPointsDrop"},
                 {gemDrop, "gemDrop"},
                 {newSkirmerDrop, "newSkirmerDrop"}});
}

void BoxOpen::Start() {
    SBoxOpen = this;
    AdsManager::opening = this;
    SkirmerSlot::powerPointPick = this;
    StartCoroutine("IEResumeOpening");
}

void BoxOpen::OnDestroy() {
    if (SBoxOpen == this) SBoxOpen = nullptr;
    if (AdsManager::opening == this) AdsManager::opening = nullptr;
    if (SkirmerSlot::powerPointPick == this) SkirmerSlot::powerPointPick = nullptr;
}

void BoxOpen::OnEnableFake() {
    if (!box || !box->scbox) {
        GameLogError("BoxOpen.OnEnableFake: no box to open");
        return;
    }
    boxOpeningBool = true;
    num = 0;
    boxOpenCountForAds += 1;
    itemsCount = drop_count = box->itemsCount;
    finalAnim_delay = 0;
    bonusCount = box->bonusCount;
    summaryDropCount = itemsCount + bonusCount;
    reveals_.clear();
    if (resumed_obj) resumed_obj->SetActive(false);
    if (wallet_obj) wallet_obj->SetActive(true);
    // Something special inside: the list paid for holds a new skirmer and one is left to win.
    special_ = false;
    if (InventoryManager* inv = InventoryManager::InventoryData)
        for (const std::string& entry : box->click_string)
            special_ =
                special_ || BoxReveal::Shown(BoxRoll::DropFromName(entry), !inv->unlockedSkirmerScObj.empty(),
                                             !inv->LockedPrefab.empty()) == DropKind::NewSkirmer;

    SfxManager::PlaySlot(&SfxManager::BoxSound, "BoxSound");
    if (SfxManager* sfx = SfxManager::SSfxManager) {
        sfx->CheckSFX();
        if (sfx->BackgroundMusic) sfx->BackgroundMusic->SetVolume(sfx->musicOff ? 0.f : 0.3f);
    }
    DropInBox();
    // The closed box shows at once; its first reveal waits until the payment and the opening are on
    // the disk (the store's writer takes them now, the frames go on meanwhile).
    vx::KeyValueStore* store = vx::Svc().store;
    paidWrite_ = store ? store->LastWrite() : 0;
    heldSteps_ = 0;
    heldSkip_ = false;
    AnnouncePictures();
    HidePanelBelow();
    if (viewManager) viewManager->show_panel("BoxOpen");
    StartCoroutine("IEHoldAdvance");
    // Always skip: straight to the summary, with the draws a tap-through would make (once the payment
    // is on the disk, as every first reveal).
    if (MotionSettings::alwaysSkip()) Skip();
}

// A view the opening will show, with its turning pictures (the rays) told first: they are held as the
// pixels the turned drawing blends, not as a texture.
void BoxOpen::AnnounceView(vx::GameObject* obj) {
    if (!obj) return;
    vx::PictureHints& hints = vx::Hints();
    std::vector<RotationAnimation*> turning;
    obj->GetAllInChildren<RotationAnimation>(turning);
    for (RotationAnimation* t : turning) hints.WillTurn(*t->gameObject());
    hints.WillShow(*obj);
}

// Every view the drop list may show, with the pictures of every skirmer a reveal may draw. An entry
// whose skirmers run out pays coins, so the coin view comes with those entries too.
void BoxOpen::AnnouncePictures() {
    if (!box) return;
    vx::PictureHints& hints = vx::Hints();
    InventoryManager* inv = InventoryManager::InventoryData;
    bool coin = false, gem = false, points = false, skirmer = false;
    for (const std::string& entry : box->click_string) switch (BoxRoll::DropFromName(entry)) {
            case BoxRoll::Drop::Coin:
                coin = true;
                break;
            case BoxRoll::Drop::Gem:
                gem = true;
                break;
            case BoxRoll::Drop::PowerPoints:
                points = coin = true;
                break;
            case BoxRoll::Drop::NewSkirmer:
                skirmer = coin = true;
                break;
            case BoxRoll::Drop::Box:
            case BoxRoll::Drop::Unknown:
                break;
        }
    auto view = [](vx::GameObject* obj) { AnnounceView(obj); };
    for (vx::GameObject* part : {box_obj, chanceNum_obj, wallet_obj, skip_obj}) view(part);
    if (newSkirmerDrop && skirmer) view(newSkirmerDrop->newSkirmerItemsRemainin_anim);
    if (coin && coinDrop) view(coinDrop->coin_obj);
    if (gem && gemDrop) view(gemDrop->gem_obj);
    if (points && inv && powerPointsDrop && powerPointsDrop->powerPoint_obj) {
        view(powerPointsDrop->powerPoint_obj);
        std::vector<std::string> faces;
        for (int k : inv->unlockedSkirmerScObj)
            if (const Skirmer* s = inv->At(k); s && s->skirmer) faces.push_back(s->skirmer->PortraitFace);
        if (vx::Image* face = powerPointsDrop->Skirmer_awatar) hints.WillShowAs(*face->gameObject(), faces);
    }
    if (skirmer && inv && newSkirmerDrop && newSkirmerDrop->newSkirmer_obj) {
        newSkirmerDropObj& ns = *newSkirmerDrop;
        view(ns.newSkirmer_obj);
        std::vector<std::string> bodies, backgrounds, panels;
        for (int k : inv->LockedPrefab) {
            const Skirmer* s = inv->At(k);
            const SkirmersScriptableObjects* def = s ? s->skirmer : nullptr;
            if (!def) continue;
            if (!def->Skins.empty()) bodies.push_back(def->Skins[0]);
            const auto rarity = static_cast<size_t>(def->Rarity);
            if (rarity < ns.RarityBackgrounds.size()) backgrounds.push_back(ns.RarityBackgrounds[rarity]);
            if (def->Rarity != SkirmersScriptableObjects::rarity::Chromatic)
                panels.push_back(ns.rarityPan_white);
            else if (SkirmPanelManager* panel = SkirmPanelManager::SskirmPanelManager;
                     panel && !panel->Sprite_chromaticPanelRarity.empty())
                panels.push_back(panel->Sprite_chromaticPanelRarity);
            else
                panels.push_back(ns.rarityPan_chromatic);
        }
        if (ns.newSkirmer_bg) hints.WillShowAs(*ns.newSkirmer_bg->gameObject(), backgrounds);
        if (ns.newSkirmer_body) hints.WillShowAs(*ns.newSkirmer_body->gameObject(), bodies);
        if (ns.rarityPan_Img) hints.WillShowAs(*ns.rarityPan_Img->gameObject(), panels);
    }
    AnnounceView(final_obj);
    // Told last, made first: the burst is the first thing the tap on the closed box shows.
    if (feel && box->scbox) feel->WillShowPictures(box->scbox->Icon);
}

// The counter's label; its key too, so that the label's own first frame (the counter shows for the
// first time) keeps it.
void BoxOpen::SetLabel(const std::string& key) {
    if (!chanceNum_info) return;
    chanceNum_info->key = key;
    chanceNum_info->Translate(key);
}

// The closed box's hint; its key too, so the hint's own first frame shows the same.
void BoxOpen::ShowHint(const std::string& key) {
    box_hint->key = key;
    box_hint->Translate(key);
}

// The opening covers the whole screen; the panel under it and the shared background picture are
// switched off meanwhile (nothing of them can be seen, they cost nothing to draw, and the background's
// picture need not be kept). The close shows the main menu and the background again.
void BoxOpen::HidePanelBelow() {
    if (viewManager && viewManager->panelShowAtMoment) viewManager->panelShowAtMoment->SetActive(false);
    if (vx::GameObject* bg = SharedBackground()) bg->SetActive(false);
}

vx::GameObject* BoxOpen::SharedBackground() {
    GameManager* gm = GameManager::SGameManager;
    return gm && gm->background_img ? gm->background_img->gameObject() : nullptr;
}

// A step ends every motion of the step before first, so a tap during one completes it and goes on.
void BoxOpen::TRIGGER_BTN() {
    if (num == 0 && !PaidOnDisk()) {
        ++heldSteps_;
        return;
    }
    if (feel) feel->Finish();
    const bool opened = boxOpeningBool && num == 0;
    const size_t revealsBefore = reveals_.size();
    GameManager* gm = GameManager::SGameManager;
    const int coinsBefore = gm && gm->player ? gm->player->coins : 0;
    const int gemsBefore = gm && gm->player ? gm->player->gems : 0;
    num += 1;
    DropInBox();
    if (feel && boxOpeningBool && !persistHeld_) StartMotion(opened, revealsBefore, coinsBefore, gemsBefore);
}

// The motion of the step just taken: the burst on the tap that opens the box (the first reveal's pop-in
// waits for it), the amount counting up or the skirmer building, and what was credited flying to the
// wallet.
void BoxOpen::StartMotion(bool opened, size_t revealsBefore, int coinsBefore, int gemsBefore) {
    if (opened && num < summaryDropCount && box && box->scbox) {
        std::vector<vx::GameObject*> covered;  // the first reveal's rays, unseen under the burst
        for (vx::GameObject* view :
             {coinDrop ? coinDrop->coin_obj : nullptr, gemDrop ? gemDrop->gem_obj : nullptr,
              powerPointsDrop ? powerPointsDrop->powerPoint_obj : nullptr,
              newSkirmerDrop ? newSkirmerDrop->newSkirmer_obj : nullptr})
            if (view && view->activeSelf()) {
                if (auto* pop = view->Get<RevealPopIn>())
                    pop->Replay(OpeningFeel::kUncover, OpeningFeel::kFirstPop);
                if (vx::GameObject* rays = view->FindChild("rays")) covered.push_back(rays);
            }
        feel->Burst(box->scbox->Icon, special_, covered);
    }
    if (reveals_.size() > revealsBefore) {
        const BoxReveal::Reveal& r = reveals_.back();
        switch (r.shown) {
            case DropKind::Coin:
                if (coinDrop) feel->CountUp(coinDrop->coin_value_text, "X ", r.amount);
                break;
            case DropKind::Gem:
                if (gemDrop) feel->CountUp(gemDrop->gem_value_text, "X ", r.amount);
                break;
            case DropKind::PowerPoints:
                if (powerPointsDrop) feel->CountUp(powerPointsDrop->powerPoint_value_Text, "", r.amount);
                break;
            case DropKind::NewSkirmer: {
                InventoryManager* inv = InventoryManager::InventoryData;
                const Skirmer* s = inv ? inv->At(r.skirmer) : nullptr;
                if (s && s->skirmer)
                    feel->BuildSkirmer(s->skirmer->Rarity,
                                       s->skirmer->voice.empty() ? "" : s->skirmer->voice[0]);
                break;
            }
            case DropKind::Box:
            case DropKind::Unknown:
                break;
        }
    }
    GameManager* gm = GameManager::SGameManager;
    if (!gm || !gm->player) return;
    if (gm->player->coins != coinsBefore) feel->Fly(false, coinsBefore, gm->player->coins);
    if (gm->player->gems != gemsBefore) feel->Fly(true, gemsBefore, gm->player->gems);
}

bool BoxOpen::PaidOnDisk() const {
    const vx::KeyValueStore* store = vx::Svc().store;
    return !store || store->Settled(paidWrite_);
}

void BoxOpen::DropInBox() {
    if (!box) {
        GameLogError("BoxOpen.DropInBox: no box is being opened");
        return;
    }
    const std::vector<std::string>& list = box->click_string;
    const int S = summaryDropCount;
    if (num == 1) ItemsRemaining(true);
    if (num < S) {
        if (num >= 0 && static_cast<size_t>(num) < list.size()) RevealEntry(list[static_cast<size_t>(num)]);
    } else if (num == S) {
        ShowSummary();
        historyDue_ = true;  // every entry is credited: the opening goes into the history once
    } else if (num == S + 1) {
        CloseBox();
    }
    ItemsRemainingRefresher();
    RefreshWallet();
    if (skip_obj) skip_obj->SetActive(boxOpeningBool && num < S);
    PersistOpening();
}

void BoxOpen::RevealEntry(const std::string& entry) {
    const BoxScriptableObjects* def = box->scbox;
    InventoryManager* inv = InventoryManager::InventoryData;
    const BoxRoll::Drop kind = BoxRoll::DropFromName(entry);
    const DropKindRow* row = DropKinds::Find(kind);
    if (!row) return;  // an entry of no known kind shows nothing
    if (!row->tile) {
        row->present(*this, BoxReveal::Reveal{kind});
        return;
    }
    if (!def) return;
    // The receivers leave the collection's list as they are drawn; the locked skirmers leave theirs
    // when the presenter unlocks them, so the draw works on a copy.
    std::vector<int> none, locked = inv ? inv->LockedPrefab : std::vector<int>{};
    const BoxReveal::Reveal r =
        BoxReveal::Next(kind, *def, inv ? inv->unlockedSkirmerScObj : none, locked, BoxRandom());
    if (r.shown != kind)
        GameLogInfo(std::string("BoxOpen: no skirmer can take the ") + entry +
                    " drop; it pays coins instead");
    DropKinds::Find(r.shown)->present(*this, r);
    reveals_.push_back(r);
    TileFor(r);
    AnnounceView(final_obj);  // the summary as it now looks, tiles and all
}

void BoxOpen::ShowClosedBox() {
    const BoxScriptableObjects* def = box ? box->scbox : nullptr;
    if (Box_image && def) Box_image->sprite = def->Icon;
    if (box_title && def) box_title->Translate("box_" + def->name);
    if (box_hint) ShowHint("open_tap_hint");
    if (box_obj) box_obj->SetActive(true);
}

vx::GameObject* BoxOpen::MakeTile(const vx::Prefab& prefab, vx::GameObject* parent, const char* what) {
    if (!prefab || !parent) {
        GameLogError(std::string("BoxOpen: no ") + what +
                     " tile can be made (template or container missing)");
        return nullptr;
    }
    vx::GameObject* tile = scene().Instantiate(prefab, parent);
    FinalAnimationTimer(tile);
    return tile;
}

void BoxOpen::TileFor(const BoxReveal::Reveal& r) {
    const DropKindRow* row = DropKinds::Find(r.shown);
    if (!row || !row->tile) return;
    row->tile(*this, r);
    switch (row->parent) {
        case DropKindRow::Parent::YouGot:
            YouGot(true);
            break;
        case DropKindRow::Parent::BonusItems:
            BonusItems(true);
            break;
        case DropKindRow::Parent::None:
            break;
    }
}

vx::GameObject* BoxOpen::TileParent(DropKindRow::Parent parent) const {
    switch (parent) {
        case DropKindRow::Parent::YouGot:
            return you_GotParent;
        case DropKindRow::Parent::BonusItems:
            return bonus_itemsParent;
        case DropKindRow::Parent::None:
            break;
    }
    return nullptr;
}

// The summary, with a word of its own when the opening gave nothing (every try failed).
void BoxOpen::ShowSummary() {
    if (totals_text) {
        totals_text->text = Totals(reveals_);
        // One line of the summary's type a kind, and a little air below.
        const auto lines = std::count(totals_text->text.begin(), totals_text->text.end(), '\n') + 1;
        totals_text->gameObject()->rect().sizeDelta.y =
            totals_text->fontSize * 1.25f * static_cast<float>(lines) + 12;
        totals_text->gameObject()->SetActive(!reveals_.empty());
    }
    if (nothing_obj) nothing_obj->SetActive(reveals_.empty());
    if (final_hint) {
        final_hint->key = reveals_.empty() ? "open_nothing_hint" : "open_close_hint";
        final_hint->Translate(final_hint->key);
    }
    if (final_obj) final_obj->SetActive(true);
    ItemsRemaining(false);
    // The reveals are over: what the close shows again is made meanwhile, in place of their pictures
    // (the full-screen background first, the largest).
    vx::Hints().Release();
    AnnounceView(final_obj);
    if (vx::GameObject* bg = SharedBackground()) vx::Hints().WillShow(*bg);
    if (viewManager) AnnounceView(viewManager->panelShowAtMoment);
}

std::string BoxOpen::Totals(const std::vector<BoxReveal::Reveal>& reveals) {
    long long coins = 0, gems = 0, skirmers = 0;
    std::vector<std::pair<int, long long>> points;  // receiver, points, in the order first given
    for (const BoxReveal::Reveal& r : reveals) {
        switch (r.shown) {
            case DropKind::Coin:
                coins += r.amount;
                break;
            case DropKind::Gem:
                gems += r.amount;
                break;
            case DropKind::NewSkirmer:
                ++skirmers;
                break;
            case DropKind::PowerPoints: {
                auto it = std::find_if(points.begin(), points.end(),
                                       [&](const auto& p) { return p.first == r.skirmer; });
                if (it == points.end())
                    points.push_back({r.skirmer, r.amount});
                else
                    it->second += r.amount;
                break;
            }
            case DropKind::Box:
            case DropKind::Unknown:
                break;
        }
    }
    std::string out;
    auto line = [&out](const std::string& text) { out += (out.empty() ? "" : "\n") + text; };
    if (coins > 0) line(BoxOddsCard::Fill("summary_total_coins", {std::to_string(coins)}));
    if (gems > 0) line(BoxOddsCard::Fill("summary_total_gems", {std::to_string(gems)}));
    InventoryManager* inv = InventoryManager::InventoryData;
    for (const auto& [who, amount] : points) {
        const Skirmer* s = inv ? inv->At(who) : nullptr;
        const std::string name = s && s->skirmer ? GameMultiLang::GetTraduction(s->skirmer->name) : "?";
        line(BoxOddsCard::Fill("summary_total_points", {std::to_string(amount), name}));
    }
    if (skirmers > 0) line(BoxOddsCard::Fill("summary_total_skirmers", {std::to_string(skirmers)}));
    return out;
}

bool BoxOpen::HurrySummary() {
    if (!boxOpeningBool || num != summaryDropCount) return false;
    bool hurried = false, unheard = false;
    for (vx::GameObject* parent : {you_GotParent, bonus_itemsParent}) {
        if (!parent) continue;
        for (vx::GameObject* tile : parent->children()) {
            TotalSlot* slot = tile->destroyPending() ? nullptr : tile->Get<TotalSlot>();
            if (!slot || slot->settled()) continue;
            hurried = true;
            unheard = slot->ShowNow() || unheard;
        }
    }
    if (unheard) SfxManager::PlaySlot(&SfxManager::resulItemSound, "resulItemSound");
    return hurried;
}

void BoxOpen::FinalAnimationTimer(vx::GameObject* tile) {
    // Each tile pops in 0.1 later than the one before, so the third waits 0.3. The sum starts
    // again at 0 for each opening and each resume.
    finalAnim_delay += 0.1f;
    if (auto* slot = tile ? tile->Get<TotalSlot>() : nullptr)
        slot->AnimationDelay = finalAnim_delay;
    else
        GameLogError("BoxOpen: a summary tile has no TotalSlot; it shows without its pop-in");
}

void BoxOpen::ItemsRemaining(bool on) {
    if (chanceNum_obj) chanceNum_obj->SetActive(on);
    if (chanceNum_Text) chanceNum_Text->text = on ? std::to_string(drop_count) : "0";
}

void BoxOpen::ItemsRemainingRefresher() {
    drop_count -= 1;
    // The counter switches from items to bonuses on the last item. With itemsCount 3 and
    // bonusCount 2 it reads 2, 1, then 2 in place of 0, then 1 and 0 over steps 0 to 4.
    if (num == itemsCount - 1 && box && box->bonusCount != 0) drop_count = bonusCount;
    if (chanceNum_Text) chanceNum_Text->text = std::to_string(drop_count);
    CounterLook();
}

// The badge colour, the label and the teaser after a step (the counter's number is set already).
void BoxOpen::CounterLook() {
    if (newSkirmerDrop && newSkirmerDrop->newSkirmerItemsRemainin_anim)
        newSkirmerDrop->newSkirmerItemsRemainin_anim->SetActive(false);
    if (chanceNum_img) chanceNum_img->color = kItemsRed;
    if (bonusCount != 0 && num == summaryDropCount) {
        if (chanceNum_img) chanceNum_img->color = kBonusYellow;
        SetLabel("bonuses_remaining");
    }
    const std::vector<std::string>* list = box ? &box->click_string : nullptr;
    if (!list || num < -1 || static_cast<long long>(num) + 1 >= static_cast<long long>(list->size())) return;
    const BoxRoll::Drop next = BoxRoll::DropFromName((*list)[static_cast<size_t>(num) + 1]);
    // What the next entry will really show: a new skirmer only while one is left to win.
    InventoryManager* inv = InventoryManager::InventoryData;
    const BoxRoll::Drop comes =
        BoxReveal::Shown(next, inv && !inv->unlockedSkirmerScObj.empty(), inv && !inv->LockedPrefab.empty());
    const DropKindRow* nextRow = DropKinds::Find(next);
    const DropKindRow* comesRow = DropKinds::Find(comes);
    std::string key = "items_remaining";
    if (nextRow && nextRow->look == DropKindRow::Look::Bonus) {
        if (chanceNum_img) chanceNum_img->color = kBonusYellow;
        key = "bonuses_remaining";
    } else if (comesRow && comesRow->look == DropKindRow::Look::Teaser) {
        if (newSkirmerDrop && newSkirmerDrop->newSkirmerItemsRemainin_anim)
            newSkirmerDrop->newSkirmerItemsRemainin_anim->SetActive(true);
    } else {
        if (chanceNum_img) chanceNum_img->color = kItemsRed;
    }
    SetLabel(key);
}

void BoxOpen::CloseBox() {
    if (feel) feel->Finish();
    ClearFinalParent(you_GotParent);
    ClearFinalParent(bonus_itemsParent);
    YouGot(false);
    BonusItems(false);
    if (box) box->ClearDropList();
    if (final_obj) final_obj->SetActive(false);
    if (nothing_obj) nothing_obj->SetActive(false);
    if (vx::GameObject* bg = SharedBackground()) bg->SetActive(true);
    if (viewManager) viewManager->show_panel("Main_menu");
    if (InventoryManager* inv = InventoryManager::InventoryData) inv->ClearList();
    if (GameManager* gm = GameManager::SGameManager) gm->RefreshGameValue();
    if (box) {
        box->itemsCount = 0;
        box->bonusCount = 0;
    }
    if (boxOpenCountForAds >= kInterstitialEvery) {
        if (AdsManager* ads = AdsManager::SAdsManager) {
            ads->CheckConnection();
            if (ads->InternetWork) {
                ads->StartCoroutine("showInterstitialTimer", 0);
                boxOpenCountForAds = 0;
            }
        }
    }
    if (SfxManager* sfx = SfxManager::SSfxManager) sfx->CheckSFX();
    vx::Hints().Release();
    boxOpeningBool = false;
    reveals_.clear();
    if (resumed_obj) resumed_obj->SetActive(false);
    if (wallet_obj) wallet_obj->SetActive(false);
}

void BoxOpen::ClearFinalParent(vx::GameObject* parent) {
    if (!parent) return;
    for (vx::GameObject* child : parent->children()) parent->scene().Destroy(child);
}

bool BoxOpen::OpeningRuns() const {
    return boxOpeningBool;
}

bool BoxOpen::PresentCoins(int amount) {
    if (!coinDrop) return false;
    coinDrop->coinDropGenerator(amount);
    return true;
}

bool BoxOpen::PresentGems(int amount) {
    if (!gemDrop) return false;
    gemDrop->gemDropGenerator(amount);
    return true;
}

bool BoxOpen::PickedFor(int points, Skirmer& receiver) {
    if (!powerPointsDrop) return false;
    // The chooser's tiles (the picked one among them) are destroyed at the end of the frame, so the
    // caller's fields stay valid for this call.
    powerPointsDrop->powerPointsDropGenerator(points, &receiver);
    ClearFinalParent(powerPointsDrop->GETPower_pointParent);
    if (powerPointsDrop->GETPower_point) powerPointsDrop->GETPower_point->SetActive(false);
    return true;
}

void BoxOpen::YouGot(bool on) {
    if (you_GotParent) you_GotParent->SetActive(on);
    if (you_GotText) you_GotText->SetActive(on);
}

void BoxOpen::BonusItems(bool on) {
    if (bonus_itemsParent) bonus_itemsParent->SetActive(on);
    if (bonus_itemsText) bonus_itemsText->SetActive(on);
}

void BoxOpen::HideRevealViews() {
    for (vx::GameObject* view :
         {box_obj, coinDrop ? coinDrop->coin_obj : nullptr, gemDrop ? gemDrop->gem_obj : nullptr,
          powerPointsDrop ? powerPointsDrop->powerPoint_obj : nullptr,
          newSkirmerDrop ? newSkirmerDrop->newSkirmer_obj : nullptr})
        if (view) view->SetActive(false);
}

void BoxOpen::Advance() {
    if (!boxOpeningBool) return;
    HideRevealViews();
    // At step S the summary is on screen, and it goes off before the step that closes the box.
    if (num >= summaryDropCount && final_obj) final_obj->SetActive(false);
    TRIGGER_BTN();
}

void BoxOpen::Skip() {
    if (!boxOpeningBool || num >= summaryDropCount) return;
    if (num == 0 && !PaidOnDisk()) {
        heldSkip_ = true;
        return;
    }
    persistHeld_ = true;  // one write for the whole skip, not one an entry
    while (boxOpeningBool && num < summaryDropCount) {
        HideRevealViews();
        TRIGGER_BTN();
    }
    persistHeld_ = false;
    if (feel) feel->Finish();
    PersistOpening();
}

void BoxOpen::RefreshWallet() {
    GameManager* gm = GameManager::SGameManager;
    if (!gm || !gm->player) return;
    if (coins_text) coins_text->text = GameManager::FormatNumber(gm->player->coins);
    if (gems_text) gems_text->text = GameManager::FormatNumber(gm->player->gems);
}

std::string BoxOpen::OpeningRecordText() const {
    // An empty text is the sign for no opening under way; PersistOpening writes it as such and
    // ResumeFromStore reads it so.
    if (!boxOpeningBool || !box || !box->scbox) return "";
    BoxOpeningRecord r;
    r.box = box->scbox->name;
    r.list = box->click_string;
    r.itemsCount = itemsCount;
    r.bonusCount = bonusCount;
    r.num = num;
    r.drop_count = drop_count;
    // The eligible list is stored as it stands after this step, since Resume puts it back as it is
    // and does not build it anew.
    if (InventoryManager* inv = InventoryManager::InventoryData) r.eligible = inv->unlockedSkirmerScObj;
    r.reveals = reveals_;
    return r.ToJson();
}

// The unfinished opening and the save record in one transaction, so a kill between a credit and the
// step that gave it can never leave one of them behind the other. An empty value means no opening.
void BoxOpen::PersistOpening() {
    if (persistHeld_) return;
    std::vector<vx::KeyValueStore::Entry> entries;
    // The history takes the opening in the write that keeps its summary step, so a resumed opening
    // that had reached its summary is never recorded twice.
    if (historyDue_) {
        historyDue_ = false;
        if (OpeningHistory* history = OpeningHistory::SOpeningHistory; history && box && box->scbox)
            entries.push_back(
                {OpeningHistory::kKey,
                 history->Record({box->scbox->name, static_cast<long long>(std::time(nullptr)), reveals_})});
    }
    vx::KeyValueStore* store = vx::Svc().store;
    if (!store) return;
    const std::string text = OpeningRecordText();
    if (text.empty() && store->GetString(BoxOpeningRecord::kKey).empty()) return;
    entries.insert(entries.begin(), {BoxOpeningRecord::kKey, text});
    // The save controller adds its record when it changed and remembers it as written, so the end of
    // the frame does not write the same text again.
    if (SaveGame* save = SaveGame::SSaveGame)
        save->WriteWith(std::move(entries));
    else
        store->SetMany(entries);
}

bool BoxOpen::ResumeFromStore() {
    vx::KeyValueStore* store = vx::Svc().store;
    const auto stored = store ? store->GetStored(BoxOpeningRecord::kKey) : std::nullopt;
    const std::string* text = stored ? std::get_if<std::string>(&stored->value) : nullptr;
    const bool isText = text && std::string_view(stored->kind) == "text";
    if (!stored || (isText && text->empty())) return false;
    BoxOpeningRecord record;
    std::string error = "it is " + SetAside::Describe(*stored);
    InventoryManager* inv = InventoryManager::InventoryData;
    const bool read = isText && BoxOpeningRecord::FromJson(*text, record, error) &&
                      (!inv || record.Fits(inv->SkirmersList, error));
    if (read && Resume(record)) return true;
    const SetAside::Place place = SetAside::Find(*store, BoxOpeningRecord::kUnreadableKey, stored->value);
    GameLogError("BoxOpen: the unfinished opening in the store cannot be resumed (" +
                 (read ? std::string("its box is not in the game") : error) + "); it is kept under " +
                 place.key);
    std::vector<vx::KeyValueStore::Entry> entries{{BoxOpeningRecord::kKey, std::string()}};
    if (!place.already) entries.push_back({place.key, stored->value});
    if (store->SetMany(entries))
        if (GameManager* gm = GameManager::SGameManager; gm && gm->toast)
            gm->toast->Pop("opening_unreadable", {place.key});
    return false;
}

bool BoxOpen::Resume(const BoxOpeningRecord& record) {
    Box* target = nullptr;
    for (Box* b : boxes)
        if (b && b->scbox && b->scbox->name == record.box) target = b;
    InventoryManager* inv = InventoryManager::InventoryData;
    if (!target || !inv || boxOpeningBool) return false;

    box = target;
    box->click_string = record.list;
    box->itemsCount = record.itemsCount;
    box->bonusCount = record.bonusCount;
    inv->unlockedSkirmerScObj = record.eligible;
    boxOpeningBool = true;
    num = record.num;
    itemsCount = record.itemsCount;
    bonusCount = record.bonusCount;
    summaryDropCount = itemsCount + bonusCount;
    drop_count = record.drop_count;
    finalAnim_delay = 0;
    paidWrite_ = 0;  // read from the disk: it is there
    heldSteps_ = 0;
    heldSkip_ = false;
    reveals_ = record.reveals;
    for (const BoxReveal::Reveal& r : reveals_) TileFor(r);

    if (SfxManager* sfx = SfxManager::SSfxManager; sfx && sfx->BackgroundMusic)
        sfx->BackgroundMusic->SetVolume(sfx->musicOff ? 0.f : 0.3f);
    if (num >= summaryDropCount) {
        ShowSummary();
    } else {
        if (Box_image && box->scbox) Box_image->sprite = box->scbox->Icon;
        if (box_title && box->scbox) box_title->Translate("box_" + box->scbox->name);
        if (box_hint && num >= 1) ShowHint("open_continue_hint");
        if (box_obj) box_obj->SetActive(true);
        if (resumed_obj) resumed_obj->SetActive(true);
        if (num >= 1) {
            if (chanceNum_obj) chanceNum_obj->SetActive(true);
            if (chanceNum_Text) chanceNum_Text->text = std::to_string(drop_count);
            CounterLook();
        }
    }
    if (skip_obj) skip_obj->SetActive(num < summaryDropCount);
    if (wallet_obj) wallet_obj->SetActive(true);
    RefreshWallet();
    AnnouncePictures();
    HidePanelBelow();
    if (viewManager) viewManager->show_panel("BoxOpen");
    GameLogInfo("BoxOpen: the unfinished opening of " + record.box + " resumes at step " +
                std::to_string(num));
    StartCoroutine("IEHoldAdvance");
    if (MotionSettings::alwaysSkip()) Skip();
    return true;
}

vx::Routine BoxOpen::IEResumeOpening() {
    // One frame after the first, so that the collection has built its lists.
    co_await vx::NextFrame{};
    ResumeFromStore();
}

vx::Routine BoxOpen::IEHoldAdvance() {
    const int run = ++holdRun_;
    float held = 0;
    float sinceStep = 0;
    while (boxOpeningBool && run == holdRun_) {
        co_await vx::NextFrame{};
        if ((heldSteps_ > 0 || heldSkip_) && PaidOnDisk()) {
            // Every tap counts, in the order they came; a skip after them reveals the rest.
            const int steps = heldSteps_;
            const bool skip = heldSkip_;
            heldSteps_ = 0;
            heldSkip_ = false;
            for (int i = 0; i < steps && boxOpeningBool; ++i) TRIGGER_BTN();
            if (skip) Skip();
            continue;
        }
        vx::Engine* engine = vx::Engine::Current();
        const bool down = engine && (engine->events().pointerHeld() || engine->events().keyHeld("Space"));
        if (!down || num >= summaryDropCount) {
            held = 0;
            continue;
        }
        const float dt = scene().deltaTime();
        held += dt;
        sinceStep += dt;
        if (held >= kHoldDelay && sinceStep >= kHoldStep) {
            sinceStep = 0;
            Advance();
        }
    }
}
