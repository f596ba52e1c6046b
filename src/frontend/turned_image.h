#pragma once
// Turning an ARGB image about a pivot with bilinear smoothing, pixel for pixel
// as the software renderer turns a texture (same bounds, same sample points,
// same edge ring left clear), without its scratch canvas and blending.
#include <SDL.h>

namespace frontend {

// `flat` (ARGB8888, straight alpha) turned `angle` degrees clockwise about
// `pivot` (pixels from its corner) after the flips. The result holds the turned
// bounds only; `corner` gets where its top-left lies relative to flat's corner.
// Null if a surface cannot be made.
SDL_Surface* turnImage(SDL_Surface* flat, double angle, SDL_FPoint pivot, bool flipX, bool flipY, SDL_Point* corner);

}  // namespace frontend
