#pragma once
// The skirmer info screen (the navigator's SkirmerInfo entry, "Skirmer_infoPanel"). For now it says that
// the skirmer's details come in a later update; Back leads to the collection.
#include "scene/Refs.h"

namespace authored {

struct SkirmerInfoScreen {
    vx::GameObject* panel = nullptr;
};

SkirmerInfoScreen BuildSkirmerInfo(const Refs& r);

}  // namespace authored
