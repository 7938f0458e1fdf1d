/*
 * Creates the basic widgets that the screens are assembled from. Place and Fill make a child
 * object with a fixed or a stretched rectangle; Picture, Caption and Translated then add
 * components to an object that already exists. MakeButton, CounterBox and EmptyState combine these
 * into larger pieces, so a change to a basic helper shows in them too. Parents must already belong
 * to a scene, since new objects are created through it.
 */
#include "screens/Kit.h"

#include "core/TextTranslator.h"

namespace kit {

vx::GameObject* Place(vx::GameObject* parent, const std::string& name, vx::Vec2 anchor, vx::Vec2 pos,
                      vx::Vec2 size) {
    vx::GameObject* obj = parent->scene().Create(name, parent);
    // Anchor and pivot are the same point and y grows downwards. Bottom with {0, -40} therefore
    // puts the lower edge 40 above the parent's lower edge, and TopRight with {-30, 30} moves the
    // corner inwards.
    obj->rect().Place(anchor, anchor, pos, size);
    return obj;
}

vx::GameObject* Fill(vx::GameObject* parent, const std::string& name, float left, float top, float right,
                     float bottom) {
    vx::GameObject* obj = parent->scene().Create(name, parent);
    obj->rect().Stretch(left, top, right, bottom);
    return obj;
}

vx::Image* Picture(vx::GameObject* obj, const std::string& sprite, vx::Color color, bool blocksTaps) {
    auto* img = obj->Add<vx::Image>();
    img->sprite = sprite;
    img->color = color;
    img->raycastTarget = blocksTaps;
    return img;
}

vx::Text* Caption(vx::GameObject* obj, const std::string& text, float size, bool bold, vx::Color color,
                  vx::HAlign align) {
    auto* t = obj->Add<vx::Text>();
    t->text = text;
    t->fontSize = size;
    t->bold = bold;
    t->color = color;
    t->hAlign = align;
    t->shrinkToFit = true;
    t->minFontSize = size * 0.55f;
    // The outline grows with large text (48 gives 3, 72 gives 4.5) and stays at 2 below 40. Text
    // that is not bold keeps the component's default.
    if (bold) t->outlineWidth = size >= 40 ? 3.f * size / 48.f : 2.f;
    return t;
}

TextTranslator* Translated(vx::GameObject* obj, const std::string& key, float size, bool bold,
                           vx::Color color, vx::HAlign align) {
    // The key stands in as the text until the translator sets the real one.
    Caption(obj, key, size, bold, color, align);
    auto* tr = obj->Add<TextTranslator>();
    tr->key = key;
    return tr;
}

vx::Button* MakeButton(vx::GameObject* parent, const ButtonSpec& desc) {
    vx::GameObject* obj = Place(parent, desc.name, desc.anchor, desc.pos, desc.size);
    Picture(obj, desc.sprite, kWhite, true);
    auto* button = obj->Add<vx::Button>();
    // The face of a rectangle button sits a little above its middle (the lip is at the bottom).
    bool round = desc.size.x <= desc.size.y * 1.2f;
    // For the default 480 x 160 the lift is -9.6, the icon is 89.6 wide and centred 80 from the
    // left edge, and the caption starts at 144, clear of it.
    float lift = round ? 0 : -desc.size.y * 0.06f;
    if (!desc.icon.empty()) {
        float iconSize = desc.size.y * (round ? 0.58f : 0.56f);
        vx::Vec2 iconPos = desc.captionKey.empty() ? vx::Vec2{0, lift}
                                                   : vx::Vec2{-desc.size.x / 2 + desc.size.y * 0.5f, lift};
        vx::GameObject* icon = Place(obj, "icon", Center, iconPos, {iconSize, iconSize});
        Picture(icon, desc.icon);
    }
    if (!desc.captionKey.empty()) {
        float leftPad = desc.icon.empty() ? 24 : desc.size.y * 0.9f;
        vx::GameObject* cap = Fill(obj, "caption", leftPad, 8, 24, 8);
        // Shifts the stretched caption without resizing it, so it stays level with the icon.
        cap->rect().anchoredPosition.y += lift;
        Translated(cap, desc.captionKey, desc.captionSize);
    }
    return button;
}

vx::Text* CounterBox(vx::GameObject* parent, const std::string& name, const std::string& valueName,
                     const std::string& icon, vx::Vec2 anchor, vx::Vec2 pos, vx::Vec2 size) {
    vx::GameObject* box = Place(parent, name, anchor, pos, size);
    Picture(box, "counter_bg");
    float iconSide = size.y * 1.04f;  // the icon sits in the capsule's round socket, a little proud of it
    Picture(Place(box, "icon", Left, {-6, -2}, {iconSide, iconSide}), icon);
    // The left margin equals the height, which clears the icon: at a height of 72 the icon ends
    // near 69 and the text area starts at 72.
    vx::GameObject* value = Fill(box, valueName, size.y, 10, 22, 12);
    return Caption(value, "", kButton, true, kWhite, vx::HAlign::Center);
}

void EmptyState(vx::GameObject* parent, const std::string& icon, const std::string& textKey, float y) {
    vx::GameObject* disc = Place(parent, "empty_icon", Center, {0, y - 160}, {300, 300});
    Picture(disc, "white_panel", {1, 1, 1, 0.08f});
    Picture(Place(disc, "glyph", Center, {0, 0}, {200, 200}), icon, {1, 1, 1, 0.9f});
    // The disc ends at y - 10 and this box starts there, so the top-aligned text follows the disc
    // directly for any `y`.
    vx::GameObject* text = Place(parent, "empty_text", Center, {0, y + 90}, {820, 200});
    Translated(text, textKey, kBody * 1.15f, false, kSoft);
    text->Get<vx::Text>()->shrinkToFit = false;
    text->Get<vx::Text>()->vAlign = vx::VAlign::Top;
}

void OnClick(vx::Button* button, std::function<void()> fn) {
    button->onClick.AddListener(std::move(fn), button->gameObject());
}

void ShowOnClick(vx::Button* button, vx::GameObject* target) {
    // Holds a plain pointer, so `target` must live as long as the button can be clicked.
    OnClick(button, [target] { target->SetActive(true); });
}

}  // namespace kit
