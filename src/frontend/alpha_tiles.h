#pragma once
// Where a sprite is empty, solid or see-through, in square tiles. The software
// renderer blends every pixel it is given, so drawing a sprite at its own size
// skips the empty tiles and copies the solid ones without blending; on the
// title screen that is most of the frame's cost.
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "frontend/sdl_handles.h"

namespace frontend {

struct AlphaTiles {
  enum Kind : uint8_t { Empty = 0, Solid = 1, Partial = 2 };
  static constexpr int kTile = 32;
  int cols = 0, rows = 0;
  std::vector<uint8_t> kinds;  // row by row
  // Each tile's fingerprint of its pixels, row by row, where it was measured
  // with them (sprites): two images showing a tile alike draw it alike, so a
  // swap of frames redraws only the tiles that differ. Empty: not measured.
  std::vector<uint64_t> looks;

  bool empty() const { return kinds.empty(); }
  Kind at(int col, int row) const { return static_cast<Kind>(kinds[static_cast<size_t>(row) * cols + col]); }
  bool allSolid() const;
  // Every tile the pixels x0 <= x < x1, y0 <= y < y1 reach into is solid.
  bool solidWithin(int x0, int y0, int x1, int y1) const;
  // Measures a surface (any format with alpha; without alpha everything is
  // solid). ARGB8888 is read as it stands, anything else is converted first.
  static AlphaTiles measure(SDL_Surface* s, bool looks = false);
};

// Alpha tiles of an ARGB8888 image (alpha in the top byte of each pixel)
// worked out row by row, as the rows are made.
class AlphaTileRows {
 public:
  // With `looks`, each tile's fingerprint of its pixels too.
  AlphaTileRows(int w, int h, bool looks = false);
  // The next row; its pixels outside [from, to) are clear.
  void add(const Uint32* row, int from, int to);
  // Rows not added count as clear.
  AlphaTiles finish();

 private:
  void closeTileRow();
  AlphaTiles t_;
  int w_ = 0, h_ = 0, y_ = 0;
  std::vector<Uint32> lo_, hi_;  // four bytewise lowest and highest a tile, of the tile row being made
  bool looks_ = false;
  std::vector<uint64_t> sums_;   // four running fingerprints a tile, of the tile row being made
};

// Draws `tex` (w x h, measured as `tiles`) at its own size with its top-left at
// (x, y). With `translucent` (an alpha below one) solid tiles blend as well.
// Renderers on a graphics card get one plain copy.
void drawByTiles(SDL_Renderer* r, SDL_Texture* tex, const AlphaTiles& tiles, int x, int y, int w, int h,
                 bool translucent);

// The format opaque art is best kept in for `r`: that of the window surface a
// software renderer draws on when it is ARGB without its alpha (a plain copy
// is then a copy of memory, not a pixel-by-pixel conversion), else ARGB8888.
Uint32 opaqueFormat(SDL_Renderer* r);

// A blending texture made from `s` with the tiles of its pixels, ready for
// drawByTiles; no texture when SDL cannot make one.
struct TiledTexture {
  TexturePtr texture;
  AlphaTiles tiles;
  int width = 0, height = 0;
};
TiledTexture makeTiledTexture(SDL_Renderer* r, SDL_Surface* s);
// A streaming texture holding a copy of `s` (software renderers): such a
// texture keeps its pixels where a lock finds them, so the frame's plain
// copies read them straight. Art measured all solid takes the window's own
// format. Null when SDL cannot make one.
TexturePtr streamingCopy(SDL_Renderer* r, SDL_Surface* s, const AlphaTiles& tiles);
// The same with the tiles of `s` already measured.
TiledTexture makeTiledTexture(SDL_Renderer* r, SDL_Surface* s, AlphaTiles tiles);

}  // namespace frontend
