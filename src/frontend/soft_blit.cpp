#include "frontend/soft_blit.h"

#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>  // and _mm_prefetch with it
#endif

namespace frontend::softblit {

namespace {

constexpr uint32_t kAlpha = 0xff000000u;

// t / 255 to the nearest whole step, for 0 <= t <= 255 * 255.
inline uint32_t div255(uint32_t t) {
  t += 128;
  return (t + (t >> 8)) >> 8;
}

inline uint32_t channel(uint32_t p, int shift) { return (p >> shift) & 255; }

inline uint32_t tinted(uint32_t s, Tint t) {
  return div255(channel(s, 24) * t.a) << 24 | div255(channel(s, 16) * t.r) << 16 | div255(channel(s, 8) * t.g) << 8 |
         div255(channel(s, 0) * t.b);
}

inline uint32_t over(uint32_t s, uint32_t d) {
  const uint32_t a = s >> 24;
  if (a == 0) return d;
  if (a == 255) return s;
  const uint32_t na = 255 - a;
  return div255(255 * a + channel(d, 24) * na) << 24 | div255(channel(s, 16) * a + channel(d, 16) * na) << 16 |
         div255(channel(s, 8) * a + channel(d, 8) * na) << 8 | div255(channel(s, 0) * a + channel(d, 0) * na);
}

// One pixel at a time: the ends of rows, and machines without SSE2.
void rowScalar(const uint32_t* s, uint32_t* d, int n, uint32_t fill, Tint tint, bool blend) {
  const bool tints = !tint.none();
  for (int i = 0; i < n; ++i) {
    uint32_t p = s[i] | fill;
    if (tints) p = tinted(p, tint);
    d[i] = blend ? over(p, d[i]) : p;
  }
}

#if defined(__SSE2__)
// Each 16-bit lane / 255 to the nearest step (lanes up to 255 * 255).
inline __m128i div255x8(__m128i t) {
  t = _mm_add_epi16(t, _mm_set1_epi16(128));
  return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

// Two pixels widened to 16-bit lanes (blue, green, red, alpha each), laid over two others.
inline __m128i over2(__m128i s, __m128i d) {
  const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
  const __m128i na = _mm_sub_epi16(_mm_set1_epi16(255), a);
  // The source's own alpha lane counts as full: the target's alpha is laid over too.
  s = _mm_or_si128(s, _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0));
  return div255x8(_mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(d, na)));
}

void rowSse2(const uint32_t* s, uint32_t* d, int n, uint32_t fill, Tint tint, bool blend) {
  const __m128i zero = _mm_setzero_si128(), alpha = _mm_set1_epi32(static_cast<int>(kAlpha));
  const __m128i fills = _mm_set1_epi32(static_cast<int>(fill));
  const bool tints = !tint.none();
  const __m128i mod = _mm_set_epi16(tint.a, tint.r, tint.g, tint.b, tint.a, tint.r, tint.g, tint.b);
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    __m128i p = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i)), fills);
    if (tints) {
      const __m128i lo = div255x8(_mm_mullo_epi16(_mm_unpacklo_epi8(p, zero), mod));
      const __m128i hi = div255x8(_mm_mullo_epi16(_mm_unpackhi_epi8(p, zero), mod));
      p = _mm_packus_epi16(lo, hi);
    }
    if (blend) {
      const __m128i a = _mm_and_si128(p, alpha);
      if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, zero)) == 0xffff) continue;  // all clear
      if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, alpha)) != 0xffff) {          // not all solid
        const __m128i q = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        p = _mm_packus_epi16(over2(_mm_unpacklo_epi8(p, zero), _mm_unpacklo_epi8(q, zero)),
                             over2(_mm_unpackhi_epi8(p, zero), _mm_unpackhi_epi8(q, zero)));
      }
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), p);
  }
  rowScalar(s + i, d + i, n - i, fill, tint, blend);
}
#endif

}  // namespace

void copy(const Pixels& src, int sx, int sy, Pixels& dst, int dx, int dy, int w, int h, Tint tint, bool blend) {
  if (w <= 0 || h <= 0) return;
  const uint32_t fill = src.alpha ? 0 : kAlpha;
  // A source with no alpha laid over as it is: plain copies of memory.
  if (!src.alpha && tint.none()) blend = false;
  for (int y = 0; y < h; ++y) {
    const uint32_t* s = src.px + static_cast<long>(sy + y) * src.pitch + sx;
    uint32_t* d = dst.px + static_cast<long>(dy + y) * dst.pitch + dx;
#if defined(__SSE2__)
    // Art and screen are mostly cold by the next frame: ask for the rows two
    // ahead while this one is made (a run of tiles is short, too short for the
    // machine to see the stride in time).
    if (y + 2 < h) {
      const char* ns = reinterpret_cast<const char*>(s + 2 * src.pitch);
      const char* nd = reinterpret_cast<const char*>(d + 2 * dst.pitch);
      for (int b = 0; b < w * 4; b += 64) {
        _mm_prefetch(ns + b, _MM_HINT_T0);
        _mm_prefetch(nd + b, _MM_HINT_T0);
      }
    }
#endif
    if (!blend && tint.none() && (src.alpha || !dst.alpha)) {
      std::memcpy(d, s, static_cast<size_t>(w) * 4);
      continue;
    }
#if defined(__SSE2__)
    rowSse2(s, d, w, fill, tint, blend);
#else
    rowScalar(s, d, w, fill, tint, blend);
#endif
  }
}

void fill(Pixels& dst, int x, int y, int w, int h, uint32_t pixel) {
  for (int row = y; row < y + h; ++row) {
    uint32_t* p = dst.px + static_cast<ptrdiff_t>(row) * dst.pitch + x;
    int i = 0;
#if defined(__SSE2__)
    const __m128i four = _mm_set1_epi32(static_cast<int>(pixel));
    for (; i + 4 <= w; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), four);
#endif
    for (; i < w; ++i) p[i] = pixel;
  }
}

}  // namespace frontend::softblit
