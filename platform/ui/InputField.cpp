#include "platform/ui/InputField.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Layout.h"

namespace vx {

namespace {

InputField* gFocused = nullptr;

constexpr float kCaretBlink = 0.5f;  // seconds the caret stays shown (and hidden)

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Decodes one code point at s[i]. An ill-formed sequence yields U+FFFD and consumes its maximal valid
// prefix (at least one byte), so one bad byte never swallows the good text after it.
char32_t DecodeOne(std::string_view s, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char b0 = byte(i);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int extra;
    char32_t cp;
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        extra = 1;
        cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        extra = 2;
        cp = b0 & 0x0F;
        if (b0 == 0xE0) lo = 0xA0;  // no overlong forms
        if (b0 == 0xED) hi = 0x9F;  // no surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        extra = 3;
        cp = b0 & 0x07;
        if (b0 == 0xF0) lo = 0x90;
        if (b0 == 0xF4) hi = 0x8F;  // nothing above U+10FFFF
    } else {
        ++i;
        return 0xFFFD;
    }
    size_t k = i + 1;
    for (int n = 0; n < extra; ++n, ++k) {
        unsigned char lower = n == 0 ? lo : 0x80, upper = n == 0 ? hi : 0xBF;
        if (k >= s.size() || byte(k) < lower || byte(k) > upper) {
            i = k;
            return 0xFFFD;
        }
        cp = (cp << 6) | (byte(k) & 0x3F);
    }
    i = k;
    return cp;
}

bool IsControl(char32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F);
}

// The text as well-formed UTF-8 without control characters, cut to `room` code points (room < 0: no
// limit). Returns the number of code points kept.
size_t Sanitize(std::string_view in, std::string& out, long long room) {
    size_t kept = 0;
    for (size_t i = 0; i < in.size();) {
        char32_t cp = DecodeOne(in, i);
        if (IsControl(cp)) continue;
        if (room >= 0 && static_cast<long long>(kept) >= room) break;
        AppendUtf8(out, cp);
        ++kept;
    }
    return kept;
}

size_t CodePoints(std::string_view s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace

// ---- InputField ----

InputField::~InputField() {
    if (gFocused == this) gFocused = nullptr;
}

InputField* InputField::Focused() {
    return gFocused;
}

void InputField::SetText(const std::string& t) {
    std::string clean;
    Sanitize(t, clean, characterLimit > 0 ? characterLimit : -1);
    if (clean == text_) {
        Refresh();
        return;
    }
    text_ = std::move(clean);
    Refresh();
    onValueChanged.Invoke(text_);
}

void InputField::InsertText(const std::string& utf8) {
    long long room = -1;
    if (characterLimit > 0)
        room =
            std::max(0LL, static_cast<long long>(characterLimit) - static_cast<long long>(CodePoints(text_)));
    std::string add;
    if (Sanitize(utf8, add, room) == 0) return;
    text_ += add;
    caretOn_ = true;
    caretTime_ = 0;
    Refresh();
    onValueChanged.Invoke(text_);
}

void InputField::Backspace() {
    if (text_.empty()) return;
    size_t end = text_.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(text_[end]) & 0xC0) == 0x80) --end;
    text_.erase(end);
    caretOn_ = true;
    caretTime_ = 0;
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
    if (gFocused == this) gFocused = nullptr;
    onEndEdit.Invoke(text_);
}

void InputField::FrameUpdate(float dt) {
    if (!focused_ || !(dt > 0) || !std::isfinite(dt)) return;
    caretTime_ += dt;
    if (caretTime_ < kCaretBlink) return;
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
    return list && !list->destroyPending();
}

void Dropdown::Show() {
    if (isOpen() || !isActiveAndEnabled() || gameObject()->destroyPending()) return;
    GameObject* self = gameObject();
    // The list goes on top of everything: the last child of the top-most object above the dropdown.
    GameObject* host = self;
    while (host->parent() && host->parent()->parent()) host = host->parent();
    if (host == self && self->parent()) host = self->parent();
    Scene& sc = scene();

    GameObject* list = sc.Create("Dropdown List", host);
    list->rect().Stretch();
    list_ = list;
    Weak<Dropdown> weakSelf(this);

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
    if (top + total > hostRect.y + hostRect.h) top = above.y - total;
    if (top < hostRect.y) top = hostRect.y;

    GameObject* items = sc.Create("Items", list);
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
    ForceRebuildLayoutImmediate(*list);
}

void Dropdown::Hide() {
    if (GameObject* list = list_.get()) {
        if (!list->destroyPending()) scene().Destroy(list);
    }
    list_ = Weak<GameObject>();
}

void Dropdown::OnDisable() {
    Hide();
}

void Dropdown::OnDestroy() {
    Hide();
}

}  // namespace vx
