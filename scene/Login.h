#pragma once
// The name screen (the navigator's Login entry, "Login"). For now it says that choosing a name comes in
// a later update; its Back leads to the main menu.
#include "scene/Refs.h"

namespace authored {

struct LoginScreen {
    vx::GameObject* panel = nullptr;
};

LoginScreen BuildLogin(const Refs& r);

}  // namespace authored
