#pragma once
// Draws a laid-out scene tree through an SdlContext: clears the output to the letterbox colour, fits
// the canvas into it, then walks the tree in pre-order (a parent under its children, later siblings on
// top), skipping inactive objects and disabled components. Images, texts (with the focused field's
// caret) and particles are drawn; canvas groups fade their subtree, buttons show their pressed and
// disabled looks on their subtree, and rect masks clip their descendants.
#include <SDL2/SDL.h>

#include <cstdint>

#include "platform/scene/GameObject.h"
#include "platform/scene/Math.h"
#include "platform/sdl/CanvasViewport.h"
#include "platform/ui/ParticleSystem.h"

namespace vx {

class SdlContext;
class Image;
class Text;
class ParticleSystem;

class SceneRenderer {
public:
    static constexpr uint32_t kLetterboxRgb = 0x0B0F24;
    static constexpr int kMaxDepth = 256;
    static constexpr float kPressedScale = 0.96f;
    static constexpr float kPressedShade = 0.8f;
    static constexpr float kDisabledAlpha = 0.6f;
    static constexpr float kParticleFadeOut = kParticleFadeOutShare;  // the last part of a life fades out

    explicit SceneRenderer(SdlContext& context);  // the context must outlive the renderer

    // Draws one frame of the tree under `root` (already laid out). Does not present.
    void Render(const GameObject& root);

    const CanvasViewport& viewport() const { return viewport_; }
    struct Stats {
        int objects = 0;  // objects visited
        int draws = 0;    // textures copied
        int culled = 0;   // pictures skipped as outside the clip
    };
    const Stats& stats() const { return stats_; }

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
    struct Quad {
        float cx = 0, cy = 0, w = 0, h = 0, angle = 0;
        bool flip = false;
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // bounds in output pixels
    };

    void Visit(const GameObject& obj, const State& parent);
    void DrawImage(const Image& image, const RectTransform& rt, const Affine& m, const State& st);
    void DrawText(const Text& text, const RectTransform& rt, const Affine& m, const State& st);
    void DrawParticles(const ParticleSystem& ps, const RectTransform& rt, const Affine& m, const State& st);
    static bool MakeQuad(const Rect& local, const Affine& m, Quad& q);
    bool Visible(const Quad& q, const State& st);
    void Copy(SDL_Texture* tex, const Quad& q, Color rgba, const State& st, int snapW = 0, int snapH = 0);
    void ApplyClip(const SDL_Rect& clip);
    static bool Turned(const Quad& q);
    // A solid shade: a filled rectangle (not a stretched, tinted texture).
    void Fill(const Quad& q, Color rgba, const State& st);
    // A turned picture blended by our own code straight into the software target; false when that
    // cannot be done here (a GPU renderer, no pixels), and the caller lets SDL draw it.
    bool DrawTurned(const SDL_Surface* pixels, const Quad& q, Color rgba, const State& st);

    SdlContext& ctx_;
    CanvasViewport viewport_;
    Affine canvasToOutput_;
    Stats stats_;
    SDL_Rect appliedClip_{0, 0, -1, -1};
    bool depthReported_ = false;
};

}  // namespace vx
