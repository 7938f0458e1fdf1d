#pragma once
// Draws a laid-out scene tree through an SdlContext: clears the output to the letterbox colour, fits
// the canvas into it, then walks the tree in pre-order (a parent under its children, later siblings on
// top), skipping inactive objects and disabled components. Images, texts (with the focused field's
// caret) and particles are drawn; canvas groups fade their subtree, buttons show their pressed and
// disabled looks on their subtree, and rect masks clip their descendants.
//
// A frame is drawn in two steps: the walk gathers the draw items (what is drawn, where, with which tint
// and clip), then they are drawn. Where the output keeps its pixels between frames (the software
// renderer: offscreen, or a window without a GPU), only what changed is drawn again: the items are
// compared with the last frame's (DamageTracker), and only the rectangles where something appeared,
// vanished, moved or changed are cleared and redrawn, each with the clip set to it. The picture is the
// same, pixel for pixel, as a full redraw. A frame where nothing changed draws nothing.
#include <SDL2/SDL.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/scene/GameObject.h"
#include "platform/scene/Math.h"
#include "platform/sdl/BandWorkers.h"
#include "platform/sdl/CanvasViewport.h"
#include "platform/sdl/DamageTracker.h"
#include "platform/sdl/DrawLooks.h"
#include "platform/sdl/OutputQuad.h"
#include "platform/sdl/RotateBlend.h"
#include "platform/sdl/SdlHandles.h"
#include "platform/sdl/TextRenderer.h"
#include "platform/sdl/TintCache.h"
#include "platform/ui/ParticleSystem.h"

namespace vx {

class SdlContext;
class Image;
class Text;
class ParticleSystem;

class SceneRenderer {
public:
    static constexpr uint32_t kLetterboxRgb = 0x0B0F24;
    static constexpr uint32_t kRedrawOutlineRgb = 0xFF20C0;  // the redrawn rectangles, when shown
    static constexpr int kMaxDepth = 256;
    static constexpr float kPressedScale = 0.96f;
    static constexpr float kPressedShade = 0.8f;
    static constexpr float kDisabledAlpha = DrawLooks::kDisabledAlpha;
    static constexpr float kParticleFadeOut = kParticleFadeOutShare;  // the last part of a life fades out

    explicit SceneRenderer(SdlContext& context);  // the context must outlive the renderer

    // Draws one frame of the tree under `root` (already laid out). Does not present. False when nothing
    // had to be drawn: the output already shows this picture (it need not be presented again).
    bool Render(const GameObject& root);

    // Only what changed is redrawn (on by default; where the output does not keep its pixels, as with a
    // GPU renderer, every frame is drawn whole whatever this says).
    void SetDamageTracking(bool on);
    bool damageTracking() const { return tracking_; }
    // The picture the canvas stands on where the output is wider (or taller) than the canvas: it
    // covers the whole output, darkened and softened, and shows in the bars beside the canvas. Asked
    // for every frame (the current screen's background, say); none, or an empty name, leaves the bars
    // a flat colour.
    void SetSurround(std::function<std::string()> sprite) { surround_ = std::move(sprite); }
    static constexpr float kSurroundShade = 0.42f;  // how much of its colour shows
    static constexpr int kSurroundSoften = 12;      // made this many times smaller, then stretched
    // Outlines the rectangles redrawn by the last frame that changed anything (a debugging aid).
    void SetShowRedraw(bool on) { showRedraw_ = on; }
    // The next frame is drawn whole: the window was exposed or resized, the scene was built again.
    void Invalidate() { tracker_.Reset(); }
    // The system is short of memory: the sprite, text and tint caches let go of all but what the
    // current screen draws. With `root` that screen is drawn whole first (not presented) so that all it
    // shows is what stays; without it (nothing may be drawn now) what the last frame drew stays. The
    // next frame is drawn whole, making again whatever it needs.
    void ReleaseMemory(const GameObject* root);
    // Draws the frame last rendered again, whole, from what it gathered (the tree is not walked, no
    // cache starts a new frame): what a full redraw of that frame gives, to compare a partial one with.
    void RedrawWhole();

    const CanvasViewport& viewport() const { return viewport_; }
    struct Stats {
        int objects = 0;        // objects visited
        int draws = 0;          // textures copied
        int culled = 0;         // pictures skipped as outside the clip
        int items = 0;          // draw items gathered
        int rects = 0;          // rectangles redrawn (0: nothing changed)
        int64_t pixels = 0;     // output pixels redrawn
        bool full = false;      // the frame was drawn whole
        int glowsSampled = 0;   // large turned glows sampled anew (at a new angle, tint or place)
        int softMeasured = 0;   // pictures whose soft rule was worked out on the frame (not kept with them)
        int resizedBlends = 0;  // large upright pictures drawn at a new size by our own blend
        int stretched = 0;      // upright pictures stretched from their texture's pixels by our own blend
        int readBack = 0;       // fading or stretched pictures whose pixels were read back from textures
        int underGone = 0;      // pictures kept under a shade let go for a new screen's pictures
    };
    const Stats& stats() const { return stats_; }
    const TintCache& tints() const { return tints_; }
    std::size_t glowSampleBytes() const;  // the large glows' kept samples (see GlowSamples)
    std::size_t fadingBytes() const;      // what fading pictures keep (see FadingPixels)
    // The picture kept under a window's shade (see FreezeUnderCover), in bytes.
    std::size_t underBytes() const {
        return under_.pixels ? static_cast<std::size_t>(under_.pixels->pitch) * under_.pixels->h : 0;
    }

    // A particle's opacity as drawn: startColor's alpha, faded in over fadeIn seconds and out over the
    // last 30% of its life.
    static float ParticleAlpha(float startAlpha, float fadeIn, float age, float life);

private:
    struct State {
        Affine extra;             // canvas to canvas: the pressed buttons' shrink around their centres
        float alpha = 1;          // product of the canvas groups' alphas (and disabled looks)
        float shade = 1;          // colour multiplier of pressed buttons
        bool desaturate = false;  // inside a button that is not interactable
        SDL_Rect clip{0, 0, 0, 0};
        int depth = 0;
    };
    using Quad = OutputQuad;
    // One thing to draw. Its texture or pixels are asked for again when it is drawn: a cache may let
    // go of one while the rest of the frame is gathered.
    struct Item {
        enum class Kind : uint8_t {
            Fill,    // a solid shade
            Sprite,  // a sprite's texture (sprite, pw, ph, desaturate)
            Turned,  // a sprite's pixels blended turned by our own code, else its texture turned by SDL
            Line,    // a text line's texture (segment, outline)
            White,   // the white pixel, tinted and turned (a turned shade)
        };
        Kind kind = Kind::Fill;
        Quad q;
        Color tint;
        SDL_Rect clip{0, 0, 0, 0};
        SDL_Rect bounds{0, 0, 0, 0};  // the output pixels it can reach, inside its clip
        const std::string* sprite = nullptr;
        int pw = 0, ph = 0;
        bool desaturate = false;
        const TextRenderer::Segment* segment = nullptr;
        int outline = 0;
        int snapW = 0, snapH = 0;  // a line drawn at its own size lands on whole pixels
        // Its pixels with its tint baked in, drawn by our own blend at (bx, by); valid until the next
        // frame.
        const TintCache::Baked* baked = nullptr;
        int bx = 0, by = 0;
        // Drawn inside a smaller clip it gives the same pixels as drawn whole (SDL's scaled and turned
        // copies sample differently once clipped: those are drawn whole or not at all; our own turned
        // blending gives each pixel the same inside any clip).
        bool exact = true;
        // A large turned picture blended by our own code: how far from its centre its pixels that are
        // not clear reach, in its own pixels (0: not known), which bounds what it covers.
        float reach = 0;
        // A large picture drawn pixel for pixel whose tint has not held (a fade): blended by our own
        // code from a copy of its texture's pixels (at bx, by) rather than by SDL's slow modulated blit.
        bool fading = false;
        // An upright picture growing or shrinking from frame to frame, blended by our own code (kind
        // Turned): its size is new every frame, so it is not sampled ahead as a held glow is.
        bool resizing = false;
        // An upright picture SDL would stretch from its texture (a reveal popping in, a light swelling,
        // a silhouette): blended by our own code (kind Turned) from its texture's pixels, read back once
        // and kept while it is drawn (StretchPixels). SDL's stretched, modulated copy goes through two
        // temporary pictures every time, and cannot be clipped.
        bool stretched = false;
        // Stretched and opaque: its edge pixels repeated (StretchEdges::Repeat), as SDL stretches it.
        bool repeatEdges = false;
        uint64_t content = 0;  // what its pixels are (SpriteContent)
        uint64_t id = 0;       // everything that decides its pixels
    };

    void Visit(const GameObject& obj, const State& parent);
    // The surround picture in the bars around `canvas`, before anything of the scene.
    void GatherSurround(const SDL_Rect& output, const SDL_Rect& canvas);
    void GatherImage(const Image& image, const RectTransform& rt, const Affine& m, const State& st);
    void GatherText(const Text& text, const RectTransform& rt, const Affine& m, const State& st);
    void GatherParticles(const ParticleSystem& ps, const RectTransform& rt, const Affine& m, const State& st);
    // A large turned picture blended by our own code: its reach (see Item), worked out once a picture.
    float ReachOf(const SDL_Surface& pixels, uint64_t content);
    // A large turned picture is turned again only once its rim would move by kTurnPixels: until then it
    // keeps the angle it was last drawn at, so a slowly turning glow costs a frame only every few.
    void HoldAngle(Item& item, uint64_t content);
    // True when a large upright picture (`image`, the component) was drawn at another size last frame (a
    // picture being scaled, such as a ring of light spreading): SDL would stretch its texture with a
    // slow modulated blit every frame; it is blended by our own code instead, once its pixels are kept.
    bool Resizing(const Item& item, const void* image, uint64_t content);
    // The pixels of a stretched picture's texture (Item::stretched): the sprite cache's when it keeps
    // them at that size, else the copy read back from `texture` (read now when `texture` is given and
    // there is room); null when there are none, and SDL stretches the texture.
    const SDL_Surface* StretchPixels(const std::string& sprite, bool desaturate, uint64_t content, int w,
                                     int h, SDL_Texture* texture);
    // A texture's own pixels (w x h, ARGB8888, straight alpha), copied unblended into a target of our
    // own and read back a band of rows at a time; null when the renderer cannot.
    SurfacePtr ReadBack(SDL_Texture* texture, int w, int h);
    static bool MakeQuad(const Rect& local, const Affine& m, Quad& q);
    bool Visible(const Quad& q, const State& st);
    static bool Turned(const Quad& q);
    // Adds an item: its bounds, whether it may be clipped, and its identity (with the texture or pixels
    // it would be drawn from now, so a sharper texture replacing a stretched one is a change).
    void Add(Item item, const void* source, int sourceW, int sourceH, uint64_t content);
    void AddFill(const Quad& q, Color rgba, const State& st);

    // Items from..to-1 that touch `area` (all of them, each in its own clip, when `whole`).
    void DrawItems(const SDL_Rect& area, bool whole, std::size_t from = 0, std::size_t to = SIZE_MAX);
    // One damaged area (or the whole output), through the picture kept under a cover when it holds.
    void DrawArea(const SDL_Rect& area, bool whole, bool underKept, const std::vector<uint64_t>& underIds);
    // Copies `rect` of the software target into the kept picture under the cover (keep), or back.
    void CopyUnder(SDL_Surface& target, const SDL_Rect& rect, bool keep);
    // The identities of the items under the cover, and the cover, that reach into it.
    std::vector<uint64_t> UnderIds() const;
    // A cover: the topmost shade, at least half as opaque as can be, over at least half the output.
    int FindCover(const SDL_Rect& output) const;
    // True when the cover is an upright opaque shade filling every pixel of its bounds: what lies under
    // it does not show, so no picture of it is kept (the shade is filled again instead).
    bool CoverHides() const;
    // While the same cover stays, what lies under it keeps the items it had when the cover came.
    void FreezeUnderCover(const SDL_Rect& output);
    void Thaw();
    void DrawItem(const Item& item, const SDL_Rect& clip);
    void Copy(SDL_Texture* tex, const Quad& q, Color rgba, const SDL_Rect& clip, int snapW = 0,
              int snapH = 0);
    // A picture with its tint baked in, blended straight into the software target; false when that
    // cannot be done (and the caller draws it modulated).
    bool DrawBaked(const Item& item, const SDL_Rect& clip);
    // A fading picture (see Item) blended by our own code, in bands when large; false when that cannot
    // be done (and the caller lets SDL draw it).
    bool DrawFading(const Item& item, const SDL_Rect& clip);
    void ApplyClip(const SDL_Rect& clip);
    // A solid shade: a filled rectangle (not a stretched, tinted texture).
    void Fill(const Quad& q, Color rgba, const SDL_Rect& clip);
    // A large translucent shade blended by the band workers into the software target, pixel for pixel
    // as SDL blends a filled rectangle; false when it is small or there is no such target.
    bool FillInBands(const Quad& q, Color rgba, const SDL_Rect& clip);
    // A turned picture blended by our own code straight into the software target; false when that
    // cannot be done here (a GPU renderer, no pixels), and the caller lets SDL draw it.
    // With an item's `id` (a large glow), its samples are kept while it holds its angle (GlowSamples);
    // a soft one (SoftShiftOf its pixels, `content`) is sampled at a lower resolution.
    bool DrawTurned(const SDL_Surface* pixels, const Quad& q, Color rgba, const SDL_Rect& clip, float reach,
                    const SDL_Rect& bounds, uint64_t id = 0, uint64_t content = 0);
    // How many halvings of its resolution a picture bears (0, 1 or 2): the most whose round trip
    // (SoftRoundTrip) changes no channel of a pixel by more than kSoftMax and its pixels by at most
    // kSoftMean on average. `known` when the picture's texture was made with it (SpriteCache::SoftShift)
    // or taken from its pixels (KeptSoftShift), else worked out once a picture and size, on the band
    // workers.
    int SoftShiftOf(const SDL_Surface& pixels, uint64_t content, int known = -1);
    // A stretched picture (Item::stretched) blended by our own code (BlendStretched), in bands when
    // large; false when that cannot be done (and the caller lets SDL stretch it).
    bool DrawStretched(const SDL_Surface* pixels, const Quad& q, Color rgba, const SDL_Rect& clip,
                       const SDL_Rect& bounds, bool repeatEdges);
    // Grows the damage until every item that must be drawn whole and touches it lies inside it.
    void CoverWholeItems(std::vector<SDL_Rect>& damage) const;
    void Outline(const std::vector<SDL_Rect>& rects);

    SdlContext& ctx_;
    CanvasViewport viewport_;
    Affine canvasToOutput_;
    Stats stats_;
    SDL_Rect appliedClip_{0, 0, -1, -1};
    bool depthReported_ = false;

    // Large turned pictures and shades are blended in bands of rows on a few threads (made when first
    // needed): up to kBandThreads workers, one fewer than the machine's cores.
    static constexpr int64_t kBandPixels = 128 * 1024;
    static constexpr int kBandThreads = 5;
    std::unique_ptr<BandWorkers> bands_;
    TintCache tints_;

    // What lies under a window's shade is frozen while it is open: the items under it are kept as they
    // were when it opened (the turning rays and rising sparkles stop), and the pixels under the shade,
    // shade included, are kept as one picture, so what moves over it (a sliding panel, a window's pop)
    // is drawn over a copy of it instead of over everything under it drawn again.
    static constexpr int kCoverAlpha = 128;
    int cover_ = -1;  // the cover's place in items_, or -1
    uint64_t coverId_ = 0;
    uint64_t coverCame_ = 0;  // the frame the cover came (0: none yet)
    bool keepUnder_ = true;   // false while a cover changes every frame: nothing under it is kept
    std::vector<Item> frozen_;
    std::deque<std::string> frozenNames_;  // the frozen items' sprite names (their objects may go)
    std::vector<std::shared_ptr<const TextRenderer::Layout>> frozenLayouts_;
    struct Under {
        SurfacePtr pixels;
        SDL_Rect rect{0, 0, 0, 0};  // where on the output (the cover's bounds)
        std::vector<uint64_t> ids;  // what was drawn there (UnderIds)
    };
    Under under_;

    // The pixels of the textures of fading pictures, read back once a fade starts and let go once
    // nothing has faded them for a few frames.
    struct FadingPixels {
        const void* texture = nullptr;
        int w = 0, h = 0;
        uint64_t content = 0;
        SurfacePtr pixels;
        uint64_t used = 0;
        // A soft picture: its cells (SampleTurnedSoft, untinted) on `grid`, placed at (bx, by), in place
        // of its pixels; and those cells in the light last drawn with (TintSoft), for the frame's redraws.
        int bx = 0, by = 0;
        SoftGrid grid;
        std::vector<uint32_t> cells, tinted;
        uint32_t tintedWith = 0;
    };
    static constexpr uint64_t kFadingKept = 3;              // frames
    static constexpr int64_t kReadBackPixels = 128 * 1024;  // read back at a time
    std::vector<FadingPixels> fading_;
    // The pixels of stretched pictures' textures, read back once and let go once not drawn for
    // kFadingKept frames; at most one output's worth of pixels (and always one picture).
    struct StretchCopy {
        uint64_t content = 0;
        int w = 0, h = 0;
        SurfacePtr pixels;
        uint64_t used = 0;
    };
    std::vector<StretchCopy> stretch_;
    uint64_t frame_ = 0;

    // A large turned glow's tinted samples (SampleTurned) at the angle it holds, over its bounds on the
    // output: whatever is redrawn over it while it holds that angle (a reveal popping in, an amount
    // counting up) blends it again from them instead of sampling the picture again. A new angle or
    // tint is sampled anew; a glow not drawn for a few frames lets go of them.
    struct GlowSamples {
        uint64_t id = 0;  // the item's
        SDL_Rect rect{0, 0, 0, 0};
        std::vector<uint32_t> px;
        uint64_t used = 0;
        bool soft = false;  // px holds SampleTurnedSoft's cells on `grid`, else SampleTurned's pixels
        SoftGrid grid;
    };
    static constexpr std::size_t kGlowsKept = 2;
    std::vector<GlowSamples> glows_;
    static constexpr float kTurnPixels = 9;
    static constexpr std::size_t kMaxReaches = 256;
    std::unordered_map<uint64_t, float> reaches_;  // by picture and size
    // How many halvings a picture bears (SoftBears), by picture and size.
    std::unordered_map<uint64_t, int> softShifts_;
    // Where large turned pictures were drawn, by everything that places them but their angle: the last
    // frame's, and this one's being gathered.
    std::unordered_map<uint64_t, Quad> heldQuads_, nextHeldQuads_;
    // The sizes large upright pictures were drawn at, by picture component and clip: the last
    // frame's, and this one's being gathered.
    // With them the size of the pixels made for it by a worker once it began to change (0: none yet).
    struct DrawnSize {
        Vec2 size;
        int pw = 0, ph = 0;
    };
    std::unordered_map<uint64_t, DrawnSize> drawnSizes_, nextDrawnSizes_;

    std::vector<Item> items_;
    std::vector<std::shared_ptr<const TextRenderer::Layout>> layouts_;  // this frame's, for its items
    DamageTracker tracker_;
    int textureGeneration_ = 0;  // the context's, when this renderer last drew
    std::function<std::string()> surround_;
    std::string surroundSprite_;  // this frame's (its items point at it)
    bool tracking_ = true;
    bool showRedraw_ = false;
    std::vector<SDL_Rect> outlined_;  // drawn over last frame: redrawn this one
    int outW_ = -1, outH_ = -1;
    SDL_Rect canvasPx_{0, 0, 0, 0};
};

}  // namespace vx
