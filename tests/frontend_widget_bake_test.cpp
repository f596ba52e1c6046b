// Widget art baked for its box and tint on the software renderer: the same
// pixels as drawing it straight with SDL, a bounded cache, and no bake every
// frame for a widget whose box never settles.
#include <gtest/gtest.h>

#include <chrono>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "engine/game.h"
#include "frontend/screenshot.h"
#include "frontend/widget_bakes.h"
#include "test_support.h"

using namespace engine;
using frontend::OffscreenCanvas;

namespace {

constexpr unsigned kBg = 0x1B2440;

// Test art of our own with detail in it, so a stretch or slice a pixel off shows.
constexpr const char* kCard =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="96" height="96"><rect x="3" y="3" width="90" height="90" rx="26" fill="#3d8bff" stroke="#f2f4fa" stroke-width="5"/><rect x="14" y="12" width="68" height="18" rx="9" fill="#fff" opacity="0.55"/><circle cx="48" cy="62" r="12" fill="#ffc93c"/></svg>)";
constexpr const char* kPill =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="96" height="48"><rect x="2" y="2" width="92" height="44" rx="22" fill="#e5484d" stroke="#0e1428" stroke-width="4"/><rect x="20" y="9" width="56" height="9" rx="4" fill="#fff" opacity="0.5"/></svg>)";
constexpr const char* kIcon =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="80" height="80"><circle cx="40" cy="40" r="36" fill="#fff"/><rect x="18" y="30" width="44" height="20" rx="6" fill="#8a94ad"/><circle cx="40" cy="40" r="7" fill="#1b2440"/></svg>)";
// The nine-slice column of the art table, as the sprite folder's README has it.
constexpr const char* kReadme =
    "| sprite | viewBox | what it is | tint | anchor / pivot | 9-slice |\n"
    "|---|---|---|---|---|---|\n"
    "| Card | 96\u00d796 | panel row | \u2014 | \u2014 | 28 all sides |\n"
    "| Pill | 96\u00d748 | bar | tinted | \u2014 | 24 left/right, keep height |\n";

struct WidgetBakeFixture : ::testing::Test {
  testsupport::TempDir dir;
  std::ostringstream log;
  Game game{7};
  GameObject* canvas = nullptr;

  void SetUp() override {
    testsupport::writeFile(dir.file("Card.svg"), kCard);
    testsupport::writeFile(dir.file("Pill.svg"), kPill);
    testsupport::writeFile(dir.file("Icon.svg"), kIcon);
    testsupport::writeFile(dir.file("README.md"), kReadme);
    game.registerScene("Test", [this](Game& g) {
      GameObject& cam = g.createObject("Camera");
      cam.addCamera().background = Color::hex(kBg);
      g.setMainCamera(&cam);
      canvas = &g.createCanvas("Canvas", 0);
    });
    game.loadScene("Test");
  }

  std::unique_ptr<OffscreenCanvas> makeCanvas(bool direct) {
    frontend::DrawingSetup s;
    s.spriteDir = dir.path();
    s.log = &log;
    auto c = std::make_unique<OffscreenCanvas>(1080, 1920, s);
    EXPECT_TRUE(c->ok()) << c->error();
    c->drawing().scene().widgetBakes().setDirect(direct);
    return c;
  }

  GameObject& image(GameObject& parent, const std::string& name, Rect r, const std::string& sprite,
                    Color c = Color::white()) {
    GameObject& o = parent.createChild(name);
    o.localPosition = {r.x, r.y};
    o.size = {r.w, r.h};
    o.addImage().sprite = sprite;
    o.image->color = c;
    return o;
  }
  GameObject& image(const std::string& name, Rect r, const std::string& sprite, Color c = Color::white()) {
    return image(*canvas, name, r, sprite, c);
  }
};

struct Difference {
  int worst = 0;
  int lit = 0;  // pixels the widgets cover at all
};

Difference compare(const OffscreenCanvas& a, const OffscreenCanvas& b) {
  Difference d;
  for (int y = 0; y < 1920; ++y)
    for (int x = 0; x < 1080; ++x) {
      const SDL_Color p = a.pixel(x, y), q = b.pixel(x, y);
      d.worst = std::max({d.worst, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
      const int bg = std::abs(q.r - 0x1B) + std::abs(q.g - 0x24) + std::abs(q.b - 0x40);
      d.lit += bg > 6;
    }
  return d;
}

}  // namespace

TEST_F(WidgetBakeFixture, BakedWidgetsMatchTheArtDrawnStraightBySdl) {
  // Tinted at its own size, stretched, and translucent.
  image("Own", {40, 40, 80, 80}, "Icon", Color{1, 0.62f, 0.31f, 1});
  image("Stretched", {160, 40, 173, 61}, "Icon", Color{0.4f, 0.8f, 1, 1});
  image("Squashed", {360, 30, 47, 113}, "Icon", Color{1, 1, 1, 0.55f});
  // Nine-sliced: plain, tinted and translucent, one smaller than its corners.
  image("Card", {40, 180, 410, 190}, "Card");
  image("TintedCard", {480, 180, 333, 157}, "Card", Color{0.55f, 1, 0.42f, 0.6f});
  image("TinyCard", {850, 180, 41, 34}, "Card");
  image("OddCard", {850, 240, 41, 33}, "Card");  // its shrunk corners overlap by a pixel
  // Bars: a left/right slice filled through the clip from either side.
  GameObject& bar = image("Bar", {40, 400, 700, 44}, "Pill", Color{0.3f, 1, 0.5f, 1});
  bar.image->fillMethod = FillMethod::Horizontal;
  bar.image->fillAmount = 0.37f;
  GameObject& back = image("BackBar", {40, 460, 700, 44}, "Pill");
  back.image->fillMethod = FillMethod::Horizontal;
  back.image->fillOrigin = 1;
  back.image->fillAmount = 0.61f;
  // The top and bottom corner bands of a tall frame, as the panels draw their rims.
  for (int origin : {0, 1}) {
    GameObject& band = image("Band" + std::to_string(origin), {760, 400, 290, 600}, "Card");
    band.image->fillMethod = FillMethod::Vertical;
    band.image->fillOrigin = origin;
    band.image->fillAmount = 28.0f / 600;
  }
  // A cool-down pie over a button, a held button and one that cannot be pressed.
  GameObject& pie = image("Pie", {40, 530, 200, 200}, "Icon", Color{1, 1, 1, 0.45f});
  pie.image->fillMethod = FillMethod::Radial360;
  pie.image->fillAmount = 0.62f;
  image("Held", {280, 530, 220, 110}, "Card").addButton().pressed = true;
  image("Off", {520, 530, 220, 110}, "Card").addButton().interactable = false;
  // A slider whose track is nine-sliced art.
  GameObject& slider = canvas->createChild("Slider");
  slider.localPosition = {40, 760};
  slider.size = {600, 50};
  Slider& s = slider.addSlider();
  s.backgroundSprite = "Pill";
  s.backgroundColor = Color::white();
  s.fillColor = Color::hex(0xFFC93C);
  s.value = 0.4f;
  // A see-through cover, and a list whose viewport cuts its rows mid-tile. SDL
  // itself samples a stretch cut by a clip a little off, so the cuts fall
  // where the rows' corners keep their height.
  image("Cover", {40, 840, 700, 130}, "", Color{0.03f, 0.04f, 0.09f, 0.72f});
  GameObject& list = image("List", {40, 1000, 700, 520}, "", Color::clear());
  list.addScrollView().content = &list.createChild("Rows");
  GameObject& rows = *list.scrollView->content;
  rows.size = {700, 1200};
  list.scrollView->scrollY = 20;
  for (int i = 0; i < 6; ++i) image(rows, "Row" + std::to_string(i), {10, 10 + 190.0f * i, 680, 170}, "Card");

  auto baked = makeCanvas(false), direct = makeCanvas(true);
  // The first frame grows the art to the largest size it is shown at.
  for (auto* c : {baked.get(), direct.get()}) c->draw(game), c->draw(game);
  const int made = baked->drawing().scene().widgetBakes().bakes();
  baked->draw(game);
  EXPECT_GE(made, 14);
  EXPECT_EQ(baked->drawing().scene().widgetBakes().bakes(), made) << "the second frame bakes nothing";
  EXPECT_EQ(direct->drawing().scene().widgetBakes().size(), 0u);
  const Difference d = compare(*baked, *direct);
  EXPECT_GT(d.lit, 600000);
  EXPECT_LE(d.worst, 3);
  EXPECT_TRUE(log.str().empty()) << log.str();
}

TEST_F(WidgetBakeFixture, AsTheWindowDrawsAPanelSizedBakeWaitsForTimeToSpare) {
  image("Frame", {40, 200, 1000, 1400}, "Card");  // a whole panel's frame
  image("Row", {100, 300, 300, 120}, "Card", Color{0.6f, 1, 0.6f, 1});
  auto out = makeCanvas(false);
  out->drawing().spreadNewArt();
  const frontend::WidgetBakes& bakes = out->drawing().scene().widgetBakes();
  out->draw(game);
  EXPECT_EQ(bakes.bakes(), 1) << "the row is baked; the frame is drawn straight";
  auto reference = makeCanvas(true);
  reference->draw(game);
  EXPECT_LE(compare(*out, *reference).worst, 3);
  out->drawing().scene().prepareSome(std::chrono::steady_clock::now() + std::chrono::seconds(2));
  EXPECT_EQ(bakes.bakes(), 2) << "the frame is baked in the time to spare";
  out->draw(game);
  EXPECT_EQ(bakes.bakes(), 2);
  EXPECT_LE(compare(*out, *reference).worst, 3);
}

TEST_F(WidgetBakeFixture, AWidgetThatKeepsChangingItsBoxIsDrawnStraightUntilItSettles) {
  GameObject& grow = image("Grow", {100, 100, 200, 120}, "Card", Color{1, 0.5f, 0.5f, 1});
  GameObject& held = image("Btn", {100, 400, 300, 120}, "Card");
  held.addButton();
  auto out = makeCanvas(false);
  const frontend::WidgetBakes& bakes = out->drawing().scene().widgetBakes();
  out->draw(game);
  const int first = bakes.bakes();
  EXPECT_EQ(first, 2);
  for (int i = 1; i <= 20; ++i) {
    grow.size.x = 200.0f + 7 * i;
    out->draw(game);
  }
  EXPECT_LE(bakes.bakes(), first + 3) << "a few bakes, then straight";
  auto reference = makeCanvas(true);
  reference->draw(game);
  EXPECT_LE(compare(*out, *reference).worst, 3) << "drawn straight it still looks the same";
  const int restless = bakes.bakes();
  for (int i = 0; i < 40; ++i) out->draw(game);
  EXPECT_EQ(bakes.bakes(), restless + 1) << "settled: baked once more";
  // Pressing and letting go switch between two tints, each baked once.
  for (int i = 0; i < 6; ++i) {
    held.button->pressed = i % 2 == 0;
    out->draw(game);
  }
  EXPECT_EQ(bakes.bakes(), restless + 2);
}

TEST(WidgetBakes, TheCacheLetsGoOfTheLeastRecentlyDrawnBeyondItsBudget) {
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_TRUE(target);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
  ASSERT_TRUE(r);
  {
    SDL_Surface* art = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(art, nullptr, 0xFF3D8BFF);
    frontend::SpriteTexture sprite;
    sprite.texture = SDL_CreateTextureFromSurface(r, art);
    sprite.texWidth = sprite.texHeight = 8;
    sprite.pixels = art;
    const size_t budget = 100 * 100 * 3;
    frontend::WidgetBakes bakes(r, budget);
    auto layout = [](int side) {
      frontend::ArtLayout l;
      l.width = l.height = side;
      l.add({0, 0, 8, 8}, {0, 0, side, side});
      return l;
    };
    const SDL_Color white{255, 255, 255, 255};
    ASSERT_TRUE(bakes.get(sprite, layout(100), white, nullptr));
    for (int side = 90; side <= 99; ++side) ASSERT_TRUE(bakes.get(sprite, layout(side), white, nullptr));
    bakes.get(sprite, layout(100), white, nullptr);  // drawn again (baked again if it went): the latest
    EXPECT_LE(bakes.pixels(), budget);
    EXPECT_GE(bakes.size(), 2u);
    const int made = bakes.bakes();
    ASSERT_TRUE(bakes.get(sprite, layout(100), white, nullptr));
    EXPECT_EQ(bakes.bakes(), made) << "kept: it was drawn last";
    ASSERT_TRUE(bakes.get(sprite, layout(90), white, nullptr));
    EXPECT_EQ(bakes.bakes(), made + 1) << "the oldest went first";
    // A baked tint multiplies each colour.
    const frontend::WidgetBake* b = bakes.get(sprite, layout(8), SDL_Color{128, 255, 64, 255}, nullptr);
    ASSERT_TRUE(b);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    frontend::drawWidgetBake(r, *b, 0, 0, 255);
    SDL_RenderPresent(r);
    const Uint32 px = static_cast<const Uint32*>(target->pixels)[3 * (target->pitch / 4) + 3];
    EXPECT_EQ((px >> 16) & 255, 0x3Du * 128 / 255);
    EXPECT_EQ((px >> 8) & 255, 0x8Bu);
    EXPECT_EQ(px & 255, 0xFFu * 64 / 255);
    SDL_DestroyTexture(sprite.texture);
    SDL_FreeSurface(art);
  }
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(target);
}
