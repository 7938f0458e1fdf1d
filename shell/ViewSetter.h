#pragma once
// On a panel with sub-panels: each time its object is activated it switches off the group that the
// previous ViewSetter switched on (ViewManager::panelON) and switches its own group on.
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

class ViewSetter : public vx::Component {
public:
    std::vector<vx::GameObject*> panels;  // authored: the objects to switch on

protected:
    void OnEnable() override;
};
