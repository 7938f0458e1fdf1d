#pragma once
// A non-owning reference to an object or a component that reads as empty once its object is gone.
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace vx {

template <class T>
class Weak {
public:
    Weak() = default;
    Weak(T* target) { Set(target); }  // NOLINT: implicit on purpose, like a pointer
    void Set(T* target) {
        ptr_ = target;
        if (!target) {
            scene_ = nullptr;
            id_ = {};
            return;
        }
        GameObject* go = ObjectOf(target);
        scene_ = &go->scene();
        id_ = go->id();
    }
    T* get() const { return (scene_ && scene_->Resolve(id_)) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    static GameObject* ObjectOf(GameObject* g) { return g; }
    static GameObject* ObjectOf(Component* c) { return c->gameObject(); }
    T* ptr_ = nullptr;
    Scene* scene_ = nullptr;
    ObjectId id_;
};

}  // namespace vx
