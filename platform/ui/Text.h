#pragma once
// A text label. With richText set, the markup <size=N>…</size> and <color=name|#RRGGBB[AA]>…</color>
// changes size and colour inside the text (see RichText.h); text a player typed is shown with richText off.
#include <string>

#include "platform/ui/Graphic.h"

namespace vx {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

class Text : public Graphic {
public:
    Text() { raycastTarget = false; }
    std::string text;
    float fontSize = 36;  // canvas units
    bool bold = false;    // DejaVu Sans Bold instead of DejaVu Sans
    HAlign hAlign = HAlign::Center;
    VAlign vAlign = VAlign::Middle;
    bool richText = true;
    bool wrap = true;          // wrap at the rectangle's width; otherwise one line per line break
    bool shrinkToFit = false;  // scale the whole text down (to minFontSize) until it fits the rectangle
    float minFontSize = 16;
    float lineSpacing = 1.0f;
    float outlineWidth = 0;  // canvas units; 0 for none (captions use about 3 at size 48)
    Color outlineColor{0.05f, 0.04f, 0.12f, 1};
};

}  // namespace vx
