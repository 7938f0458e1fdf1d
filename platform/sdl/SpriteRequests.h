#pragma once
// Which sprites a laid-out subtree will draw, and at which pixel sizes, without drawing anything: the
// list the sprite cache makes ahead of time (the first screen on worker threads before its first frame,
// the screens one tap away in the background after it). The sizes follow SceneRenderer's rules exactly
// (a picture's size on the output rounded up, fitted inside its rectangle with preserveAspect, its
// pixels rather than a texture when it is drawn turned on the software target, desaturated under a
// button that is not interactable); SpriteRequestsTest draws what was listed and checks that nothing
// was rasterised while drawing.
//
// Particles are not listed (they come and go), nor, on a shown screen, pictures outside the output or
// their masks.
#include <vector>

#include "platform/scene/GameObject.h"
#include "platform/scene/Math.h"
#include "platform/sdl/CanvasViewport.h"
#include "platform/sdl/SpriteCache.h"

namespace vx {

struct SpriteRequestOptions {
    CanvasViewport viewport;      // where the canvas sits on the output (SdlContext::Viewport)
    bool softwareTarget = false;  // turned pictures are blended from pixels (SdlContext::SoftwareTarget)
    // A hidden screen is listed as it looks once it is shown: its own inactive flag is overlooked, and
    // so are fades (a panel that fades in starts transparent) and where it rests (a menu that slides in
    // waits outside the output; a list shows other rows once scrolled); its inactive children stay out.
    bool asShown = false;
    // Every picture is listed as drawn turned (one that turns while shown, whatever its angle now).
    bool turned = false;
};

// The requests for the subtree under `root` (each one once), in drawing order. `sprites` answers the
// pictures' own proportions for preserveAspect.
std::vector<SpriteCache::Request> ListSpriteRequests(const GameObject& root, SpriteCache& sprites,
                                                     const SpriteRequestOptions& options);

}  // namespace vx
