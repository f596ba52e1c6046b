#include "frontend/turned_image.h"

#include <algorithm>
#include <cmath>

namespace frontend {

namespace {

// Each 8-bit lane of `a` toward `b` by f/65536, truncating the way the
// renderer's fixed-point lerp does.
inline Uint32 lerp(Uint32 a, Uint32 b, int f) {
  Uint32 out = 0;
  for (int s = 0; s < 32; s += 8) {
    const int ca = static_cast<int>((a >> s) & 255), cb = static_cast<int>((b >> s) & 255);
    out |= static_cast<Uint32>((((cb - ca) * f) >> 16) + ca) << s;
  }
  return out;
}

inline const Uint32* rowOf(const SDL_Surface* s, int y) {
  return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + static_cast<size_t>(y) * s->pitch);
}

// A quarter turn or a flip only moves whole pixels.
void turnQuarters(const SDL_Surface* src, SDL_Surface* dst, int quarters, bool flipX, bool flipY) {
  const int w = src->w, h = src->h;
  for (int y = 0; y < dst->h; ++y) {
    auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) + static_cast<size_t>(y) * dst->pitch);
    for (int x = 0; x < dst->w; ++x) {
      int sx, sy;
      switch (quarters) {
        case 0: sx = x, sy = y; break;
        case 1: sx = y, sy = h - 1 - x; break;
        case 2: sx = w - 1 - x, sy = h - 1 - y; break;
        default: sx = w - 1 - y, sy = x; break;
      }
      if (flipX) sx = w - 1 - sx;
      if (flipY) sy = h - 1 - sy;
      out[x] = rowOf(src, sy)[sx];
    }
  }
}

// The columns [from, to) of a destination row where `start + x * step` lies in
// [lo, hi), widened by one either side (the exact test is made per pixel).
void span(double start, double step, double lo, double hi, int width, int& from, int& to) {
  if (step == 0) {
    if (start < lo || start >= hi) from = to = 0;
    return;
  }
  double a = (lo - start) / step, b = (hi - start) / step;
  if (a > b) std::swap(a, b);
  from = std::max(from, static_cast<int>(std::floor(a)) - 1);
  to = std::min(to, static_cast<int>(std::ceil(b)) + 1);
  to = std::min(to, width);
  from = std::max(from, 0);
}

}  // namespace

SDL_Surface* turnImage(SDL_Surface* flat, double angle, SDL_FPoint pivot, bool flipX, bool flipY, SDL_Point* corner) {
  if (!flat || flat->w < 1 || flat->h < 1) return nullptr;
  const int w = flat->w, h = flat->h;
  const double rad = angle * (M_PI / 180.0), sn = std::sin(rad), cs = std::cos(rad);
  // The bounds of the turned pixel centres, as whole pixels.
  double minX = 1e30, maxX = -1e30, minY = 1e30, maxY = -1e30;
  for (double px : {0.5, w - 0.5})
    for (double py : {0.5, h - 0.5}) {
      const double dx = px - pivot.x, dy = py - pivot.y;
      const double tx = cs * dx - sn * dy + pivot.x, ty = sn * dx + cs * dy + pivot.y;
      minX = std::min(minX, tx), maxX = std::max(maxX, tx), minY = std::min(minY, ty), maxY = std::max(maxY, ty);
    }
  const int bx = static_cast<int>(std::floor(minX)), by = static_cast<int>(std::floor(minY));
  int bw = static_cast<int>(std::ceil(maxX)) - bx, bh = static_cast<int>(std::ceil(maxY)) - by;
  const bool quarter = static_cast<int>(angle / 90) == angle / 90;
  int quarters = 0;
  if (quarter) {
    quarters = ((static_cast<int>(angle / 90) % 4) + 4) % 4;
    bw = quarters & 1 ? h : w, bh = quarters & 1 ? w : h;
  }
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, std::max(bw, 1), std::max(bh, 1), 32, SDL_PIXELFORMAT_ARGB8888);
  if (!out) return nullptr;
  corner->x = bx, corner->y = by;
  SDL_LockSurface(flat);
  if (quarter) {
    turnQuarters(flat, out, quarters, flipX, flipY);
    SDL_UnlockSurface(flat);
    return out;
  }
  SDL_memset(out->pixels, 0, static_cast<size_t>(out->pitch) * out->h);
  // Back from each destination pixel centre to the source, in 16.16.
  const int isin = static_cast<int>(-sn * 65536.0), icos = static_cast<int>(cs * 65536.0);
  const int cx = static_cast<int>(pivot.x * 65536.0), cy = static_cast<int>(pivot.y * 65536.0);
  const int half = 1 << 15;
  // Samples need both neighbours inside: the lower one in [0, w-2], or after a
  // flip (which mirrors the index, not the point) in [1, w-1].
  const double loX = flipX ? 65536.0 : 0.0, hiX = (flipX ? w : w - 1) * 65536.0;
  const double loY = flipY ? 65536.0 : 0.0, hiY = (flipY ? h : h - 1) * 65536.0;
  const int stride = flat->pitch / 4;
  for (int y = 0; y < bh; ++y) {
    const double fx = bx + 0.5 - pivot.x, fy = by + y + 0.5 - pivot.y;
    int sdx = static_cast<int>((icos * fx - isin * fy) + cx - half);
    int sdy = static_cast<int>((isin * fx + icos * fy) + cy - half);
    int from = 0, to = bw;
    span(sdx, icos, loX, hiX, bw, from, to);
    span(sdy, isin, loY, hiY, bw, from, to);
    if (from >= to) continue;
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + static_cast<size_t>(y) * out->pitch);
    sdx += from * icos, sdy += from * isin;
    for (int x = from; x < to; ++x, sdx += icos, sdy += isin) {
      int ix = sdx >> 16, iy = sdy >> 16;
      if (flipX) ix = w - 1 - ix;
      if (flipY) iy = h - 1 - iy;
      if (ix < 0 || iy < 0 || ix >= w - 1 || iy >= h - 1) continue;
      const Uint32* p = rowOf(flat, iy) + ix;
      Uint32 c00 = p[0], c01 = p[1], c10 = p[stride], c11 = p[stride + 1];
      if (flipX) std::swap(c00, c01), std::swap(c10, c11);
      if (flipY) std::swap(c00, c10), std::swap(c01, c11);
      const int ex = sdx & 0xffff, ey = sdy & 0xffff;
      row[x] = lerp(lerp(c00, c01, ex), lerp(c10, c11, ex), ey);
    }
  }
  SDL_UnlockSurface(flat);
  return out;
}

}  // namespace frontend
