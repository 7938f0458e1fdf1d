/*
 * Creates a full-screen picture and, after it, a sparkle particle system under the canvas, and
 * returns both components so their look can be changed later.
 */
#include "screens/Backdrop.h"

#include "screens/Kit.h"

using namespace kit;

namespace screens {

Backdrop BuildBackdrop(const Refs& r) {
    Backdrop made;
    made.picture = Picture(Fill(r.canvas, "Background"), "bg_main");
    auto* ps = Fill(r.canvas, "BackgroundParticles")->Add<vx::ParticleSystem>();
    ps->textureSheetSprites = {"particle_sparkle"};
    ps->emissionRate = 5;
    ps->maxParticles = 40;
    ps->startColor = {1, 0.95f, 0.8f, 0.55f};
    made.particles = ps;
    return made;
}

}  // namespace screens
