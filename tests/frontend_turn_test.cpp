// Turned world parts: the bilinear turn against the software renderer's own,
// one slot per turning part turned again in place as its angle moves, and the
// alpha tiles worked out on the way.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "frontend/alpha_tiles.h"
#include "frontend/baked_sprites.h"
#include "frontend/sdl_handles.h"
#include "frontend/turned_image.h"

using namespace frontend;

namespace {

SurfacePtr argb(int w, int h) { return SurfacePtr(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)); }

Uint32& at(SDL_Surface* s, int x, int y) {
  return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + static_cast<size_t>(y) * s->pitch)[x];
}

// Art with every kind of tile: clear round the edge, a solid core, and noise
// in between, so a sample taken from the wrong place or channel shows.
SurfacePtr art(int w, int h, Uint32 seed) {
  SurfacePtr s = argb(w, h);
  Uint32 r = seed;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      r ^= r << 13, r ^= r >> 17, r ^= r << 5;
      const double dx = (x + 0.5) / w - 0.5, dy = (y + 0.5) / h - 0.5, d = dx * dx + dy * dy;
      const Uint32 a = d > 0.2 ? 0 : d < 0.04 ? 255 : r >> 24;
      at(s.get(), x, y) = a << 24 | (r & 0xffffff);
    }
  return s;
}

struct SoftCanvas {
  SurfacePtr target;
  RendererPtr renderer;
  SoftCanvas(int w, int h) : target(argb(w, h)), renderer(SDL_CreateSoftwareRenderer(target.get())) {}
};

// A streaming texture's pixels as the software renderer keeps them.
std::vector<Uint32> pixelsOf(SDL_Texture* t, int w, int h) {
  void* px = nullptr;
  int pitch = 0;
  std::vector<Uint32> out;
  if (SDL_LockTexture(t, nullptr, &px, &pitch) != 0) return out;
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(px) + static_cast<size_t>(y) * pitch);
    out.insert(out.end(), row, row + w);
  }
  SDL_UnlockTexture(t);
  return out;
}

}  // namespace

TEST(TurnedImage, MatchesTheSoftwareRenderersTurnWithEveryFlip) {
  const int w = 61, h = 97;
  SurfacePtr flat = art(w, h, 7);
  struct Case {
    double angle;
    SDL_FPoint pivot;
    int flip;
  } cases[] = {{23, {30.5f, 48.5f}, 0},
               {-67.3, {12, 80}, SDL_FLIP_HORIZONTAL},
               {141, {44.2f, 9.7f}, SDL_FLIP_VERTICAL},
               {-152.5, {30, 30}, SDL_FLIP_HORIZONTAL | SDL_FLIP_VERTICAL},
               {90, {30.5f, 48.5f}, 0},
               {0, {20, 20}, SDL_FLIP_HORIZONTAL}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    // The renderer's own: the art copied turned onto a clear canvas.
    SoftCanvas ref(400, 400);
    ASSERT_TRUE(ref.renderer);
    TexturePtr tex(SDL_CreateTexture(ref.renderer.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h));
    ASSERT_TRUE(tex);
    SDL_UpdateTexture(tex.get(), nullptr, flat->pixels, flat->pitch);
    SDL_SetTextureScaleMode(tex.get(), SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(tex.get(), SDL_BLENDMODE_NONE);
    const SDL_FRect box{150, 140, w, h};
    SDL_RenderCopyExF(ref.renderer.get(), tex.get(), nullptr, &box, c.angle, &c.pivot, SDL_RendererFlip(c.flip));
    SDL_Point corner{0, 0};
    SurfacePtr mine(turnImage(flat.get(), c.angle, c.pivot, c.flip & SDL_FLIP_HORIZONTAL, c.flip & SDL_FLIP_VERTICAL,
                              &corner));
    ASSERT_TRUE(mine);
    int worst = 0, lit = 0;
    for (int y = 0; y < 400; ++y)
      for (int x = 0; x < 400; ++x) {
        const int mx = x - 150 - corner.x, my = y - 140 - corner.y;
        const Uint32 want = mx >= 0 && my >= 0 && mx < mine->w && my < mine->h ? at(mine.get(), mx, my) : 0;
        const Uint32 got = at(ref.target.get(), x, y);
        lit += got != 0;
        for (int sh = 0; sh < 32; sh += 8)
          worst = std::max(worst, std::abs(static_cast<int>((want >> sh) & 255) - static_cast<int>((got >> sh) & 255)));
      }
    EXPECT_GT(lit, w * h / 2);
    EXPECT_LE(worst, 2);
  }
}

TEST(TurnedImage, AReusedSlotHoldsJustTheTurnOfTheMomentAndItsTiles) {
  SoftCanvas canvas(64, 64);
  ASSERT_TRUE(canvas.renderer);
  BakedSprites baked(canvas.renderer.get());
  const int w = 61, h = 97;
  SurfacePtr flat = art(w, h, 11);
  SpriteTexture s;
  s.pixels = flat.get(), s.texWidth = w, s.texHeight = h;
  // Wide bounds, then narrow, then a moved pivot and whole quarter turns: a
  // pixel the last turn left behind would show beside the fresh one.
  struct Step {
    double angle;
    SDL_FPoint pivot;
  } sweep[] = {{45, {30.5f, 48.5f}}, {3, {30.5f, 48.5f}}, {-120.25, {30.5f, 48.5f}}, {-120.25, {2, 90}},
               {90, {2, 90}},       {89.5, {2, 90}},     {180, {40, 10}},          {0.01, {40, 10}},
               {-33, {30.5f, 48.5f}}};
  const int flips[] = {0, SDL_FLIP_HORIZONTAL, SDL_FLIP_VERTICAL, SDL_FLIP_HORIZONTAL | SDL_FLIP_VERTICAL};
  for (int flip : flips)
    for (const Step& step : sweep) {
      SCOPED_TRACE(::testing::Message() << "flip " << flip << " angle " << step.angle);
      const BakedSprite* b = baked.turned("Forearm", s, w, h, SDL_Color{255, 255, 255, 255}, step.angle, step.pivot, flip);
      ASSERT_TRUE(b);
      SDL_Point corner{0, 0};
      SurfacePtr fresh(turnImage(flat.get(), step.angle, step.pivot, flip & SDL_FLIP_HORIZONTAL,
                                 flip & SDL_FLIP_VERTICAL, &corner));
      ASSERT_TRUE(fresh);
      EXPECT_EQ(b->offsetX, corner.x);
      EXPECT_EQ(b->offsetY, corner.y);
      std::vector<Uint32> px = pixelsOf(b->texture, b->width, b->height);
      ASSERT_EQ(px.size(), static_cast<size_t>(b->width) * b->height);
      int wrong = 0;
      for (int y = 0; y < b->height; ++y)
        for (int x = 0; x < b->width; ++x) {
          const Uint32 want = x < fresh->w && y < fresh->h ? at(fresh.get(), x, y) : 0;
          wrong += px[static_cast<size_t>(y) * b->width + x] != want;
        }
      EXPECT_EQ(wrong, 0);
      // The tiles worked out while turning are those of the pixels.
      SurfacePtr held(SDL_CreateRGBSurfaceWithFormatFrom(px.data(), b->width, b->height, 32, b->width * 4,
                                                         SDL_PIXELFORMAT_ARGB8888));
      const AlphaTiles measured = AlphaTiles::measure(held.get());
      EXPECT_EQ(b->tiles.cols, measured.cols);
      EXPECT_EQ(b->tiles.rows, measured.rows);
      EXPECT_EQ(b->tiles.kinds, measured.kinds);
      baked.endFrame();
    }
  // One slot for each flip, however many angles it was turned to.
  EXPECT_EQ(baked.size(), 4u);
}

TEST(TurnedImage, SlotsTurnOnlyWhenTheAngleMovesAndGoWhenNoLongerDrawn) {
  SoftCanvas canvas(64, 64);
  ASSERT_TRUE(canvas.renderer);
  BakedSprites baked(canvas.renderer.get());
  SurfacePtr flat = art(24, 77, 5);
  SpriteTexture s;
  s.pixels = flat.get(), s.texWidth = 24, s.texHeight = 77;
  const SDL_Color tint{255, 200, 120, 255};
  auto frame = [&](double a, double b) {
    // Two plates of the same art, each at its own angle.
    const BakedSprite* one = baked.turned("Plate1", s, 30, 70, tint, a, SDL_FPoint{15, 35}, 0);
    const BakedSprite* two = baked.turned("Plate1", s, 30, 70, tint, b, SDL_FPoint{15, 35}, 0);
    baked.endFrame();
    return one && two && one->texture != two->texture;
  };
  ASSERT_TRUE(frame(10, -10));
  EXPECT_EQ(baked.bakes(), 2);
  EXPECT_EQ(baked.size(), 2u);
  ASSERT_TRUE(frame(10, -10));
  EXPECT_EQ(baked.bakes(), 2) << "the same angles again: nothing turned";
  for (int i = 0; i < 200; ++i) ASSERT_TRUE(frame(10 + i * 0.7, -10 - i * 0.3));
  EXPECT_EQ(baked.bakes(), 2 + 2 * 199);
  EXPECT_EQ(baked.size(), 2u) << "the cache keeps one slot a part, not one bake an angle";
  // Both plates gone from the scene: their slots go before long.
  for (uint64_t i = 0; i < BakedSprites::kIdleTurnFrames + 40; ++i) baked.endFrame();
  EXPECT_EQ(baked.size(), 0u);
}

TEST(AlphaTiles, MeasuresEmptySolidAndSeeThroughTilesInAnyFormat) {
  // 70 x 40: a short last tile column and row. Tiles (col,row): (0,0) solid,
  // (1,0) one see-through pixel, (2,0) clear, (0,1) clear but one faint pixel,
  // (1,1) clear, (2,1) solid.
  SurfacePtr s = argb(70, 40);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 70; ++x) {
      const int col = x / 32, row = y / 32;
      const bool solid = (col == 0 && row == 0) || (col == 1 && row == 0) || (col == 2 && row == 1);
      at(s.get(), x, y) = solid ? 0xff336699u : 0x00ffffffu;
    }
  at(s.get(), 40, 7) = 0xfe336699u;
  at(s.get(), 31, 39) = 0x01000000u;
  const std::vector<uint8_t> want = {AlphaTiles::Solid, AlphaTiles::Partial, AlphaTiles::Empty,
                                     AlphaTiles::Partial, AlphaTiles::Empty, AlphaTiles::Solid};
  const Uint32 formats[] = {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_RGBA32};
  for (Uint32 f : formats) {
    SCOPED_TRACE(SDL_GetPixelFormatName(f));
    SurfacePtr c(SDL_ConvertSurfaceFormat(s.get(), f, 0));
    ASSERT_TRUE(c);
    const AlphaTiles t = AlphaTiles::measure(c.get());
    EXPECT_EQ(t.cols, 3);
    EXPECT_EQ(t.rows, 2);
    EXPECT_EQ(t.kinds, want);
  }
  // Row by row, rows never given count as clear: the first tile row's tiles
  // now all hold clear pixels, the second is empty.
  AlphaTileRows rows(70, 40);
  for (int y = 0; y < 20; ++y) rows.add(&at(s.get(), 0, y), 0, 70);
  EXPECT_EQ(rows.finish().kinds, (std::vector<uint8_t>{AlphaTiles::Partial, AlphaTiles::Partial, AlphaTiles::Empty,
                                                       AlphaTiles::Empty, AlphaTiles::Empty, AlphaTiles::Empty}));
}
