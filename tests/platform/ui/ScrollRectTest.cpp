/*
 * Scrolls a tall column of tiles inside a 500-high view by wheel, by drag and by fling, and reads
 * the result from the content's vertical offset. The offset is 0 at the top and goes negative as
 * the content moves up, down to the view height minus the content height. The wheel tests go
 * through the event system, the drag and fling tests mostly call the scroll component directly,
 * and coasting advances only when the scene is updated.
 */
#include "platform/ui/LayoutGroups.h"
#include "tests/platform/ui/UiFixture.h"

using namespace vx;
using vxtest::UiScene;

namespace {

// A 500-high viewport at y = 100 over a content whose height a grid and a fitter decide.
struct ScrollFixture {
    explicit ScrollFixture(int tiles) {
        view = ui.ImageBox("view", {0, 100, 500, 500});
        view->Add<RectMask>();
        scroll = view->Add<ScrollRect>();
        content = ui.scene.Create("content", view);
        // The content spans the view's width and hangs from its top edge with its pivot there, so
        // extra height grows downwards and offset 0 shows the first tile.
        content->rect().anchorMin = {0, 0};
        content->rect().anchorMax = {1, 0};
        content->rect().pivot = {0.5f, 0};
        content->rect().sizeDelta = {0, 0};
        auto* grid = content->Add<GridLayoutGroup>();
        grid->columns = 1;
        grid->cellSize = {500, 100};
        grid->spacing = {0, 0};
        content->Add<ContentSizeFitter>();
        // The 1 by 1 size is only a start: the grid gives the tiles 500 by 100 cells, so 12 of
        // them make 1200.
        for (int i = 0; i < tiles; ++i) ui.ButtonBox("tile" + std::to_string(i), {0, 0, 1, 1}, content);
        scroll->content = content;
        ui.Live();
    }
    float Y() const { return content->rect().anchoredPosition.y; }
    UiScene ui;
    GameObject* view = nullptr;
    GameObject* content = nullptr;
    ScrollRect* scroll = nullptr;
};

TEST(ScrollRect, WheelScrollsByStepsAndStopsAtBothEnds) {
    ScrollFixture f(12);               // 1200 high: 700 of travel
    f.ui.events.Wheel({250, 300}, 1);  // up, already at the top
    EXPECT_FLOAT_EQ(f.Y(), 0);
    f.ui.events.Wheel({250, 300}, -2);
    // One wheel step is 120 units, so two give -240, and half a step back from -700 gives -640.
    EXPECT_FLOAT_EQ(f.Y(), -240);
    f.ui.events.Wheel({250, 300}, -100);
    EXPECT_FLOAT_EQ(f.Y(), -700);
    // The content's bottom edge meets the view's: 100 - 700 + 1200 = 600.
    EXPECT_FLOAT_EQ(f.content->rect().canvasBounds.y + f.content->rect().canvasBounds.h, 600);
    f.ui.events.Wheel({250, 300}, 0.5f);
    EXPECT_FLOAT_EQ(f.Y(), -640);
    f.ui.events.Wheel({250, 700}, 1);  // outside the view: nothing scrolls
    EXPECT_FLOAT_EQ(f.Y(), -640);
}

TEST(ScrollRect, ShortContentStaysAtTheTop) {
    ScrollFixture f(3);  // 300 high inside 500
    f.ui.events.Wheel({250, 300}, -3);
    EXPECT_FLOAT_EQ(f.Y(), 0);
    f.ui.events.PointerDown({250, 150});
    f.ui.events.PointerMove({250, 400});
    f.ui.events.PointerUp({250, 400});
    EXPECT_FLOAT_EQ(f.Y(), 0);
}

TEST(ScrollRect, DragMovesTheContentAndClamps) {
    ScrollFixture f(12);
    f.scroll->BeginDrag({250, 500});
    f.scroll->Drag({250, 200});
    // The content follows the pointer from where the drag began: 200 - 500 = -300. The next move
    // asks for -2500 and is held at -700.
    EXPECT_FLOAT_EQ(f.Y(), -300);
    f.scroll->Drag({250, -2000});
    EXPECT_FLOAT_EQ(f.Y(), -700);
    f.scroll->Drag({250, 5000});
    EXPECT_FLOAT_EQ(f.Y(), 0);
    f.scroll->EndDrag();
    // Horizontal movement is ignored by a vertical view.
    f.scroll->BeginDrag({0, 300});
    f.scroll->Drag({400, 250});
    EXPECT_FLOAT_EQ(f.content->rect().anchoredPosition.x, 0);
    EXPECT_FLOAT_EQ(f.Y(), -50);
}

TEST(ScrollRect, AFlingCoastsDecaysAndStaysInBounds) {
    ScrollFixture f(30);  // 3000 high: 2500 of travel
    const float dt = 1.0f / 60;
    f.scroll->BeginDrag({250, 500});
    f.scroll->Drag({250, 480});
    // This frame passes while the drag is still held, which gives the 20 units a duration from
    // which to take a speed.
    f.ui.scene.UpdateAnimated(dt);  // 20 units in a frame: 1200 a second
    f.scroll->EndDrag();
    float released = f.Y();
    f.ui.scene.UpdateAnimated(dt);
    float first = f.Y() - released;
    EXPECT_LT(first, 0);  // keeps going up
    for (int i = 0; i < 30; ++i) f.ui.scene.UpdateAnimated(dt);
    float later = f.Y();
    f.ui.scene.UpdateAnimated(dt);
    EXPECT_LT(std::fabs(f.Y() - later), std::fabs(first));  // slower now
    // Ten seconds of frames, ample for the coasting to die out.
    for (int i = 0; i < 600; ++i) f.ui.scene.UpdateAnimated(dt);
    float rest = f.Y();
    f.ui.scene.UpdateAnimated(dt);
    EXPECT_FLOAT_EQ(f.Y(), rest);  // stopped
    EXPECT_GE(rest, -2500);

    // A hard fling into the end stops at the end.
    f.scroll->BeginDrag({250, 500});
    f.scroll->Drag({250, 100});
    f.ui.scene.UpdateAnimated(dt);
    f.scroll->EndDrag();
    for (int i = 0; i < 600; ++i) f.ui.scene.UpdateAnimated(dt);
    EXPECT_FLOAT_EQ(f.Y(), -2500);
}

}  // namespace
