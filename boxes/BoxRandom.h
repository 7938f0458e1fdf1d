#pragma once
// The random source of rolls and reveals: the game's random service, or a fixed stand-in (logged once)
// when none is installed, so a roll never reaches through a missing service.
#include "core/GameLog.h"
#include "platform/services/Random.h"
#include "platform/services/Services.h"

inline vx::Random& BoxRandom() {
    if (vx::Random* r = vx::Svc().random) return *r;
    static vx::Random fallback(1);
    static bool warned = false;
    if (!warned) {
        GameLogError("Boxes: no random service is installed; a fixed sequence is used");
        warned = true;
    }
    return fallback;
}
