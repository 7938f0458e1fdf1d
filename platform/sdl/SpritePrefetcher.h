#pragma once
// Makes the sprites of the game's screens before they are drawn, so that no frame waits for the SVG
// rasteriser: before the first frame, everything the shown screen draws is made at once on worker threads
// (SpriteCache::Prepare); after it, the screens one tap away are laid out where they will be shown
// (without showing them: nothing is switched on, no hook runs) and their sprites made in the
// background (SpriteCache::Prefetch), the largest screens first.
//
// The screens one tap away are found in the tree, not by name: every hidden object whose parent is
// shown, with something to draw under it. Each is listed as it looks once shown (SpriteRequests.h).
//
// It is also the game's picture hint service (platform/engine/PictureHints.h): a hinted view is laid
// out where it will be shown and its pictures are held by the sprite cache (SpriteCache::Hold): made in
// the background before anything else and kept, whatever the budget, until Release.
//
//   SpritePrefetcher prefetch(context);       // the context must outlive it
//   prefetch.BeforeFrame(root);  renderer.Render(root);  prefetch.AfterFrame(root);
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/PictureHints.h"
#include "platform/scene/GameObject.h"
#include "platform/sdl/SpriteRequests.h"

namespace vx {

class SdlContext;

class SpritePrefetcher final : public PictureHints {
public:
    explicit SpritePrefetcher(SdlContext& context) : ctx_(context) {}

    // Before a frame is drawn: the first time, makes what it will draw and waits.
    void BeforeFrame(const GameObject& root);
    // After a frame is drawn: the first time, starts making the hidden screens' sprites.
    void AfterFrame(GameObject& root);
    // A shown picture that takes on other sprites later (a shared background that each screen gives its
    // own picture as it opens): those sprites are made in the background too, at the size the picture
    // is drawn at now. Nothing when `shown` has no image.
    void AlsoAs(const GameObject& shown, const std::vector<std::string>& sprites);

    void WillShow(GameObject& view) override;
    void WillShowAs(GameObject& image, const std::vector<std::string>& sprites) override;
    void WillTurn(GameObject& image) override;
    void Done(GameObject& view) override;
    void Release() override;

    std::size_t prepared() const { return prepared_; }      // pictures asked for before the first frame
    std::size_t prefetched() const { return prefetched_; }  // pictures asked for in the background
    std::size_t screens() const { return screens_; }        // hidden screens found
    std::size_t hinted() const { return hinted_; }          // pictures asked for by hints

private:
    SpriteRequestOptions HintOptions() const;

    SdlContext& ctx_;
    bool before_ = false;
    bool after_ = false;
    std::size_t prepared_ = 0;
    std::size_t prefetched_ = 0;
    std::size_t screens_ = 0;
    std::size_t hinted_ = 0;
    // What each view given to WillShow was last listed with, and what each picture given to WillTurn or
    // WillShowAs was held with (the keys only compared, never followed).
    std::unordered_map<const GameObject*, std::vector<SpriteCache::Request>> byView_;
    std::unordered_map<const GameObject*, std::vector<SpriteCache::Request>> byPicture_;
};

}  // namespace vx
