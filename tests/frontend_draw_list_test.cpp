// Frames drawn incrementally (only their damage) against the same frames drawn
// whole on a second image: every pixel must agree, whatever changed between
// frames: a moved, recoloured, added, removed or reordered call, a stretched
// or turned copy half inside the damage, a texture rewritten in place.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <functional>
#include <random>
#include <vector>

#include "app/game_app.h"
#include "challenges/challenge_manager.h"
#include "core/data_ctrl.h"
#include "core/player_manager.h"
#include "dumbbells/dumbbell_panel.h"
#include "frontend/alpha_tiles.h"
#include "frontend/draw_list.h"
#include "frontend/screenshot.h"
#include "frontend/sdl_handles.h"
#include "headless_game.h"
#include "presentation/camera_shake.h"
#include "presentation/panel_on_off_manager.h"
#include "presentation/ui_manager.h"
#include "training/gold_mode_manager.h"

using frontend::DamageStats;
using frontend::IncrementalFrames;
namespace gfx = frontend::gfx;

namespace {

constexpr int kW = 320, kH = 480;

struct Target {
  frontend::SurfacePtr surface{SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888)};
  frontend::RendererPtr renderer{SDL_CreateSoftwareRenderer(surface.get())};
};

// A texture with a soft-edged disc and a stripe, so stretching and turning show.
// `streaming`: the kind of texture the software renderer's copies read straight.
SDL_Texture* artFor(SDL_Renderer* r, int size, Uint32 seed, bool streaming = false) {
  frontend::SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888));
  auto* px = static_cast<Uint32*>(s->pixels);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float dx = x - size / 2.0f, dy = y - size / 2.0f, d = std::sqrt(dx * dx + dy * dy) / (size / 2.0f);
      const Uint32 a = d >= 1 ? 0 : d > 0.8f ? static_cast<Uint32>((1 - d) * 5 * 255) : 255;
      const Uint32 rgb = (x / 3 + y + seed) % 7 < 2 ? 0x202020 : (0x40A0F0 ^ (seed * 0x10305));
      px[y * (s->pitch / 4) + x] = (a << 24) | (rgb & 0xFFFFFF);
    }
  SDL_Texture* t = streaming ? SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, size, size)
                             : SDL_CreateTextureFromSurface(r, s.get());
  if (streaming) SDL_UpdateTexture(t, nullptr, s->pixels, s->pitch);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  return t;
}

// One thing drawn: what kind of call, where, in what colour.
struct Thing {
  int kind;  // 0 copy at own size, 1 stretched copy, 2 turned copy, 3 fill, 4 triangle fan
  float x, y, w, h, angle;
  Uint8 r, g, b, a;
  int art;
  bool clipped;
};

struct Scene {
  std::vector<Thing> things;
  void draw(SDL_Renderer* r, const std::vector<SDL_Texture*>& art) const {
    SDL_RenderSetClipRect(r, nullptr);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, 27, 36, 64, 255);
    const SDL_FRect all{0, 0, kW, kH};
    gfx::fillRectF(r, &all);
    for (const Thing& t : things) {
      const SDL_Rect clip{40, 60, 200, 300};
      SDL_RenderSetClipRect(r, t.clipped ? &clip : nullptr);
      SDL_Texture* tex = art[t.art];
      const SDL_FRect dst{t.x, t.y, t.w, t.h};
      if (t.kind <= 2) {
        SDL_SetTextureColorMod(tex, t.r, t.g, t.b);
        SDL_SetTextureAlphaMod(tex, t.a);
      }
      if (t.kind == 0) {
        int w, h;
        SDL_QueryTexture(tex, nullptr, nullptr, &w, &h);
        const SDL_Rect at{static_cast<int>(t.x), static_cast<int>(t.y), w, h};
        gfx::copy(r, tex, nullptr, &at);
      } else if (t.kind == 1) {
        gfx::copyF(r, tex, nullptr, &dst);
      } else if (t.kind == 2) {
        const SDL_FPoint c{t.w / 2, t.h / 3};
        gfx::copyExF(r, tex, nullptr, &dst, t.angle, &c, SDL_FLIP_HORIZONTAL);
      } else if (t.kind == 3) {
        SDL_SetRenderDrawBlendMode(r, t.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(r, t.r, t.g, t.b, t.a);
        gfx::fillRectF(r, &dst);
      } else {
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        const SDL_Color c{t.r, t.g, t.b, t.a};
        std::vector<SDL_Vertex> v = {{{t.x + t.w / 2, t.y + t.h / 2}, c, {0.5f, 0.5f}}};
        for (int i = 0; i <= 5; ++i) {
          const float a = i * 0.9f + t.angle * 0.01f;
          v.push_back({{t.x + t.w / 2 + std::sin(a) * t.w / 2, t.y + t.h / 2 - std::cos(a) * t.h / 2}, c,
                       {0.5f + std::sin(a) / 2, 0.5f - std::cos(a) / 2}});
        }
        std::vector<int> idx;
        for (int i = 1; i + 1 < static_cast<int>(v.size()); ++i) idx.insert(idx.end(), {0, i, i + 1});
        gfx::geometry(r, t.art % 2 ? tex : nullptr, v.data(), static_cast<int>(v.size()), idx.data(),
                      static_cast<int>(idx.size()));
      }
    }
  }
};

int worstDifference(SDL_Surface* a, SDL_Surface* b) {
  int worst = 0;
  for (int y = 0; y < a->h; ++y) {
    const auto* ra = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(a->pixels) + y * a->pitch);
    const auto* rb = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(b->pixels) + y * b->pitch);
    for (int x = 0; x < a->w; ++x)
      for (int s = 0; s < 24; s += 8)
        worst = std::max(worst, std::abs(static_cast<int>((ra[x] >> s) & 255) - static_cast<int>((rb[x] >> s) & 255)));
  }
  return worst;
}

struct DrawListTest : ::testing::Test {
  Target incremental, whole;
  std::vector<SDL_Texture*> artA, artB;  // the same art on each renderer
  IncrementalFrames frames;
  // With copies made straight into the images: the whole frame goes by a list
  // too, and a third image drawn by SDL alone shows how far the two ways part.
  bool straight = false;
  Target bySdl;
  std::vector<SDL_Texture*> artC;
  IncrementalFrames wholeFrames;
  int straightCalls = 0, worstAgainstSdl = 0;

  void SetUp() override {
    ASSERT_TRUE(incremental.renderer && whole.renderer && bySdl.renderer);
    makeArt(false);
  }
  void makeArt(bool streaming) {
    dropArt();
    for (int i = 0; i < 3; ++i) {
      artA.push_back(artFor(incremental.renderer.get(), 24 + 16 * i, i, streaming));
      artB.push_back(artFor(whole.renderer.get(), 24 + 16 * i, i, streaming));
      artC.push_back(artFor(bySdl.renderer.get(), 24 + 16 * i, i, streaming));
    }
  }
  void dropArt() {
    for (auto* list : {&artA, &artB, &artC}) {
      for (auto* t : *list) SDL_DestroyTexture(t);
      list->clear();
    }
  }
  void TearDown() override { dropArt(); }
  // Draws `s` both ways and returns what the incremental pass did.
  DamageStats both(const Scene& s) {
    SDL_Surface* screen = straight ? incremental.surface.get() : nullptr;
    const DamageStats st = frames.draw(incremental.renderer.get(), screen, [&] { s.draw(incremental.renderer.get(), artA); });
    if (straight) {
      wholeFrames.invalidate();
      wholeFrames.draw(whole.renderer.get(), whole.surface.get(), [&] { s.draw(whole.renderer.get(), artB); });
      s.draw(bySdl.renderer.get(), artC);
      SDL_RenderPresent(bySdl.renderer.get());
      straightCalls += st.straight;
    } else {
      s.draw(whole.renderer.get(), artB);
    }
    SDL_RenderPresent(incremental.renderer.get());
    SDL_RenderPresent(whole.renderer.get());
    if (straight) worstAgainstSdl = std::max(worstAgainstSdl, worstDifference(whole.surface.get(), bySdl.surface.get()));
    return st;
  }
  void playRandomFrames(unsigned seed);
};

}  // namespace

// 150 frames of random changes to a random scene, each drawn both ways.
void DrawListTest::playRandomFrames(unsigned seed) {
  std::mt19937 rng(seed);
  auto uni = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
  auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
  auto randomThing = [&] {
    Thing t{pick(5), uni(-20, kW - 20), uni(-20, kH - 20), uni(10, 90), uni(10, 90), uni(-180, 180),
            static_cast<Uint8>(pick(256)), static_cast<Uint8>(pick(256)), static_cast<Uint8>(pick(256)),
            static_cast<Uint8>(pick(3) == 0 ? 255 : 60 + pick(190)), pick(3), pick(4) == 0};
    return t;
  };
  Scene s;
  for (int i = 0; i < 40; ++i) s.things.push_back(randomThing());
  DamageStats first = both(s);
  if (seed == 11) {
    EXPECT_TRUE(first.full);
  }
  EXPECT_EQ(worstDifference(incremental.surface.get(), whole.surface.get()), 0);

  int partial = 0;
  for (int frame = 0; frame < 150; ++frame) {
    const int change = pick(7);
    Thing& t = s.things[pick(static_cast<int>(s.things.size()))];
    switch (change) {
      case 0: t.x += uni(-6, 6), t.y += uni(-6, 6); break;
      case 1: t.angle += uni(-10, 10); break;
      case 2: t.r = static_cast<Uint8>(pick(256)), t.a = static_cast<Uint8>(40 + pick(216)); break;
      case 3: s.things.insert(s.things.begin() + pick(static_cast<int>(s.things.size())), randomThing()); break;
      case 4:
        if (s.things.size() > 10) s.things.erase(s.things.begin() + pick(static_cast<int>(s.things.size())));
        break;
      case 5: std::swap(s.things[pick(static_cast<int>(s.things.size()))], t); break;
      default: break;  // nothing changed at all
    }
    const DamageStats st = both(s);
    if (change == 6) {
      EXPECT_FALSE(st.full);
      EXPECT_EQ(st.calls, 0) << "an unchanged frame draws nothing";
    }
    partial += !st.full;
    ASSERT_EQ(worstDifference(incremental.surface.get(), whole.surface.get()), 0) << "seed " << seed << ", frame " << frame;
  }
  EXPECT_GT(partial, 100);  // most frames really were drawn in part
}

TEST_F(DrawListTest, OnlyTheDamageIsRedrawnAndEveryPixelAgreesWithAWholeFrame) {
  // 21: a stretched copy held whole by one damaged rectangle and cut by another.
  for (unsigned seed : {11u, 12u, 13u, 21u}) playRandomFrames(seed);
}

TEST_F(DrawListTest, CopiesMadeStraightIntoTheImageAgreeWithAWholeFrameAndWithSdl) {
  straight = true;
  makeArt(true);
  playRandomFrames(21);
  EXPECT_GT(straightCalls, 100);
  // Rounding to the nearest step where SDL drops the remainder: a step or so a
  // layer, over the layers of the scene.
  EXPECT_LE(worstAgainstSdl, 4);
}

TEST_F(DrawListTest, SolidFillsMadeStraightAreTheSoftwareRenderersOwnPixels) {
  straight = true;
  makeArt(true);
  Scene s;
  // Boxes off the pixel grid, thinner than a pixel, clipped and reaching out;
  // a=255 blended or not, and a see-through one left to SDL.
  s.things.push_back({3, 10.7f, 20.2f, 50.5f, 30.9f, 0, 200, 40, 40, 255, 0, false});
  s.things.push_back({3, 30.2f, 40.6f, 0.4f, 80.0f, 0, 40, 200, 40, 255, 0, false});
  s.things.push_back({3, 20.0f, 50.5f, 260.3f, 300.7f, 0, 40, 40, 200, 255, 0, true});
  s.things.push_back({3, -15.5f, 400.5f, 400.0f, 200.0f, 0, 250, 250, 10, 255, 0, false});
  s.things.push_back({3, 100.0f, 100.0f, 60.0f, 60.0f, 0, 250, 250, 250, 128, 0, false});
  both(s);
  EXPECT_GE(straightCalls, 5);  // the backdrop and four boxes
  EXPECT_EQ(worstAgainstSdl, 0);
}

TEST_F(DrawListTest, ATextureRewrittenInPlaceOrANewOneAtAnOldAddressIsDamage) {
  Scene s;
  s.things.push_back({0, 100, 100, 0, 0, 0, 255, 255, 255, 255, 0, false});
  both(s);
  // New pixels in the same texture, told with a new serial.
  for (SDL_Texture* t : {artA[0], artB[0]}) {
    const Uint32 red = 0xFFFF0000;
    std::vector<Uint32> px(24 * 24, red);
    SDL_UpdateTexture(t, nullptr, px.data(), 24 * 4);
  }
  frontend::textureChanged(artA[0]);
  const DamageStats st = both(s);
  EXPECT_FALSE(st.full);
  EXPECT_GT(st.pixels, 0);
  EXPECT_EQ(worstDifference(incremental.surface.get(), whole.surface.get()), 0);

  // A texture destroyed and another made: even at the same address it is new.
  SDL_DestroyTexture(artA[0]);
  SDL_DestroyTexture(artB[0]);
  artA[0] = artFor(incremental.renderer.get(), 24, 5);
  artB[0] = artFor(whole.renderer.get(), 24, 5);
  both(s);
  EXPECT_EQ(worstDifference(incremental.surface.get(), whole.surface.get()), 0);
}

TEST_F(DrawListTest, SwappingArtRedrawsOnlyTheTilesThatLookDifferent) {
  // Frames of one picture (solid, with a see-through edge) drawn in turn at one
  // place, as the title's figure is: the second alike but for a patch near a
  // corner, the third alike in nothing.
  struct Frame {
    SDL_Texture* tex[2];  // on the incremental and on the whole target
    frontend::AlphaTiles tiles;
  };
  auto make = [&](Uint32 patch, Uint32 base) {
    frontend::SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, 160, 128, 32, SDL_PIXELFORMAT_ARGB8888));
    auto* px = static_cast<Uint32*>(s->pixels);
    for (int y = 0; y < s->h; ++y)
      for (int x = 0; x < s->w; ++x)
        px[y * (s->pitch / 4) + x] = x > 150 ? 0x80000000u | (base & 0xFFFFFF) : x >= 100 && x < 124 && y < 24 ? patch : base;
    Frame f{{SDL_CreateTextureFromSurface(incremental.renderer.get(), s.get()),
             SDL_CreateTextureFromSurface(whole.renderer.get(), s.get())},
            frontend::AlphaTiles::measure(s.get(), true)};
    for (SDL_Texture* t : f.tex) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return f;
  };
  const Frame frames3[] = {make(0xFF20A040u, 0xFFE0C090u), make(0xFFD03030u, 0xFFE0C090u), make(0xFF3050D0u, 0xFF5060A0u)};
  auto show = [&](const Frame& f) {
    auto paint = [&](SDL_Renderer* r, SDL_Texture* t) {
      SDL_RenderSetClipRect(r, nullptr);
      SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(r, 27, 36, 64, 255);
      const SDL_FRect all{0, 0, kW, kH};
      gfx::fillRectF(r, &all);
      frontend::drawByTiles(r, t, f.tiles, 70, 90, 160, 128, false);
    };
    const DamageStats st = frames.draw(incremental.renderer.get(), nullptr, [&] { paint(incremental.renderer.get(), f.tex[0]); });
    paint(whole.renderer.get(), f.tex[1]);
    SDL_RenderPresent(incremental.renderer.get());
    SDL_RenderPresent(whole.renderer.get());
    EXPECT_EQ(worstDifference(incremental.surface.get(), whole.surface.get()), 0);
    return st.pixels;
  };
  show(frames3[0]);
  const long swapped = show(frames3[1]);
  const long unlike = show(frames3[2]);
  EXPECT_GE(unlike, 160 * 128) << "nothing alike: all of it";
  EXPECT_GT(swapped, 0) << "the patch is drawn";
  EXPECT_LT(swapped, unlike / 2) << "the tiles alike stay as they are: the patch's row of tiles";
  for (const Frame& f : frames3)
    for (SDL_Texture* t : f.tex) SDL_DestroyTexture(t);
}

TEST_F(DrawListTest, FramesThatComeBackArePutBackFromTheirPicturesAndAgreeWithAWholeFrame) {
  straight = true;
  makeArt(true);
  // A scene stepping up and down through three heights, as the breathing
  // figure does, and one flipping between two looks, as the title's does.
  Scene s;
  std::mt19937 rng(5);
  for (int i = 0; i < 30; ++i)
    s.things.push_back({static_cast<int>(rng() % 5), static_cast<float>(rng() % 280), static_cast<float>(rng() % 440), 40, 50,
                        static_cast<float>(rng() % 90), 200, 180, 160, static_cast<Uint8>(i % 3 ? 255 : 140), static_cast<int>(rng() % 3),
                        i % 7 == 0});
  int recalled = 0, frame = 0;
  auto show = [&](const Scene& shown) {
    const DamageStats st = both(shown);
    recalled += st.recalled;
    if (st.recalled) {
      EXPECT_EQ(st.calls, 0);
    }
    ASSERT_EQ(worstDifference(incremental.surface.get(), whole.surface.get()), 0) << "frame " << frame;
    ++frame;
  };
  for (int cycle = 0; cycle < 4; ++cycle)
    for (int height : {0, 1, 2, 1}) {
      Scene h = s;
      for (int i = 0; i < 10; ++i) h.things[i].y -= 3.0f * height;
      show(h);
    }
  // Seen in the first round, kept in the second, put back from the third on.
  EXPECT_GE(recalled, 8);
  Scene look = s;
  look.things[12].r = 40, look.things[20].kind = 3;
  const int stepped = recalled;
  for (int flip = 0; flip < 6; ++flip) show(flip % 2 ? s : look);
  EXPECT_GE(recalled - stepped, 2) << "the flips back and forth after the first two";

  // The same calls on art rewritten in place are another frame.
  for (SDL_Texture* t : {artA[1], artB[1]}) {
    std::vector<Uint32> px(40 * 40, 0xFFFF2020u);
    SDL_UpdateTexture(t, nullptr, px.data(), 40 * 4);
  }
  frontend::textureChanged(artA[1]);
  const int before = recalled;
  show(look);
  show(s);
  EXPECT_EQ(recalled, before);
}

TEST_F(DrawListTest, AfterTheTargetIsLostTheNextFrameIsWhole) {
  Scene s;
  s.things.push_back({3, 10, 10, 50, 50, 0, 200, 30, 30, 255, 0, false});
  both(s);
  SDL_FillRect(incremental.surface.get(), nullptr, 0);  // a new window surface
  frames.invalidate();
  EXPECT_TRUE(both(s).full);
  EXPECT_EQ(worstDifference(incremental.surface.get(), whole.surface.get()), 0);
}

namespace {

// The real game, drawn on two 1080 x 1920 images: incrementally and whole.
struct DrawListGame : ::testing::Test {
  static app::Options options() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    return testsupport::gameOptions(false);
  }
  app::GameApp game{options()};
  frontend::OffscreenCanvas incremental{1080, 1920}, whole{1080, 1920};
  void SetUp() override {
    game.start();
    ASSERT_TRUE(incremental.ok() && whole.ok());
    whole.setIncremental(false);
  }
};

}  // namespace

// The real game: training taps, pickups flying, numbers counting, panels
// opening and a list scrolling, each frame drawn incrementally and whole.
TEST_F(DrawListGame, TheGymDrawnIncrementallyMatchesItDrawnWholeFrameByFrame) {
  for (int i = 0; i < 5; ++i) game.stepFrame();
  engine::Game& g = game.game();
  int partial = 0;
  long drawn = 0;
  auto frame = [&](const char* what, int n) {
    for (int i = 0; i < n; ++i) {
      game.stepFrame();
      incremental.draw(g);
      whole.draw(g);
      partial += !incremental.lastDamage().full;
      drawn += incremental.lastDamage().pixels;
      ASSERT_EQ(worstDifference(incremental.surface(), whole.surface()), 0) << what << ", frame " << i;
    }
  };
  auto tap = [&](const char* name) {
    engine::GameObject* o = g.findWidget(name);
    ASSERT_NE(o, nullptr) << name;
    g.pressWidget(*o);
    g.releaseWidget(*o);
  };
  frame("at rest", 3);
  for (int lift = 0; lift < 6; ++lift) {
    tap("TapArea");
    frame("lifting", 9);
  }
  frame("pickups landing", 40);
  PanelOnOffManager::instance->PanelOnOff(PanelOnOffManager::kDumbbell);
  frame("dumbbell panel opening", 10);
  engine::GameObject& list = *DumbbellPanel::instance->ScrollView;
  for (int i = 0; i < 12; ++i) {
    list.scrollView->scrollY += 37;
    frame("list scrolling", 1);
  }
  PanelOnOffManager::instance->PanelOnOff(PanelOnOffManager::kUpgrade);
  frame("upgrade panel", 6);
  PanelOnOffManager::instance->PanelOnOff(PanelOnOffManager::kUpgrade);
  frame("closed again", 6);
  // Fever and gold mode: the skin's tint pulses every frame, drawn over art
  // baked once in white rather than baked again for every shade.
  DataCtrl::dataCtrl->feverCount = 200;
  DataCtrl::dataCtrl->goldModeCount = 300;
  GoldModeManager::instance->GoldModeBtn();
  frame("fever starting", 30);
  ASSERT_TRUE(UIManager::instance->isFever && GoldModeManager::instance->isGoldMode);
  const auto bakes = [&] {
    return incremental.drawing().scene().baked().bakes() + incremental.drawing().scene().widgetBakes().bakes();
  };
  const int before = bakes();
  frame("fever pulsing", 60);
  EXPECT_LE(bakes() - before, 6) << "a pulsing tint is not baked again shade by shade";
  PanelOnOffManager::instance->PanelOnOff(PanelOnOffManager::kUpgrade);
  tap("TapArea");
  frame("fever with the upgrade panel open", 20);
  EXPECT_GT(partial, 60);
  EXPECT_LT(drawn, 0.5 * 1080 * 1920 * 120) << "most frames draw far less than the whole screen";
}

// The gym left alone: the figure breathes, and its heights come round again
// and again, put back from their pictures, every pixel as a whole frame.
TEST_F(DrawListGame, TheBreathingGymPutBackFromItsPicturesMatchesItDrawnWhole) {
  int recalled = 0, drawn = 0;
  for (int frame = 0; frame < 480; ++frame) {  // three breaths
    game.stepFrame();
    incremental.draw(game.game());
    const frontend::DamageStats& d = incremental.lastDamage();
    recalled += d.recalled;
    if (!d.full && d.pixels == 0) continue;
    ++drawn;
    whole.draw(game.game());
    ASSERT_EQ(worstDifference(incremental.surface(), whole.surface()), 0) << "frame " << frame;
  }
  EXPECT_GT(drawn, 15);
  EXPECT_GE(recalled, drawn / 2) << "seen in the first breath, kept in the second, put back after";
}

// A fight: the ready panel, the camera closing in (a backdrop stretched
// larger than the image every frame) and the live fight shaking.
TEST_F(DrawListGame, AFightZoomingAndShakingDrawnIncrementallyMatchesItDrawnWhole) {
  for (int i = 0; i < 3; ++i) {
    game.stepFrame();
    incremental.draw(game.game());
    whole.draw(game.game());
  }
  ChallengeManager& cm = *ChallengeManager::instance;
  cm.ChallengeStartBtn(0);
  // Even and critical for good: the fight stays live and the camera shakes.
  cm.opponentPower = 0;
  cm.opponentCriticalProbability = 1000;
  PlayerManager::instance->playerPowerSum = 0;
  bool shook = false;
  int onImage = 0;
  for (int frame = 0; frame < 170; ++frame) {
    game.stepFrame();
    incremental.draw(game.game());
    whole.draw(game.game());
    // Both images' art grows on its worker at the same frames.
    incremental.drawing().sprites().finishPreparing();
    whole.drawing().sprites().finishPreparing();
    const bool shaking = CameraShake::instance && CameraShake::instance->isShaking;
    shook = shook || shaking;
    // The live fight's world is all plain copies: its layer is an image of our own.
    onImage += shaking && incremental.drawing().scene().shakeLayer().lastOnImage();
    ASSERT_EQ(worstDifference(incremental.surface(), whole.surface()), 0) << "frame " << frame;
  }
  EXPECT_FALSE(cm.isChallengeFinish) << "the fight went live";
  EXPECT_TRUE(shook);
  EXPECT_GT(onImage, 20);
}
