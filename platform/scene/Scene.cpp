/*
 * Owns the object tree and drives the life of its components, from Awake through Start to
 * OnDestroy. Objects are known by slot and generation, and the walks that run hooks keep these ids
 * and resolve them again, because a hook can change the tree. During a build nothing is activated;
 * the outermost end of the build activates the whole new part at once. Destroy only queues, and
 * FlushDestroyed later runs the hooks, informs the runners and frees the objects.
 */
#include "platform/scene/Scene.h"

#include <algorithm>

namespace vx {

ObjectRunner::~ObjectRunner() {
    if (scene_ != nullptr) scene_->Uninstall(*this);
}

Scene::Scene() : root_(new GameObject(this, "")) {
    root_->id_ = Register(root_.get());
}

Scene::~Scene() {
    // Clear needs the runners still installed so that they hear of it. Their back pointers are
    // reset afterwards, or a runner outliving the scene would call Uninstall on a dead object.
    Clear();
    for (ObjectRunner* r : runners_) r->scene_ = nullptr;
}

void Scene::Install(ObjectRunner& runner) {
    if (runner.scene_ == this) return;
    // A runner is in one scene at a time, because its destructor leaves just the one in scene_.
    if (runner.scene_ != nullptr) runner.scene_->Uninstall(runner);
    runner.scene_ = this;
    runners_.push_back(&runner);
}

void Scene::Uninstall(ObjectRunner& runner) {
    if (runner.scene_ != this) return;
    runner.scene_ = nullptr;
    std::erase(runners_, &runner);
}

void Scene::TellRunners(void (ObjectRunner::*hook)(ObjectId), ObjectId id) {
    for (size_t i = 0; i < runners_.size(); ++i) (runners_[i]->*hook)(id);
}

ObjectId Scene::Register(GameObject* obj) {
    uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.push_back({});
    }
    slots_[index].obj = obj;
    return {index, slots_[index].generation};
}

// Raising the generation cuts off old handles. If slot 3 was handed out as {3, 0}, its next object
// gets {3, 1}, and Resolve of {3, 0} returns null.
void Scene::Unregister(GameObject* obj) {
    ObjectId id = obj->id_;
    if (id.index < slots_.size() && slots_[id.index].obj == obj) {
        slots_[id.index].obj = nullptr;
        ++slots_[id.index].generation;
        freeSlots_.push_back(id.index);
    }
}

GameObject* Scene::Resolve(ObjectId id) const {
    // Also catches a default ObjectId, whose index is UINT32_MAX.
    if (id.index >= slots_.size()) return nullptr;
    const Slot& s = slots_[id.index];
    return s.generation == id.generation ? s.obj : nullptr;
}

GameObject* Scene::Create(std::string name, GameObject* parent) {
    if (!parent) parent = root_.get();
    std::unique_ptr<GameObject> obj(new GameObject(this, std::move(name)));
    GameObject* raw = obj.get();
    raw->id_ = Register(raw);
    raw->parent_ = parent;
    parent->children_.push_back(std::move(obj));
    return raw;
}

GameObject* Scene::Instantiate(const Prefab& prefab, GameObject* parent) {
    ++buildDepth_;
    GameObject* obj = Create(prefab.name, parent);
    if (prefab.build) prefab.build(*obj);
    --buildDepth_;
    // A factory may instantiate further prefabs. The depth then goes 1, 2, 1, 0, and only the
    // outermost call activates, when the whole subtree is complete.
    if (live_ && buildDepth_ == 0 && obj->activeInHierarchy()) ActivateSubtree(*obj);
    return obj;
}

void Scene::Destroy(GameObject* obj) {
    if (!obj || obj == root_.get() || obj->scene_ != this) return;
    // The flag keeps a second call from queueing the object twice.
    if (!Resolve(obj->id_) || obj->destroyPending_) return;
    obj->destroyPending_ = true;
    pendingDestroy_.push_back(obj->id_);
}

void Scene::BeginBuild() {
    ++buildDepth_;
}

// Nested builds just count down. The last one makes the scene live and activates from the root;
// components that are already awake and enabled are passed over by their own flags.
void Scene::EndBuild() {
    if (buildDepth_ > 0) --buildDepth_;
    if (buildDepth_ > 0) return;
    live_ = true;
    ActivateSubtree(*root_);
}

// Walks a snapshot of the subtree in pre-order; objects created by the hooks take their own path.
namespace {
// Collects ids rather than pointers, so that an object removed by a hook during the later walk
// resolves to null.
void CollectPreOrder(GameObject& obj, std::vector<ObjectId>& out) {
    out.push_back(obj.id());
    for (size_t i = 0; i < obj.childCount(); ++i) CollectPreOrder(*obj.child(i), out);
}
}  // namespace

void Scene::ActivateSubtree(GameObject& top) {
    std::vector<ObjectId> order;
    CollectPreOrder(top, order);
    for (ObjectId id : order) {
        GameObject* obj = Resolve(id);
        if (!obj || obj->destroyPending_ || !obj->activeInHierarchy()) continue;
        // Components added by a hook during this walk are handled by OnComponentAdded.
        size_t n = obj->components_.size();
        for (size_t i = 0; i < n && i < obj->components_.size(); ++i) {
            // Checked before each component, since the hook of the previous one may have switched
            // the object off.
            if (!Resolve(id) || !obj->activeInHierarchy()) break;
            EnableComponent(*obj->components_[i]);
        }
    }
}

void Scene::DeactivateSubtree(GameObject& top) {
    std::vector<ObjectId> order;
    CollectPreOrder(top, order);
    for (ObjectId id : order) {
        GameObject* obj = Resolve(id);
        if (!obj) continue;
        if (obj->activeInHierarchy()) continue;  // re-activated by a hook meanwhile
        TellRunners(&ObjectRunner::OnOwnerStopped, id);
        for (size_t i = 0; i < obj->components_.size(); ++i) DisableComponent(*obj->components_[i]);
    }
}

// Can be called repeatedly: the flags let Awake run once and OnEnable once per enabled period.
// They are set before the hook is called, so a hook that leads back here does not run it again.
void Scene::EnableComponent(Component& c) {
    if (!c.awoken_) {
        c.awoken_ = true;
        // The only place that fills updatables_, and it comes before Awake: wantsFrameUpdate_ must
        // be set by then, for instance in the constructor.
        if (c.wantsFrameUpdate_) updatables_.push_back({c.owner_->id_, &c});
        c.Awake();
        // Awake may have switched off or destroyed the object; OnEnable then waits for the next
        // activation.
        if (!c.owner_ || !c.owner_->activeInHierarchy() || c.owner_->destroyPending_) return;
    }
    if (c.enabled_ && !c.onEnableCalled_) {
        c.onEnableCalled_ = true;
        c.OnEnable();
    }
    if (c.enabled_ && !c.started_ && !c.startQueued_) {
        c.startQueued_ = true;
        pendingStarts_.push_back({c.owner_->id_, &c, frame_});
    }
}

void Scene::DisableComponent(Component& c) {
    if (c.onEnableCalled_) {
        c.onEnableCalled_ = false;
        c.OnDisable();
    }
}

void Scene::OnComponentAdded(GameObject& obj, Component& c) {
    // Components added during a build are left for the ActivateSubtree call that ends it.
    if (!live_ || buildDepth_ > 0 || obj.destroyPending_) return;
    if (obj.activeInHierarchy()) EnableComponent(c);
}

void Scene::OnActiveChanged(GameObject& obj, bool wasActiveInHierarchy) {
    if (!live_ || buildDepth_ > 0) return;
    bool now = obj.activeInHierarchy();
    if (now == wasActiveInHierarchy) return;
    if (now)
        ActivateSubtree(obj);
    else
        DeactivateSubtree(obj);
}

void Scene::OnComponentEnabledChanged(Component& c) {
    if (!live_ || buildDepth_ > 0 || !c.owner_ || !c.owner_->activeInHierarchy()) return;
    if (c.enabled_)
        EnableComponent(c);
    else
        DisableComponent(c);
}

void Scene::BeginFrame(float dt) {
    if (!(dt >= 0)) dt = 0;  // also rejects NaN
    deltaTime_ = dt;
    time_ += dt;
    ++frame_;
}

void Scene::RunPendingStarts() {
    RunStarts(false);
}

void Scene::RunQueuedStarts() {
    RunStarts(true);
}

// With includeThisFrame false, a Start queued in frame 7 stays queued for the rest of frame 7 and
// runs in frame 8; with true it runs in frame 7 as well. The due entries are moved out first, so
// those queued by a Start hook land in pendingStarts_ for a later call.
void Scene::RunStarts(bool includeThisFrame) {
    std::vector<PendingStart> due;
    std::vector<PendingStart> later;
    for (auto& p : pendingStarts_) (p.queuedFrame < frame_ || includeThisFrame ? due : later).push_back(p);
    pendingStarts_ = std::move(later);
    for (auto& p : due) {
        GameObject* obj = Resolve(p.owner);
        // The component pointer may be used only after its owner has resolved, because the owner
        // holds the component.
        if (!obj || obj->destroyPending_) continue;
        Component& c = *p.component;
        // Cleared before the enabled test, so that a component skipped now can be queued again.
        c.startQueued_ = false;
        if (c.started_) continue;
        if (!c.enabled_ || !obj->activeInHierarchy()) continue;  // queued again at its next activation
        c.started_ = true;
        c.Start();
    }
}

void Scene::UpdateAnimated(float dt) {
    // Components that tick every frame; the list may grow while it is walked.
    for (size_t i = 0; i < updatables_.size(); ++i) {
        // A copy, because FrameUpdate may add components and make the vector reallocate.
        Updatable u = updatables_[i];
        GameObject* obj = Resolve(u.owner);
        if (!obj || obj->destroyPending_) continue;
        if (u.component->enabled_ && obj->activeInHierarchy()) u.component->FrameUpdate(dt);
    }
    std::erase_if(updatables_, [this](const Updatable& u) { return Resolve(u.owner) == nullptr; });
}

// Two passes over the same ids: the whole subtree gets OnDisable before the first OnDestroy. The
// runners hear of an object before its components do, so its routines have ended by then.
void Scene::CallDestroyHooks(GameObject& top) {
    std::vector<ObjectId> order;
    CollectPreOrder(top, order);
    for (ObjectId id : order) {
        GameObject* obj = Resolve(id);
        if (!obj) continue;
        TellRunners(&ObjectRunner::OnOwnerStopped, id);
        for (size_t i = 0; i < obj->components_.size(); ++i) DisableComponent(*obj->components_[i]);
    }
    for (ObjectId id : order) {
        GameObject* obj = Resolve(id);
        if (!obj) continue;
        for (size_t i = 0; i < obj->components_.size(); ++i) {
            Component& c = *obj->components_[i];
            if (c.awoken_ && !c.destroyedCalled_) {
                c.destroyedCalled_ = true;
                c.OnDestroy();
            }
        }
    }
}

// Children go first, and the runners are told while the id still resolves; Unregister then frees
// the slot for reuse.
void Scene::ForgetSubtree(GameObject& obj) {
    for (auto& ch : obj.children_) ForgetSubtree(*ch);
    TellRunners(&ObjectRunner::OnOwnerGone, obj.id_);
    Unregister(&obj);
}

void Scene::DestroyNow(GameObject* obj) {
    GameObject* parent = obj->parent_;
    if (!parent) return;
    CallDestroyHooks(*obj);
    if (!Resolve(obj->id_)) return;
    // Detach, then free the subtree.
    auto& sib = parent->children_;
    std::unique_ptr<GameObject> owned;
    for (size_t i = 0; i < sib.size(); ++i)
        if (sib[i].get() == obj) {
            owned = std::move(sib[i]);
            sib.erase(sib.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    ForgetSubtree(*obj);
    obj->parent_ = nullptr;
    // `owned` frees the subtree here; nothing refers to it any more.
}

void Scene::FlushDestroyed() {
    // Destroy hooks may queue more objects, so this repeats until the queue stays empty. If a
    // parent and its child are both queued, parent first, the child's id no longer resolves and is
    // skipped.
    while (!pendingDestroy_.empty()) {
        std::vector<ObjectId> batch;
        batch.swap(pendingDestroy_);
        for (ObjectId id : batch)
            if (GameObject* obj = Resolve(id)) DestroyNow(obj);
    }
}

void Scene::Clear() {
    // Switched off first, so that objects or components touched by the hooks below are not
    // activated again. The root object itself stays registered, and a later EndBuild can make the
    // scene live again.
    live_ = false;
    // Hooks first, on the whole tree in order, while every object still exists.
    for (GameObject* top : root_->children()) CallDestroyHooks(*top);
    for (auto& ch : root_->children_) ForgetSubtree(*ch);
    root_->children_.clear();
    for (auto& c : root_->components_)
        if (c->awoken_ && !c->destroyedCalled_) {
            c->destroyedCalled_ = true;
            c->OnDestroy();
        }
    root_->components_.clear();
    pendingStarts_.clear();
    pendingDestroy_.clear();
    updatables_.clear();
    for (size_t i = 0; i < runners_.size(); ++i) runners_[i]->OnSceneCleared();
}

void Scene::BroadcastPause(bool paused) {
    // Walks a snapshot, so objects created by a hook are not notified in this round.
    for (GameObject* obj : AllObjects()) {
        ObjectId id = obj->id_;
        for (size_t i = 0; i < obj->components_.size(); ++i) {
            if (!Resolve(id)) break;
            Component& c = *obj->components_[i];
            if (c.awoken_ && c.enabled_ && obj->activeInHierarchy()) c.OnApplicationPause(paused);
        }
    }
}

void Scene::BroadcastQuit() {
    for (GameObject* obj : AllObjects()) {
        ObjectId id = obj->id_;
        for (size_t i = 0; i < obj->components_.size(); ++i) {
            if (!Resolve(id)) break;
            Component& c = *obj->components_[i];
            if (c.awoken_ && c.enabled_ && obj->activeInHierarchy()) c.OnApplicationQuit();
        }
    }
}

namespace {
// Lists parents before their children and leaves out the starting object, so AllObjects does not
// contain the root.
void CollectObjects(GameObject& obj, std::vector<GameObject*>& out) {
    for (size_t i = 0; i < obj.childCount(); ++i) {
        out.push_back(obj.child(i));
        CollectObjects(*obj.child(i), out);
    }
}
}  // namespace

std::vector<GameObject*> Scene::AllObjects() const {
    std::vector<GameObject*> out;
    CollectObjects(*root_, out);
    return out;
}

GameObject* Scene::Find(std::string_view nameOrPath) const {
    if (nameOrPath.empty()) return nullptr;
    // A path is followed from the root whether or not its objects are active; "/" alone gives the
    // root.
    if (nameOrPath.front() == '/') return root_->FindChild(nameOrPath.substr(1));
    GameObject* firstAny = nullptr;
    for (GameObject* obj : AllObjects()) {
        if (obj->name() != nameOrPath) continue;
        // For a plain name an active object wins over an inactive one earlier in the tree; the
        // first inactive match is the fallback.
        if (obj->activeInHierarchy()) return obj;
        if (!firstAny) firstAny = obj;
    }
    return firstAny;
}

}  // namespace vx
