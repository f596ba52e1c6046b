// Copies made straight into an image's memory: each pixel laid over, replaced
// or tinted as the rounded formula says, in the runs of four and at a row's end
// alike, and nothing outside the rectangle touched.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "frontend/soft_blit.h"

namespace sb = frontend::softblit;

namespace {

struct Case {
  const char* what;
  uint32_t src, dst;
  sb::Tint tint;
  bool blend, srcAlpha, dstAlpha;
  uint32_t want;
};

}  // namespace

TEST(SoftBlit, EachPixelAsTheRoundedFormulaSays) {
  const Case cases[] = {
      {"clear over", 0x00FFFFFF, 0xFF102030, {}, true, true, true, 0xFF102030},
      {"solid over", 0xFF405060, 0xFF102030, {}, true, true, true, 0xFF405060},
      // 0x80 / 255 of white over black: 128 a channel; over a clear target its alpha is the source's.
      {"half over black", 0x80FFFFFF, 0xFF000000, {}, true, true, true, 0xFF808080},
      {"half over clear", 0x80FFFFFF, 0x00000000, {}, true, true, true, 0x80808080},
      // (200 * 100 + 10 * 155) / 255 = 84.5 -> 85 (rounded, where SDL drops it to 84).
      {"rounded", 0x64C8C8C8, 0xFF0A0A0A, {}, true, true, true, 0xFF555555},
      {"replace keeps the alpha", 0x40112233, 0xFFFFFFFF, {}, false, true, true, 0x40112233},
      {"tint halves red", 0xFFFF8040, 0xFF000000, {128, 255, 255, 255}, true, true, true, 0xFF808040},
      // Alpha 255 * 51 / 255 = 51 laid over: (255 * 51 + 0) / 255 = 51 red.
      {"faded to a fifth", 0xFFFF0000, 0xFF000000, {255, 255, 255, 51}, true, true, true, 0xFF330000},
      {"opaque art ignores its top byte", 0x00336699, 0xFF000000, {}, true, false, true, 0xFF336699},
      {"opaque art faded", 0x00FF0000, 0xFF0000FF, {255, 255, 255, 128}, true, false, false, 0xFF80007F},
  };
  for (const Case& c : cases) {
    for (int w : {1, 4, 7}) {  // a tail alone, one run of four, a run and a tail
      std::vector<uint32_t> src(static_cast<size_t>(w), c.src);
      std::vector<uint32_t> dst(static_cast<size_t>(w + 2) * 3, c.dst);
      sb::Pixels from{src.data(), w, w, 1, c.srcAlpha};
      sb::Pixels to{dst.data(), w + 2, w + 2, 3, c.dstAlpha};
      sb::copy(from, 0, 0, to, 1, 1, w, 1, c.tint, c.blend);
      for (int y = 0; y < 3; ++y)
        for (int x = 0; x < w + 2; ++x) {
          const bool inside = y == 1 && x >= 1 && x <= w;
          uint32_t got = dst[static_cast<size_t>(y) * (w + 2) + x];
          uint32_t want = inside ? c.want : c.dst;
          if (!c.dstAlpha) got &= 0xFFFFFF, want &= 0xFFFFFF;  // the top byte of such a target is unused
          EXPECT_EQ(got, want) << c.what << ", width " << w << " at " << x << "," << y;
        }
    }
  }
}
