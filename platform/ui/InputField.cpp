/*
 * Implements a text field that shares one focus with all others, and a drop-down whose list is
 * built from ordinary scene objects each time it opens. Incoming text is stripped of control
 * characters and held to the character limit. The caret is a byte offset moved by whole graphemes,
 * and after a change the label is refreshed before listeners run. The open list lives outside the
 * drop-down's own subtree, so weak handles link the two and the drop-down has to remove the list
 * itself when it is disabled or destroyed.
 */
#include "platform/ui/InputField.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Button.h"
#include "platform/ui/Layout.h"

namespace vx {

namespace {

// At most one field holds the focus. Activation ends the previous holder's edit first, and the
// destructor clears the pointer so that it cannot outlive its field.
InputField* gFocused = nullptr;

constexpr float kCaretBlink = 0.5f;  // seconds the caret stays shown (and hidden)

bool IsControl(char32_t cp) {
    // Tabs and line breaks fall in the first range, so pasted lines are joined into one.
    return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F);
}

// The text as well-formed UTF-8 without control characters.
std::string Clean(std::string_view in) {
    std::string out;
    out.reserve(in.size());
    for (size_t i = 0; i < in.size();) {
        const utf8::Decoded d = utf8::Decode(in, i);
        if (!d.valid)
            out += utf8::kReplacementBytes;
        else if (!IsControl(d.codePoint))
            out.append(in.substr(i, d.length));
        // The loop needs a length of at least 1 even for an invalid sequence, or it would not
        // advance.
        i += d.length;
    }
    return out;
}

}  // namespace

// ---- InputField ----

InputField::~InputField() {
    if (gFocused == this) gFocused = nullptr;
}

InputField* InputField::Focused() {
    return gFocused;
}

// The caret goes to the end even when the text is unchanged; in that case the label is refreshed
// but listeners are not told. A limit of zero or less means no limit.
void InputField::SetText(const std::string& t) {
    std::string clean = Clean(t);
    if (characterLimit > 0)
        clean.resize(utf8::GraphemePrefixBytes(clean, static_cast<size_t>(characterLimit)));
    caret_ = clean.size();
    if (clean == text_) {
        Refresh();
        return;
    }
    text_ = std::move(clean);
    Refresh();
    onValueChanged.Invoke(text_);
}

void InputField::InsertText(const std::string& utf8) {
    caret_ = utf8::FloorGrapheme(text_, caret_);
    std::string add = Clean(utf8);
    if (characterLimit > 0) {
        // Keep the longest run of whole characters that leaves the field within its limit. A mark that
        // joins the character before it adds nothing to the count, so the count is taken on the result.
        const size_t limit = static_cast<size_t>(characterLimit);
        // These views point into the current text, so they hold only until the insertion below.
        const std::string_view before = std::string_view(text_).substr(0, caret_);
        const std::string_view after = std::string_view(text_).substr(caret_);
        auto count = [&](size_t addBytes) {
            std::string joined;
            joined.reserve(text_.size() + addBytes);
            joined.append(before).append(add, 0, addBytes).append(after);
            return utf8::CountGraphemes(joined);
        };
        // Starts from the most that could fit and drops one grapheme at a time. With limit 5, text
        // "abc" and "wxyz" added, n goes 4, 3, 2 as the joined count goes 7, 6, 5, and "wx" is
        // kept. At n = 0 no bytes remain, which ends the loop before n can wrap.
        size_t n = std::min(utf8::CountGraphemes(add), limit);
        size_t bytes = utf8::GraphemePrefixBytes(add, n);
        while (bytes > 0 && count(bytes) > limit) bytes = utf8::GraphemePrefixBytes(add, --n);
        add.resize(bytes);
    }
    if (add.empty()) return;
    text_.insert(caret_, add);
    caret_ += add.size();
    Edited();
}

void InputField::Backspace() {
    const size_t at = utf8::FloorGrapheme(text_, caret_);
    if (at == 0) return;
    // Steps over a whole grapheme, so a letter and its combining mark are erased together.
    const size_t from = utf8::PreviousGrapheme(text_, at);
    text_.erase(from, at - from);
    caret_ = from;
    Edited();
}

void InputField::Delete() {
    const size_t at = utf8::FloorGrapheme(text_, caret_);
    if (at >= text_.size()) return;
    text_.erase(at, utf8::NextGrapheme(text_, at) - at);
    caret_ = at;
    Edited();
}

void InputField::MoveCaretLeft() {
    caret_ = utf8::PreviousGrapheme(text_, utf8::FloorGrapheme(text_, caret_));
    ShowCaret();
}

void InputField::MoveCaretRight() {
    caret_ = utf8::NextGrapheme(text_, caret_);
    ShowCaret();
}

void InputField::MoveCaretToStart() {
    caret_ = 0;
    ShowCaret();
}

void InputField::MoveCaretToEnd() {
    caret_ = text_.size();
    ShowCaret();
}

void InputField::ShowCaret() {
    caretOn_ = true;
    caretTime_ = 0;
}

void InputField::Edited() {
    ShowCaret();
    Refresh();
    onValueChanged.Invoke(text_);
}

void InputField::ActivateInputField() {
    if (!isActiveAndEnabled() || gameObject()->destroyPending()) return;
    if (gFocused == this) return;
    if (gFocused) gFocused->DeactivateInputField();
    gFocused = this;
    focused_ = true;
    caretOn_ = true;
    caretTime_ = 0;
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    focused_ = false;
    // Both focus marks are cleared before the listeners run, so a listener may focus a field
    // again, and a repeated call returns early without a second onEndEdit.
    if (gFocused == this) gFocused = nullptr;
    onEndEdit.Invoke(text_);
}

void InputField::FrameUpdate(float dt) {
    if (!focused_ || !(dt > 0) || !std::isfinite(dt)) return;
    caretTime_ += dt;
    if (caretTime_ < kCaretBlink) return;
    // A long frame can span several blinks, and only an odd number changes the state: 1.7 s gives
    // 3 flips, toggles the caret and leaves 0.2 s.
    float flips = std::floor(caretTime_ / kCaretBlink);
    caretTime_ -= flips * kCaretBlink;
    if (std::fmod(flips, 2.0f) >= 1.0f) caretOn_ = !caretOn_;
}

// Losing the object drops the focus quietly: no edit listener runs while the object goes away.
void InputField::OnDisable() {
    focused_ = false;
    if (gFocused == this) gFocused = nullptr;
}

void InputField::OnDestroy() {
    OnDisable();
}

void InputField::Refresh() {
    if (textComponent) {
        textComponent->text = text_;
        textComponent->richText = false;
    }
    // The placeholder shows only while the field is empty (never hide the text itself, should both
    // sit on one object).
    GameObject* ph = placeholder ? placeholder->gameObject() : nullptr;
    if (ph && (!textComponent || textComponent->gameObject() != ph)) {
        bool show = text_.empty();
        if (ph->activeSelf() != show) ph->SetActive(show);
    }
}

// ---- Dropdown ----

void Dropdown::SetValueWithoutNotify(int v) {
    // Without options the range is 0 to 0, which keeps the clamp bounds valid; the cap keeps the
    // cast within int.
    int last = options.empty() ? 0 : static_cast<int>(std::min<size_t>(options.size() - 1, 1u << 30));
    value_ = std::clamp(v, 0, last);
    RefreshShownValue();
}

void Dropdown::SetValue(int v) {
    int before = value_;
    SetValueWithoutNotify(v);
    if (value_ != before) onValueChanged.Invoke(value_);
}

void Dropdown::RefreshShownValue() {
    if (!captionText) return;
    captionText->text = (value_ >= 0 && static_cast<size_t>(value_) < options.size())
                            ? options[static_cast<size_t>(value_)]
                            : "";
}

bool Dropdown::isOpen() const {
    GameObject* list = list_.get();
    // A list already waiting for destruction counts as closed, so a new one can be opened at once.
    return list && !list->destroyPending();
}

void Dropdown::Show() {
    if (isOpen() || !isActiveAndEnabled() || gameObject()->destroyPending()) return;
    GameObject* self = gameObject();
    // The list goes on top of everything: the last child of the top-most object above the dropdown.
    GameObject* host = self;
    while (host->parent() && host->parent()->parent()) host = host->parent();
    // Directly under the root the climb does not move, so the root becomes the host instead of the
    // drop-down itself.
    if (host == self && self->parent()) host = self->parent();
    Scene& sc = scene();

    GameObject* list = sc.Create("Dropdown List", host);
    list->rect().Stretch();
    list_ = list;
    Weak<Dropdown> weakSelf(this);

    // Created before the rows, so it lies beneath them and takes the taps that miss them. Its
    // clear image is still a raycast target.
    GameObject* blocker = sc.Create("Blocker", list);
    blocker->rect().Stretch();
    blocker->Add<Image>()->color = Color::Clear();
    blocker->Add<Button>()->onClick.AddListener(
        [weakSelf] {
            if (Dropdown* d = weakSelf.get()) d->Hide();
        },
        list);

    // Rows under the caption (above it when they would leave the screen), in the host's frame.
    const RectTransform& hr = host->rect();
    Affine toHost;
    if (!hr.toCanvas.Invert(toHost)) toHost = Affine{};
    const Rect b = rect().canvasBounds;
    Vec2 below = toHost.Apply({b.x, b.y + b.h});
    Vec2 above = toHost.Apply({b.x, b.y});
    float width = std::fabs(toHost.Apply({b.x + b.w, b.y + b.h}).x - below.x);
    float rowH = itemHeight > 0 && std::isfinite(itemHeight) ? itemHeight : 100;
    float total = rowH * static_cast<float>(options.size());
    const Rect& hostRect = hr.localRect;
    float top = below.y;
    // In a host from 0 to 1000 with the caption at 850 to 900, three rows of 100 would end at
    // 1200, so they start at 850 - 300 = 550. Twelve rows would start at -350 and are moved to 0.
    if (top + total > hostRect.y + hostRect.h) top = above.y - total;
    if (top < hostRect.y) top = hostRect.y;

    GameObject* items = sc.Create("Items", list);
    // The list is stretched over the host, so subtracting the host's corner gives offsets within
    // the list.
    items->rect().Place({0, 0}, {0, 0}, {below.x - hostRect.x, top - hostRect.y}, {width, total});
    float labelSize = captionText ? captionText->fontSize : 36;
    Color labelColor = captionText ? captionText->color : Color::Black();
    for (size_t i = 0; i < options.size(); ++i) {
        GameObject* row = sc.Create("Item " + std::to_string(i) + ": " + options[i], items);
        row->rect().Place({0, 0}, {0, 0}, {0, rowH * static_cast<float>(i)}, {width, rowH});
        Image* img = row->Add<Image>();
        img->sprite = itemSprite;
        if (static_cast<int>(i) == value_) img->color = {0.85f, 0.9f, 1, 1};  // the current choice
        int index = static_cast<int>(i);
        row->Add<Button>()->onClick.AddListener(
            [weakSelf, index] {
                if (Dropdown* d = weakSelf.get()) {
                    d->SetValue(index);
                    // Looked up again because a value listener may have destroyed the drop-down.
                    if (Dropdown* still = weakSelf.get()) still->Hide();
                }
            },
            row);
        GameObject* label = sc.Create("Item Label", row);
        label->rect().Stretch(24, 0, 24, 0);
        Text* t = label->Add<Text>();
        t->text = options[i];
        t->richText = false;
        t->fontSize = labelSize;
        t->color = labelColor;
        t->hAlign = HAlign::Left;
    }
    // Lays the list out now, so that hit-testing has its rectangles without waiting for the next
    // layout pass.
    ForceRebuildLayoutImmediate(*list);
}

void Dropdown::Hide() {
    if (GameObject* list = list_.get()) {
        if (!list->destroyPending()) scene().Destroy(list);
    }
    list_ = Weak<GameObject>();
}

void Dropdown::OnDisable() {
    // The list hangs under the host, so it would otherwise stay on screen after the drop-down is
    // disabled.
    Hide();
}

void Dropdown::OnDestroy() {
    Hide();
}

}  // namespace vx
