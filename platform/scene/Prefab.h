#pragma once
// A template ("prefab"): a factory that builds a fresh subtree. Instantiating creates an object named
// after the template as the last child of a parent and lets the factory fill it.
#include <functional>
#include <string>

namespace vx {

class GameObject;

struct Prefab {
    std::string name;
    std::function<void(GameObject& root)> build;
    explicit operator bool() const { return static_cast<bool>(build); }
};

}  // namespace vx
