#pragma once
// The shared background behind every panel: a full-screen picture and a slow drift of particles.
// Each screen's BackgroundSetter gives both its own look while it is showing.
#include "platform/ui/Graphic.h"
#include "platform/ui/ParticleSystem.h"
#include "scene/Refs.h"

namespace authored {

struct Backdrop {
    vx::Image* picture = nullptr;             // GameManager::background_img
    vx::ParticleSystem* particles = nullptr;  // GameManager::particle_bg
};

Backdrop BuildBackdrop(const Refs& r);

}  // namespace authored
