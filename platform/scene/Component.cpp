/*
 * Links a component to its object and scene: it reports changes of the enabled flag to the scene
 * and starts registered routines by name. StartCoroutine looks up the starter, checks that the
 * object can run it, and passes the scene's RoutineHost to the starter, which creates the routine
 * and hands it over.
 */
#include "platform/scene/Component.h"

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
    // Without an owner only the flag is stored; the scene reads it when the component is attached
    // and activated.
    if (owner_) owner_->scene().OnComponentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && owner_ && owner_->activeInHierarchy();
}

void Component::AddRoutine(const std::string& name, RoutineStarter start) {
    routines_[name] = std::move(start);
}

bool Component::StartCoroutine(const std::string& name, int arg) {
    auto it = routines_.find(name);
    if (it == routines_.end()) {
        if (auto* log = Svc().log)
            log->Error("No routine named " + name + " on " + (owner_ ? owner_->name() : "?"));
        return false;
    }
    if (!owner_ || !owner_->activeInHierarchy() || owner_->destroyPending()) {
        if (auto* log = Svc().log)
            log->Error("A routine cannot start on " + (owner_ ? owner_->name() : std::string("?")) +
                       ": the object is inactive");
        return false;
    }
    RoutineHost* host = owner_->scene().runner<RoutineHost>();
    if (host == nullptr) {
        if (auto* log = Svc().log)
            log->Error("A routine cannot start on " + owner_->name() + ": its scene runs no routines");
        return false;
    }
    // A copy: the routine runs at once and may register routines of its own.
    RoutineStarter start = it->second;
    start(*host, owner_->id(), arg);
    return true;
}

// Stops by object id, so routines started by other components of the same object end too.
void Component::StopAllCoroutines() {
    if (!owner_) return;
    if (RoutineHost* host = owner_->scene().runner<RoutineHost>()) host->KillOwner(owner_->id());
}

}  // namespace vx
