#include "screens/Inventory.h"

#include "characters/InventoryRefresher.h"
#include "characters/SkirmerSlot.h"
#include "core/TextTranslator.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LayoutGroups.h"
#include "screens/Kit.h"
#include "screens/Screen.h"

using namespace kit;

namespace screens {

namespace {

// Tiles are 200 x 280 in a grid of four columns.
constexpr vx::Vec2 kTile{200, 280};
constexpr float kPortrait = 176;

void TileBase(vx::GameObject& root, SkirmerSlot* slot) {
    root.Add<vx::Image>()->color = {0, 0, 0, 0};  // the tap target over the whole tile
    root.Add<vx::Button>();
    vx::GameObject* background = Fill(&root, "background", 6, 6, 6, 6);
    slot->slot_background = Picture(background, "card_bg");
    vx::GameObject* portrait = Place(&root, "portrait", Top, {0, 14}, {kPortrait, kPortrait});
    slot->slot_PortraitFace = Picture(portrait, "icon_user");
    slot->slot_PortraitFace->preserveAspect = true;
    vx::GameObject* name = Place(&root, "name", Top, {0, 190}, {188, 40});
    Caption(name, "", kSmall, true);
    slot->slot_name = name->Add<TextTranslator>();
}

void UnlockedTile(vx::GameObject& root) {
    auto* slot = root.Add<SkirmerSlot>();
    TileBase(root, slot);  // children 0, 1, 2

    // 3: the max-level overlay, shown instead of the bottom bar at level 9.
    vx::GameObject* max = Place(&root, "max_level", Bottom, {0, -4}, {176, 48});
    Picture(max, "badge_maxlevel");
    max->SetActive(false);

    // 4: the level, in a dark capsule over the portrait's corner (its rich-text sizes are tile units,
    // drawn half as large again).
    vx::GameObject* level = Place(&root, "level", TopLeft, {8, 8}, {96, 34});
    Picture(level, "counter_bg", {1, 1, 1, 0.9f});
    level->rect().localScale = {1.5f, 1.5f, 1};
    vx::GameObject* levelText = Fill(level, "text", 8, 2, 8, 4);
    Caption(levelText, "", 22, true);
    slot->Power_lvl = levelText->Add<TextTranslator>();

    // 5: the bottom bar: the progress towards the next level.
    vx::GameObject* bottom = Place(&root, "bottom", Bottom, {0, -10}, {184, 44});
    vx::GameObject* bar = Fill(bottom, "Slider_powerpoint", 18, 6, 0, 6);
    Picture(bar, "slider_bg");
    vx::GameObject* fill = Fill(bar, "fill", 3, 3, 3, 3);
    Picture(fill, "slider_fill");
    auto* slider = bar->Add<vx::Slider>();
    slider->fill = fill;
    slider->fillColor = kWhite;
    slider->disabledFillColor = kGold;  // full: ready to level up
    slot->Slider_powerpoint = slider;
    Picture(Place(bottom, "icon", Left, {-8, 0}, {44, 44}), "icon_powerpoint");
    vx::GameObject* progress = Fill(bottom, "Text_powerpoint", 24, 0, 0, 2);
    slot->Text_powerpoint = Caption(progress, "", 24, true);

    // 6: the frame, over everything.
    Picture(Fill(&root, "frame"), "tile_frame");

    // 7: the badge shown while the skirmer can level up now, at the top right corner.
    vx::GameObject* badge = slot->upgrade_badge =
        Place(&root, "upgrade_badge", TopRight, {14, -14}, {64, 64});
    Picture(badge, "btn_round_red");
    Caption(Fill(badge, "mark", 0, 0, 0, 4), "\u25B2", kSmall, true);
    badge->SetActive(false);

    // 8: the "new" mark of a skirmer won since the collection was last opened, on the left edge below
    // the level.
    vx::GameObject* ribbon = slot->new_badge = Place(&root, "new_badge", TopLeft, {-10, 54}, {120, 48});
    Picture(ribbon, "badge_new");
    Translated(Fill(ribbon, "text", 6, 2, 22, 6), "badge_new", 24, true, kInk);
    ribbon->SetActive(false);
}

void LockedTile(vx::GameObject& root) {
    auto* slot = root.Add<SkirmerSlot>();
    TileBase(root, slot);                                       // children 0, 1, 2
    slot->slot_PortraitFace->color = {0.35f, 0.35f, 0.45f, 1};  // a silhouette until it is won
    vx::GameObject* shade = Fill(&root, "locked", 6, 6, 6, 6);
    Picture(shade, "white_panel", {0.05f, 0.04f, 0.16f, 0.35f});
    Picture(Place(shade, "icon_lock", TopRight, {-8, 8}, {52, 52}), "icon_lock");
    Picture(Fill(&root, "frame"), "tile_frame", {1, 1, 1, 0.6f});
}

vx::GameObject* Grid(vx::GameObject* content, const std::string& name) {
    vx::GameObject* grid = Place(content, name, Top, {0, 0}, {920, 0});
    auto* layout = grid->Add<vx::GridLayoutGroup>();
    layout->cellSize = kTile;
    layout->spacing = {24, 24};
    layout->columns = 4;
    layout->padding = {0, 12, 0, 12};
    grid->Add<vx::ContentSizeFitter>();
    return grid;
}

}  // namespace

InventoryScreen BuildInventory(const Refs& r) {
    InventoryScreen made;
    made.panel = NewPanel(r, "Inventory");
    SetBackground(made.panel, "bg_inventory", "particle_star", 0.9f);
    PanelChrome chrome = BuildPanelChrome(r, made.panel, "title_inventory");

    // The title: "Skirmers 3/26" (its rich-text sizes are drawn half as large again).
    vx::GameObject* title = Place(chrome.body, "skirmer_count", Top, {0, 24}, {560, 64});
    title->rect().localScale = {1.5f, 1.5f, 1};
    Caption(title, "", 40, true);
    made.title = title->Add<TextTranslator>();

    vx::GameObject* view = Fill(chrome.body, "scroll_view", 20, 130, 20, 24);
    view->Add<vx::RectMask>();
    Picture(view, "white_panel", {1, 1, 1, 0}, true);  // drags anywhere in the view scroll it
    auto* scroll = view->Add<vx::ScrollRect>();
    vx::GameObject* content = made.content = Place(view, "content", Top, {0, 0}, {920, 0});
    auto* column = content->Add<vx::VerticalLayoutGroup>();
    column->spacing = 16;
    column->padding = {0, 8, 0, 40};
    content->Add<vx::ContentSizeFitter>();
    content->Add<InventoryRefresher>();
    scroll->content = content;

    made.unlockedGrid = Grid(content, "panel_unlocked");
    vx::GameObject* section = made.lockedSection = Place(content, "full_skirmers", Top, {0, 0}, {920, 150});
    Picture(Place(section, "rule", Top, {0, 20}, {880, 6}), "white_panel", {1, 1, 1, 0.18f});
    Picture(Place(section, "icon_lock", TopLeft, {20, 46}, {76, 76}), "icon_lock");
    Translated(Place(section, "title", TopLeft, {116, 40}, {780, 56}), "inventory_locked_title", kButton,
               true, kWhite, vx::HAlign::Left);
    Translated(Place(section, "hint", TopLeft, {116, 96}, {780, 44}), "inventory_locked_hint", kSmall, false,
               kSoft, vx::HAlign::Left);
    made.lockedGrid = Grid(content, "panel_locked");

    made.unlockedTile = {"tile_unlocked", UnlockedTile};
    made.lockedTile = {"tile_locked", LockedTile};
    return made;
}

}  // namespace screens
