// The pictures of frames drawn before: kept for frames that come back, put
// back only where all the damage is kept, within their budget.
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "frontend/frame_recall.h"
#include "frontend/sdl_handles.h"

// Pictures are kept for a frame seen lately only, within their budget, the
// least recently used let go of first; one that does not hold all the
// damage puts back nothing.
TEST(FrameRecall, KeepsFramesThatComeBackWithinItsBudget) {
  auto screen = [](Uint32 colour) {
    frontend::SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, 100, 70, 32, SDL_PIXELFORMAT_ARGB8888));
    SDL_FillRect(s.get(), nullptr, colour);
    return s;
  };
  const std::vector<SDL_Rect> damage{{10, 5, 50, 40}, {70, 40, 30, 30}};  // the second at the corner, in cut cells
  const size_t picture = 4 * 32 * 32 * 4 + 4 * 32 * 32 * 4;              // at most 8 cells, and some to spare
  frontend::FrameRecall recall(2 * picture + 4096);
  frontend::SurfacePtr red = screen(0xFFFF0000), green = screen(0xFF00FF00), blue = screen(0xFF0000FF);
  recall.keep(1, damage, *red);
  EXPECT_EQ(recall.pictures(), 0u) << "a frame seen once is not kept";
  frontend::SurfacePtr out = screen(0xFF000000);
  EXPECT_FALSE(recall.restore(1, damage, *out));
  recall.keep(1, damage, *red);
  recall.keep(2, damage, *green);
  recall.keep(2, damage, *green);
  ASSERT_EQ(recall.pictures(), 2u);
  ASSERT_TRUE(recall.restore(1, damage, *out));
  auto at = [&](int x, int y) { return static_cast<Uint32*>(out->pixels)[y * (out->pitch / 4) + x]; };
  EXPECT_EQ(at(10, 5), 0xFFFF0000u);
  EXPECT_EQ(at(99, 69), 0xFFFF0000u);
  EXPECT_EQ(at(59, 44), 0xFFFF0000u);
  EXPECT_EQ(at(60, 44), 0xFF000000u) << "nothing outside the damage";
  EXPECT_EQ(at(9, 5), 0xFF000000u);

  // A third frame: the least recently used (2) goes.
  recall.keep(3, damage, *blue);
  recall.keep(3, damage, *blue);
  EXPECT_LE(recall.bytes(), 2 * picture + 4096);
  EXPECT_FALSE(recall.restore(2, damage, *out));
  ASSERT_TRUE(recall.restore(3, damage, *out));
  EXPECT_EQ(at(10, 5), 0xFF0000FFu);

  // Damage beyond what was kept: nothing put back, until the frame's picture grows.
  SDL_FillRect(out.get(), nullptr, 0xFF000000);
  const std::vector<SDL_Rect> more{{10, 5, 50, 40}, {0, 60, 10, 10}};
  EXPECT_FALSE(recall.restore(3, more, *out));
  EXPECT_EQ(at(10, 5), 0xFF000000u);
  recall.keep(3, more, *blue);
  ASSERT_TRUE(recall.restore(3, more, *out));
  EXPECT_EQ(at(0, 69), 0xFF0000FFu);
  EXPECT_EQ(at(10, 5), 0xFF0000FFu);

  // Two seconds of damaged frames without it: the picture goes.
  for (int i = 0; i < 121; ++i) recall.restore(99, damage, *out);
  recall.keep(5, damage, *blue);
  EXPECT_EQ(recall.pictures(), 0u);
  recall.keep(3, more, *blue);
  recall.keep(3, more, *blue);
  ASSERT_EQ(recall.pictures(), 1u);

  // Another screen size: the pictures are of no use.
  frontend::SurfacePtr bigger(SDL_CreateRGBSurfaceWithFormat(0, 200, 70, 32, SDL_PIXELFORMAT_ARGB8888));
  recall.keep(4, damage, *bigger);
  EXPECT_EQ(recall.pictures(), 0u);
  EXPECT_FALSE(recall.restore(3, damage, *bigger));
}
