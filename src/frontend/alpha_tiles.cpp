#include "frontend/alpha_tiles.h"

#include <algorithm>

namespace frontend {

bool AlphaTiles::allSolid() const {
  return !kinds.empty() && std::all_of(kinds.begin(), kinds.end(), [](uint8_t k) { return k == Solid; });
}

AlphaTiles AlphaTiles::measure(SDL_Surface* s) {
  AlphaTiles t;
  if (!s || s->w <= 0 || s->h <= 0) return t;
  t.cols = (s->w + kTile - 1) / kTile;
  t.rows = (s->h + kTile - 1) / kTile;
  t.kinds.assign(static_cast<size_t>(t.cols) * t.rows, Solid);
  if (!s->format->Amask) return t;
  SDL_Surface* rgba = s->format->format == SDL_PIXELFORMAT_RGBA32 ? s : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  if (!rgba) {
    std::fill(t.kinds.begin(), t.kinds.end(), Partial);
    return t;
  }
  SDL_LockSurface(rgba);
  std::vector<uint8_t> lo(t.kinds.size(), 255), hi(t.kinds.size(), 0);
  for (int y = 0; y < rgba->h; ++y) {
    // RGBA32 keeps alpha in the fourth byte of every pixel on any machine.
    const auto* row = static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch;
    const size_t base = static_cast<size_t>(y / kTile) * t.cols;
    for (int x = 0; x < rgba->w; ++x) {
      const uint8_t a = row[x * 4 + 3];
      const size_t i = base + x / kTile;
      lo[i] = std::min(lo[i], a);
      hi[i] = std::max(hi[i], a);
    }
  }
  SDL_UnlockSurface(rgba);
  if (rgba != s) SDL_FreeSurface(rgba);
  for (size_t i = 0; i < t.kinds.size(); ++i) t.kinds[i] = hi[i] == 0 ? Empty : lo[i] == 255 ? Solid : Partial;
  return t;
}

namespace {
bool isSoftware(SDL_Renderer* r) {
  SDL_RendererInfo info;
  return SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}
}  // namespace

void drawByTiles(SDL_Renderer* r, SDL_Texture* tex, const AlphaTiles& tiles, int x, int y, int w, int h,
                 bool translucent) {
  // A graphics card blends for free and prefers one draw to many small ones.
  if (tiles.empty() || !isSoftware(r)) {
    SDL_Rect dst{x, y, w, h};
    SDL_RenderCopy(r, tex, nullptr, &dst);
    return;
  }
  const int k = AlphaTiles::kTile;
  // Runs of equal tiles along a row become one copy each. The solid runs go
  // first, then the see-through ones: tiles never overlap, and each change of
  // blend mode makes SDL work out its blitter again.
  for (AlphaTiles::Kind pass : {AlphaTiles::Solid, AlphaTiles::Partial}) {
    const bool copy = pass == AlphaTiles::Solid && !translucent;
    SDL_SetTextureBlendMode(tex, copy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    for (int row = 0; row < tiles.rows; ++row) {
      int col = 0;
      while (col < tiles.cols) {
        const AlphaTiles::Kind kind = tiles.at(col, row);
        int end = col + 1;
        while (end < tiles.cols && tiles.at(end, row) == kind) ++end;
        if (kind == pass) {
          const int sx = col * k, sy = row * k;
          SDL_Rect src{sx, sy, std::min(end * k, w) - sx, std::min(sy + k, h) - sy};
          SDL_Rect dst{x + sx, y + sy, src.w, src.h};
          SDL_RenderCopy(r, tex, &src, &dst);
        }
        col = end;
      }
    }
  }
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
}

}  // namespace frontend
