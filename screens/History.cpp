/*
 * Builds the window that lists past box openings and hands its parts to an OpeningHistory
 * component. The component sits on the overlay root, not on the panel, so switching the panel off
 * does not switch off the object that carries it. It receives two columns for rows, an object for
 * the empty state and two prefabs that lay out a single row. Layout groups and size fitters work
 * out the heights, and the panel is switched off once everything in it is built.
 */
#include "screens/History.h"

#include "boxes/OpeningHistory.h"
#include "core/TextTranslator.h"
#include "platform/ui/LayoutGroups.h"
#include "screens/Kit.h"
#include "shell/WindowAnimation.h"

using namespace kit;

namespace screens {

namespace {

// Shared by headings, columns, rows and the scrolled content so that their edges line up. The view
// is 1000 - 50 - 50 = 900 wide, which leaves 10 free on each side.
constexpr float kRowW = 880;

// A section's caption in the list.
void Heading(vx::GameObject* content, const std::string& name, const std::string& key) {
    vx::GameObject* h = Place(content, name, Top, {0, 0}, {kRowW, 86});
    Translated(Fill(h, "caption", 10, 10, 10, 6), key, kButton * 0.85f, true, kGold, vx::HAlign::Left);
}

// A column that grows with its rows.
vx::GameObject* Column(vx::GameObject* content, const std::string& name) {
    // The height of 0 is only a start: the fitter replaces it with what the stacked rows need.
    vx::GameObject* col = Place(content, name, Top, {0, 0}, {kRowW, 0});
    auto* stack = col->Add<vx::VerticalLayoutGroup>();
    stack->spacing = 14;
    col->Add<vx::ContentSizeFitter>();
    return col;
}

// A row: a tinted plate with a bold line over a smaller one.
void Row(vx::GameObject& root, float height, const vx::Color& plate, const char* second, float secondSize) {
    root.rect().Place(Top, Top, {0, 0}, {kRowW, height});
    Picture(&root, "white_panel", plate);
    vx::Text* title = Caption(Place(&root, "title", TopLeft, {28, 14}, {kRowW - 56, 56}), "", kBody, true,
                              kWhite, vx::HAlign::Left);
    title->shrinkToFit = true;
    // With a height of 140 this line gets 140 - 86 = 54 and runs from 72 to 126, leaving the same
    // 14 below it as above the title. A height of 86 or less would leave it no room.
    vx::Text* line = Caption(Place(&root, second, TopLeft, {28, 72}, {kRowW - 56, height - 86}), "",
                             secondSize, false, kSoft, vx::HAlign::Left);
    line->shrinkToFit = true;
    line->vAlign = vx::VAlign::Top;
}

}  // namespace

OpeningHistory* BuildHistory(const Refs& r) {
    auto* history = r.overlayRoot->Add<OpeningHistory>();
    vx::GameObject* holder = Fill(r.overlayRoot, "history_panel");
    Picture(holder, "", {0.02f, 0.01f, 0.08f, 0.75f}, true);
    vx::GameObject* window = Place(holder, "window", Center, {0, 60}, {1000, 1640});
    window->Add<vx::CanvasGroup>();
    window->Add<WindowAnimation>();
    Picture(window, "window_frame", kWhite, true);
    Picture(Place(window, "icon", TopLeft, {60, 46}, {96, 96}), "icon_history");
    Translated(Place(window, "title", Top, {0, 50}, {600, 100}), "history_title", kTitle * 0.8f, true, kGold);
    vx::Button* close = MakeButton(window, {.name = "btn_close_history",
                                            .sprite = "btn_round_red",
                                            .anchor = TopRight,
                                            .pos = {-30, 30},
                                            .size = {120, 120},
                                            .icon = "icon_close"});
    WindowAnimation* anim = window->Get<WindowAnimation>();
    OnClick(close, [anim] { anim->Exit(); });

    vx::GameObject* view = Fill(window, "scroll_view", 50, 180, 50, 50);
    view->Add<vx::RectMask>();
    // Fully transparent yet blocking taps, so a drag that starts between two rows still lands on
    // the view.
    Picture(view, "white_panel", {1, 1, 1, 0}, true);
    auto* scroll = view->Add<vx::ScrollRect>();
    vx::GameObject* content = Place(view, "history_content", Top, {0, 0}, {kRowW, 0});
    content->Add<vx::ContentSizeFitter>();
    auto* column = content->Add<vx::VerticalLayoutGroup>();
    column->spacing = 14;
    column->padding = {0, 6, 0, 30};
    scroll->content = content;

    Heading(content, "boxes_heading", "history_boxes");
    history->boxRows = Column(content, "history_boxes");
    Heading(content, "openings_heading", "history_recent");
    history->rows = Column(content, "history_openings");

    // A child of the window, not of the scrolled content, so it stays centred and takes no place
    // in the column.
    vx::GameObject* empty = Place(window, "history_empty", Center, {0, 0}, {800, 400});
    Picture(Place(empty, "glyph", Top, {0, 0}, {180, 180}), "icon_history", {1, 1, 1, 0.6f});
    auto* emptyText =
        Translated(Place(empty, "text", Bottom, {0, 0}, {800, 200}), "history_empty", kBody, false, kSoft);
    emptyText->gameObject()->Get<vx::Text>()->shrinkToFit = false;
    history->empty = empty;

    // Both row builders capture nothing, so they can run long after this function has returned.
    history->boxPrefab = {"history_box", [](vx::GameObject& root) {
                              Row(root, 140, {0.33f, 0.79f, 0.99f, 0.16f}, "totals", kSmall);
                          }};
    history->rowPrefab = {"history_entry", [](vx::GameObject& root) {
                              Row(root, 140, {1, 1, 1, 0.08f}, "drops", kSmall);
                          }};
    history->panel = holder;
    holder->SetActive(false);
    return history;
}

}  // namespace screens
