#pragma once
// Shows another object while its own object is shown (the shade behind the side menu).
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

class ActiveMirror : public vx::Component {
public:
    vx::GameObject* target = nullptr;

protected:
    void OnEnable() override {
        if (target) target->SetActive(true);
    }
    void OnDisable() override {
        if (target) target->SetActive(false);
    }
};
