#pragma once
// Building blocks of the authored scene: placed rectangles, pictures, captions and buttons in the
// game's look (bold captions with a dark outline, glossy buttons with icons).
#include <functional>
#include <string>

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

class TextTranslator;

namespace kit {

// The type scale and palette of the game.
constexpr float kTitle = 72, kButton = 48, kBody = 36, kSmall = 28;
inline const vx::Color kWhite{1, 1, 1, 1};
inline const vx::Color kGold{254 / 255.f, 196 / 255.f, 0, 1};
inline const vx::Color kSky{85 / 255.f, 202 / 255.f, 252 / 255.f, 1};
inline const vx::Color kAlarm{1, 59 / 255.f, 78 / 255.f, 1};
inline const vx::Color kInk{0.06f, 0.05f, 0.16f, 1};
inline const vx::Color kSoft{0.82f, 0.84f, 0.95f, 1};

// Anchors by name.
inline constexpr vx::Vec2 TopLeft{0, 0}, Top{0.5f, 0}, TopRight{1, 0}, Left{0, 0.5f}, Center{0.5f, 0.5f},
    Right{1, 0.5f}, BottomLeft{0, 1}, Bottom{0.5f, 1}, BottomRight{1, 1};

// A fixed-size rectangle: anchored at `anchor` with the same pivot, offset by `pos`.
vx::GameObject* Place(vx::GameObject* parent, const std::string& name, vx::Vec2 anchor, vx::Vec2 pos,
                      vx::Vec2 size);
// A rectangle stretched over its parent with margins.
vx::GameObject* Fill(vx::GameObject* parent, const std::string& name, float left = 0, float top = 0,
                     float right = 0, float bottom = 0);

vx::Image* Picture(vx::GameObject* obj, const std::string& sprite, vx::Color color = kWhite,
                   bool blocksTaps = false);
vx::Text* Caption(vx::GameObject* obj, const std::string& text, float size, bool bold = true,
                  vx::Color color = kWhite, vx::HAlign align = vx::HAlign::Center);
// A caption whose text comes from the language table (a TextTranslator with `key`).
TextTranslator* Translated(vx::GameObject* obj, const std::string& key, float size, bool bold = true,
                           vx::Color color = kWhite, vx::HAlign align = vx::HAlign::Center);

struct ButtonSpec {
    std::string name;
    std::string sprite = "btn_blue";
    vx::Vec2 anchor = Center;
    vx::Vec2 pos{0, 0};
    vx::Vec2 size{480, 160};
    std::string captionKey;  // translated caption
    std::string icon;        // an icon on the left (or centred when there is no caption)
    float captionSize = kButton;
};
// A glossy button; returns the button object (its caption, if any, is the child "caption").
vx::Button* MakeButton(vx::GameObject* parent, const ButtonSpec& desc);
// An amount in a dark capsule with its icon on the left (the top bar's counters, the shop's readouts);
// returns the amount's text, on the child `valueName`.
vx::Text* CounterBox(vx::GameObject* parent, const std::string& name, const std::string& valueName,
                     const std::string& icon, vx::Vec2 anchor, vx::Vec2 pos, vx::Vec2 size);
// A screen's honest empty state, centred in `parent` (moved by `y`): an icon in a soft disc and a line
// of translated text below it.
void EmptyState(vx::GameObject* parent, const std::string& icon, const std::string& textKey, float y = -80);

// Adds a click listener owned by the button's object.
void OnClick(vx::Button* button, std::function<void()> fn);
// A click switches `target` on (a confirmation window's holder, for instance).
void ShowOnClick(vx::Button* button, vx::GameObject* target);

}  // namespace kit
