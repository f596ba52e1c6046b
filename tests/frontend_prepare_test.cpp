// What the drawing keeps and makes ahead: texts that pass (a counter's values)
// go within a few frames while settled ones stay, and sprites rasterised on
// the worker thread are the very pixels of ones rasterised on the spot.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "frontend/art_preparer.h"
#include "frontend/screenshot.h"
#include "frontend/sprite_cache.h"
#include "frontend/text_cache.h"
#include "test_support.h"

namespace {

frontend::TextKey label(const std::string& text) {
  frontend::TextKey k;
  k.text = text;
  k.pixelSize = 40;
  return k;
}

bool samePixels(const SDL_Surface* a, const SDL_Surface* b) {
  if (!a || !b || a->w != b->w || a->h != b->h) return false;
  for (int y = 0; y < a->h; ++y)
    if (std::memcmp(static_cast<const char*>(a->pixels) + y * a->pitch, static_cast<const char*>(b->pixels) + y * b->pitch,
                    static_cast<size_t>(a->w) * 4) != 0)
      return false;
  return true;
}

TEST(TextCacheKeeping, ACounterValueGoesSoonWhileASettledCaptionStays) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  frontend::OffscreenCanvas canvas(200, 200);
  ASSERT_TRUE(canvas.ok()) << canvas.error();
  frontend::TextCache& texts = canvas.drawing().texts();
  for (int frame = 0; frame < 200; ++frame) {
    ASSERT_NE(texts.get(label("Gold " + std::to_string(frame * 7919))), nullptr);
    ASSERT_NE(texts.get(label("Upgrade")), nullptr);
    texts.endFrame();
  }
  EXPECT_LT(texts.size(), 10u) << "a new value every frame does not pile up";
  // The caption goes off screen for a while (its panel closed) and comes back.
  for (int frame = 0; frame < 120; ++frame) {
    texts.get(label("Gold " + std::to_string(frame)));
    texts.endFrame();
  }
  const int renders = texts.renders();
  ASSERT_NE(texts.get(label("Upgrade")), nullptr);
  EXPECT_EQ(texts.renders(), renders) << "the settled caption was kept";
  // A text made ready ahead is there at its first draw.
  texts.prepare(label("Items"));
  EXPECT_FALSE(texts.prepareSome(std::chrono::steady_clock::now() + std::chrono::seconds(5)));
  const int prepared = texts.renders();
  ASSERT_NE(texts.get(label("Items")), nullptr);
  EXPECT_EQ(texts.renders(), prepared);
}

TEST(SpritePreparing, APreparedSpriteIsTheSpriteRasterisedOnTheSpotAndOnlyAtItsSize) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  testsupport::TempDir dir;
  testsupport::writeFile(dir.file("Badge.svg"),
                         R"(<svg xmlns="http://www.w3.org/2000/svg" width="90" height="60"><ellipse cx="45" cy="30" rx="40" ry="26" fill="#fc3"/><rect x="20" y="18" width="50" height="24" fill="#135" opacity="0.5"/></svg>)");
  frontend::DrawingSetup setup;
  setup.spriteDir = dir.path();
  frontend::OffscreenCanvas a(100, 100, setup), b(100, 100, setup);
  ASSERT_TRUE(a.ok() && b.ok());
  frontend::SpriteCache& ahead = a.drawing().sprites();
  frontend::SpriteCache& onTheSpot = b.drawing().sprites();
  ahead.prepare("Badge", 1.7f);
  ahead.prepare("NoSuchSprite", 1);  // missing art is simply not prepared
  ahead.finishPreparing();
  EXPECT_GT(ahead.preparedPixels(), 0u);
  const frontend::SpriteTexture& p = ahead.get("Badge", 1.7f);
  const frontend::SpriteTexture& q = onTheSpot.get("Badge", 1.7f);
  ASSERT_TRUE(p.texture && q.texture);
  EXPECT_EQ(ahead.preparedPixels(), 0u) << "taken";
  EXPECT_EQ(p.texWidth, q.texWidth);
  EXPECT_EQ(p.texHeight, q.texHeight);
  EXPECT_TRUE(samePixels(p.pixels, q.pixels));
  EXPECT_EQ(p.tiles.kinds, q.tiles.kinds);

  // Prepared for one size and asked for a smaller one: rasterised for that size.
  frontend::OffscreenCanvas c(100, 100, setup);
  frontend::SpriteCache& other = c.drawing().sprites();
  other.prepare("Badge", 3);
  other.finishPreparing();
  const frontend::SpriteTexture& r = other.get("Badge", 1.7f);
  EXPECT_EQ(r.texWidth, q.texWidth);
  EXPECT_TRUE(samePixels(r.pixels, q.pixels));
}

TEST(SpritePreparing, ABackdropDrawnLargerGrowsOnTheWorkerWhileTheSmallerTextureServes) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  testsupport::TempDir dir;
  testsupport::writeFile(dir.file("Backdrop.svg"),
                         R"(<svg xmlns="http://www.w3.org/2000/svg" width="1000" height="1100"><rect width="1000" height="1100" fill="#2c3a63"/><circle cx="500" cy="550" r="400" fill="#fc3"/></svg>)");
  frontend::DrawingSetup setup;
  setup.spriteDir = dir.path();
  frontend::OffscreenCanvas canvas(100, 100, setup);
  ASSERT_TRUE(canvas.ok());
  frontend::SpriteCache& sprites = canvas.drawing().sprites();
  ASSERT_EQ(sprites.get("Backdrop", 1).texWidth, 1000);
  const int made = sprites.rasterisations();
  // The camera zooms in: the frame is drawn from the texture there is.
  EXPECT_EQ(sprites.get("Backdrop", 1.8f).texWidth, 1000);
  EXPECT_EQ(sprites.rasterisations(), made) << "nothing rasterised in the frame";
  sprites.finishPreparing();
  const frontend::SpriteTexture& grown = sprites.get("Backdrop", 1.8f);
  EXPECT_EQ(grown.texWidth, 1800);
  EXPECT_EQ(sprites.rasterisations(), made + 1);
  // Small art still grows at once: a bake of it costs little.
  testsupport::writeFile(dir.file("Badge.svg"), R"(<svg xmlns="http://www.w3.org/2000/svg" width="90" height="60"><rect width="90" height="60" fill="#fc3"/></svg>)");
  EXPECT_EQ(sprites.get("Badge", 1).texWidth, 90);
  EXPECT_EQ(sprites.get("Badge", 2).texWidth, 180);
}

// A small image drawing from a sprite folder of its own, holding one sprite.
struct OneSprite {
  OneSprite(const std::string& name, const std::string& svg) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    testsupport::writeFile(dir.file(name + ".svg"), svg);
    setup.spriteDir = dir.path();
    canvas = std::make_unique<frontend::OffscreenCanvas>(100, 100, setup);
  }
  testsupport::TempDir dir;
  frontend::DrawingSetup setup;
  std::unique_ptr<frontend::OffscreenCanvas> canvas;
};

TEST(SpritePreparing, SmallArtUnderAZoomingCameraGrowsOnTheWorkerToo) {
  OneSprite one("Fist", R"(<svg xmlns="http://www.w3.org/2000/svg" width="90" height="60"><circle cx="45" cy="30" r="28" fill="#e9b"/></svg>)");
  ASSERT_TRUE(one.canvas->ok());
  frontend::SpriteCache& sprites = one.canvas->drawing().sprites();
  ASSERT_EQ(sprites.get("Fist", 1).texWidth, 90);
  const int made = sprites.rasterisations();
  EXPECT_EQ(sprites.get("Fist", 1.5f, true).texWidth, 90) << "the smaller texture serves meanwhile";
  EXPECT_EQ(sprites.rasterisations(), made);
  sprites.finishPreparing();
  EXPECT_EQ(sprites.get("Fist", 1.5f, true).texWidth, 135);
  EXPECT_EQ(sprites.rasterisations(), made + 1);
}

TEST(SpritePreparing, ABackdropSolidAtItsOwnSizeStaysSolidWhereItsShapesMeetOffTheGrid) {
  // Sky and floor meet at y = 50: half a pixel off the grid at 1.25 times the size.
  const std::string svg =
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100"><rect width="100" height="50" fill="#c5cfea"/><rect y="50" width="100" height="50" fill="#5f6782"/></svg>)";
  OneSprite one("Stage", svg);
  EXPECT_FALSE(frontend::rasteriseSvg(svg, 125, 125).tiles.allSolid()) << "the seam is part-covered as drawn";
  ASSERT_TRUE(one.canvas->ok());
  frontend::SpriteCache& sprites = one.canvas->drawing().sprites();
  ASSERT_TRUE(sprites.get("Stage", 1).tiles.allSolid());
  const frontend::SpriteTexture& larger = sprites.get("Stage", 1.25f);
  ASSERT_EQ(larger.texHeight, 125);
  EXPECT_TRUE(larger.tiles.allSolid());
  // The seam row keeps the colour the two shapes give it.
  const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(larger.pixels->pixels) + 62 * larger.pixels->pitch);
  const Uint32 seam = row[10];
  EXPECT_EQ(seam >> 24, 255u);
  EXPECT_GT((seam >> 16) & 255, 0x5fu);
  EXPECT_LT((seam >> 16) & 255, 0xc5u);
}

}  // namespace
