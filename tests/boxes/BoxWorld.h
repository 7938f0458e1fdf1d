/*
 * Builds a complete scene in code for tests of the box opening and drives it frame by frame. A
 * test fills in the settings of BoxWorld, then Load() creates the engine, and the scene callback
 * creates and wires the components and leaves raw pointers to them in the public fields. Boxes and
 * collection records point into the world's own definition vectors, so those must not be resized
 * or replaced while the scene lives. OpenList() starts an opening from a fixed drop list, and
 * TapToClose() plays it to the end. BoxServices supplies the global texts, services and audio
 * recorder around all this.
 */
#pragma once
// A small game around the box opening: wallet and toast, panel navigator, sound manager (one source a
// slot, named after it), a collection of a few skirmers with both tile templates, the advert manager,
// the opening view with its overlays, counter, summary and the four presenters, and one box button per
// definition. Tests set the collection's state after Load() (the save controller, when there is one,
// applies its own values when it is created).
//
// In this header: BoxWorld, OpenList, BoxServices.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "boxes/Box.h"
#include "boxes/BoxOpen.h"
#include "boxes/BoxScriptableObjects.h"
#include "boxes/DropTrigger.h"
#include "boxes/OpeningFeel.h"
#include "boxes/PowerPointChooser.h"
#include "boxes/coinDropOBJ.h"
#include "boxes/gemDropObj.h"
#include "boxes/newSkirmerDropObj.h"
#include "boxes/powerPointsDropObj.h"
#include "characters/InventoryManager.h"
#include "characters/SkirmerSlot.h"
#include "characters/SkirmersScriptableObjects.h"
#include "core/GameManager.h"
#include "core/GameMultiLang.h"
#include "core/Player.h"
#include "core/SaveGame.h"
#include "core/TextTranslator.h"
#include "core/Toast.h"
#include "economy/AdsManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/services/Services.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "shell/SfxManager.h"
#include "shell/TotalSlot.h"
#include "shell/ViewManager.h"
#include "shell/WindowAnimation.h"

namespace boxtest {

// The time step of one simulated frame, so Frames(60) advances about one second.
constexpr float kFrame = 1.f / 60.f;

// A definition with every field given (amount ranges last).
inline BoxScriptableObjects MakeBox(const std::string& name, BoxScriptableObjects::PriceTypes type, int price,
                                    int coin, int coinMax, int pp, int ppMax, int ns, int nsMax, int gem,
                                    int gemMax, std::array<int, 2> coins = {10, 20},
                                    std::array<int, 2> points = {5, 15}, std::array<int, 2> gems = {1, 3}) {
    BoxScriptableObjects d;
    d.name = name;
    d.PriceType = type;
    d.BoxPrice = price;
    // Derived from the name so that a test can predict it: a box "a" has the icon "icon_a".
    d.Icon = "icon_" + name;
    d.coinChance = coin;
    d.CoinMax_num = coinMax;
    d.CoinChance_values = coins;
    d.PowerPointChance = pp;
    d.PowerPointMax_num = ppMax;
    d.PowerPointChance_values = points;
    d.NewSkirmerChance = ns;
    d.NewSkirmerMax_num = nsMax;
    d.GemChance = gem;
    d.GemMax_num = gemMax;
    d.GemChance_values = gems;
    return d;
}

// Skirmers named s0, s1, ... with the given rarities.
inline std::vector<SkirmersScriptableObjects> MakeSkirmers(
    const std::vector<SkirmersScriptableObjects::rarity>& rarities) {
    std::vector<SkirmersScriptableObjects> out;
    // Only the rarity differs by input; the names follow the index. BoxServices has display texts
    // for s0 to s7, so a ninth skirmer would have none.
    for (size_t i = 0; i < rarities.size(); ++i) {
        SkirmersScriptableObjects s;
        s.name = "s" + std::to_string(i);
        s.Rarity = rarities[i];
        s.color_rarity = {0.2f, 0.4f, 0.6f, 1};
        s.FighterType = SkirmersScriptableObjects::fighterType::Tank;
        // The picture names are built from the skirmer's name, so an image shown by a presenter
        // can be traced to its skirmer: s2 has "s2_face", "s2_tile" and "s2_body".
        s.PortraitFace = s.name + "_face";
        s.Background = s.name + "_tile";
        s.Skins = {s.name + "_body"};
        out.push_back(s);
    }
    return out;
}

// Members are destroyed in reverse order, so the engine, declared after the definition vectors,
// goes first and its components never outlive the data they point to. Keep the vectors above the
// engine. The object must also stay at one address, because the engine's scene callback captures
// `this`.
struct BoxWorld {
    // What the test gives before Load().
    std::vector<BoxScriptableObjects> definitions;
    std::vector<SkirmersScriptableObjects> skirmers;
    // With this on, the save controller's values can replace the wallet and collection set up
    // here, so such a test should not count on the fields below.
    bool withSaveGame = false;
    // When false, no AdsManager is created and `ads` is null.
    bool withAds = true;
    bool withFeel = false;  // the opening's motion (OpeningFeel) and its summary totals
    std::string labelKey;   // the counter label's authored key
    // Starting wallet, copied into the Player during the build; changing these after Load() does
    // not touch the running game.
    int coins = 1000, gems = 100;

    // Built.
    std::unique_ptr<vx::Engine> engine;
    // The pointers below are null until Load() and are not owned here. A second Load() replaces
    // the engine, so copies of them taken earlier must be dropped.
    GameManager* gm = nullptr;
    Player* player = nullptr;
    Toast* toast = nullptr;
    vx::Text* toastText = nullptr;
    ViewManager* vm = nullptr;
    SfxManager* sfx = nullptr;
    InventoryManager* inv = nullptr;
    AdsManager* ads = nullptr;
    BoxOpen* open = nullptr;
    coinDropOBJ* coin = nullptr;
    gemDropObj* gem = nullptr;
    powerPointsDropObj* pp = nullptr;
    newSkirmerDropObj* ns = nullptr;
    // Stays null unless withFeel is set before Load().
    OpeningFeel* feel = nullptr;
    // In the order of `definitions`, so boxes.front() belongs to the first one.
    std::vector<Box*> boxes;
    std::vector<vx::GameObject*> panels;
    // The animated window inside the power point chooser, kept here so that a test can reach it
    // without searching the scene.
    vx::GameObject* chooserFrame = nullptr;

    void Load() {
        // The requests are global to the process, so those left by an earlier world are dropped
        // before this one starts.
        vx::Application::ClearRequests();
        engine = std::make_unique<vx::Engine>([this](vx::Scene& s) { Build(s); });
        engine->Load();
        engine->Frame(kFrame);  // first frame: starts (SBoxOpen, grids)
        engine->Frame(kFrame);  // second frame: a stored opening resumes
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Frame(kFrame);
    }
    // Valid only after Load(), since it dereferences the engine.
    vx::Scene& scene() { return engine->scene(); }
    Box* BoxNamed(const std::string& name) {
        // With duplicate names the first box wins. An unknown name records a test failure and
        // returns null, which the caller must not dereference.
        for (Box* b : boxes)
            if (b->scbox->name == name) return b;
        ADD_FAILURE() << "no box " << name;
        return nullptr;
    }
    // Taps the overlay of the current step as a player would (the first active DropTrigger's button).
    bool TapOverlay() {
        // If several overlays are active, the order of AllObjects() decides. Returning right after
        // the click keeps one call to one tap, even when that click activates an overlay further
        // down the list.
        for (vx::GameObject* o : scene().AllObjects())
            if (o->activeInHierarchy() && o->Get<DropTrigger>()) {
                // Overlay() puts a Button beside each DropTrigger, so the lookup succeeds for the
                // overlays built here.
                o->Get<vx::Button>()->Click();
                return true;
            }
        return false;
    }
    // Taps through an opening to its close; false when it does not close within `limit` taps.
    bool TapToClose(int limit = 200) {
        // An opening that is already closed gives true with no tap. Each tap is followed by one
        // frame so that the opening can move on before the next. It gives up at once when no
        // overlay is active, so a test with a stretch of motion without one must run those frames
        // itself.
        for (int i = 0; i < limit && open->boxOpeningBool; ++i) {
            if (!TapOverlay()) return false;
            Frames(1);
        }
        return !open->boxOpeningBool;
    }
    // Sets which skirmers are owned (and their levels), moving tiles as the collection would.
    void Own(const std::vector<int>& owned, int level = 1) {
        // Adds ownership only: skirmers not named in the list keep their state. Indexes are not
        // checked and must lie within SkirmersList.
        for (int i : owned) {
            // The level is written before the unlock, so the unlock already works on a record with
            // its final level. A skirmer that is owned already gets just the new level.
            inv->SkirmersList[static_cast<size_t>(i)].Power_lvl = level;
            if (!inv->SkirmersList[static_cast<size_t>(i)].Unlocked) inv->Skirmer_Unlock(i);
        }
        Frames(1);
    }

private:
    vx::GameObject* Overlay(vx::Scene& s, vx::GameObject* parent, const std::string& name) {
        vx::GameObject* o = s.Create(name, parent);
        // Starts hidden, so TapOverlay() passes over it until the opening shows it.
        o->SetActive(false);
        o->Add<vx::Image>();
        o->Add<vx::Button>();
        o->Add<vx::TapOverlay>();
        // The trigger's target is the overlay it sits on, so a tap concerns that same object.
        o->Add<DropTrigger>()->drop_obj = o;
        return o;
    }
    static vx::Text* TextOn(vx::Scene& s, vx::GameObject* parent, const std::string& name) {
        return s.Create(name, parent)->Add<vx::Text>();
    }
    // The Text and its translator share one object, which lets a caller get from the translator to
    // the shown text, as the build does for toastText.
    static TextTranslator* TranslatedOn(vx::Scene& s, vx::GameObject* parent, const std::string& name) {
        vx::GameObject* o = s.Create(name, parent);
        o->Add<vx::Text>();
        return o->Add<TextTranslator>();
    }

    void Build(vx::Scene& s) {
        // These two lists are appended to below, so without clearing them a second Load() would
        // keep dangling pointers from the old scene in front of the new ones.
        boxes.clear();
        panels.clear();
        vx::GameObject* game = s.Create("Game");
        player = s.Create("Player", game)->Add<Player>();
        player->coins = coins;
        player->gems = gems;
        player->PlayerName = "Mira";
        gm = s.Create("GameManager", game)->Add<GameManager>();
        gm->player = player;
        gm->coinValue = TextOn(s, game, "coinValue");
        gm->gemValue = TextOn(s, game, "gemValue");
        vx::GameObject* toastObj = s.Create("toast", game);
        toastObj->Add<vx::Animator>();
        toast = toastObj->Add<Toast>();
        TextTranslator* message = TranslatedOn(s, toastObj, "message");
        // Kept apart from the translator so that tests can read the text as shown.
        toastText = message->gameObject()->Get<vx::Text>();
        toast->SetMessageText(message);
        gm->toast = toast;
        vm = s.Create("ViewManager", game)->Add<ViewManager>();
        BuildSound(s, game);

        vx::GameObject* canvas = s.Create("Canvas");
        vx::GameObject* panelRoot = s.Create("Panels", canvas);
        // The order matters because the build uses positions: 1 is the main menu, 3 the inventory
        // that holds the collection, and 5 the opening view. A new panel belongs at the end.
        const char* names[11] = {"Login",   "Main_menu", "Shop",     "Inventory", "Skirmer_infoPanel",
                                 "BoxOpen", "AdsPanel",  "Settings", "Reserved",  "TopBar",
                                 "Bonuses"};
        for (int i = 0; i < 11; ++i) {
            vx::GameObject* p = s.Create(names[i], panelRoot);
            // The opening view starts active beside the menu. OpenList() does not switch panels,
            // and an overlay counts as active only while its parents are.
            p->SetActive(i == 1 || i == 5);
            panels.push_back(p);
        }
        vm->panels = panels;
        // The name and the pointer must both describe the panel left active above, or the
        // navigator would begin with a false idea of what is showing.
        vm->showName = "Main_menu";
        vm->panelShowAtMoment = panels[1];

        BuildCollection(s, game, panels[3]);
        // Created after the wallet and collection are filled, so the setup above cannot overwrite
        // the values it applies.
        if (withSaveGame) {
            SaveGame* save = s.Create("SaveGame", game)->Add<SaveGame>();
            save->Player = player;
        }
        ads = withAds ? s.Create("AdsManager", game)->Add<AdsManager>() : nullptr;
        BuildOpening(s, panels[5]);
        for (const BoxScriptableObjects& d : definitions) {
            vx::GameObject* b = s.Create("box_" + d.name, panels[1]);
            b->Add<vx::Image>();
            b->Add<vx::Button>();
            Box* box = b->Add<Box>();
            // `d` must stay a reference: taken by value, it would leave each box pointing at a
            // loop variable that has ended.
            box->scbox = &d;
            boxes.push_back(box);
        }
        // Assigned after the loop, because the controller's list would otherwise not hold the
        // boxes just created.
        open->boxes = boxes;
        // The controller's own object, a child of the BoxOpen panel and not the panel itself.
        gm->OpenBoxPanel = open->gameObject();
    }

    void BuildSound(vx::Scene& s, vx::GameObject* parent) {
        vx::GameObject* obj = s.Create("SfxManager", parent);
        // Lookup from slot name to source for the assignments below. A key that is not in the list
        // would be inserted by operator[] with a null source, so the spellings must match exactly.
        std::map<std::string, vx::AudioSource*> src;
        for (const char* slot :
             {"BackgroundMusic", "ButtonSound", "ButtonGoBack", "BoxSound", "CoinsSound", "GemsSound",
              "PowerPointsSound", "NewSkirmerSound", "ToastSound", "resulItemSound", "UpgradeSkirmerSound",
              "SkirmerVoice", "BurstSound", "TickSound", "FlyInSound"}) {
            src[slot] = s.Create(slot, obj)->Add<vx::AudioSource>();
            // The clip carries the slot's name, so a recorded sound tells which slot played:
            // CoinsSound plays "CoinsSound.ogg".
            src[slot]->clip = std::string(slot) + ".ogg";
        }
        sfx = obj->Add<SfxManager>();
        sfx->BackgroundMusic = src["BackgroundMusic"];
        sfx->BackgroundMusic->loop = true;
        sfx->ButtonSound = src["ButtonSound"];
        sfx->ButtonGoBack = src["ButtonGoBack"];
        sfx->BoxSound = src["BoxSound"];
        sfx->CoinsSound = src["CoinsSound"];
        sfx->GemsSound = src["GemsSound"];
        sfx->PowerPointsSound = src["PowerPointsSound"];
        sfx->NewSkirmerSound = src["NewSkirmerSound"];
        sfx->ToastSound = src["ToastSound"];
        sfx->resulItemSound = src["resulItemSound"];
        sfx->UpgradeSkirmerSound = src["UpgradeSkirmerSound"];
        sfx->SkirmerVoice = src["SkirmerVoice"];
        sfx->BurstSound = src["BurstSound"];
        sfx->TickSound = src["TickSound"];
        sfx->FlyInSound = src["FlyInSound"];
    }

    // A tile with the slot's widgets; the unlocked one has six children (3: max level, 5: bottom bar).
    static void Tile(vx::GameObject& root, bool unlocked) {
        vx::Scene& s = root.scene();
        root.Add<vx::Image>();
        root.Add<vx::Button>();
        SkirmerSlot* slot = root.Add<SkirmerSlot>();
        // The children created on the root count by position: 0 background, 1 portrait, 2 name, 3
        // max level, 4 level, 5 bottom. Inserting one in between would shift the later ones.
        slot->slot_background = s.Create("background", &root)->Add<vx::Image>();
        slot->slot_PortraitFace = s.Create("portrait", &root)->Add<vx::Image>();
        slot->slot_name = TranslatedOn(s, &root, "name");
        // A locked tile ends here with three children, and its level, slider and progress fields
        // are not assigned.
        if (!unlocked) return;
        s.Create("max_level", &root)->SetActive(false);
        slot->Power_lvl = TranslatedOn(s, &root, "level");
        vx::GameObject* bottom = s.Create("bottom", &root);
        // The slider and progress text hang under the bottom bar, so they do not add to the root's
        // six children.
        slot->Slider_powerpoint = s.Create("slider", bottom)->Add<vx::Slider>();
        slot->Text_powerpoint = TextOn(s, bottom, "progress");
    }

    void BuildCollection(vx::Scene& s, vx::GameObject* game, vx::GameObject* panel) {
        inv = s.Create("InventoryManager", game)->Add<InventoryManager>();
        inv->panel_unlocked = s.Create("panel_unlocked", panel);
        inv->panel_locked = s.Create("panel_locked", panel);
        // Each prefab is a name and a function that furnishes a fresh root; the flag chooses
        // between the two layouts.
        inv->prefab_unlocked = {"unlocked_tile", [](vx::GameObject& root) { Tile(root, true); }};
        inv->prefab_locked = {"locked_tile", [](vx::GameObject& root) { Tile(root, false); }};
        // Leaves only the test's own skirmers, so index i in the list is index i in `skirmers`.
        inv->SkirmersList.clear();
        for (const SkirmersScriptableObjects& def : skirmers) {
            Skirmer record;
            // Points at the test's definition and does not copy it; the record itself holds the
            // changing state, such as level and ownership.
            record.skirmer = &def;
            inv->SkirmersList.push_back(record);
        }
        // Skirmer 0 starts owned in any world that has one, so Own({0}, 5) changes its level
        // without unlocking it again. The check keeps a world without skirmers from indexing an
        // empty list.
        if (!inv->SkirmersList.empty()) inv->SkirmersList[0].Unlocked = true;
    }

    void BuildOpening(vx::Scene& s, vx::GameObject* view) {
        // One object holds all four presenters, apart from the overlays they show, so hiding an
        // overlay does not deactivate its presenter.
        vx::GameObject* presenters = s.Create("Presenters", view);
        open = s.Create("BoxOpenController", view)->Add<BoxOpen>();
        open->viewManager = vm;

        vx::GameObject* boxObj = Overlay(s, view, "box_obj");
        open->box_obj = boxObj;
        open->Box_image = s.Create("Box_image", boxObj)->Add<vx::Image>();
        open->resumed_obj = s.Create("resumed", boxObj);
        // Hidden by default, so finding it active means that something switched it on after the
        // build.
        open->resumed_obj->SetActive(false);

        coin = presenters->Add<coinDropOBJ>();
        coin->coin_obj = Overlay(s, view, "coin_obj");
        coin->coin_value_text = TextOn(s, coin->coin_obj, "coin_value_text");
        gem = presenters->Add<gemDropObj>();
        gem->gem_obj = Overlay(s, view, "gem_obj");
        gem->gem_value_text = TextOn(s, gem->gem_obj, "gem_value_text");

        pp = presenters->Add<powerPointsDropObj>();
        pp->powerPoint_obj = Overlay(s, view, "powerPoint_obj");
        pp->Skirmer_awatar = s.Create("Skirmer_awatar", pp->powerPoint_obj)->Add<vx::Image>();
        pp->skirmer_nameText = TranslatedOn(s, pp->powerPoint_obj, "skirmer_nameText");
        pp->powerPoint_value_Text = TextOn(s, pp->powerPoint_obj, "powerPoint_value_Text");
        pp->powerPoints_numText = TextOn(s, pp->powerPoint_obj, "powerPoints_numText");
        pp->powerPoints_slider = s.Create("powerPoints_slider", pp->powerPoint_obj)->Add<vx::Slider>();
        // The chooser hangs beside the power point overlay, not inside it, so each can be shown
        // without the other. It has no DropTrigger, so TapOverlay() never taps it; a test has to
        // make the choice itself.
        pp->GETPower_point = s.Create("GETPower_point", view);
        pp->GETPower_point->SetActive(false);
        // The chooser needs its way back to the presenter, which in turn holds the chooser's
        // objects.
        pp->GETPower_point->Add<PowerPointChooser>()->presenter = pp;
        chooserFrame = s.Create("frame", pp->GETPower_point);
        chooserFrame->Add<vx::CanvasGroup>();
        chooserFrame->Add<WindowAnimation>();
        // Nesting runs from chooser to frame to content to parent, so what is placed in the
        // content moves with the animated frame.
        pp->GETPower_pointContent = s.Create("content", chooserFrame);
        pp->GETPower_pointParent = s.Create("GETPower_pointParent", pp->GETPower_pointContent);

        ns = presenters->Add<newSkirmerDropObj>();
        ns->newSkirmer_obj = Overlay(s, view, "newSkirmer_obj");
        ns->newSkirmer_bg = s.Create("newSkirmer_bg", ns->newSkirmer_obj)->Add<vx::Image>();
        ns->newSkirmer_body = s.Create("newSkirmer_body", ns->newSkirmer_obj)->Add<vx::Image>();
        ns->rarityPan_Img = s.Create("rarityPan_Img", ns->newSkirmer_obj)->Add<vx::Image>();
        ns->newSkirmerName_Text = TranslatedOn(s, ns->newSkirmer_obj, "newSkirmerName_Text");
        ns->skirmerInfo_Text = TranslatedOn(s, ns->newSkirmer_obj, "skirmerInfo_Text");
        ns->fighter_type = TranslatedOn(s, ns->newSkirmer_obj, "fighter_type");
        ns->rarity_count = TranslatedOn(s, ns->newSkirmer_obj, "rarity_count");
        // Listed from common up to chromatic; the names let a test tell from the image which
        // background was picked.
        ns->RarityBackgrounds = {"reveal_common", "reveal_rare",      "reveal_superrare", "reveal_epic",
                                 "reveal_mythic", "reveal_legendary", "reveal_chromatic"};
        ns->rarityPan_white = "white_panel";
        ns->rarityPan_chromatic = "rarity_chromatic";

        // The controller gets the same presenters that the world exposes, so a test observes the
        // very objects the opening uses.
        open->coinDrop = coin;
        open->gemDrop = gem;
        open->powerPointsDrop = pp;
        open->newSkirmerDrop = ns;

        // The summary is an ordinary overlay with a trigger, which lets TapToClose() tap it like
        // any other step.
        vx::GameObject* finalObj = Overlay(s, view, "final_obj");
        open->final_obj = finalObj;
        open->you_GotText = s.Create("you_GotText", finalObj);
        open->you_GotParent = s.Create("you_GotParent", finalObj);
        open->bonus_itemsText = s.Create("bonus_itemsText", finalObj);
        open->bonus_itemsParent = s.Create("bonus_itemsParent", finalObj);
        open->nothing_obj = s.Create("summary_nothing", finalObj);
        open->final_hint = TranslatedOn(s, finalObj, "hint");
        // All sections begin hidden, so a visible one was shown by the summary and not by the
        // setup.
        for (vx::GameObject* o : {open->you_GotText, open->you_GotParent, open->bonus_itemsText,
                                  open->bonus_itemsParent, open->nothing_obj})
            o->SetActive(false);
        // The function runs later, whenever a tile is made, so it captures nothing and takes the
        // scene from the tile. TextOn is static for the same reason: it needs no world.
        open->coinFinalPrefab = {"coin_tile", [](vx::GameObject& t) {
                                     t.Add<TotalSlot>();
                                     TextOn(t.scene(), &t, "amount");
                                 }};
        open->gemFinalPrefab = {"gem_tile", [](vx::GameObject& t) {
                                    t.Add<TotalSlot>();
                                    TextOn(t.scene(), &t, "amount");
                                }};
        // Here the amount and portrait sit one level down, in their own boxes, unlike the coin and
        // gem tiles where the amount is a direct child.
        open->powerpointsFinalPrefab = {
            "pp_tile", [](vx::GameObject& t) {
                vx::Scene& sc = t.scene();
                t.Add<TotalSlot>();
                sc.Create("frame", &t)->Add<vx::Image>();
                TextOn(sc, sc.Create("amount_box", &t), "amount");
                sc.Create("portrait", sc.Create("portrait_box", &t))->Add<vx::Image>();
            }};
        // The widgets hang under a card, so the portrait is three levels below the tile: card,
        // portrait_box, portrait.
        open->newskirmerFinalPrefab = {
            "ns_tile", [](vx::GameObject& t) {
                vx::Scene& sc = t.scene();
                t.Add<TotalSlot>();
                vx::GameObject* card = sc.Create("card", &t);
                sc.Create("bg", card)->Add<vx::Image>();
                sc.Create("portrait", sc.Create("portrait_box", card))->Add<vx::Image>();
                TranslatedOn(sc, card, "name");
            }};

        vx::GameObject* counter = s.Create("chanceNum_obj", view);
        counter->SetActive(false);
        open->chanceNum_obj = counter;
        open->chanceNum_img = s.Create("chanceNum_img", counter)->Add<vx::Image>();
        open->chanceNum_Text = TextOn(s, counter, "chanceNum_Text");
        open->chanceNum_info = TranslatedOn(s, counter, "chanceNum_info");
        // Set from the test's setting so that a label with an authored key and one without can
        // both be tried.
        open->chanceNum_info->key = labelKey;
        // Belongs to the new skirmer presenter, so this must come after `ns` is created above.
        ns->newSkirmerItemsRemainin_anim = s.Create("teaser", view);
        ns->newSkirmerItemsRemainin_anim->SetActive(false);
        open->skip_obj = s.Create("btn_skip", view);
        open->skip_obj->SetActive(false);
        open->coins_text = TextOn(s, view, "coins_text");
        open->gems_text = TextOn(s, view, "gems_text");
        // Must stay last: the motion borrows the wallet texts, the summary object and the new
        // skirmer's body, all created earlier in this method.
        if (withFeel) BuildFeel(s, view);
    }

    void BuildFeel(vx::Scene& s, vx::GameObject* view) {
        feel = view->Add<OpeningFeel>();
        // The controller is linked to the motion only here, so a world without withFeel leaves
        // that field as BoxOpen sets it.
        open->feel = feel;
        feel->burst_obj = s.Create("box_burst", view);
        feel->burst_backdrop = s.Create("backdrop", feel->burst_obj)->Add<vx::Image>();
        // Decorative images are taken out of hit testing so that they do not catch taps meant for
        // an overlay underneath.
        feel->burst_backdrop->raycastTarget = false;
        feel->burst_box = s.Create("burst_box", feel->burst_obj);
        feel->burst_boxImage = feel->burst_box->Add<vx::Image>();
        feel->burst_boxImage->raycastTarget = false;
        feel->burst_flash = s.Create("burst_flash", feel->burst_obj)->Add<vx::Image>();
        // Hidden on its own as well as through its parent, so activating the burst does not show
        // the flash until it is switched on too.
        feel->burst_flash->gameObject()->SetActive(false);
        // The images of a group share one name, so they must be reached through the vector and not
        // by a search.
        for (int i = 0; i < 4; ++i) feel->ring.push_back(s.Create("ring", feel->burst_obj)->Add<vx::Image>());
        for (int i = 0; i < 2; ++i)
            feel->sparks.push_back(s.Create("spark", feel->burst_obj)->Add<vx::Image>());
        feel->burst_obj->SetActive(false);
        // A second flash, placed directly in the view, so it can be shown while the burst is
        // hidden.
        feel->flash = s.Create("reveal_flash", view)->Add<vx::Image>();
        feel->flash->raycastTarget = false;
        feel->flash->gameObject()->SetActive(false);
        // The pool is filled to the motion's own limit, so a change of kMaxFlyers carries over
        // here without an edit.
        for (int i = 0; i < OpeningFeel::kMaxFlyers; ++i) {
            feel->flyers.push_back(s.Create("fly", view)->Add<vx::Image>());
            feel->flyers.back()->gameObject()->SetActive(false);
        }
        // The same Text objects that the controller holds, not copies, so both write to one
        // display.
        feel->walletCoins = open->coins_text;
        feel->walletGems = open->gems_text;
        feel->skirmerBody = ns->newSkirmer_body;
        // Created only with the motion, so summary totals have no text to go to in a plain world.
        open->totals_text = TextOn(s, open->final_obj, "summary_totals");
    }
};

// Starts an opening of the world's first box with a given drop list, as a roll would hand it over.
inline Box* OpenList(BoxWorld& world, const std::vector<std::string>& list) {
    // Needs a loaded world with at least one definition, since front() on an empty vector is
    // undefined.
    Box* box = world.boxes.front();
    box->click_string = list;
    // Reset first, because the loop below adds to the counts and the same box may be opened more
    // than once.
    box->itemsCount = 0;
    box->bonusCount = 0;
    // Only "Gem" counts as a bonus and any other entry, "Box" included, as an item, which agrees
    // with the real roll: {"Box", "Coin", "Gem"} gives 2 items and 1 bonus.
    for (const std::string& e : list) (e == "Gem" ? box->bonusCount : box->itemsCount) += 1;
    world.inv->GeneratorCanDropPW();
    // The opening takes no argument, so its box, already holding the list and counts, must be set
    // before it starts.
    world.open->box = box;
    world.open->OnEnableFake();
    return box;
}

// Test services, the audio recorder and the texts the opening and the presenters show.
struct BoxServices {
    // Declare this before the BoxWorld in a test, so that it is destroyed after it and the scene
    // never runs without its services and texts.
    vx::TestServices services;
    vx::RecordingAudio audio;
    BoxServices() {
        vx::Application::ClearRequests();
        // Replaces the whole global table, so a test sees exactly these texts and nothing left by
        // another.
        GameMultiLang::Fields = {{"items_remaining", "Items left"},
                                 {"bonuses_remaining", "Bonuses left"},
                                 {"open_close_hint", "Tap to collect"},
                                 {"open_nothing_hint", "Tap to close"},
                                 {"insufficient_coins!", "Not enough coins!"},
                                 {"insufficient_gems", "Not enough gems"},
                                 {"ads_not_available", "Adverts are not available yet"},
                                 {"skirmersTitle", "skirmers"},
                                 {"Legendary", "Legendary"},
                                 {"Common", "Common"},
                                 {"Epic", "Epic"},
                                 {"Chromatic", "Chromatic"},
                                 {"Tank", "Tank"},
                                 {"power", "Power"},
                                 {"summary_total_coins", "+{0} {0:coin|coins}"},
                                 {"summary_total_gems", "+{0} {0:gem|gems}"},
                                 {"summary_total_points", "+{0} {0:point|points} for {1}"},
                                 {"summary_total_skirmers", "+{0} new {0:skirmer|skirmers}"}};
        // Adds a name and a description for each of the first eight skirmers: "s3" reads "Name3"
        // and "d_s3" reads "About3".
        for (int i = 0; i < 8; ++i) {
            GameMultiLang::Fields["s" + std::to_string(i)] = "Name" + std::to_string(i);
            GameMultiLang::Fields["d_s" + std::to_string(i)] = "About" + std::to_string(i);
        }
    }
    ~BoxServices() {
        // The table and the requests are global, so they are emptied here to keep one test's state
        // out of the next.
        GameMultiLang::Fields.clear();
        vx::Application::ClearRequests();
    }
};

}  // namespace boxtest
