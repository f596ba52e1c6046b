#include "frontend/turned_image.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "frontend/sdl_handles.h"

namespace frontend {

namespace {

// Where a turn lands: its whole-pixel bounds relative to the image's corner.
struct TurnPlan {
  int bx = 0, by = 0, bw = 0, bh = 0;
  int quarters = -1;  // 0..3 for a whole number of quarter turns: pixels only move
  double sn = 0, cs = 1;
};

TurnPlan plan(int w, int h, double angle, SDL_FPoint pivot) {
  TurnPlan p;
  const double rad = angle * (M_PI / 180.0);
  p.sn = std::sin(rad), p.cs = std::cos(rad);
  // The bounds of the turned pixel centres, as whole pixels.
  double minX = 1e30, maxX = -1e30, minY = 1e30, maxY = -1e30;
  for (double px : {0.5, w - 0.5})
    for (double py : {0.5, h - 0.5}) {
      const double dx = px - pivot.x, dy = py - pivot.y;
      const double tx = p.cs * dx - p.sn * dy + pivot.x, ty = p.sn * dx + p.cs * dy + pivot.y;
      minX = std::min(minX, tx), maxX = std::max(maxX, tx), minY = std::min(minY, ty), maxY = std::max(maxY, ty);
    }
  p.bx = static_cast<int>(std::floor(minX)), p.by = static_cast<int>(std::floor(minY));
  p.bw = static_cast<int>(std::ceil(maxX)) - p.bx, p.bh = static_cast<int>(std::ceil(maxY)) - p.by;
  if (static_cast<int>(angle / 90) == angle / 90) {
    p.quarters = ((static_cast<int>(angle / 90) % 4) + 4) % 4;
    p.bw = p.quarters & 1 ? h : w, p.bh = p.quarters & 1 ? w : h;
  }
  return p;
}

inline const Uint32* rowOf(const SDL_Surface* s, int y) {
  return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + static_cast<size_t>(y) * s->pitch);
}

// Row y of a quarter turn or a flip, which only moves whole pixels.
void quarterRow(const SDL_Surface* src, Uint32* out, int y, int width, int quarters, bool flipX, bool flipY) {
  const int w = src->w, h = src->h;
  for (int x = 0; x < width; ++x) {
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

// The columns [from, to) of a destination row where `start + x * step` lies in
// [lo, hi), widened by one either side (the exact test trims them after);
// `inv` is 1 / step.
void span(double start, double step, double inv, double lo, double hi, int width, int& from, int& to) {
  if (step == 0) {
    if (start < lo || start >= hi) from = to = 0;
    return;
  }
  double a = (lo - start) * inv, b = (hi - start) * inv;
  if (a > b) std::swap(a, b);
  from = std::max(from, static_cast<int>(std::floor(a)) - 1);
  to = std::min(to, static_cast<int>(std::ceil(b)) + 1);
  to = std::min(to, width);
  from = std::max(from, 0);
}

// Source position of a destination column, in 16.16, and its step per column.
struct Walk {
  int sdx, sdy, stepX, stepY;
  int w, h;
  bool flipX, flipY;
  int ixAt(int x) const {
    const int ix = (sdx + x * stepX) >> 16;
    return flipX ? w - 1 - ix : ix;
  }
  int iyAt(int x) const {
    const int iy = (sdy + x * stepY) >> 16;
    return flipY ? h - 1 - iy : iy;
  }
  // Both neighbours of the sample lie in the image.
  bool inside(int x) const {
    const int ix = ixAt(x), iy = iyAt(x);
    return ix >= 0 && iy >= 0 && ix < w - 1 && iy < h - 1;
  }
};

#if defined(__SSE2__)

// Pixels [from, to) of a row, every sample inside, two at a time. Both lerps
// keep 16 bits of each channel and of each weight (channels as value * 256),
// so only the last step rounds to 8 bits.
template <bool FlipX, bool FlipY>
void bilinearRow(const SDL_Surface* flat, const Walk& k, Uint32* out, int from, int to) {
  const __m128i zero = _mm_setzero_si128();
  const auto* base = static_cast<const Uint8*>(flat->pixels);
  const size_t pitch = static_cast<size_t>(flat->pitch);
  int sdx = k.sdx + from * k.stepX, sdy = k.sdy + from * k.stepY;
  auto at = [&](int sx, int sy) {
    int ix = sx >> 16, iy = sy >> 16;
    if (FlipX) ix = k.w - 1 - ix;
    if (FlipY) iy = k.h - 1 - iy;
    return base + static_cast<size_t>(iy) * pitch + static_cast<size_t>(ix) * 4;
  };
  // The weights of the two columns, four lanes each: the fractions step on in
  // wrapping 16-bit lanes, which keeps them exact.
  auto fractions = [](int s, int step) {
    const short a = static_cast<short>(s & 0xffff), b = static_cast<short>((s + step) & 0xffff);
    return _mm_set_epi16(b, b, b, b, a, a, a, a);
  };
  __m128i ex = fractions(sdx, k.stepX), ey = fractions(sdy, k.stepY);
  const __m128i ex2 = _mm_set1_epi16(static_cast<short>((2 * k.stepX) & 0xffff));
  const __m128i ey2 = _mm_set1_epi16(static_cast<short>((2 * k.stepY) & 0xffff));
  auto lerp = [](__m128i a, __m128i b, __m128i f) {
    // a + (b - a) * f in lanes of value * 256; the sum stays within 16 bits,
    // so the wrapping arithmetic is exact.
    return _mm_add_epi16(_mm_sub_epi16(a, _mm_mulhi_epu16(a, f)), _mm_mulhi_epu16(b, f));
  };
  auto two = [&](const Uint8* a, const Uint8* b) {
    // Columns a and b side by side: their near and far neighbours, each row.
    __m128i top = _mm_unpacklo_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(a)),
                                     _mm_loadl_epi64(reinterpret_cast<const __m128i*>(b)));
    __m128i bottom = _mm_unpacklo_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(a + pitch)),
                                        _mm_loadl_epi64(reinterpret_cast<const __m128i*>(b + pitch)));
    // A flip mirrors the index, not the point: the far neighbour gets the near weight.
    if (FlipY) std::swap(top, bottom);
    __m128i tl = _mm_unpacklo_epi8(zero, top), tr = _mm_unpackhi_epi8(zero, top);
    __m128i bl = _mm_unpacklo_epi8(zero, bottom), br = _mm_unpackhi_epi8(zero, bottom);
    if (FlipX) std::swap(tl, tr), std::swap(bl, br);
    const __m128i px = _mm_srli_epi16(lerp(lerp(tl, bl, ey), lerp(tr, br, ey), ex), 8);
    return _mm_packus_epi16(px, px);
  };
  int x = from;
  for (; x + 2 <= to; x += 2) {
    const __m128i px = two(at(sdx, sdy), at(sdx + k.stepX, sdy + k.stepY));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + x), px);
    sdx += 2 * k.stepX, sdy += 2 * k.stepY;
    ex = _mm_add_epi16(ex, ex2), ey = _mm_add_epi16(ey, ey2);
  }
  if (x < to) {
    const Uint8* p = at(sdx, sdy);
    out[x] = static_cast<Uint32>(_mm_cvtsi128_si32(two(p, p)));
  }
}

#else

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

template <bool FlipX, bool FlipY>
void bilinearRow(const SDL_Surface* flat, const Walk& k, Uint32* out, int from, int to) {
  const int stride = flat->pitch / 4;
  int sdx = k.sdx + from * k.stepX, sdy = k.sdy + from * k.stepY;
  for (int x = from; x < to; ++x, sdx += k.stepX, sdy += k.stepY) {
    int ix = sdx >> 16, iy = sdy >> 16;
    if (FlipX) ix = k.w - 1 - ix;
    if (FlipY) iy = k.h - 1 - iy;
    const Uint32* p = rowOf(flat, iy) + ix;
    Uint32 c00 = p[0], c01 = p[1], c10 = p[stride], c11 = p[stride + 1];
    if (FlipX) std::swap(c00, c01), std::swap(c10, c11);
    if (FlipY) std::swap(c00, c10), std::swap(c01, c11);
    const int ex = sdx & 0xffff, ey = sdy & 0xffff;
    out[x] = lerp(lerp(c00, c01, ex), lerp(c10, c11, ex), ey);
  }
}

#endif

void bilinear(const SDL_Surface* flat, const Walk& k, Uint32* out, int from, int to) {
  if (k.flipX) k.flipY ? bilinearRow<true, true>(flat, k, out, from, to) : bilinearRow<true, false>(flat, k, out, from, to);
  else k.flipY ? bilinearRow<false, true>(flat, k, out, from, to) : bilinearRow<false, false>(flat, k, out, from, to);
}

void clear(Uint32* row, int from, int to) {
  if (from < to) std::memset(row + from, 0, static_cast<size_t>(to - from) * 4);
}

}  // namespace

int ImageTurner::reach(int w, int h) {
  // The turned centres span at most the diagonal; whole pixels add one a side.
  return static_cast<int>(std::ceil(std::hypot(static_cast<double>(w), static_cast<double>(h)))) + 2;
}

bool ImageTurner::turn(SDL_Surface* flat, double angle, SDL_FPoint pivot, bool flipX, bool flipY, Uint32* dst,
                       int pitch, int dstW, int dstH, SDL_Point* corner, AlphaTiles* tiles) {
  if (!flat || flat->w < 1 || flat->h < 1 || flat->format->format != SDL_PIXELFORMAT_ARGB8888 || !dst) return false;
  const int w = flat->w, h = flat->h;
  const TurnPlan p = plan(w, h, angle, pivot);
  if (p.bw > dstW || p.bh > dstH) return false;
  if (static_cast<int>(from_.size()) != dstH) from_.assign(dstH, 0), to_.assign(dstH, 0);
  corner->x = p.bx, corner->y = p.by;
  // Back from each destination pixel centre to the source, in 16.16.
  const int isin = static_cast<int>(-p.sn * 65536.0), icos = static_cast<int>(p.cs * 65536.0);
  const int cx = static_cast<int>(pivot.x * 65536.0), cy = static_cast<int>(pivot.y * 65536.0);
  const int half = 1 << 15;
  const double invCos = icos ? 1.0 / icos : 0.0, invSin = isin ? 1.0 / isin : 0.0;
  // Samples need both neighbours inside: the lower one in [0, w-2], or after a
  // flip (which mirrors the index, not the point) in [1, w-1].
  const double loX = flipX ? 65536.0 : 0.0, hiX = (flipX ? w : w - 1) * 65536.0;
  const double loY = flipY ? 65536.0 : 0.0, hiY = (flipY ? h : h - 1) * 65536.0;
  AlphaTileRows alpha(tiles ? dstW : 0, tiles ? dstH : 0);
  SDL_LockSurface(flat);
  for (int y = 0; y < dstH; ++y) {
    auto* row = reinterpret_cast<Uint32*>(reinterpret_cast<Uint8*>(dst) + static_cast<size_t>(y) * pitch);
    int from = 0, to = 0;
    if (y < p.bh && p.quarters >= 0) {
      to = p.bw;
      quarterRow(flat, row, y, p.bw, p.quarters, flipX, flipY);
    } else if (y < p.bh) {
      const double fx = p.bx + 0.5 - pivot.x, fy = p.by + y + 0.5 - pivot.y;
      const Walk k{static_cast<int>((icos * fx - isin * fy) + cx - half),
                   static_cast<int>((isin * fx + icos * fy) + cy - half), icos, isin, w, h, flipX, flipY};
      to = p.bw;
      span(k.sdx, icos, invCos, loX, hiX, p.bw, from, to);
      span(k.sdy, isin, invSin, loY, hiY, p.bw, from, to);
      // The samples inside are one run of columns: trim the widened ends to it.
      while (from < to && !k.inside(from)) ++from;
      while (to > from && !k.inside(to - 1)) --to;
      if (from < to) bilinear(flat, k, row, from, to);
      else from = to = 0;
    }
    // What the last turn wrote outside this one's run goes clear.
    const int oldFrom = from_[y], oldTo = to_[y];
    if (from >= to) {
      clear(row, oldFrom, oldTo);
    } else {
      clear(row, oldFrom, std::min(oldTo, from));
      clear(row, std::max(oldFrom, to), oldTo);
    }
    from_[y] = from, to_[y] = to;
    if (tiles) alpha.add(row, from, to);
  }
  SDL_UnlockSurface(flat);
  if (tiles) *tiles = alpha.finish();
  return true;
}

SDL_Surface* turnImage(SDL_Surface* flat, double angle, SDL_FPoint pivot, bool flipX, bool flipY, SDL_Point* corner) {
  if (!flat || flat->w < 1 || flat->h < 1) return nullptr;
  const TurnPlan p = plan(flat->w, flat->h, angle, pivot);
  SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, std::max(p.bw, 1), std::max(p.bh, 1), 32, SDL_PIXELFORMAT_ARGB8888));
  if (!out) return nullptr;
  ImageTurner turner;
  if (!turner.turn(flat, angle, pivot, flipX, flipY, static_cast<Uint32*>(out->pixels), out->pitch, out->w, out->h,
                   corner))
    return nullptr;
  return out.release();
}

}  // namespace frontend
