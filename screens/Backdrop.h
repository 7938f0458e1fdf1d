#pragma once
// The shared background behind every panel: a full-screen picture and a slow drift of particles.
// Each screen's BackgroundSetter gives both its own look while it is showing.
#include "platform/ui/Graphic.h"
#include "platform/ui/ParticleSystem.h"
#include "screens/Refs.h"

namespace screens {

struct Backdrop {
    vx::Image* picture = nullptr;             // GameManager::background_img
    vx::ParticleSystem* particles = nullptr;  // GameManager::particle_bg
};

Backdrop BuildBackdrop(const Refs& r);

}  // namespace screens
