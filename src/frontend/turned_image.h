#pragma once
// Turning an ARGB image about a pivot with bilinear smoothing, sampled as the
// software renderer turns a texture (same bounds, same sample points, same
// edge ring left clear), without its scratch canvas and blending.
#include <SDL.h>

#include <vector>

#include "frontend/alpha_tiles.h"

namespace frontend {

// Turns into one reused block of pixels, frame after frame: only the pixels
// inside the turned art are worked out, and what the previous turn left
// outside the new one is cleared, so the block never needs wiping.
class ImageTurner {
 public:
  // The side of a square that holds a w x h image's turned bounds at any angle.
  static int reach(int w, int h);

  // `flat` (ARGB8888, straight alpha) turned `angle` degrees clockwise about
  // `pivot` (pixels from its corner) after the flips, written with its turned
  // bounds at the corner of `dst` (ARGB8888, `pitch` bytes a row, dstW x dstH,
  // clear except for what this turner wrote last). `corner` gets where the
  // bounds' top-left lies relative to flat's corner; `tiles`, when given, the
  // alpha tiles of the whole of dst. False (dst untouched) if the bounds do
  // not fit or flat is not ARGB8888.
  bool turn(SDL_Surface* flat, double angle, SDL_FPoint pivot, bool flipX, bool flipY, Uint32* dst, int pitch,
            int dstW, int dstH, SDL_Point* corner, AlphaTiles* tiles = nullptr);
  // dst was wiped or replaced: nothing of an earlier turn is left in it.
  void forget() { from_.clear(), to_.clear(); }

 private:
  std::vector<int> from_, to_;  // per row of dst, the columns the last turn wrote
};

// A fresh turn of `flat` (as above) in a surface the size of its turned
// bounds; `corner` gets where its top-left lies relative to flat's corner.
// Null if a surface cannot be made.
SDL_Surface* turnImage(SDL_Surface* flat, double angle, SDL_FPoint pivot, bool flipX, bool flipY, SDL_Point* corner);

}  // namespace frontend
