/*
 * Sorts the tiles of an image by their alpha and uses the result to draw it with less blending on
 * SDL's software renderer. AlphaTiles::measure feeds a surface row by row to AlphaTileRows, which
 * gathers the extremes of alpha for one tile row at a time and settles the kinds when that row
 * closes; finish comes last, as it hands the tiles over. makeTiledTexture pairs the tiles with a
 * texture, and drawByTiles then copies the solid runs, blends the mixed ones and passes over the
 * empty ones.
 */
#include "frontend/alpha_tiles.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "frontend/draw_list.h"
#include "frontend/hash_mix.h"

namespace frontend {

bool AlphaTiles::allSolid() const {
  // all_of is true of an empty range, so without the first test an image never measured would pass
  // as opaque.
  return !kinds.empty() && std::all_of(kinds.begin(), kinds.end(), [](uint8_t k) { return k == Solid; });
}

bool AlphaTiles::solidWithin(int x0, int y0, int x1, int y1) const {
  if (kinds.empty() || x1 <= x0 || y1 <= y0) return false;
  // The right and bottom edges are exclusive, hence the minus one: an x1 of 32 stays in column 0,
  // 33 reaches column 1. What lies outside the grid is clamped away.
  const int c0 = std::max(0, x0 / kTile), c1 = std::min(cols - 1, (x1 - 1) / kTile);
  const int r0 = std::max(0, y0 / kTile), r1 = std::min(rows - 1, (y1 - 1) / kTile);
  for (int r = r0; r <= r1; ++r)
    for (int c = c0; c <= c1; ++c)
      if (at(c, r) != Solid) return false;
  return true;
}

namespace {

// Folds n ARGB8888 pixels into a tile's four-pixel lowest and highest, byte by
// byte: only the alpha bytes are read in the end, once a tile row closes.
void fold(const Uint32* p, int n, Uint32* lo, Uint32* hi) {
  int i = 0;
#if defined(__SSE2__)
  __m128i vlo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lo));
  __m128i vhi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(hi));
  for (; i + 4 <= n; i += 4) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    vlo = _mm_min_epu8(vlo, v), vhi = _mm_max_epu8(vhi, v);
  }
  // A leftover pixel goes into all four lanes, which does no harm because closeTileRow takes the
  // extreme over the four anyway.
  for (; i < n; ++i) {
    const __m128i v = _mm_set1_epi32(static_cast<int>(p[i]));
    vlo = _mm_min_epu8(vlo, v), vhi = _mm_max_epu8(vhi, v);
  }
  _mm_storeu_si128(reinterpret_cast<__m128i*>(lo), vlo);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(hi), vhi);
#else
  // Alpha alone, in the top byte of the first of the four.
  for (; i < n; ++i) {
    const Uint32 a = p[i] & 0xff000000u;
    lo[0] = std::min(lo[0], a), hi[0] = std::max(hi[0], a);
  }
#endif
}

// Folds pixels x0 <= x < x1 of a tile's row into its four running
// fingerprints (one for each x modulo four, so the four run side by side);
// pixels left clear are folded as zero.
void sum(const Uint32* row, int x0, int x1, int from, int to, uint64_t* s) {
  constexpr uint64_t kOdd = 0x9e3779b97f4a7c15ULL;
  for (int x = x0; x < x1; ++x) {
    const uint64_t p = x >= from && x < to ? row[x] : 0;
    uint64_t& h = s[x & 3];
    // The added one makes clear pixels count: without it a zero pixel would leave a fresh
    // fingerprint at zero.
    h = (h + p + 1) * kOdd;
  }
}

}  // namespace

AlphaTileRows::AlphaTileRows(int w, int h, bool looks) : w_(std::max(w, 0)), h_(std::max(h, 0)), looks_(looks) {
  if (w <= 0 || h <= 0) return;
  // Rounded up so that a cut-off tile still counts: a width of 100 gives 131 / 32 = 4 columns, the
  // last one 4 pixels wide.
  t_.cols = (w + AlphaTiles::kTile - 1) / AlphaTiles::kTile;
  t_.rows = (h + AlphaTiles::kTile - 1) / AlphaTiles::kTile;
  if (looks_) sums_.assign(static_cast<size_t>(t_.cols) * 4, 0);
  t_.kinds.assign(static_cast<size_t>(t_.cols) * t_.rows, AlphaTiles::Empty);
  // The lowest starts at its top and the highest at zero, so the first pixel folded in replaces
  // both.
  lo_.assign(static_cast<size_t>(t_.cols) * 4, 0xffffffffu), hi_.assign(static_cast<size_t>(t_.cols) * 4, 0);
}

void AlphaTileRows::add(const Uint32* row, int from, int to) {
  // Rows past the height are dropped, since they could close a tile row that kinds has no room
  // for.
  if (y_ >= h_) return;
  const int k = AlphaTiles::kTile;
  from = std::max(from, 0), to = std::min(to, w_);
  for (int c = 0; c < t_.cols; ++c) {
    const int x0 = c * k, x1 = std::min(x0 + k, w_);
    const int a = std::max(x0, from), b = std::min(x1, to);
    // One lane at zero is enough, as closeTileRow takes the lowest of the four. The highest stays
    // as it is, so a wholly clear tile still ends up Empty.
    if (a > x0 || b < x1) lo_[c * 4] = 0;  // clear pixels in this tile
    if (a < b) fold(row + a, b - a, &lo_[c * 4], &hi_[c * 4]);
    if (looks_) sum(row, x0, x1, from, to, &sums_[c * 4]);
  }
  if (++y_ % k == 0) closeTileRow();
}

void AlphaTileRows::closeTileRow() {
  // y_ already stands past the last row, hence the minus one: 32 closes tile row 0, and 40, coming
  // from finish, closes tile row 1.
  const int r = (y_ - 1) / AlphaTiles::kTile;
  for (int c = 0; c < t_.cols; ++c) {
    Uint32 lo = 255, hi = 0;
    for (int j = 0; j < 4; ++j) lo = std::min(lo, lo_[c * 4 + j] >> 24), hi = std::max(hi, hi_[c * 4 + j] >> 24);
    t_.kinds[static_cast<size_t>(r) * t_.cols + c] =
        hi == 0 ? AlphaTiles::Empty : lo == 255 ? AlphaTiles::Solid : AlphaTiles::Partial;
    for (int j = 0; j < 4; ++j) lo_[c * 4 + j] = 0xffffffffu, hi_[c * 4 + j] = 0;
    if (!looks_) continue;
    uint64_t h = static_cast<uint64_t>(y_ - r * AlphaTiles::kTile);  // the rows it holds
    for (int j = 0; j < 4; ++j) h = hashMix(h, sums_[c * 4 + j]), sums_[c * 4 + j] = 0;
    t_.looks.push_back(h);
  }
}

AlphaTiles AlphaTileRows::finish() {
  // A tile row cut short: by the image's end as it stands, else by rows left clear.
  if (y_ % AlphaTiles::kTile != 0) {
    // With a height of 40 and 40 rows added, the last tile row holds 8 rows and can still be
    // Solid. With a height of 64 the other 24 count as clear, so the zero keeps its tiles from
    // being Solid.
    if (y_ < h_)
      for (int c = 0; c < t_.cols; ++c) lo_[c * 4] = 0;
    closeTileRow();
  }
  return std::move(t_);
}

namespace {
bool isSoftware(SDL_Renderer* r) {
  // A renderer whose info cannot be read counts as not software.
  SDL_RendererInfo info;
  return SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

}  // namespace

TexturePtr streamingCopy(SDL_Renderer* r, SDL_Surface* s, const AlphaTiles& tiles) {
  SurfacePtr converted;
  if (s->format->format != SDL_PIXELFORMAT_ARGB8888) {
    converted.reset(SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0));
    if (!converted) return nullptr;
    s = converted.get();
  }
  // Both formats take four bytes a pixel with the colours in the same places, so the rows can be
  // copied below without conversion.
  const Uint32 format = !tiles.empty() && tiles.allSolid() ? opaqueFormat(r) : static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888);
  TexturePtr t(SDL_CreateTexture(r, format, SDL_TEXTUREACCESS_STREAMING, s->w, s->h));
  void* px = nullptr;
  int pitch = 0;
  if (!t || SDL_LockTexture(t.get(), nullptr, &px, &pitch) != 0) return nullptr;
  // Copied row by row because the pitch of the texture and that of the surface may differ.
  for (int y = 0; y < s->h; ++y)
    std::memcpy(static_cast<char*>(px) + static_cast<size_t>(y) * pitch,
                static_cast<const char*>(s->pixels) + static_cast<size_t>(y) * s->pitch, static_cast<size_t>(s->w) * 4);
  SDL_UnlockTexture(t.get());
  return t;
}

TiledTexture makeTiledTexture(SDL_Renderer* r, SDL_Surface* s, AlphaTiles tiles) {
  TiledTexture out;
  if (!s) return out;
  if (isSoftware(r)) out.texture = streamingCopy(r, s, tiles);
  // Serves the other renderers, and the software one when the streaming copy failed.
  if (!out.texture) out.texture.reset(SDL_CreateTextureFromSurface(r, s));
  if (!out.texture) return out;
  SDL_SetTextureBlendMode(out.texture.get(), SDL_BLENDMODE_BLEND);
  out.width = s->w;
  out.height = s->h;
  out.tiles = std::move(tiles);
  return out;
}

TiledTexture makeTiledTexture(SDL_Renderer* r, SDL_Surface* s) {
  return s ? makeTiledTexture(r, s, AlphaTiles::measure(s)) : TiledTexture{};
}

AlphaTiles AlphaTiles::measure(SDL_Surface* s, bool looks) {
  AlphaTiles t;
  if (!s || s->w <= 0 || s->h <= 0) return t;
  if (!s->format->Amask) {
    t.cols = (s->w + kTile - 1) / kTile;
    t.rows = (s->h + kTile - 1) / kTile;
    // No pixel needs reading here, and looks stays empty even when asked for.
    t.kinds.assign(static_cast<size_t>(t.cols) * t.rows, Solid);
    return t;
  }
  SDL_Surface* argb =
      s->format->format == SDL_PIXELFORMAT_ARGB8888 ? s : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!argb) {
    t.cols = (s->w + kTile - 1) / kTile;
    t.rows = (s->h + kTile - 1) / kTile;
    // Partial is the kind that is both drawn and blended, so an image that could not be measured
    // still draws correctly, only slower.
    t.kinds.assign(static_cast<size_t>(t.cols) * t.rows, Partial);
    return t;
  }
  SDL_LockSurface(argb);
  AlphaTileRows rows(argb->w, argb->h, looks);
  for (int y = 0; y < argb->h; ++y)
    rows.add(reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + static_cast<size_t>(y) * argb->pitch),
             0, argb->w);
  SDL_UnlockSurface(argb);
  // Only the converted copy is freed; the caller keeps its own surface.
  if (argb != s) SDL_FreeSurface(argb);
  return rows.finish();
}

Uint32 opaqueFormat(SDL_Renderer* r) {
  SDL_Window* w = r && isSoftware(r) ? SDL_RenderGetWindow(r) : nullptr;
  const SDL_Surface* s = w ? SDL_GetWindowSurface(w) : nullptr;
  return s && s->format->format == SDL_PIXELFORMAT_RGB888 ? static_cast<Uint32>(SDL_PIXELFORMAT_RGB888)
                                                          : static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888);
}

void drawByTiles(SDL_Renderer* r, SDL_Texture* tex, const AlphaTiles& tiles, int x, int y, int w, int h,
                 bool translucent) {
  // A graphics card blends for free and prefers one draw to many small ones.
  if (tiles.empty() || !isSoftware(r)) {
    SDL_Rect dst{x, y, w, h};
    gfx::copy(r, tex, nullptr, &dst);
    return;
  }
  const int k = AlphaTiles::kTile;
  // Runs of equal tiles along a row become one copy each. The solid runs go
  // first, then the see-through ones: tiles never overlap, and each change of
  // blend mode makes SDL work out its blitter again.
  for (AlphaTiles::Kind pass : {AlphaTiles::Solid, AlphaTiles::Partial}) {
    // With an alpha below one even solid tiles must mix with what lies beneath, so both passes
    // blend.
    const bool copy = pass == AlphaTiles::Solid && !translucent;
    SDL_SetTextureBlendMode(tex, copy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    for (int row = 0; row < tiles.rows; ++row) {
      int col = 0;
      while (col < tiles.cols) {
        const AlphaTiles::Kind kind = tiles.at(col, row);
        int end = col + 1;
        while (end < tiles.cols && tiles.at(end, row) == kind) ++end;
        // Empty runs match neither pass and so are never drawn.
        if (kind == pass) {
          const int sx = col * k, sy = row * k;
          // The last column and row are cut to the image: with w 100, a run over columns 2 and 3
          // starts at 64 and is 36 wide, not 64.
          SDL_Rect src{sx, sy, std::min(end * k, w) - sx, std::min(sy + k, h) - sy};
          SDL_Rect dst{x + sx, y + sy, src.w, src.h};
          // looks grows only as tile rows close, so equal sizes mean that every tile has a
          // fingerprint.
          if (tiles.looks.size() == tiles.kinds.size()) {
            // Starts from the run's length and mixes in its tiles from left to right, so the value
            // stands for the whole run.
            uint64_t look = static_cast<uint64_t>(end - col);
            for (int c = col; c < end; ++c) look = hashMix(look, tiles.looks[static_cast<size_t>(row) * tiles.cols + c]);
            gfx::copyLooking(r, tex, &src, &dst, look);
          } else {
            gfx::copy(r, tex, &src, &dst);
          }
        }
        col = end;
      }
    }
  }
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
}

}  // namespace frontend
