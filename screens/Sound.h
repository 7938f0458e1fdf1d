#pragma once
// The sound manager with the music and one source per named effect (the object "SfxManager", at the
// top of the tree beside "Game").
#include "screens/Refs.h"

namespace screens {

struct SoundBank {
    SfxManager* manager = nullptr;
};

SoundBank BuildSound(const Refs& r);

}  // namespace screens
