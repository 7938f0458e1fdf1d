/*
 * Swaps groups of sub-panels through the shared ViewManager::panelON: an activation hides what
 * that list holds, shows this object's panels and records them for the next activation to hide.
 */
#include "shell/ViewSetter.h"

#include "core/GameLog.h"
#include "shell/ViewManager.h"

void ViewSetter::OnEnable() {
    ViewManager* vm = ViewManager::SViewManager;
    if (!vm) {
        GameLogError("ViewSetter on " + gameObject()->Path() +
                     ": no panel navigator; the sub-panels are not switched");
        return;
    }
    // Copies: switching objects on and off may activate another ViewSetter, which rewrites panelON.
    const std::vector<vx::GameObject*> previous = vm->panelON;
    for (vx::GameObject* obj : previous)
        if (obj) obj->SetActive(false);
    vm->panelON.clear();
    const std::vector<vx::GameObject*> group = panels;
    for (vx::GameObject* obj : group)
        if (obj) obj->SetActive(true);
    // Appended, not assigned: a ViewSetter activated by the loop above has already recorded its
    // own group here, and that group must stay listed.
    vm->panelON.insert(vm->panelON.end(), group.begin(), group.end());
}
