#pragma once
// What a fade tween changes: the opacity of something drawn. The widget kit implements it (an image's
// colour alpha, a canvas group's alpha), so tweens need nothing else of the widgets.
namespace vx {

class GameObject;

class Fadable {
public:
    virtual ~Fadable() = default;
    // The object the opacity belongs to: the fade dies with it.
    virtual GameObject* fadedObject() const = 0;
    virtual float fadeAlpha() const = 0;
    virtual void SetFadeAlpha(float alpha) = 0;
};

}  // namespace vx
