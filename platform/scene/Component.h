#pragma once
// Base of every behaviour attached to a scene object. The engine calls the hooks; a component never
// has to call a base version.
#include <functional>
#include <map>
#include <string>

#include "platform/scene/ObjectId.h"
#include "platform/scene/ObjectRunner.h"

namespace vx {

class GameObject;
class Scene;
class RectTransform;

class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    // Hooks, in the order the engine calls them.
    virtual void Awake() {}      // once, at the object's first activation (or scene creation if active)
    virtual void OnEnable() {}   // each time the component becomes active and enabled
    virtual void Start() {}      // once, before the first frame step after creation
    virtual void OnDisable() {}  // each time it stops being active and enabled
    virtual void OnDestroy() {}  // once, when its object is destroyed (only if it was ever awoken)
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    GameObject* gameObject() const { return owner_; }
    RectTransform& rect() const;
    Scene& scene() const;

    // The enabled flag: switching it runs OnEnable/OnDisable when the object is active.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    // Active in the hierarchy and enabled.
    bool isActiveAndEnabled() const;

    // Timed routines (platform/routines/Routine.h). A component registers its routines by name once
    // (usually in its constructor or Awake); StartCoroutine runs the routine at once up to its first wait,
    // then once a frame, on the routine runner the engine installed in the scene. Routines stop when the
    // object is destroyed or deactivated. Starting on an inactive object logs and does nothing.
    template <class C>
    void RegisterRoutine(const std::string& name, Routine (C::*fn)(int)) {
        C* self = static_cast<C*>(this);
        AddRoutine(name, [self, fn](RoutineHost& host, ObjectId owner, int arg) {
            host.Start(owner, (self->*fn)(arg));
        });
    }
    template <class C>
    void RegisterRoutine(const std::string& name, Routine (C::*fn)()) {
        C* self = static_cast<C*>(this);
        AddRoutine(name,
                   [self, fn](RoutineHost& host, ObjectId owner, int) { host.Start(owner, (self->*fn)()); });
    }
    bool StartCoroutine(const std::string& name, int arg = 0);
    void StopAllCoroutines();

    // Engine-internal state; read-only for components.
    bool awoken() const { return awoken_; }
    bool started() const { return started_; }

protected:
    // Platform widgets that animate every frame (particles, animators, carets) opt in here.
    bool wantsFrameUpdate_ = false;
    virtual void FrameUpdate(float /*dt*/) {}

private:
    // Makes the routine and hands it to the runner, for the object given.
    using RoutineStarter = std::function<void(RoutineHost&, ObjectId, int)>;
    void AddRoutine(const std::string& name, RoutineStarter start);

    friend class GameObject;
    friend class Scene;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool onEnableCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool destroyedCalled_ = false;
    std::map<std::string, RoutineStarter> routines_;
};

}  // namespace vx
