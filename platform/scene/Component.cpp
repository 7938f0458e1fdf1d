/*
 * Connects a component to its owning object and, through it, to the scene, which is told of
 * enabled changes and whose runner receives the routines. owner_ is null until the component is
 * attached: rect() and scene() need it set, while the other methods here that use it test it
 * first.
 */
#include "platform/scene/Component.h"

#include "platform/routines/RoutineRunner.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/services/Services.h"

namespace vx {

RectTransform& Component::rect() const {
    return owner_->rect();
}
Scene& Component::scene() const {
    return owner_->scene();
}

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (owner_) owner_->scene().OnComponentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && owner_ && owner_->activeInHierarchy();
}

void Component::RegisterRoutine(const std::string& name, RoutineFactory factory) {
    routines_[name] = std::move(factory);
}

bool Component::StartCoroutine(const std::string& name, int arg) {
    auto it = routines_.find(name);
    if (it == routines_.end()) {
        if (auto* log = Svc().log)
            log->Error("No routine named " + name + " on " + (owner_ ? owner_->name() : "?"));
        return false;
    }
    // A coroutine made by the factory begins suspended, so if StartRoutine refuses it, none of its
    // body has run.
    return StartRoutine(it->second(arg));
}

bool Component::StartRoutine(Routine routine) {
    if (!owner_ || !owner_->activeInHierarchy() || owner_->destroyPending()) {
        if (auto* log = Svc().log)
            log->Error("A routine cannot start on " + (owner_ ? owner_->name() : std::string("?")) +
                       ": the object is inactive");
        return false;
    }
    owner_->scene().routines().Start(owner_->id(), std::move(routine));
    return true;
}

void Component::StopAllCoroutines() {
    // Routines are kept by object id, so this also stops those started by other components on the
    // same object.
    if (owner_) owner_->scene().routines().KillOwner(owner_->id());
}

}  // namespace vx
