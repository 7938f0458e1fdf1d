/*
 * Stores one screen's background look and writes it into the game manager's shared picture and
 * particle system whenever the component is enabled. Nothing is restored on disable.
 */
#include "shell/BackgroundSetter.h"

#include <utility>

#include "core/GameLog.h"
#include "core/GameManager.h"
#include "platform/scene/GameObject.h"

// Only stores the look: a call made while the component is already enabled shows at its next
// enabling.
void BackgroundSetter::Setup(std::string backgroundSprite, std::string particleSprite,
                             vx::Vec3 particleScale) {
    BackgroundSprite = std::move(backgroundSprite);
    ParticleSprite = std::move(particleSprite);
    ParticleScale = particleScale;
}

void BackgroundSetter::OnEnable() {
    GameManager* gm = GameManager::SGameManager;
    if (!gm) {
        GameLogError("BackgroundSetter on " + gameObject()->Path() +
                     ": no game manager; the background stays");
        return;
    }
    // Picture and particles are handled separately, so a missing one is logged and the other still
    // changes.
    if (gm->background_img)
        gm->background_img->sprite = BackgroundSprite;
    else
        GameLogError("BackgroundSetter: the game manager has no background_img");
    if (vx::ParticleSystem* particles = gm->particle_bg) {
        // Only the first sprite is replaced; an empty list has no element 0 to assign to.
        if (particles->textureSheetSprites.empty())
            particles->textureSheetSprites.push_back(ParticleSprite);
        else
            particles->textureSheetSprites[0] = ParticleSprite;
        particles->gameObject()->rect().localScale = ParticleScale;
    } else {
        GameLogError("BackgroundSetter: the game manager has no particle_bg");
    }
}
