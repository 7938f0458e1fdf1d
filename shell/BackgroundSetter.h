#pragma once
// Gives the shared background (GameManager's background_img and particle_bg) the look of the screen
// whose object is being activated. The look stays until another BackgroundSetter is activated.
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Math.h"

class BackgroundSetter : public vx::Component {
public:
    // Authoring: the background picture, the particle picture and the particle system's local scale.
    void Setup(std::string backgroundSprite, std::string particleSprite, vx::Vec3 particleScale);
    const std::string& backgroundSprite() const { return BackgroundSprite; }
    const std::string& particleSprite() const { return ParticleSprite; }
    vx::Vec3 particleScale() const { return ParticleScale; }

protected:
    void OnEnable() override;

private:
    std::string BackgroundSprite;
    std::string ParticleSprite;
    vx::Vec3 ParticleScale{1, 1, 1};
};
