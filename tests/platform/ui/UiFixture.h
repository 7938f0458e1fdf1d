#pragma once
// A small scene for widget tests: objects placed by their top-left corner and size on the canvas.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Layout.h"

namespace vxtest {

class UiScene {
public:
    UiScene() : events(scene) { scene.BeginBuild(); }

    // An object whose rectangle is (x, y, w, h) inside its parent's rectangle.
    vx::GameObject* Box(const std::string& name, vx::Rect r, vx::GameObject* parent = nullptr) {
        vx::GameObject* o = scene.Create(name, parent);
        o->rect().Place({0, 0}, {0, 0}, {r.x, r.y}, {r.w, r.h});
        return o;
    }
    vx::GameObject* ImageBox(const std::string& name, vx::Rect r, vx::GameObject* parent = nullptr) {
        vx::GameObject* o = Box(name, r, parent);
        o->Add<vx::Image>();
        return o;
    }
    // A button that counts its clicks in `clicks[name]`.
    vx::Button* ButtonBox(const std::string& name, vx::Rect r, vx::GameObject* parent = nullptr) {
        vx::GameObject* o = ImageBox(name, r, parent);
        auto* b = o->Add<vx::Button>();
        b->onClick.AddListener([this, name] { ++clicks[name]; });
        return b;
    }
    // Ends the build (Awake/OnEnable run) and lays the tree out.
    void Live() {
        scene.EndBuild();
        Layout();
    }
    void Layout() { vx::LayoutTree(*scene.root()); }
    void TapCentre(vx::GameObject* o) { events.Tap(o->rect().canvasBounds.Center()); }

    vx::Scene scene;
    vx::EventSystem events;
    std::map<std::string, int> clicks;
};

inline void ExpectRectNear(const vx::Rect& got, const vx::Rect& want, float eps = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, eps);
    EXPECT_NEAR(got.y, want.y, eps);
    EXPECT_NEAR(got.w, want.w, eps);
    EXPECT_NEAR(got.h, want.h, eps);
}

}  // namespace vxtest
