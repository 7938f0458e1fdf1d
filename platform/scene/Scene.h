#pragma once
// The scene: owns the object tree, runs the lifecycle hooks in the engine's order and defers destruction
// to the end of the frame step. The frame's runners (routines, tweens) are the engine's; the scene only
// tells those installed in it when an object stops or goes (platform/scene/ObjectRunner.h).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/GameObject.h"
#include "platform/scene/ObjectId.h"
#include "platform/scene/ObjectRunner.h"
#include "platform/scene/Prefab.h"

namespace vx {

class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The invisible root; authored objects are its descendants ("/Canvas/..." paths start below it).
    GameObject* root() const { return root_.get(); }

    // Creates an object as the last child of `parent` (the root when null).
    GameObject* Create(std::string name, GameObject* parent = nullptr);
    // Builds a template as the last child of `parent`. Awake/OnEnable run at once for its active
    // objects (when the scene is live); Start runs at the next frame, so the caller can set fields first.
    GameObject* Instantiate(const Prefab& prefab, GameObject* parent);
    // Deferred: the object is detached and its components get OnDisable/OnDestroy at FlushDestroyed().
    void Destroy(GameObject* obj);
    // Null when the object behind the handle is gone.
    GameObject* Resolve(ObjectId id) const;

    // Scene load. Between BeginBuild and EndBuild no hook runs; EndBuild runs the creation steps: in tree
    // order, each component of each active object gets Awake then OnEnable; every Start is queued.
    void BeginBuild();
    void EndBuild();
    bool building() const { return buildDepth_ > 0; }
    bool live() const { return live_; }

    // Frame steps (the Engine calls them in its frame order).
    void BeginFrame(float dt);  // advances time and the frame counter
    void RunPendingStarts();    // Starts queued before this frame
    // Every Start queued so far, this frame's too: the first-frame steps of a scene just built, run
    // before it is drawn. Starts queued by those Starts wait for the next frame, as usual.
    void RunQueuedStarts();
    void UpdateAnimated(float dt);  // components that opted into frame updates (particles, carets, ...)
    void FlushDestroyed();          // deferred destructions

    // Destroys every object now (OnDisable/OnDestroy in tree order), tells the installed runners, and
    // leaves an empty, non-live scene ready for a new build.
    void Clear();

    // The frame's runners working for this scene's objects. The scene does not own them: a runner
    // leaves when it is destroyed, and one installed in another scene moves here.
    void Install(ObjectRunner& runner);
    void Uninstall(ObjectRunner& runner);
    // The first installed runner of type R (an interface or a runner class), or null.
    template <class R>
    R* runner() const {
        for (ObjectRunner* r : runners_)
            if (auto* found = dynamic_cast<R*>(r)) return found;
        return nullptr;
    }

    void BroadcastPause(bool paused);
    void BroadcastQuit();

    // An object by path from the root ("/Canvas/TopBar/coinValue") or by name (the first active match in
    // tree order; when none is active, the first match).
    GameObject* Find(std::string_view nameOrPath) const;
    // Every object of the tree in pre-order (the root excluded).
    std::vector<GameObject*> AllObjects() const;

    double time() const { return time_; }
    float deltaTime() const { return deltaTime_; }
    uint64_t frameCount() const { return frame_; }

    // Engine-internal lifecycle plumbing used by GameObject and Component.
    void OnComponentAdded(GameObject& obj, Component& c);
    void OnActiveChanged(GameObject& obj, bool wasActiveInHierarchy);
    void OnComponentEnabledChanged(Component& c);

private:
    friend class GameObject;
    ObjectId Register(GameObject* obj);
    void Unregister(GameObject* obj);
    void ActivateSubtree(GameObject& obj);
    void DeactivateSubtree(GameObject& obj);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void DestroyNow(GameObject* obj);
    void CallDestroyHooks(GameObject& obj);
    void ForgetSubtree(GameObject& obj);
    void RunStarts(bool includeThisFrame);
    void TellRunners(void (ObjectRunner::*hook)(ObjectId), ObjectId id);

    struct Slot {
        GameObject* obj = nullptr;
        uint32_t generation = 1;
    };
    struct PendingStart {
        ObjectId owner;
        Component* component;
        uint64_t queuedFrame;
    };
    struct Updatable {
        ObjectId owner;
        Component* component;
    };

    std::unique_ptr<GameObject> root_;
    std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
    std::vector<PendingStart> pendingStarts_;
    std::vector<ObjectId> pendingDestroy_;
    std::vector<Updatable> updatables_;
    std::vector<ObjectRunner*> runners_;
    int buildDepth_ = 0;
    bool live_ = false;
    double time_ = 0;
    float deltaTime_ = 0;
    uint64_t frame_ = 0;
};

}  // namespace vx
