/*
 * Sends taps, drags and keys through the scene's event system and checks which object takes them.
 * A test builds boxes given as x, y, width, height on a 1080 x 1920 canvas whose y grows
 * downwards, calls Live, then sends events and reads ui.clicks, which counts clicks by object
 * name. Later siblings lie on top of earlier ones, so the order of creation is part of the setup.
 * Destruction has two stages, Destroy and then FlushDestroyed, and events are sent both between
 * them and after them.
 */
#include "platform/ui/InputField.h"
#include "platform/ui/LayoutGroups.h"
#include "tests/platform/ui/UiFixture.h"

using namespace vx;
using vxtest::UiScene;

namespace {

// Two buttons and whatever a case lays over them; the tap goes to the centre of "under".
TEST(HitTest, WhatTheTapAtAPointReaches) {
    // The cover function runs after "under" exists and before Live, so what it adds is either a
    // later sibling on top of "under" or a child of it.
    struct Case {
        const char* name;
        std::function<void(UiScene&, GameObject* under)> cover;
        const char* wantTarget;  // the object taking the tap, or null when nothing does
    };
    const Case cases[] = {
        {"nothing over it", [](UiScene&, GameObject*) {}, "under"},
        {"a later sibling button on top wins",
         [](UiScene& ui, GameObject*) {
             // Covers 150 to 350 on both axes, so the tap at (250, 250) lies inside both buttons
             // and the order of siblings decides.
             ui.ButtonBox("over", {150, 150, 200, 200});
         },
         "over"},
        {"an image without a button blocks",
         [](UiScene& ui, GameObject*) {
             ui.ImageBox("blocker", {0, 0, 1080, 1920});
         },
         nullptr},
        {"a fully transparent image still blocks",
         [](UiScene& ui, GameObject*) {
             // Alpha has no say in hit-testing; an invisible image can therefore serve as a
             // shield. The next two cases show the switches that do let a tap through.
             ui.ImageBox("blocker", {0, 0, 1080, 1920})->Get<Image>()->color = Color::Clear();
         },
         nullptr},
        {"raycastTarget off lets the tap through",
         [](UiScene& ui, GameObject*) {
             ui.ImageBox("glass", {0, 0, 1080, 1920})->Get<Image>()->raycastTarget = false;
         },
         "under"},
        {"a disabled image lets the tap through",
         [](UiScene& ui, GameObject*) {
             ui.ImageBox("glass", {0, 0, 1080, 1920})->Get<Image>()->SetEnabled(false);
         },
         "under"},
        {"an inactive overlay does not block",
         [](UiScene& ui, GameObject*) {
             ui.ButtonBox("over", {0, 0, 1080, 1920})->gameObject()->SetActive(false);
         },
         "under"},
        {"an overlay under an inactive parent does not block",
         [](UiScene& ui, GameObject*) {
             GameObject* panel = ui.Box("panel", {0, 0, 1080, 1920});
             ui.ButtonBox("over", {0, 0, 1080, 1920}, panel);
             // The button's own active flag stays on here; being hidden through the parent has to
             // count just the same.
             panel->SetActive(false);
         },
         "under"},
        {"a group with blocksRaycasts off lets its subtree through",
         [](UiScene& ui, GameObject*) {
             GameObject* panel = ui.ImageBox("panel", {0, 0, 1080, 1920});
             // The flag covers the panel's own image as well as the button below it. If either
             // still blocked, the tap would not reach "under".
             panel->Add<CanvasGroup>()->blocksRaycasts = false;
             ui.ButtonBox("over", {0, 0, 1080, 1920}, panel);
         },
         "under"},
        {"a non-interactable button on top swallows the tap",
         [](UiScene& ui, GameObject*) {
             // Not interactable is different from not hittable: the button still stops the tap, so
             // nothing behind it is clicked by accident.
             ui.ButtonBox("over", {150, 150, 200, 200})->interactable = false;
         },
         nullptr},
        {"a non-interactable group swallows the tap",
         [](UiScene& ui, GameObject*) {
             GameObject* panel = ui.Box("panel", {0, 0, 1080, 1920});
             // The group's flag reaches down to the button, whose own interactable flag is left
             // alone.
             panel->Add<CanvasGroup>()->interactable = false;
             ui.ButtonBox("over", {0, 0, 1080, 1920}, panel);
         },
         nullptr},
        {"the image of a button's child takes the tap for the button",
         [](UiScene& ui, GameObject* under) {
             // Placed relative to "under", the icon covers 240 to 260 on the canvas, right below
             // the tap. It has no button itself, so the tap goes up to the parent's.
             ui.ImageBox("icon", {40, 40, 20, 20}, under);
         },
         "under"},
        {"a mask clips a child that sticks out over the button",
         [](UiScene& ui, GameObject*) {
             GameObject* view = ui.Box("view", {0, 0, 100, 100});
             // The mask ends at 100 on both axes. The button's rectangle does contain (250, 250),
             // but the part outside the mask must not take taps.
             view->Add<RectMask>();
             ui.ButtonBox("over", {0, 0, 1080, 1920}, view);
         },
         "under"},
        {"a scaled-down overlay covers only its scaled rectangle",
         [](UiScene& ui, GameObject*) {
             GameObject* big = ui.ButtonBox("over", {0, 0, 1080, 1920})->gameObject();
             // Scaling acts around the pivot, so a pivot at the corner keeps that corner at (0, 0)
             // while the rest shrinks away from the tap.
             big->rect().pivot = {0, 0};
             big->rect().localScale = {0.1f, 0.1f, 1};  // now 108 x 192 at the top-left corner
         },
         "under"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene for each case keeps objects and click counts from leaking into the next one.
        UiScene ui;
        GameObject* under = ui.ButtonBox("under", {200, 200, 100, 100})->gameObject();
        c.cover(ui, under);
        ui.Live();
        GameObject* target = ui.events.TapTargetAt({250, 250});
        // A null target is compared as the text "(none)", so a failure prints names and no null
        // pointer is read as a string.
        EXPECT_EQ(target ? target->name() : "(none)", c.wantTarget ? c.wantTarget : "(none)");
        ui.events.Tap({250, 250});
        // The sum over all names catches a tap that clicks the wanted button and another one as
        // well.
        int total = 0;
        for (auto& [name, n] : ui.clicks) total += n;
        if (c.wantTarget) {
            EXPECT_EQ(ui.clicks[c.wantTarget], 1);
            EXPECT_EQ(total, 1);
        } else {
            EXPECT_EQ(total, 0);
        }
    }
}

TEST(HitTest, MaskAndScaleStillHitInsideTheirRectangles) {
    UiScene ui;
    GameObject* view = ui.Box("view", {0, 0, 100, 100});
    view->Add<RectMask>();
    ui.ButtonBox("masked", {0, 0, 1080, 1920}, view);
    GameObject* small = ui.ButtonBox("small", {500, 500, 400, 400})->gameObject();
    small->rect().pivot = {0.5f, 0.5f};
    small->rect().anchoredPosition = {700, 700};
    small->rect().localScale = {0.5f, 0.5f, 1};  // covers 600..800 now
    ui.Live();
    // Both points lie inside the button's 1080 x 1920 rectangle; the 100 x 100 mask alone tells
    // them apart.
    EXPECT_EQ(ui.events.TapTargetAt({50, 50}), view->child(0));
    EXPECT_EQ(ui.events.TapTargetAt({150, 50}), nullptr);
    EXPECT_EQ(ui.events.TapTargetAt({610, 790}), small);
    // Still inside the unscaled 500..900 square, but outside the scaled one, so a test against the
    // unscaled rectangle would fail here and on the next line.
    EXPECT_EQ(ui.events.TapTargetAt({590, 700}), nullptr);
    EXPECT_EQ(ui.events.TapTargetAt({700, 810}), nullptr);
}

TEST(HitTest, RotatedButtonIsHitInsideItsTurnedShapeOnly) {
    UiScene ui;
    GameObject* bar = ui.ButtonBox("bar", {0, 0, 1, 1})->gameObject();
    // Replaces the 1 x 1 box with a 400 x 40 bar centred on the canvas at (540, 960).
    bar->rect().Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 40});
    bar->rect().localEuler = {0, 0, 45};
    ui.Live();
    // (100, 100) from the centre is about 141 along the bar, less than its half length of 200. The
    // mirrored point below is 141 across it, far beyond the half height of 20, yet inside the
    // bounding box, which reaches about 156 from the centre.
    EXPECT_EQ(ui.events.TapTargetAt({540 + 100, 960 + 100}), bar);  // along the diagonal
    // Inside the bounding box but off the turned bar.
    EXPECT_EQ(ui.events.TapTargetAt({540 + 100, 960 - 100}), nullptr);
}

TEST(Input, PressAndReleaseMustLandOnTheSameButton) {
    UiScene ui;
    Button* a = ui.ButtonBox("a", {0, 0, 100, 100});
    ui.ButtonBox("b", {200, 0, 100, 100});
    ui.Live();

    // The press belongs to "a" until the release. Letting go over "b" clicks neither: "a" has lost
    // the finger and "b" was never pressed.
    ui.events.PointerDown({50, 50});
    EXPECT_TRUE(a->pressed());
    ui.events.PointerMove({250, 50});
    EXPECT_FALSE(a->pressed());  // the pressed look leaves with the finger
    ui.events.PointerUp({250, 50});
    EXPECT_EQ(ui.clicks["a"], 0);
    EXPECT_EQ(ui.clicks["b"], 0);

    // Wandering off and back before the release still clicks.
    ui.events.PointerDown({50, 50});
    ui.events.PointerMove({250, 50});
    ui.events.PointerMove({60, 60});
    EXPECT_TRUE(a->pressed());
    ui.events.PointerUp({60, 60});
    EXPECT_EQ(ui.clicks["a"], 1);
    EXPECT_FALSE(a->pressed());

    // A release without a press clicks nothing.
    ui.events.PointerUp({50, 50});
    EXPECT_EQ(ui.clicks["a"], 1);
}

TEST(Input, ListenerMayDestroyItsOwnButtonDuringTheClick) {
    UiScene ui;
    Button* b = ui.ButtonBox("b", {0, 0, 100, 100});
    ui.Live();
    int later = 0;
    // Destroy is called while the click is still going through its listeners, so the button and
    // its listener list must outlive the call.
    b->onClick.AddListener([&] { ui.scene.Destroy(b->gameObject()); });
    b->onClick.AddListener([&] { ++later; });  // still runs: the object goes at the end of the step
    ui.events.Tap({50, 50});
    EXPECT_EQ(ui.clicks["b"], 1);
    EXPECT_EQ(later, 1);
    // Pending destruction already takes the button out of hit-testing.
    EXPECT_EQ(ui.events.Raycast({50, 50}), nullptr);
    // This press comes between Destroy and the flush, so it finds no button to hold on to.
    ui.events.PointerDown({50, 50});
    // From here on the button may be gone, so the checks go by the name in ui.clicks and no longer
    // through b.
    ui.scene.FlushDestroyed();
    ui.events.PointerUp({50, 50});  // the press target is gone: nothing happens
    ui.Layout();
    ui.events.Tap({50, 50});
    EXPECT_EQ(ui.clicks["b"], 1);
}

TEST(Input, ButtonPressedWhenItsObjectIsDestroyedMidPress) {
    UiScene ui;
    Button* b = ui.ButtonBox("b", {0, 0, 100, 100});
    ui.Live();
    ui.events.PointerDown({50, 50});
    // Unlike the test above, the press landed on a live button. The move and the release that
    // follow must cope with a remembered target that no longer exists.
    ui.scene.Destroy(b->gameObject());
    ui.scene.FlushDestroyed();
    ui.events.PointerMove({55, 55});
    ui.events.PointerUp({55, 55});
    EXPECT_EQ(ui.clicks["b"], 0);
}

TEST(Input, DragOverAButtonInAScrollViewScrollsInsteadOfClicking) {
    UiScene ui;
    GameObject* view = ui.ImageBox("view", {0, 0, 500, 500});
    view->Add<RectMask>();
    auto* scroll = view->Add<ScrollRect>();
    GameObject* content = ui.Box("content", {0, 0, 500, 1500}, view);
    scroll->content = content;
    ui.ButtonBox("tile", {0, 0, 500, 200}, content);
    ui.Live();

    ui.events.PointerDown({100, 150});
    ui.events.PointerMove({100, 140});  // within the threshold: still a press
    EXPECT_FALSE(scroll->dragging());
    // 50 from the press point, which is past the threshold. From now on the gesture belongs to the
    // scroll view and the tile loses its click.
    ui.events.PointerMove({100, 100});
    EXPECT_TRUE(scroll->dragging());
    ui.events.PointerMove({100, 50});
    ui.events.PointerUp({100, 50});
    EXPECT_EQ(ui.clicks["tile"], 0);
    // The content moves by the whole way from the press, 150 to 50, including the part spent below
    // the threshold.
    EXPECT_FLOAT_EQ(content->rect().anchoredPosition.y, -100);
    EXPECT_FALSE(scroll->dragging());

    // A small wobble is still a tap.
    ui.Layout();
    // Scrolled up by 100, the tile now covers y from -100 to 100, so this press is still on it.
    // The wobble of (10, 10) is about 14 long and stays below the threshold.
    ui.events.PointerDown({100, 20});
    ui.events.PointerMove({110, 30});
    ui.events.PointerUp({110, 30});
    EXPECT_EQ(ui.clicks["tile"], 1);
}

TEST(Input, TapTopmostOverlayTapsTheLastActiveOverlay) {
    UiScene ui;
    Button* first = ui.ButtonBox("first", {0, 0, 1080, 1920});
    first->gameObject()->Add<TapOverlay>();
    Button* second = ui.ButtonBox("second", {0, 0, 1080, 1920});
    second->gameObject()->Add<TapOverlay>();
    ui.Live();
    EXPECT_TRUE(ui.events.TapTopmostOverlay());
    EXPECT_EQ(ui.clicks["second"], 1);

    // Hiding the top overlay makes the one below it the next to be tapped. With both hidden the
    // call returns false and clicks nothing.
    second->gameObject()->SetActive(false);
    EXPECT_TRUE(ui.events.TapTopmostOverlay());
    EXPECT_EQ(ui.clicks["first"], 1);

    first->gameObject()->SetActive(false);
    EXPECT_FALSE(ui.events.TapTopmostOverlay());
    EXPECT_EQ(ui.clicks["first"], 1);
}

TEST(Input, TapsFocusFieldsAndKeysEditTheFocusedOne) {
    UiScene ui;
    GameObject* fieldObj = ui.ImageBox("field", {0, 0, 600, 100});
    auto* field = fieldObj->Add<InputField>();
    ui.ImageBox("elsewhere", {0, 500, 600, 100});
    ui.Live();
    std::vector<std::string> keys, ended;
    ui.events.onKey.AddListener([&](const std::string& k) { keys.push_back(k); });
    field->onEndEdit.AddListener([&](const std::string& t) { ended.push_back(t); });

    ui.events.TextInput("ignored");  // nothing is focused yet
    EXPECT_EQ(field->text(), "");
    ui.events.Tap({300, 50});
    ASSERT_TRUE(field->isFocused());
    EXPECT_EQ(InputField::Focused(), field);
    ui.events.TextInput("Жук");
    ui.events.Key("Backspace");
    // Each of these letters takes two bytes in UTF-8, so Backspace has to remove a whole character
    // and not one byte.
    EXPECT_EQ(field->text(), "Жу");
    // Left puts the caret between the two letters and Delete removes the second. Home, Right and
    // End then bring the caret back behind the remaining one, where the next letter goes in.
    for (const char* k : {"Left", "Delete", "Home", "Right", "End"}) ui.events.Key(k);
    ui.events.TextInput("к");
    EXPECT_EQ(field->text(), "Жк");
    ui.events.Key("Backspace");
    EXPECT_EQ(field->text(), "Ж");
    ui.events.TextInput("у");
    ui.events.Tap({300, 50});  // tapping the focused field keeps the focus
    EXPECT_TRUE(field->isFocused());
    ui.events.Key("Return");
    EXPECT_FALSE(field->isFocused());
    // One entry shows that the tap on the focused field did not end the edit; Return did.
    EXPECT_EQ(ended, std::vector<std::string>{"Жу"});
    ui.events.Key("Backspace");  // no focused field: only the listeners hear it
    EXPECT_EQ(field->text(), "Жу");
    // onKey hears named keys whether or not a field has used them, while text sent through
    // TextInput does not appear here.
    EXPECT_EQ(keys, (std::vector<std::string>{"Backspace", "Left", "Delete", "Home", "Right", "End",
                                              "Backspace", "Return", "Backspace"}));

    ui.events.Tap({300, 50});
    ui.events.Tap({300, 550});  // a tap elsewhere, even on a plain image, ends the edit
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(InputField::Focused(), nullptr);
    EXPECT_EQ(ended.size(), 2u);
}

}  // namespace
