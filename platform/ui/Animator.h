#pragma once
// An animator: named triggers and bools drive a controller whose clips are code. The controller runs
// every frame while the animator is enabled and its object is active.
//
// In this header: AnimatorController, Animator.
#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/scene/Component.h"

namespace vx {

class Animator;

class AnimatorController {
public:
    virtual ~AnimatorController() = default;
    virtual void OnEnable(Animator&) {}
    virtual void Update(Animator& animator, float dt) = 0;
};

class Animator : public Component {
public:
    Animator() { wantsFrameUpdate_ = true; }
    std::unique_ptr<AnimatorController> controller;

    void SetTrigger(const std::string& name) { triggers_.insert(name); }
    void ResetTrigger(const std::string& name) { triggers_.erase(name); }
    bool IsTriggerSet(const std::string& name) const { return triggers_.count(name) != 0; }
    // True once per SetTrigger: the controller consumes it when it acts on it.
    bool ConsumeTrigger(const std::string& name) { return triggers_.erase(name) != 0; }
    void SetBool(const std::string& name, bool v) { bools_[name] = v; }
    bool GetBool(const std::string& name) const {
        auto it = bools_.find(name);
        return it != bools_.end() && it->second;
    }

protected:
    void OnEnable() override {
        if (controller) controller->OnEnable(*this);
    }
    void FrameUpdate(float dt) override {
        if (controller) controller->Update(*this, dt);
    }

private:
    std::set<std::string> triggers_;
    std::map<std::string, bool> bools_;
};

}  // namespace vx
