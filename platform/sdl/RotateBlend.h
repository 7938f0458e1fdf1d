#pragma once
// Our own drawing of a turned (or flipped, or stretched) picture straight into a 32-bit software
// target, for the software renderer, where SDL would first rotate the whole picture into a new surface
// every frame and then blend it through its slow modulated path. One pass: only the target rows and
// columns the picture covers (clipped) are visited, each sampled from the source with fixed-point
// bilinear filtering, tinted and blended over what is there (straight alpha, as SDL blends).
//
// Needs: an ARGB8888 source, and a target of 32 bits a pixel with the colour in the low 24 bits (ARGB8888
// or XRGB8888); anything else is refused (false) and the caller draws the slow way.
//
// In this header: TurnedQuad, Tint8, SoftGrid, SoftError, the soft rule (SoftBears, KeptSoftShift).
#include <SDL2/SDL.h>

#include <cstddef>
#include <cstdint>
#include <functional>

namespace vx {

struct TurnedQuad {
    float cx = 0, cy = 0;  // the centre on the target, in pixels
    float w = 0, h = 0;    // the size before turning, in target pixels
    float angle = 0;       // degrees, clockwise on screen (y grows downwards), around the centre
    bool flipV = false;    // mirrored top to bottom before turning
    // How far from the picture's centre its pixels that are not clear lie, in its own pixels (see
    // ClearBeyond); 0 when not known. Rows are visited only where they cross that disc: a round glow
    // costs its disc, not its turned square.
    float reach = 0;
};

struct Tint8 {
    uint8_t r = 255, g = 255, b = 255, a = 255;
};

// Draws `src` stretched over `q` into `dst`, inside `clip` (target pixels). `rows` splits the target
// rows between calls: only rows y with y % rowStep == rowPhase are drawn, so workers can share one
// picture. False when a surface's format is not one this draws.
bool BlendTurned(SDL_Surface& dst, const SDL_Rect& clip, const SDL_Surface& src, const TurnedQuad& q,
                 Tint8 tint, int rowPhase = 0, int rowStep = 1);

// What BlendTurned blends, kept to be blended again: the picture's tinted colour and alpha (straight,
// 0 where clear) at every target pixel of `rect`, into `out` (rect.w a row, rect.h rows), rows rowFrom
// to rowTo - 1 of rect only (so workers can share it). False for a format it does not draw.
bool SampleTurned(uint32_t* out, const SDL_Rect& rect, int rowFrom, int rowTo, const SDL_Surface& src,
                  const TurnedQuad& q, Tint8 tint);

// Blends what SampleTurned kept for `rect` over `dst` inside `clip`: BlendTurned's pixels, pixel for
// pixel, without sampling the picture again. False for a target it does not draw into.
bool BlendSampled(SDL_Surface& dst, const SDL_Rect& clip, const uint32_t* samples, const SDL_Rect& rect);

// A soft picture (a glow) kept at a lower resolution: its samples on a grid of cells 2^shift output
// pixels square, cell (i, j) standing for the output block whose top-left pixel is
// ((x + i) << shift, (y + j) << shift) and sampled at that block's centre. The output pixels between
// cells' centres are brought back to full size while blending, bilinearly. Cells are placed on the
// whole output, not on a picture's rectangle, so every pixel comes out the same however it is clipped.
struct SoftGrid {
    int x = 0, y = 0, w = 0, h = 0;  // in cells
    int shift = 1;                   // 1: half the resolution each way, 2: a quarter
};

// The grid whose blend covers `rect` (output pixels) at 1 / 2^shift: one cell more on each side, for
// the pixels between the last cells' centres and the rectangle's edges.
SoftGrid SoftGridFor(const SDL_Rect& rect, int shift);

// SampleTurned on a soft grid: the picture's tinted colour premultiplied by its alpha, and its alpha, at
// every cell's centre, into `out` (grid.w a row), rows rowFrom to rowTo - 1 of the grid only. False for
// a format it does not draw or a shift outside 1..3.
bool SampleTurnedSoft(uint32_t* out, const SoftGrid& grid, int rowFrom, int rowTo, const SDL_Surface& src,
                      const TurnedQuad& q, Tint8 tint);

// Blends what SampleTurnedSoft kept over `dst` inside `clip` (and inside what the grid covers), each
// pixel bilinear between the four cells around it. False for a target it does not draw into.
bool BlendSoft(SDL_Surface& dst, const SDL_Rect& clip, const uint32_t* samples, const SoftGrid& grid);

// Soft cells (as SampleTurnedSoft keeps them: premultiplied) in a light: each colour times its own
// channel of `tint` and its alpha, the alpha times the tint's alpha, into `out` (`count` cells).
void TintSoft(uint32_t* out, const uint32_t* cells, std::size_t count, Tint8 tint);

// How much an ARGB8888 picture changes when kept at 1 / 2^shift of its resolution and brought back to
// full size as BlendSoft brings it (its colour premultiplied by its alpha, over black and over white):
// the largest change of a channel, and their sum over rows rowFrom to rowTo - 1 (a share for a worker).
struct SoftError {
    int max = 0;
    int64_t sum = 0;     // of every pixel's largest change
    int64_t pixels = 0;  // pixels measured
};
SoftError SoftRoundTrip(const SDL_Surface& src, int shift, int rowFrom, int rowTo);

// A picture is soft enough for 1 / 2^shift of its resolution when its round trip changes no channel by
// more than kSoftMax (of 255) and its pixels by at most kSoftMean on average.
inline constexpr int kSoftMax = 48;
inline constexpr double kSoftMean = 1.0;
bool SoftBears(const SoftError& all);
// How many halvings of its resolution a picture bears (0, 1 or 2): half the resolution first, and a
// picture that does not bear it is done with. `roundTrip(shift)` measures the whole picture at that
// shift (the renderer splits it over its band workers); without one, it is measured on this thread.
int SoftShiftMeasured(const SDL_Surface& src, const std::function<SoftError(int shift)>& roundTrip = {});
// The soft rule kept with a picture's pixels where they were made (on a worker, ahead of any frame that
// draws them): KeepSoftShift marks the surface (its userdata), KeptSoftShift reads it back, -1 when the
// pixels carry none.
void KeepSoftShift(SDL_Surface& pixels, int shift);
int KeptSoftShift(const SDL_Surface& pixels);
// The same mark as an opaque pointer (for a texture's userdata): the tag of a shift (0 to 2), and the
// shift a tag stands for (-1 for anything else).
const void* SoftTag(int shift);
int SoftShiftOfTag(const void* tag);

// The distance from the centre of an ARGB8888 picture (w / 2, h / 2, in its pixels) beyond which every
// pixel is clear: the farthest centre of a pixel that is not. 0 for a clear picture or another format.
float ClearBeyond(const SDL_Surface& src);

// Copies `src` (ARGB8888, straight alpha) with its top-left corner at (x, y) into `dst` (as for
// BlendTurned), inside `clip`, multiplied by `tint` and blended: SDL's modulated blended copy, pixel
// for pixel, for a picture whose tint changes every frame (a fade), which SDL's own blit draws slowly.
// False for a format it does not draw.
bool BlendTinted(SDL_Surface& dst, const SDL_Rect& clip, const SDL_Surface& src, int x, int y, Tint8 tint);

// True when the surface is one BlendTurned can draw into.
bool CanBlendInto(const SDL_Surface& dst);

}  // namespace vx
