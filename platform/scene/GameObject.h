#pragma once
// A node of the scene tree: a name, an own active flag, a parent, ordered children, components and
// one RectTransform. Objects are created and destroyed through the Scene.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/ObjectId.h"
#include "platform/scene/RectTransform.h"

namespace vx {

class Scene;

class GameObject {
public:
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    // Switching the flag runs OnEnable/OnDisable (and first-time Awake) on the affected subtree.
    void SetActive(bool on);

    GameObject* parent() const { return parent_; }
    size_t childCount() const { return children_.size(); }
    GameObject* child(size_t index) const {
        return index < children_.size() ? children_[index].get() : nullptr;
    }
    // A snapshot: safe to keep while children are created or destroyed.
    std::vector<GameObject*> children() const;
    size_t siblingIndex() const;
    void SetAsLastSibling();
    // Moves this object under a new parent (as its last child); false if that would make a cycle.
    bool SetParent(GameObject* newParent);

    RectTransform& rect() { return rect_; }
    const RectTransform& rect() const { return rect_; }

    Scene& scene() const { return *scene_; }
    ObjectId id() const { return id_; }
    // True from Destroy() until the object is actually removed at the end of the frame step.
    bool destroyPending() const { return destroyPending_; }

    // Adds a component. During a scene build no hook runs; on a live, active object Awake and OnEnable
    // run at once and Start is queued for the next frame.
    template <class T, class... Args>
    T* Add(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        AttachComponent(std::move(owned));
        return raw;
    }
    // The first component of type T on this object, or null.
    template <class T>
    T* Get() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    // The first T on this object or its descendants (depth-first, the object first).
    template <class T>
    T* GetInChildren(bool includeInactive = true) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = Get<T>()) return t;
        for (auto& ch : children_)
            if (auto* t = ch->GetInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetAllInChildren(std::vector<T*>& out, bool includeInactive = true) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto& ch : children_) ch->GetAllInChildren<T>(out, includeInactive);
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // A direct child by name, or a descendant by a relative path "a/b/c"; null when absent.
    GameObject* FindChild(std::string_view pathOrName) const;
    // The path from the scene root, e.g. "/Canvas/TopBar/coinValue".
    std::string Path() const;

    // Called with an object of a live scene the moment it is shown (switched on, or moved under a shown
    // parent), before its OnEnable. The layout installs it (the object model knows nothing of layout),
    // so that a subtree the layout pass skipped while hidden is in place before anything can tap it.
    using ShownHook = void (*)(GameObject&);
    static void SetShownHook(ShownHook hook);

private:
    friend class Scene;
    GameObject(Scene* scene, std::string name) : scene_(scene), name_(std::move(name)) {}
    void AttachComponent(std::unique_ptr<Component> c);
    void LayOutIfShown(bool wasActiveInHierarchy);
    static ShownHook shownHook_;

    Scene* scene_;
    std::string name_;
    ObjectId id_;
    bool activeSelf_ = true;
    bool destroyPending_ = false;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    RectTransform rect_;
};

}  // namespace vx
