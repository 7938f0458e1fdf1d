#pragma once
// The frame's runners as the object model sees them. Timed routines and tweens act on behalf of scene
// objects, but they belong to the engine's frame, not to the tree: the engine owns them and installs
// them in the scene it runs (Scene::Install). The scene tells each installed runner when an object is
// switched off or goes away and when the whole tree is cleared, and knows nothing else of it.
//
// Components reach the routine runner through RoutineHost, which is all StartCoroutine needs of it;
// the tween runner is found with Scene::runner<TweenManager>() (platform/tween/Tween.h: vx::Tweens).
//
// In this header: ObjectRunner, RoutineHost.
#include "platform/scene/ObjectId.h"

namespace vx {

class Scene;
class Routine;  // platform/routines/Routine.h

class ObjectRunner {
public:
    ObjectRunner() = default;
    ObjectRunner(const ObjectRunner&) = delete;
    ObjectRunner& operator=(const ObjectRunner&) = delete;
    // A runner that goes first leaves the scene it is installed in.
    virtual ~ObjectRunner();

    // The object was switched off, or is about to be destroyed (before its components' OnDisable).
    virtual void OnOwnerStopped(ObjectId owner) = 0;
    // The object is gone; its slot may be reused by a new object.
    virtual void OnOwnerGone(ObjectId owner) = 0;
    // Every object is gone (a reload, the end of the scene).
    virtual void OnSceneCleared() = 0;

    // The scene this runner is installed in, or null.
    Scene* installedIn() const { return scene_; }

private:
    friend class Scene;
    Scene* scene_ = nullptr;
};

// What components need of the routine runner: to start a routine for an object and to stop them all.
class RoutineHost : public ObjectRunner {
public:
    // Runs the routine at once up to its first wait, then once a frame while `owner` stays active.
    virtual void Start(ObjectId owner, Routine&& routine) = 0;
    virtual void KillOwner(ObjectId owner) = 0;
};

}  // namespace vx
