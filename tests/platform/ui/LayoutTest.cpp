/*
 * Checks how transforms and layout components become rectangles. A test sets up a tree, calls Live
 * for the first layout pass and Layout after later changes, then compares localRect, the rectangle
 * before the object's own scale and rotation, and canvasBounds, the upright box around its corners
 * after both. Grids, vertical groups and sliders place their children, and a ContentSizeFitter
 * takes its height from the group beside it. The last two tests cover layout outside the normal
 * pass: a forced rebuild of one subtree, and objects being shown.
 */
#include <cmath>
#include <limits>

#include "platform/ui/LayoutGroups.h"
#include "tests/platform/ui/UiFixture.h"

using namespace vx;
using vxtest::ExpectRectNear;
using vxtest::UiScene;

namespace {

// Anchors are fractions of the parent, and sizeDelta is added to the span between them. In the
// first case the width is 400 - 40 = 360. The pivot point is at 100 + 200 - 10 = 290, and half the
// width to its left gives x = 110.
struct PlacementCase {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
    Rect want;  // inside a 400x300 parent whose top-left corner is at (100, 200)
};

TEST(Layout, AnchorsPivotAndSizeGiveTheRectangle) {
    const PlacementCase cases[] = {
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-10, 5}, {-40, -30}, {110, 220, 360, 270}},
        {"centre point, centre pivot",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 50},
         {250, 325, 100, 50}},
        {"top-right point, top-right pivot", {1, 0}, {1, 0}, {1, 0}, {-20, 30}, {80, 40}, {400, 230, 80, 40}},
        {"bottom-left point, pivot bottom-left",
         {0, 1},
         {0, 1},
         {0, 1},
         {10, -10},
         {60, 60},
         {110, 430, 60, 60}},
        {"top band stretched across", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 120}, {100, 200, 400, 120}},
        {"negative size collapses at the pivot",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {-50, 20},
         {300, 340, 0, 20}},
    };
    // Worked for the last case: the width of -50 becomes 0 and x stays at the pivot, 100 + 200 =
    // 300, while the height of 20 is centred on 350 and starts at 340.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UiScene ui;
        GameObject* parent = ui.Box("parent", {100, 200, 400, 300});
        GameObject* o = ui.scene.Create("o", parent);
        RectTransform& rt = o->rect();
        rt.anchorMin = c.anchorMin;
        rt.anchorMax = c.anchorMax;
        rt.pivot = c.pivot;
        rt.anchoredPosition = c.position;
        rt.sizeDelta = c.sizeDelta;
        ui.Live();
        // With no scale or rotation both rectangles agree, and both already include the parent's
        // offset of (100, 200).
        ExpectRectNear(rt.localRect, c.want);
        ExpectRectNear(rt.canvasBounds, c.want);
    }
}

TEST(Layout, RootIsTheCanvas) {
    UiScene ui;
    GameObject* full = ui.scene.Create("full");
    full->rect().Stretch();
    ui.scene.EndBuild();
    // Calls the layout directly with its own canvas size. A stretched child of the root must
    // follow that size and not the fixture's 1080 x 1920.
    LayoutTree(*ui.scene.root(), {720, 1280});
    ExpectRectNear(full->rect().canvasBounds, {0, 0, 720, 1280});
}

TEST(Layout, ScaleActsAroundThePivotAndCarriesToChildren) {
    UiScene ui;
    GameObject* panel = ui.Box("panel", {100, 100, 400, 400});
    panel->rect().pivot = {0.5f, 0.5f};
    panel->rect().anchoredPosition = {300, 300};  // same place, now given by its centre
    panel->rect().localScale = {0.5f, 0.5f, 1};
    GameObject* inner = ui.Box("inner", {0, 0, 100, 100}, panel);  // the panel's top-left quarter
    ui.Live();
    // The scale leaves localRect alone. In canvasBounds the 400 shrinks to 200 around the centre
    // at 300, which gives 200 to 400.
    ExpectRectNear(panel->rect().localRect, {100, 100, 400, 400});
    ExpectRectNear(panel->rect().canvasBounds, {200, 200, 200, 200});
    ExpectRectNear(inner->rect().canvasBounds, {200, 200, 50, 50});

    // Scaling the corner child around its own centre keeps that centre where it was.
    inner->rect().pivot = {0.5f, 0.5f};
    // The pivot has moved to the middle, so the position must change from the corner to the centre
    // to keep the box in place.
    inner->rect().anchoredPosition = {50, 50};
    inner->rect().localScale = {2, 2, 1};
    ui.Layout();
    // The centre is at 200 + 50 * 0.5 = 225. The child's scale of 2 and the panel's 0.5 cancel
    // out, so the size is 100 again and the box starts at 175.
    ExpectRectNear(inner->rect().canvasBounds, {175, 175, 100, 100});
}

TEST(Layout, RotationGivesTheBoundsOfTheTurnedCorners) {
    UiScene ui;
    GameObject* bar = ui.scene.Create("bar");
    bar->rect().Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
    // A quarter turn swaps width and height around the centre (540, 960), so the box runs from 490
    // to 590 across and from 860 to 1060 down.
    bar->rect().localEuler = {0, 0, 90};
    GameObject* tip = ui.Box("tip", {190, 0, 10, 10}, bar);  // at the bar's right end
    ui.Live();
    ExpectRectNear(bar->rect().canvasBounds, {490, 860, 100, 200}, 1e-2f);
    // The right end turns to the bottom (y grows downwards).
    ExpectRectNear(tip->rect().canvasBounds, {580, 1050, 10, 10}, 1e-2f);

    bar->rect().localEuler = {0, 0, 45};
    ui.Layout();
    // The box around a rectangle turned by 45 degrees has sides of (w + h) / sqrt(2), here about
    // 212; half of that is the distance from the centre to each side.
    float half = (200 + 100) / std::sqrt(2.0f) / 2;
    ExpectRectNear(bar->rect().canvasBounds, {540 - half, 960 - half, 2 * half, 2 * half}, 1e-2f);
}

TEST(Layout, GridWithColumnsPlacesActiveChildrenAndFitterSizesTheContent) {
    UiScene ui;
    GameObject* content = ui.scene.Create("content");
    content->rect().anchorMin = {0, 0};
    // Both anchors lie on the parent's top edge, so the width follows the canvas while the height
    // is free for the fitter to set.
    content->rect().anchorMax = {1, 0};
    content->rect().pivot = {0.5f, 0};
    content->rect().sizeDelta = {0, 0};
    auto* grid = content->Add<GridLayoutGroup>();
    grid->cellSize = {100, 50};
    grid->spacing = {10, 20};
    // In the order left, top, right, bottom: the first cell lands at (5, 7), and 7 + 9 goes into
    // the height.
    grid->padding = {5, 7, 5, 9};
    grid->columns = 3;
    // Without this the block of columns would be centred, and the cells would not start at the
    // left padding.
    grid->centerRows = false;
    content->Add<ContentSizeFitter>();
    std::vector<GameObject*> cells;
    for (int i = 0; i < 6; ++i) cells.push_back(ui.Box("cell" + std::to_string(i), {0, 0, 1, 1}, content));
    cells[1]->SetActive(false);  // an inactive child takes no cell
    ui.Live();

    // Five active cells in rows of three: two rows.
    EXPECT_FLOAT_EQ(content->rect().localRect.h, 7 + 9 + 2 * 50 + 20);
    EXPECT_FLOAT_EQ(content->rect().localRect.w, 1080);
    ExpectRectNear(cells[0]->rect().localRect, {5, 7, 100, 50});
    // Cell 2 moves into the second column, 5 + 100 + 10 = 115, because cell 1 is inactive. Cell 4
    // is then the fourth active one and opens row two at 7 + 50 + 20 = 77.
    ExpectRectNear(cells[2]->rect().localRect, {115, 7, 100, 50});
    ExpectRectNear(cells[4]->rect().localRect, {5, 77, 100, 50});
    ExpectRectNear(cells[5]->rect().localRect, {115, 77, 100, 50});

    // A sixth active cell fills row two; a seventh opens row three, and the fitter follows.
    cells[1]->SetActive(true);
    ui.Box("cell6", {0, 0, 1, 1}, content);
    ui.Layout();
    EXPECT_FLOAT_EQ(content->rect().localRect.h, 7 + 9 + 3 * 50 + 2 * 20);

    // Switching the fitter off keeps the last height.
    content->Get<ContentSizeFitter>()->SetEnabled(false);
    // With the fitter off nothing overwrites this value, and as the anchors have no vertical span
    // it is the whole height.
    content->rect().sizeDelta.y = 10;
    ui.Layout();
    EXPECT_FLOAT_EQ(content->rect().localRect.h, 10);
}

TEST(Layout, FlexibleGridFitsColumnsToTheWidthAndCentresTheBlock) {
    UiScene ui;
    GameObject* content = ui.Box("content", {0, 0, 1080, 10});
    auto* grid = content->Add<GridLayoutGroup>();
    grid->cellSize = {200, 200};
    grid->spacing = {10, 10};
    std::vector<GameObject*> cells;
    for (int i = 0; i < 7; ++i) cells.push_back(ui.Box("c", {0, 0, 1, 1}, content));
    ui.Live();
    // floor((1080 + 10) / 210) = 5 columns; the 1040-wide block is centred; row two starts at its left.
    EXPECT_FLOAT_EQ(cells[0]->rect().localRect.x, 20);
    // The block is 5 * 200 + 4 * 10 = 1040 wide, which leaves (1080 - 1040) / 2 = 20 on each side.
    EXPECT_FLOAT_EQ(cells[4]->rect().localRect.x, 20 + 4 * 210);
    ExpectRectNear(cells[5]->rect().localRect, {20, 210, 200, 200});

    // A grid with fewer cells than columns centres the cells it has.
    for (int i = 1; i < 7; ++i) cells[static_cast<size_t>(i)]->SetActive(false);
    ui.Layout();
    // One cell makes a block 200 wide: (1080 - 200) / 2 = 440. Centring five columns regardless
    // would leave it at 20.
    EXPECT_FLOAT_EQ(cells[0]->rect().localRect.x, 440);
}

TEST(Layout, GridSurvivesDegenerateCellsAndWidths) {
    // With the spacing of -1 used below, none of these gives a positive finite step from one
    // column to the next. For the zero cell, (1080 - 1) / (0 - 1) would be -1079 columns, and
    // converting NaN or infinity to an integer is undefined in C++.
    const Vec2 cellSizes[] = {{0, 0},
                              {-5, 10},
                              {std::numeric_limits<float>::quiet_NaN(), 10},
                              {std::numeric_limits<float>::infinity(), 10},
                              {1e-30f, 1e-30f}};
    for (Vec2 cell : cellSizes) {
        UiScene ui;
        GameObject* content = ui.Box("content", {0, 0, 1080, 10});
        auto* grid = content->Add<GridLayoutGroup>();
        grid->cellSize = cell;
        grid->spacing = {-1, 0};
        content->Add<ContentSizeFitter>();
        for (int i = 0; i < 4; ++i) ui.Box("c", {0, 0, 1, 1}, content);
        ui.Live();
        EXPECT_GE(content->rect().localRect.h, 0);
        EXPECT_FALSE(std::isnan(content->rect().localRect.h));
    }
}

TEST(Layout, VerticalGroupStacksChildrenAtTheirOwnHeights) {
    UiScene ui;
    GameObject* list = ui.Box("list", {0, 100, 600, 10});
    auto* v = list->Add<VerticalLayoutGroup>();
    v->spacing = 10;
    v->padding = {20, 30, 20, 40};
    list->Add<ContentSizeFitter>();
    GameObject* a = ui.Box("a", {0, 0, 50, 100}, list);
    GameObject* b = ui.Box("b", {0, 0, 50, 60}, list);
    ui.Live();
    // The group replaces the child's width of 50 with 600 - 20 - 20 = 560 but keeps its height of
    // 100. The top is 100 + 30 = 130, and the next child follows at 130 + 100 + 10 = 240.
    ExpectRectNear(a->rect().canvasBounds, {20, 130, 560, 100});
    ExpectRectNear(b->rect().canvasBounds, {20, 240, 560, 60});
    EXPECT_FLOAT_EQ(list->rect().localRect.h, 30 + 100 + 10 + 60 + 40);

    // Switching this off does not bring back the original 50, since the group has already written
    // 560 to the child.
    v->childForceExpandWidth = false;
    ui.Layout();
    EXPECT_FLOAT_EQ(a->rect().localRect.w, 560);  // the width it was given stays its own
}

TEST(Layout, SliderFillFollowsTheValueAndTheInteractableFlag) {
    UiScene ui;
    GameObject* bar = ui.Box("bar", {100, 100, 400, 40});
    auto* slider = bar->Add<Slider>();
    GameObject* area = ui.Box("area", {10, 5, 380, 30}, bar);
    GameObject* fill = ui.ImageBox("fill", {0, 0, 7, 7}, area);
    slider->fill = fill;
    slider->fillColor = {0, 1, 0, 1};
    slider->maxValue = 4;
    slider->SetValue(1);
    ui.Live();
    // A value of 1 out of 4 gives a quarter of the area's 380, which is 95. The fill's own 7 x 7
    // is replaced, and its height becomes that of the area.
    ExpectRectNear(fill->rect().canvasBounds, {110, 105, 95, 30});
    EXPECT_EQ(fill->Get<Image>()->color, (Color{0, 1, 0, 1}));

    // The flag changes the colour, not the value: SetValue from code still works, and 4 out of 4
    // fills the whole area.
    slider->interactable = false;
    slider->SetValue(4);
    ui.Layout();
    ExpectRectNear(fill->rect().canvasBounds, {110, 105, 380, 30});
    EXPECT_EQ(fill->Get<Image>()->color, slider->disabledFillColor);
}

TEST(Layout, ForceRebuildLaysOutOneSubtreeFromItsParent) {
    UiScene ui;
    GameObject* content = ui.Box("content", {0, 300, 1080, 10});
    auto* grid = content->Add<GridLayoutGroup>();
    grid->columns = 2;
    grid->centerRows = false;
    grid->cellSize = {100, 100};
    content->Add<ContentSizeFitter>();
    GameObject* other = ui.Box("other", {0, 0, 10, 10});
    ui.Live();

    GameObject* a = ui.Box("a", {0, 0, 1, 1}, content);
    GameObject* b = ui.Box("b", {0, 0, 1, 1}, content);
    GameObject* c = ui.Box("c", {0, 0, 1, 1}, content);
    // Deliberately left without a layout pass. If the rebuild below reached beyond its subtree,
    // the last check would see 500 and not 0.
    other->rect().anchoredPosition = {500, 500};
    ForceRebuildLayoutImmediate(*b);  // a child of a group: the group places all its children
    ExpectRectNear(a->rect().canvasBounds, {0, 300, 100, 100});
    // The third cell opens row two: 300 + 100 + 10 = 410. The content's height follows in the same
    // call, 2 * 100 + 10 = 210.
    ExpectRectNear(c->rect().canvasBounds, {0, 410, 100, 100});
    EXPECT_FLOAT_EQ(content->rect().localRect.h, 210);
    EXPECT_FLOAT_EQ(other->rect().canvasBounds.x, 0);  // outside the subtree: untouched
}

// Records where its object was when it woke.
struct WhereOnEnable : Component {
    // A rectangle that no layout in the test produces, so an OnEnable that never ran would show up
    // in the comparison.
    Rect seen{-1, -1, -1, -1};
    // Runs while the object is being shown, so it catches a layout that comes only after the
    // components have been woken.
    void OnEnable() override { seen = rect().canvasBounds; }
};

TEST(Layout, AHiddenSubtreeIsLaidOutTheMomentItIsShown) {
    UiScene ui;
    GameObject* window = ui.Box("window", {0, 0, 400, 300});
    vx::Button* ok = ui.ButtonBox("ok", {50, 60, 100, 40}, window);
    auto* where = ok->gameObject()->Add<WhereOnEnable>();
    GameObject* grid = ui.Box("grid", {0, 1000, 1080, 100});
    auto* cells = grid->Add<GridLayoutGroup>();
    cells->cellSize = {100, 100};
    cells->spacing = {0, 0};
    cells->centerRows = false;
    GameObject* first = ui.Box("first", {0, 0, 1, 1}, grid);
    GameObject* second = ui.Box("second", {0, 0, 1, 1}, grid);
    GameObject* stray = ui.Box("stray", {10, 20, 30, 40});
    window->SetActive(false);
    first->SetActive(false);
    stray->SetActive(false);
    ui.Live();
    // While "first" is hidden it takes no cell, so "second" sits in the first one.
    ExpectRectNear(second->rect().canvasBounds, {0, 1000, 100, 100});

    // Moved while hidden, then shown with no layout pass between: its OnEnable and a tap see the new place.
    window->rect().anchoredPosition = {300, 500};
    ui.Layout();
    // No Layout call follows, so SetActive itself has to place the subtree, and do it before
    // OnEnable runs. The button ends up at 300 + 50 and 500 + 60.
    window->SetActive(true);
    ExpectRectNear(ok->rect().canvasBounds, {350, 560, 100, 40});
    ExpectRectNear(where->seen, {350, 560, 100, 40});
    ui.TapCentre(ok->gameObject());
    EXPECT_EQ(ui.clicks["ok"], 1);

    // A cell shown in a grid takes its place and its siblings move along at once.
    first->SetActive(true);
    ExpectRectNear(first->rect().canvasBounds, {0, 1000, 100, 100});
    // One cell of 100 with no spacing to the right, without any change to "second" itself.
    ExpectRectNear(second->rect().canvasBounds, {100, 1000, 100, 100});

    // A hidden object shown by moving it under a shown parent is placed in that parent.
    stray->SetActive(true);
    // Having been shown once under the root, the object holds a rectangle at (10, 20), which must
    // not survive the moves to other parents.
    stray->SetActive(false);
    EXPECT_TRUE(stray->SetParent(window));
    GameObject* holder = ui.Box("holder", {0, 0, 10, 10});
    holder->SetActive(false);
    ui.Layout();
    EXPECT_TRUE(stray->SetParent(holder));
    stray->SetActive(true);  // still under a hidden parent: not shown yet
    holder->rect().anchoredPosition = {700, 700};
    // Showing the holder is what finally shows the child. Its offset of (10, 20) now counts from
    // the holder's new corner, giving (710, 720).
    holder->SetActive(true);
    ExpectRectNear(stray->rect().canvasBounds, {710, 720, 30, 40});
}

}  // namespace
