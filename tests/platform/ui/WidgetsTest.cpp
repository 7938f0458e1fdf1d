/*
 * Exercises the input field, dropdown, slider and button through their public calls, with taps and
 * keys where routing matters. The input field and dropdown have fixtures that build a small scene,
 * wire the child texts and record change notifications; the slider stands alone, and the button
 * gets a new scene for each case. Tables pair an input with the expected state, and longer tests
 * follow focus, blinking and the life of the dropdown's list. Objects that were destroyed or
 * closed are looked for only after the scene has been flushed.
 */
#include <cmath>
#include <limits>

#include "platform/ui/InputField.h"
#include "tests/platform/ui/UiFixture.h"

using namespace vx;
using vxtest::UiScene;

namespace {

// ---- InputField ----

struct FieldFixture {
    // The text and placeholder are wired before Live(), so the field already has both when Awake
    // and OnEnable run. The listener counts notifications, not keystrokes: an edit that leaves the
    // text as it was must not raise the count.
    FieldFixture() {
        GameObject* obj = ui.ImageBox("field", {0, 0, 600, 100});
        field = obj->Add<InputField>();
        field->textComponent = ui.Box("text", {0, 0, 600, 100}, obj)->Add<Text>();
        field->placeholder = ui.Box("placeholder", {0, 0, 600, 100}, obj)->Add<Text>();
        field->onValueChanged.AddListener([this](const std::string&) { ++changes; });
        ui.Live();
    }
    UiScene ui;
    InputField* field = nullptr;
    int changes = 0;
};

TEST(InputField, EditingKeepsWellFormedTextWithinTheLimit) {
    struct Case {
        const char* name;
        // Counted in characters as the player sees them, with 0 for no limit.
        int limit;
        // Some literals below are split in two, such as "\x7f" followed by "d", because a hex
        // escape swallows every hex digit after it and would take the letter as well.
        std::vector<std::string>
            typed;  // text, or a key: "{BS}", "{DEL}", "{LEFT}", "{RIGHT}", "{HOME}", "{END}"
        std::string want;
    };
    // The expected text is well-formed UTF-8. A sequence that is cut off, such as E2 82 before
    // "A", turns into one U+FFFD, while bytes that can never start or continue a valid sequence
    // turn into one each: two for C0 AF, three for the surrogate ED A0 80. An insert that is too
    // long loses its own tail, not the text after the caret: "bcXYZ" typed inside "ad" with a
    // limit of 4 gives "abcd".
    const Case cases[] = {
        {"plain typing", 0, {"ab", "c"}, "abc"},
        {"limit cuts a long insert", 5, {"abcdefg"}, "abcde"},
        {"limit counts characters, not bytes", 3, {"Привет"}, "При"},
        {"a full field takes nothing more", 2, {"ab", "c", "Ж"}, "ab"},
        {"a four-byte character is one", 2, {"a😀b"}, "a😀"},
        {"backspace removes a whole Cyrillic letter", 0, {"Жук", "{BS}"}, "Жу"},
        {"backspace over an emoji", 0, {"x😀", "{BS}"}, "x"},
        {"backspace on empty does nothing", 0, {"{BS}", "{BS}", "a"}, "a"},
        {"control characters are dropped",
         0,
         {"a\tb\nc\r\x7f"
          "d\x1b",
          "\xc2\x85"
          "e"},
         "abcde"},
        {"an invalid byte becomes U+FFFD",
         0,
         {"a\xff"
          "b"},
         "a\xEF\xBF\xBD"
         "b"},
        {"a cut-off sequence becomes one U+FFFD",
         0,
         {"\xD0", "b"},
         "\xEF\xBF\xBD"
         "b"},
        {"overlong forms are replaced byte by byte", 0, {"\xC0\xAF"}, "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"surrogates are not characters",
         0,
         {"\xED\xA0\x80"
          "z"},
         "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBDz"},
        {"a bad byte inside a sequence keeps what follows",
         0,
         {"\xE2\x82"
          "A"},
         "\xEF\xBF\xBD"
         "A"},
        {"a replacement counts towards the limit", 2, {"\xff\xff\xff"}, "\xEF\xBF\xBD\xEF\xBF\xBD"},
        // What the player sees as one character is one: for the limit, for Backspace and for the caret.
        {"a flag is one character", 2, {"🇺🇦🇺🇦🇺🇦"}, "🇺🇦🇺🇦"},
        {"a family is one character", 2, {"a👨‍👩‍👧b"}, "a👨‍👩‍👧"},
        {"an accent joins its letter within a full field", 2, {"ab", "\xCC\x81"}, "ab\xCC\x81"},
        {"backspace removes a flag whole", 0, {"x🇺🇦", "{BS}"}, "x"},
        {"backspace removes a letter and its accent", 0, {"ke\xCC\x81", "{BS}"}, "k"},
        {"typing at the caret", 0, {"ac", "{LEFT}", "b"}, "abc"},
        {"the caret steps over a flag", 0, {"a🇺🇦b", "{LEFT}", "{LEFT}", "x"}, "ax🇺🇦b"},
        {"backspace before the caret", 0, {"abc", "{LEFT}", "{BS}"}, "ac"},
        {"delete after the caret", 0, {"a🇺🇦b", "{HOME}", "{RIGHT}", "{DEL}"}, "ab"},
        {"delete at the end does nothing", 0, {"ab", "{DEL}"}, "ab"},
        {"home and end", 0, {"bc", "{HOME}", "a", "{END}", "d"}, "abcd"},
        {"the caret stops at both ends", 0, {"ab", "{RIGHT}", "{HOME}", "{LEFT}", "{BS}", "x"}, "xab"},
        {"a full field refuses an insert in the middle", 3, {"abc", "{LEFT}", "Z"}, "abc"},
        {"the limit keeps the text after the caret", 4, {"ad", "{LEFT}", "bcXYZ"}, "abcd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FieldFixture f;
        f.field->characterLimit = c.limit;
        // The entries run in order on one field, so the caret carries over. For "the caret stops
        // at both ends", RIGHT stays after "ab", HOME goes to 0, LEFT and BS do nothing there, and
        // "x" lands in front.
        for (const std::string& t : c.typed) {
            if (t == "{BS}")
                f.field->Backspace();
            else if (t == "{DEL}")
                f.field->Delete();
            else if (t == "{LEFT}")
                f.field->MoveCaretLeft();
            else if (t == "{RIGHT}")
                f.field->MoveCaretRight();
            else if (t == "{HOME}")
                f.field->MoveCaretToStart();
            else if (t == "{END}")
                f.field->MoveCaretToEnd();
            else
                f.field->InsertText(t);
        }
        // The stored text, the shown text and the placeholder must agree after the edits; the
        // placeholder is active only when the text is empty.
        EXPECT_EQ(f.field->text(), c.want);
        EXPECT_EQ(f.field->textComponent->text, c.want);
        EXPECT_FALSE(f.field->textComponent->richText);
        EXPECT_EQ(f.field->placeholder->gameObject()->activeSelf(), c.want.empty());
    }
}

TEST(InputField, SetTextFiltersAndNotifiesOnlyOnChange) {
    FieldFixture f;
    f.field->characterLimit = 4;
    f.field->SetText("<b>Имя</b>");
    // The tag's characters count like the others: "<", "b", ">" and "И" fill the limit of 4.
    EXPECT_EQ(f.field->text(), "<b>И");
    EXPECT_EQ(f.field->textComponent->text, "<b>И");  // shown as typed, markup and all
    // The caret position is a byte offset: three ASCII bytes and a two-byte letter put it at 5,
    // not 4.
    EXPECT_EQ(f.field->caretPosition(), f.field->text().size());
    EXPECT_FALSE(f.field->placeholder->gameObject()->activeSelf());
    EXPECT_EQ(f.changes, 1);
    f.field->SetText("<b>Имя");  // the same after the limit
    EXPECT_EQ(f.changes, 1);
    f.field->SetText("");
    EXPECT_EQ(f.changes, 2);
    EXPECT_TRUE(f.field->placeholder->gameObject()->activeSelf());
    // Neither call changes an empty field: there is nothing to remove, and the line break is
    // filtered out, so no notification follows.
    f.field->Backspace();
    f.field->InsertText("\n");
    EXPECT_EQ(f.changes, 2);
}

// The caret shows in the even half seconds since the focus or the last edit: 0.3 s falls in half
// 0, 0.6 in half 1, 1.1 in half 2 and 2.1 in half 4. One long step may therefore cross several
// flips and must land on the right side.
TEST(InputField, CaretBlinksEveryHalfSecondWhileFocused) {
    FieldFixture f;
    EXPECT_FALSE(f.field->caretVisible());
    f.field->ActivateInputField();
    EXPECT_TRUE(f.field->caretVisible());
    f.ui.scene.UpdateAnimated(0.3f);
    EXPECT_TRUE(f.field->caretVisible());
    f.ui.scene.UpdateAnimated(0.3f);  // 0.6 s
    EXPECT_FALSE(f.field->caretVisible());
    f.ui.scene.UpdateAnimated(0.5f);  // 1.1 s
    EXPECT_TRUE(f.field->caretVisible());
    f.ui.scene.UpdateAnimated(1.0f);  // 2.1 s: two flips, still shown
    EXPECT_TRUE(f.field->caretVisible());
    // This reaches 2.55 s, a hidden half. The insert counts from zero again, so 0.45 s later the
    // caret is still in its first visible half.
    f.ui.scene.UpdateAnimated(0.45f);
    f.field->InsertText("a");  // typing shows the caret again and restarts the blink
    f.ui.scene.UpdateAnimated(0.45f);
    EXPECT_TRUE(f.field->caretVisible());
    // A NaN added to the blink time would stick there, so such a step must leave the caret as it
    // was.
    f.ui.scene.UpdateAnimated(std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(f.field->caretVisible());
}

TEST(InputField, FocusMovesBetweenFieldsAndIsDroppedWithTheField) {
    FieldFixture f;
    // Created after Live(), so this field joins a scene that is already running.
    GameObject* otherObj = f.ui.ImageBox("other", {0, 200, 600, 100});
    auto* other = otherObj->Add<InputField>();
    std::vector<std::string> ended;
    f.field->onEndEdit.AddListener([&](const std::string& t) { ended.push_back(t); });
    f.field->InsertText("Ann");

    f.field->ActivateInputField();
    // One field holds the focus at a time, so taking it ends the edit in the first field, which
    // reports its text "Ann" once.
    other->ActivateInputField();
    EXPECT_FALSE(f.field->isFocused());
    EXPECT_EQ(InputField::Focused(), other);
    EXPECT_EQ(ended, std::vector<std::string>{"Ann"});

    // Deactivating the object drops the focus without an end-edit call.
    otherObj->SetActive(false);
    EXPECT_EQ(InputField::Focused(), nullptr);
    other->ActivateInputField();  // an inactive field cannot take the focus
    EXPECT_EQ(InputField::Focused(), nullptr);

    // Disabling the component drops the focus just as deactivating its object does.
    f.field->ActivateInputField();
    f.field->SetEnabled(false);
    EXPECT_EQ(InputField::Focused(), nullptr);
    f.field->SetEnabled(true);

    f.field->ActivateInputField();
    // Destroy marks the object and the flush frees it, so f.field must not be used after these two
    // lines. The focus is shared by all fields and has to be cleared, or later keys would go to
    // freed memory.
    f.ui.scene.Destroy(f.field->gameObject());
    f.ui.scene.FlushDestroyed();
    EXPECT_EQ(InputField::Focused(), nullptr);
    // The listener is on the first field, so a count still at one means that neither disabling nor
    // destroying it reported an end of edit.
    EXPECT_EQ(ended.size(), 1u);
    f.ui.events.TextInput("x");  // reaches nothing, touches nothing freed
    f.ui.events.Key("Backspace");
}

// ---- Dropdown ----

struct DropdownFixture {
    // The dropdown sits two levels below the scene's root, under Canvas and Settings, so the test
    // can tell whether its list goes to the top-most object. The "after" button is a later sibling
    // of the panel, which makes being last under Canvas a real condition; it is inactive so that
    // it takes no taps.
    DropdownFixture() {
        GameObject* canvas = ui.Box("Canvas", {0, 0, 1080, 1920});
        GameObject* panel = ui.Box("Settings", {0, 0, 1080, 1920}, canvas);
        GameObject* obj = ui.ImageBox("LangDropDown", {100, 300, 600, 100}, panel);
        dd = obj->Add<Dropdown>();
        dd->options = {"English", "Русский", "Deutsch"};
        dd->captionText = ui.Box("Label", {0, 0, 600, 100}, obj)->Add<Text>();
        dd->onValueChanged.AddListener([this](int v) { changes.push_back(v); });
        ui.ButtonBox("after", {0, 0, 1080, 1920}, canvas)->gameObject()->SetActive(false);
        ui.Live();
    }
    // Rows are found by the name the dropdown gives them, such as "Item 1: Русский". The index
    // must be valid for options, since it is used unchecked.
    GameObject* Row(int i) {
        return ui.scene.Find("Item " + std::to_string(i) + ": " + dd->options[static_cast<size_t>(i)]);
    }
    UiScene ui;
    Dropdown* dd = nullptr;
    std::vector<int> changes;
};

TEST(Dropdown, SetValueClampsAndNotifiesOnlyOnChange) {
    DropdownFixture f;
    const std::pair<int, int> cases[] = {{1, 1},
                                         {1, 1},
                                         {7, 2},
                                         {-3, 0},
                                         {std::numeric_limits<int>::max(), 2},
                                         {std::numeric_limits<int>::min(), 0}};
    std::vector<int> want;
    // The dropdown starts at 0. The table then expects the notifications 1, 2, 0, 2, 0: the
    // repeated 1 adds none, and clamped values are reported as clamped.
    int last = 0;
    for (auto [given, expected] : cases) {
        f.dd->SetValue(given);
        EXPECT_EQ(f.dd->value(), expected) << given;
        EXPECT_EQ(f.dd->captionText->text, f.dd->options[static_cast<size_t>(expected)]);
        if (expected != last) want.push_back(expected);
        last = expected;
    }
    EXPECT_EQ(f.changes, want);

    // The value moves from 0 to 2 and the caption follows, but the recorded changes stay the same.
    f.dd->SetValueWithoutNotify(2);
    EXPECT_EQ(f.dd->value(), 2);
    EXPECT_EQ(f.dd->captionText->text, "Deutsch");
    EXPECT_EQ(f.changes, want);

    // With no options there is no last index to clamp to, so the value falls back to 0 and the
    // caption is empty.
    f.dd->options.clear();
    f.dd->SetValue(1);
    EXPECT_EQ(f.dd->value(), 0);
    EXPECT_EQ(f.dd->captionText->text, "");
}

TEST(Dropdown, TapOpensTheListOnTopAndTappingARowChoosesIt) {
    DropdownFixture f;
    f.ui.TapCentre(f.dd->gameObject());
    ASSERT_TRUE(f.dd->isOpen());
    GameObject* list = f.ui.scene.Find("Dropdown List");
    ASSERT_NE(list, nullptr);
    // Under the top-most object, after everything else, so it draws and hit-tests on top.
    EXPECT_EQ(list->parent()->name(), "Canvas");
    EXPECT_EQ(list->siblingIndex(), list->parent()->childCount() - 1);
    GameObject* row1 = f.Row(1);
    ASSERT_NE(row1, nullptr);
    EXPECT_EQ(row1->Get<Image>()->sprite, f.dd->itemSprite);
    EXPECT_EQ(row1->GetInChildren<Text>()->text, "Русский");
    // Rows start right below the caption, one itemHeight each.
    EXPECT_FLOAT_EQ(f.Row(0)->rect().canvasBounds.y, 400);
    EXPECT_FLOAT_EQ(row1->rect().canvasBounds.y, 400 + f.dd->itemHeight);

    f.ui.TapCentre(row1);
    EXPECT_EQ(f.dd->value(), 1);
    EXPECT_EQ(f.dd->captionText->text, "Русский");
    EXPECT_EQ(f.changes, std::vector<int>{1});
    EXPECT_FALSE(f.dd->isOpen());
    // The list reports closed at once, but its objects are certain to be gone only after the
    // flush.
    f.ui.scene.FlushDestroyed();
    EXPECT_EQ(f.ui.scene.Find("Dropdown List"), nullptr);

    // Choosing the option already shown closes the list without a change.
    f.ui.Layout();
    f.ui.TapCentre(f.dd->gameObject());
    f.ui.TapCentre(f.Row(1));
    EXPECT_FALSE(f.dd->isOpen());
    EXPECT_EQ(f.changes, std::vector<int>{1});
}

TEST(Dropdown, TapOutsideTheRowsClosesWithoutChoosing) {
    DropdownFixture f;
    f.ui.TapCentre(f.dd->gameObject());
    ASSERT_TRUE(f.dd->isOpen());
    // The rows start at x = 100 under a 600-wide caption, so x = 900 lies to their right.
    f.ui.events.Tap({900, 1800});  // the blocker, not a row
    EXPECT_FALSE(f.dd->isOpen());
    EXPECT_EQ(f.dd->value(), 0);
    EXPECT_TRUE(f.changes.empty());
    // The closing list no longer takes taps: the caption opens a fresh one at once.
    f.ui.events.Tap({400, 350});
    EXPECT_TRUE(f.dd->isOpen());
    f.ui.scene.FlushDestroyed();
    int lists = 0;
    // Adds one for each match. Two lists were opened, so a count of one shows that the flush
    // removed the closed one and kept the new one.
    for (GameObject* o : f.ui.scene.AllObjects()) lists += o->name() == "Dropdown List";
    EXPECT_EQ(lists, 1);
}

TEST(Dropdown, ListNearTheBottomOpensAboveAndGoesWithTheDropdown) {
    DropdownFixture f;
    f.dd->rect().anchoredPosition = {100, 1800};  // caption 1800..1900: three rows do not fit below
    f.ui.Layout();
    f.dd->Show();
    ASSERT_TRUE(f.dd->isOpen());
    // Only 20 units are left under the caption on the 1920-high canvas. The last row's bottom edge
    // touches the caption's top edge, so the rows keep their order above it.
    EXPECT_FLOAT_EQ(f.Row(2)->rect().canvasBounds.y + f.dd->itemHeight, 1800);

    f.dd->gameObject()->SetActive(false);  // hiding the dropdown closes its list
    EXPECT_FALSE(f.dd->isOpen());
    f.ui.scene.FlushDestroyed();
    EXPECT_EQ(f.ui.scene.Find("Dropdown List"), nullptr);
}

// ---- Slider and Button ----

TEST(Slider, ValueIsClampedToTheRangeAndNormalised) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct Case {
        float min, max, set, value, normalized;
    };
    // The normalised value is the distance from the minimum over the range: 0 in -10..10 is 10 /
    // 20 = 0.5. An empty range (5..5) or a reversed one (10..0) gives the minimum and 0 instead of
    // a division by zero or a negative share. NaN falls to the minimum, and the infinities go to
    // the ends.
    const Case cases[] = {
        {0, 1, 0.5f, 0.5f, 0.5f}, {0, 20, 19, 19, 0.95f}, {0, 20, 20, 20, 1},    {0, 20, 25, 20, 1},
        {0, 20, -3, 0, 0},        {5, 5, 5, 5, 0},        {10, 0, 3, 10, 0},     {0, 20, nan, 0, 0},
        {0, 20, inf, 20, 1},      {0, 20, -inf, 0, 0},    {-10, 10, 0, 0, 0.5f},
    };
    for (const Case& c : cases) {
        Slider s;
        s.minValue = c.min;
        s.maxValue = c.max;
        s.SetValueWithoutNotify(c.set);
        EXPECT_FLOAT_EQ(s.value(), c.value) << c.min << ".." << c.max << " set " << c.set;
        EXPECT_FLOAT_EQ(s.normalizedValue(), c.normalized) << c.min << ".." << c.max << " set " << c.set;
    }
}

TEST(Slider, NotifiesOnlyWhenTheValueChanges) {
    Slider s;
    s.maxValue = 20;
    std::vector<float> seen;
    s.onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    s.SetValue(5);
    s.SetValue(5);
    // Leaves the value at 20, so the next call with 20 is no change and adds nothing to the list.
    s.SetValue(50);  // clamped to 20
    s.SetValue(20);
    s.SetValueWithoutNotify(3);
    EXPECT_EQ(seen, (std::vector<float>{5, 20}));
    // A maximum lowered after the value still shows a full bar, never more.
    s.SetValue(20);
    // The plain share would be 20 / 10 = 2, so the result itself has to be limited to 1.
    s.maxValue = 10;
    EXPECT_FLOAT_EQ(s.normalizedValue(), 1);
}

TEST(Button, ClickRunsOnlyWhenActiveEnabledAndInteractable) {
    struct Case {
        const char* name;
        // Runs after the scene is live, so a case changes a button that already works.
        std::function<void(Button&)> setup;
        int want;
    };
    const Case cases[] = {
        {"plain", [](Button&) {}, 1},
        {"not interactable", [](Button& b) { b.interactable = false; }, 0},
        {"component disabled", [](Button& b) { b.SetEnabled(false); }, 0},
        {"object inactive", [](Button& b) { b.gameObject()->SetActive(false); }, 0},
        {"parent inactive", [](Button& b) { b.gameObject()->parent()->SetActive(false); }, 0},
        {"group above not interactable",
         [](Button& b) { b.gameObject()->parent()->Add<CanvasGroup>()->interactable = false; }, 0},
        {"disabled group does not count",
         [](Button& b) {
             // A disabled group is skipped, so its interactable flag no longer blocks the button
             // below it.
             auto* g = b.gameObject()->parent()->Add<CanvasGroup>();
             g->interactable = false;
             g->SetEnabled(false);
         },
         1},
        {"destroy pending", [](Button& b) { b.scene().Destroy(b.gameObject()); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiScene ui;
        // The button needs a parent of its own for the cases that switch off or add a group to the
        // object above it.
        GameObject* panel = ui.Box("panel", {0, 0, 500, 500});
        Button* b = ui.ButtonBox("b", {0, 0, 100, 100}, panel);
        ui.Live();
        c.setup(*b);
        // Called directly, without a tap, so the checks being tested are those in Click() and not
        // those of hit testing. In the pending case the object is marked but not yet flushed, so
        // the pointer is still valid.
        b->Click();
        // Indexing the map adds a zero for a button that was never clicked, so an expected 0 needs
        // no special case.
        EXPECT_EQ(ui.clicks["b"], c.want);
    }
}

}  // namespace
