#pragma once
// Our own drawing of an upright picture stretched (or shrunk) over a rectangle of a 32-bit software
// target: a reveal popping in, a light swelling, a small picture standing in for a larger one. SDL's
// software renderer draws such a copy with a tint in three passes, each through a picture of its own
// made for the copy (the source copied, stretched, then blended modulated), and cannot draw part of it
// without moving its samples. Here every target pixel is sampled once, bilinearly, from the source's
// pixels (texels beyond its edges clear, as BlendTurned samples, or for an opaque picture its edge
// texels repeated, as SDL stretches), tinted and blended over what is there (straight alpha, as SDL
// blends), the same pixel inside any clip. The filter's steps along a row and down a column are worked
// out once a call, not once a pixel.
//
// Needs: an ARGB8888 source and a target BlendTurned draws into (CanBlendInto); anything else is
// refused (false) and the caller draws the slow way.
#include <SDL2/SDL.h>

#include "platform/sdl/RotateBlend.h"

namespace vx {

// Where a stretched picture lands on the target, in target pixels (fractions allowed): its left and
// top edges and its size.
struct StretchRect {
    float x = 0, y = 0, w = 0, h = 0;
};

// How a stretched picture's edges are sampled: its texels beyond them clear (the picture fades out over
// the last half pixel, as a turned one does), or its edge texels repeated (as SDL stretches, for an
// opaque picture: it stays opaque up to the edges of its rectangle, and nothing is drawn past them).
enum class StretchEdges { Clear, Repeat };

// Draws `src` stretched over `to` into `dst`, inside `clip`. Only rows y with y % rowStep == rowPhase
// are drawn, so workers can share one picture. False when a surface's format is not one this draws.
bool BlendStretched(SDL_Surface& dst, const SDL_Rect& clip, const SDL_Surface& src, const StretchRect& to,
                    Tint8 tint, int rowPhase = 0, int rowStep = 1, StretchEdges edges = StretchEdges::Clear);

}  // namespace vx
