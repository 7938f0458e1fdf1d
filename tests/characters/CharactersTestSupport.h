/*
 * Builds a working skirmer collection screen in memory and gives tests the handles to click
 * through it and read it. A test first fills game.defs and, if it likes, game.progress, then calls
 * Run, which lets the engine create the scene through Build and runs one frame. From then on
 * OpenInfo clicks a tile, and Rec, Slot, Names and Lit read the result. The records point into
 * defs and the raw pointers point into the scene, so defs must stay unchanged after Run, and
 * nothing taken from the scene may be used once the engine is gone.
 */
#pragma once
// The collection in a small scene: the inventory manager with both grids and small tile templates
// (the unlocked one with the max-level overlay at child 3 and the bottom bar at child 5), the info
// panel with its widgets, the wallet with its toast, the panel navigator and the sound manager (one
// source a slot, named after it, so the audio recorder reports plays by slot name).
//
// In this header: CollectionScene, CollectionTest.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "characters/InventoryManager.h"
#include "characters/InventoryView.h"
#include "characters/SkirmPanelManager.h"
#include "characters/SkirmerInfoClosed.h"
#include "characters/SkirmerSlot.h"
#include "characters/Skirmer_infoPanRefresher.h"
#include "characters/SkirmersScriptableObjects.h"
#include "core/GameManager.h"
#include "core/GameMultiLang.h"
#include "core/Player.h"
#include "core/TextTranslator.h"
#include "core/Toast.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/services/Services.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "shell/SfxManager.h"
#include "shell/ViewManager.h"
#include "tests/shell/UiTestSupport.h"

namespace chartest {

using Rarity = SkirmersScriptableObjects::rarity;

constexpr float kFrame = 1.f / 60.f;

// A definition with what the tests look at; the sprites are named after the skirmer.
inline SkirmersScriptableObjects Def(const std::string& name, Rarity rarity, int offence = 1, int defence = 2,
                                     int utility = 3, std::vector<std::string> voice = {}) {
    // "Pip" gets the sprites "Pip_face", "Pip_bg" and "Pip_body", so a test can tell from a
    // sprite's name whose picture is shown. The default stats 1, 2 and 3 differ from each other,
    // so that a mix-up between them would show.
    SkirmersScriptableObjects d;
    d.name = name;
    d.Rarity = rarity;
    d.offence_num = offence;
    d.defence_num = defence;
    d.utility_num = utility;
    d.color_rarity = {0.2f, 0.8f, 0.3f, 1};
    d.FighterType = SkirmersScriptableObjects::fighterType::Tank;
    d.PortraitFace = name + "_face";
    d.Background = name + "_bg";
    d.Skins = {name + "_body"};
    d.voice = std::move(voice);
    return d;
}

// The price table: row L costs 100·L coins and 10·L points, row 1 needing 20.
inline std::vector<UpgradeCost> Prices() {
    std::vector<UpgradeCost> rows;
    // Row 0 is 0 coins and 20 points, row 1 is 100 and 20, row 2 is 200 and 40, and row 9 is 900
    // and 110. Row 1 is set apart because the general formula would give it 30.
    for (int level = 0; level < 10; ++level) rows.push_back({level * 100, level == 1 ? 20 : level * 10 + 20});
    return rows;
}

// Adds a text to the object and returns it. Where a translator is needed too, callers add it to
// the same object afterwards, so the text is already there.
inline vx::Text* Label(vx::GameObject* obj, const std::string& authored = "") {
    auto* t = obj->Add<vx::Text>();
    t->text = authored;
    return t;
}

// A tile template; the slot's widgets are wired to its children.
inline vx::Prefab TilePrefab(bool unlocked) {
    // The lambda runs later, when a tile is made from the prefab, so it captures unlocked by
    // value. The order of the Create calls is the order of the children: background 0, portrait 1,
    // name 2, then either the lock or max_level 3, level 4 and bottom 5.
    return {unlocked ? "tile_unlocked" : "tile_locked", [unlocked](vx::GameObject& root) {
                vx::Scene& s = root.scene();
                root.Add<vx::Image>();
                root.Add<vx::Button>();
                auto* slot = root.Add<SkirmerSlot>();
                slot->slot_background = s.Create("background", &root)->Add<vx::Image>();
                slot->slot_PortraitFace = s.Create("portrait", &root)->Add<vx::Image>();
                vx::GameObject* name = s.Create("name", &root);
                Label(name);
                slot->slot_name = name->Add<TextTranslator>();
                // A locked tile ends here with the lock as its child 3. The level, the slider and
                // the progress text are not wired for it, so a test should read them from unlocked
                // slots only.
                if (!unlocked) {
                    s.Create("lock", &root)->Add<vx::Image>()->sprite = "icon_lock";
                    return;
                }
                // Has to be created between the name and the level to be child 3, and starts
                // hidden.
                vx::GameObject* max = s.Create("max_level", &root);
                max->SetActive(false);
                vx::GameObject* level = s.Create("level", &root);
                // The placeholder is unlike any text in the fixture's language table, so a test
                // can see whether the level was written over it.
                Label(level, "authored level");
                slot->Power_lvl = level->Add<TextTranslator>();
                vx::GameObject* bottom = s.Create("bottom", &root);
                slot->Slider_powerpoint = s.Create("slider", bottom)->Add<vx::Slider>();
                slot->Text_powerpoint = Label(s.Create("progress", bottom), "authored progress");
            }};
}

struct CollectionScene {
    // Build keeps the address of each element in a record. Adding or removing definitions after
    // Build could move them and leave those pointers dangling.
    std::vector<SkirmersScriptableObjects> defs;
    // Progress of each record as the save controller would leave it (index: catalogue position).
    std::function<void(std::vector<Skirmer>&)> progress;

    // The scene owns all the objects below. These pointers are set by Build and hold until the
    // scene is destroyed or built anew.
    InventoryManager* inv = nullptr;
    SkirmPanelManager* panel = nullptr;
    GameManager* gm = nullptr;
    Player* player = nullptr;
    vx::Text* toastText = nullptr;
    SfxManager* sfx = nullptr;
    ViewManager* vm = nullptr;
    vx::GameObject* content = nullptr;
    vx::Text* title = nullptr;
    vx::GameObject* infoPanel = nullptr;
    std::vector<vx::GameObject*> panels;

    // Creates the objects from the bottom up: game objects and records first, then the panels, the
    // grids inside panel 3, the info panel and the toast. Later steps use pointers set by earlier
    // ones, so the order matters.
    void Build(vx::Scene& s) {
        // push_back below would otherwise append to the panels of an earlier scene, and panels[3]
        // would point at an object that is gone.
        panels.clear();
        vx::GameObject* game = s.Create("Game");
        player = s.Create("Player", game)->Add<Player>();
        player->coins = 1000;
        gm = s.Create("GameManager", game)->Add<GameManager>();
        gm->player = player;
        vm = s.Create("ViewManager", game)->Add<ViewManager>();
        sfx = uitest::BuildSound(s, game);

        inv = s.Create("InventoryManager", game)->Add<InventoryManager>();
        // d must be a reference: the record stores its address, and the address of a copy would be
        // dead after the loop step.
        for (const SkirmersScriptableObjects& d : defs) {
            Skirmer rec;
            rec.skirmer = &d;
            inv->SkirmersList.push_back(rec);
        }
        // The starter is unlocked before progress runs, so a test's callback can still change it.
        // Indexing element 0 requires at least one definition.
        inv->SkirmersList[0].Unlocked = true;
        if (progress) progress(inv->SkirmersList);

        vx::GameObject* canvas = s.Create("Canvas");
        vx::GameObject* root = s.Create("Panels", canvas);
        // Eleven panels, addressed by position: 3 is the collection and the only one active at the
        // start, 4 is the info panel.
        for (int i = 0; i < 11; ++i) {
            vx::GameObject* p = s.Create(i == 4 ? "Skirmer_infoPanel" : "panel" + std::to_string(i), root);
            p->SetActive(i == 3);
            panels.push_back(p);
        }
        vm->panels = panels;
        // The navigator has made no move yet, so its name and current panel are set by hand to
        // agree with the active panel 3.
        vm->showName = "Inventory";
        vm->panelShowAtMoment = panels[3];

        content = s.Create("content", panels[3]);
        auto* view = panels[3]->Add<InventoryView>();
        view->inventory = inv;
        view->content = content;
        // The count, the unlocked grid, the full_skirmers object and the locked grid become
        // children of content in this order.
        vx::GameObject* titleObj = s.Create("skirmer_count", content);
        title = Label(titleObj);
        inv->skirmer_count = titleObj->Add<TextTranslator>();
        inv->panel_unlocked = s.Create("panel_unlocked", content);
        inv->full_skirmers = s.Create("full_skirmers", content);
        inv->panel_locked = s.Create("panel_locked", content);
        inv->prefab_unlocked = TilePrefab(true);
        inv->prefab_locked = TilePrefab(false);

        // Must come after the InventoryView was added to panel 3, because the info panel looks
        // that view up and links itself to it.
        BuildInfoPanel(s, panels[4]);

        vx::GameObject* toastObj = s.Create("toast", canvas);
        toastObj->Add<vx::Animator>();
        vx::GameObject* message = s.Create("message", toastObj);
        toastText = Label(message);
        gm->toast = toastObj->Add<Toast>();
        gm->toast->SetMessageText(message->Add<TextTranslator>());
    }

    // Fills a Widgets structure with new objects named after its fields and hands it to the panel
    // manager at the end. Nothing is shown here: the texts are empty and the stat blocks are off
    // until a skirmer is opened.
    void BuildInfoPanel(vx::Scene& s, vx::GameObject* root) {
        infoPanel = root;
        root->Add<Skirmer_infoPanRefresher>();
        panels[3]->Get<InventoryView>()->info = root->Add<SkirmerInfoClosed>();
        SkirmPanelManager::Widgets w;
        w.Sprite_WhitePanelRarity = "white_panel";
        // Makes an object with a text and a translator on it and returns the translator. The
        // rarity field below wants the plain text instead, so it goes back through the object to
        // get it.
        auto translated = [&](const char* name) {
            vx::GameObject* o = s.Create(name, root);
            Label(o);
            return o->Add<TextTranslator>();
        };
        w.Text_skirmerName = translated("Text_skirmerName");
        w.Text_skirmerType = translated("Text_skirmerType");
        w.Text_skirmerRarity = translated("Text_skirmerRarity")->gameObject()->Get<vx::Text>();
        w.Text_skirmerInfo = translated("Text_skirmerInfo");
        w.Text_upgradePrice = Label(s.Create("Text_upgradePrice", root));
        w.Text_powerLvl = translated("Text_powerLvl");
        w.Panel_rarity = s.Create("Panel_rarity", root)->Add<vx::Image>();
        w.Img_skirmerBody = s.Create("Img_skirmerBody", root)->Add<vx::Image>();
        const char* rows[3] = {"Offense_blocks", "Defense_blocks", "Utility_blocks"};
        // Pointers to the three arrays inside w, in the same order as the row names, so that one
        // loop can fill them all. Changing the order of one list alone would light the wrong
        // stats.
        std::array<vx::GameObject*, 5>* arrays[3] = {&w.Offense_blocks, &w.Defense_blocks, &w.Utility_blocks};
        for (int r = 0; r < 3; ++r) {
            vx::GameObject* row = s.Create(rows[r], root);
            for (int k = 0; k < 5; ++k) {
                vx::GameObject* block = s.Create("block" + std::to_string(k), row);
                block->SetActive(false);
                (*arrays[r])[static_cast<size_t>(k)] = block;
            }
        }
        w.PaPanel_unlockSkirmerFromBoxes = s.Create("PaPanel_unlockSkirmerFromBoxes", root);
        vx::GameObject* upgrade = s.Create("Upgrade_button", root);
        upgrade->Add<vx::Button>();
        w.Upgrade_button = upgrade;
        w.Slider_powerpoint = s.Create("Slider_powerpoint", root)->Add<vx::Slider>();
        w.text_pwNeeds = Label(s.Create("text_pwNeeds", root));
        // On an object that is active from the start (the panel itself is not), so it is published
        // when the scene is created.
        panel = s.Create("SkirmPanelManager", s.root()->child(0))->Add<SkirmPanelManager>();
        panel->Skirmer_panel = root;
        panel->Sprite_chromaticPanelRarity = "rarity_chromatic";
        panel->upgradeCost_List = Prices();
        // Called last, when all the fields set above are filled in.
        panel->SetWidgets(w);
    }

    // The index is the position in defs. It is not checked, so it must be below the number of
    // definitions.
    Skirmer& Rec(int i) { return inv->SkirmersList[static_cast<size_t>(i)]; }
    // Back on the collection with the info panel closed, then a click on skirmer i's tile.
    void OpenInfo(int i) {
        // Restores by hand the three things that say which panel is open: the active objects, the
        // shown name and the current panel. They have to agree, or the click would start from a
        // state the game cannot be in. The skirmer's tile must already exist, so Run comes first.
        infoPanel->SetActive(false);
        panels[3]->SetActive(true);
        vm->showName = "Inventory";
        vm->panelShowAtMoment = panels[3];
        Rec(i).prefab_inInventory->Get<vx::Button>()->Click();
    }
    SkirmerSlot* Slot(int i) { return Rec(i).skirmerSlot.get(); }
    // The names of a grid's tiles, in tile order.
    static std::vector<std::string> Names(vx::GameObject* grid) {
        // Tiles marked for destruction can still be among the children, so they are passed over;
        // otherwise a rebuilt grid would list its old tiles beside the new ones.
        std::vector<std::string> out;
        for (vx::GameObject* t : grid->children())
            if (!t->destroyPending()) out.push_back(t->name());
        return out;
    }
    // Block k of a row, from 0 to 4, found by a path such as "Offense_blocks/block0". It reads the
    // block's own switch, so the answer does not depend on the panel being visible.
    bool Lit(const char* row, int k) const {
        return infoPanel->FindChild(std::string(row) + "/block" + std::to_string(k))->activeSelf();
    }
    // Adds up the lit blocks of all three rows, from 0 to 15; a true counts as 1.
    int LitCount() const {
        int n = 0;
        for (const char* row : {"Offense_blocks", "Defense_blocks", "Utility_blocks"})
            for (int k = 0; k < 5; ++k) n += Lit(row, k);
        return n;
    }
};

// Test services, the audio recorder and a small language table for the fixture's lifetime; Run builds
// the scene and its first frame.
class CollectionTest : public ::testing::Test {
protected:
    // Requests and the language table are static and shared by all tests in the process, so both
    // are set afresh here and cleared again at the end.
    CollectionTest() {
        vx::Application::ClearRequests();
        GameMultiLang::Fields = {{"power", "Lvl"},
                                 {"power_level", "Power level"},
                                 {"skirmersTitle", "Skirmers"},
                                 {"insufficient_power_points", "Not enough power points"},
                                 {"insufficient_coins", "Not enough coins"},
                                 {"Tank", "Tank"},
                                 {"Epic", "Epic"}};
    }
    // The engine goes first, while the language table, the services and the recorder still exist,
    // since destroying the scene may reach them.
    ~CollectionTest() override {
        engine.reset();
        GameMultiLang::Fields.clear();
        vx::Application::ClearRequests();
    }
    // Call it after filling game.defs. The lambda holds this, so the builder works on the
    // fixture's own game and the pointers it sets can be read afterwards.
    void Run() {
        engine = std::make_unique<vx::Engine>([this](vx::Scene& s) { game.Build(s); });
        engine->Load();
        engine->Frame(kFrame);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Frame(kFrame);
    }

    // The engine is declared last and is therefore destroyed first, before the scene description,
    // the recorder and the services it works with.
    vx::TestServices services;
    vx::RecordingAudio audio;
    CollectionScene game;
    std::unique_ptr<vx::Engine> engine;
};

}  // namespace chartest
