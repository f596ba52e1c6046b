// Off-screen drawing of small scenes built with the engine, checked on the
// pixels that matter; the font's coverage of every language; input and sound
// through SDL's dummy drivers.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <vector>

#include "app/game_app.h"
#include "engine/game.h"
#include "frontend/audio_mixer.h"
#include "frontend/font_set.h"
#include "frontend/input_translate.h"
#include "frontend/draw_image.h"
#include "frontend/scene_signature.h"
#include "frontend/screenshot.h"
#include "frontend/window.h"
#include "localization/language_manager.h"
#include "presentation/camera_shake.h"
#include "presentation/title_manager.h"
#include "test_support.h"

using namespace engine;
using frontend::OffscreenCanvas;

namespace {

// The camera's background: what an empty canvas shows.
constexpr unsigned kBg = 0x1B2440;

bool near(SDL_Color c, unsigned rgb, int tol = 3) {
  return std::abs(c.r - static_cast<int>((rgb >> 16) & 255)) <= tol &&
         std::abs(c.g - static_cast<int>((rgb >> 8) & 255)) <= tol && std::abs(c.b - static_cast<int>(rgb & 255)) <= tol;
}
bool isBg(SDL_Color c) { return near(c, kBg, 2); }

// A bare scene: a camera, one canvas, whatever the test adds.
struct RenderFixture : ::testing::Test {
  testsupport::TempDir dir;
  std::ostringstream log;
  Game game{7};
  GameObject* canvas = nullptr;
  std::unique_ptr<OffscreenCanvas> out;

  void SetUp() override {
    // Test art of our own: a white square and a white disc.
    testsupport::writeFile(dir.file("White.svg"),
                           R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100"><rect width="100" height="100" fill="#fff"/></svg>)");
    testsupport::writeFile(dir.file("Tall.svg"),
                           R"(<svg xmlns="http://www.w3.org/2000/svg" width="50" height="100"><rect width="50" height="100" fill="#fff"/></svg>)");
    game.registerScene("Test", [this](Game& g) {
      GameObject& cam = g.createObject("Camera");
      cam.addCamera().background = Color::hex(kBg);
      g.setMainCamera(&cam);
      canvas = &g.createCanvas("Canvas", 0);
    });
    game.loadScene("Test");
  }

  frontend::DrawingSetup setup(const std::filesystem::path& sprites) {
    frontend::DrawingSetup s;
    s.spriteDir = sprites;
    s.log = &log;
    return s;
  }

  OffscreenCanvas& draw(int w = 1080, int h = 1920, bool realArt = false) {
    if (!out || out->view().pixelWidth != w || out->view().pixelHeight != h)
      out = std::make_unique<OffscreenCanvas>(w, h, setup(realArt ? frontend::SpriteCache::defaultDir() : dir.path()));
    EXPECT_TRUE(out->ok()) << out->error();
    out->draw(game);
    return *out;
  }

  GameObject& image(const std::string& name, Rect r, const std::string& sprite, Color c = Color::white()) {
    GameObject& o = canvas->createChild(name);
    o.localPosition = {r.x, r.y};
    o.size = {r.w, r.h};
    o.addImage().sprite = sprite;
    o.image->color = c;
    return o;
  }

  // Test art for the world: a white disc with a see-through grey patch.
  void writeDisc() {
    testsupport::writeFile(dir.file("Disc.svg"),
                           R"(<svg xmlns="http://www.w3.org/2000/svg" width="80" height="120"><ellipse cx="40" cy="60" rx="38" ry="58" fill="#fff"/><rect x="10" y="10" width="30" height="40" fill="#444" opacity="0.6"/></svg>)");
  }

  // A canvas of the background colour for drawing with SDL itself, to compare with.
  std::unique_ptr<OffscreenCanvas> sdlCanvas() {
    auto c = std::make_unique<OffscreenCanvas>(1080, 1920, setup(dir.path()));
    if (c->ok()) {
      SDL_SetRenderDrawColor(c->renderer(), kBg >> 16, (kBg >> 8) & 255, kBg & 255, 255);
      SDL_RenderClear(c->renderer());
    }
    return c;
  }

  // The disc of the world tests (1.3 x 1.95 units about its middle, camera
  // size 7) as SDL draws it itself.
  void sdlDisc(OffscreenCanvas& ref, Vec2 at, float rotation, SDL_Color tint, bool flip = false) {
    const float ppu = 1920.0f / 14, w = 1.3f * ppu, h = 1.95f * ppu;
    const frontend::SpriteTexture& t = ref.drawing().sprites().getForSize("Disc", w, h);
    ASSERT_TRUE(t.texture);
    SDL_FRect dst{540 + at.x * ppu - 0.5f * w, 960 - at.y * ppu - 0.5f * h, w, h};
    SDL_FPoint pivot{0.5f * w, 0.5f * h};
    SDL_SetTextureColorMod(t.texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(t.texture, tint.a);
    SDL_RenderCopyExF(ref.renderer(), t.texture, nullptr, &dst, -rotation, &pivot, flip ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
  }

  // The largest difference of a colour channel between what was drawn and
  // `ref` over an area (every `step`-th pixel), and how much of ref is lit.
  struct Difference {
    int worst = 0, lit = 0;
  };
  Difference differ(const OffscreenCanvas& ref, Rect area, int step) {
    Difference d;
    for (int y = static_cast<int>(area.y); y < area.y + area.h; y += step)
      for (int x = static_cast<int>(area.x); x < area.x + area.w; x += step) {
        const SDL_Color a = out->pixel(x, y), b = ref.pixel(x, y);
        d.worst = std::max({d.worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
        d.lit += !isBg(b);
      }
    return d;
  }

  // Share of the pixels in r (output pixels) that are not background.
  double covered(const Rect& r) {
    int lit = 0, all = 0;
    for (int y = static_cast<int>(r.y); y < r.y + r.h; ++y)
      for (int x = static_cast<int>(r.x); x < r.x + r.w; ++x, ++all) lit += !isBg(out->pixel(x, y));
    return all ? static_cast<double>(lit) / all : 0;
  }
};

}  // namespace

TEST_F(RenderFixture, TintMultipliesWhiteArtAndPlainRectanglesTakeTheirColour) {
  image("Tinted", {100, 100, 200, 200}, "White", Color{1.0f, 0.5f, 0.25f, 1});
  image("Plain", {400, 100, 200, 200}, "", Color::hex(0x3CCB6C));
  image("HalfClear", {700, 100, 200, 200}, "White", Color{1, 1, 1, 0.5f});
  draw();
  EXPECT_TRUE(near(out->pixel(200, 200), 0xFF8040)) << "the tint (1, .5, .25) on white art";
  EXPECT_TRUE(near(out->pixel(500, 200), 0x3CCB6C));
  // Half white over the background.
  EXPECT_TRUE(near(out->pixel(800, 200), 0x8D91A0, 4));
  EXPECT_TRUE(isBg(out->pixel(350, 200)));
}

TEST_F(RenderFixture, FillsCoverTheirShareFromTheirOrigin) {
  struct Case {
    FillMethod method;
    int origin;
    float amount;
    Rect lit;    // part of the 400 x 400 box (box coordinates) that must be covered
    Rect dark;   // part that must stay empty
  };
  const Case cases[] = {
      {FillMethod::Radial360, 0, 0.25f, {205, 5, 190, 190}, {5, 5, 190, 390}},      // the top-right quarter
      {FillMethod::Radial360, 0, 0.5f, {205, 5, 190, 390}, {5, 5, 190, 390}},       // the right half
      {FillMethod::Radial360, 0, 0.75f, {5, 205, 190, 190}, {5, 5, 190, 190}},      // all but the top-left
      {FillMethod::Horizontal, 0, 0.3f, {2, 2, 116, 396}, {122, 2, 276, 396}},      // from the left
      {FillMethod::Horizontal, 1, 0.3f, {282, 2, 116, 396}, {2, 2, 276, 396}},      // from the right
      {FillMethod::Vertical, 0, 0.25f, {2, 302, 396, 96}, {2, 2, 396, 296}},        // from the bottom
      {FillMethod::Vertical, 1, 0.25f, {2, 2, 396, 96}, {2, 102, 396, 296}},        // from the top
  };
  for (const std::string sprite : {"White", ""}) {
    for (const Case& c : cases) {
      GameObject& o = image("Fill", {300, 300, 400, 400}, sprite, Color::hex(0xFFC93C));
      o.image->fillMethod = c.method;
      o.image->fillOrigin = c.origin;
      o.image->fillAmount = c.amount;
      draw();
      SCOPED_TRACE(testing::Message() << "sprite '" << sprite << "' method " << static_cast<int>(c.method) << " origin "
                                      << c.origin << " amount " << c.amount);
      EXPECT_GT(covered({300 + c.lit.x, 300 + c.lit.y, c.lit.w, c.lit.h}), 0.999);
      EXPECT_LT(covered({300 + c.dark.x, 300 + c.dark.y, c.dark.w, c.dark.h}), 0.001);
      EXPECT_NEAR(covered({300, 300, 400, 400}), c.amount, 0.01);
      game.destroy(&o);
    }
  }
}

TEST_F(RenderFixture, StretchedButtonsKeepTheirRoundCorners) {
  // The real art: BtnBlue is 96 x 96 with 28 px corners.
  image("Wide", {100, 100, 600, 200}, "BtnBlue");
  GameObject& plain = image("Stretched", {100, 500, 600, 200}, "BtnBlue");
  plain.image->sliceInset = 0;
  draw(1080, 1920, true);
  EXPECT_TRUE(isBg(out->pixel(103, 103))) << "outside the corner's arc";
  EXPECT_FALSE(isBg(out->pixel(140, 115))) << "a 28 px corner leaves this covered";
  EXPECT_FALSE(isBg(out->pixel(105, 200))) << "the left edge runs straight down";
  EXPECT_FALSE(isBg(out->pixel(400, 290))) << "the bottom edge";
  EXPECT_TRUE(log.str().empty()) << log.str();
}

TEST(FrontendSprites, TheArtTableGivesEachStretchableSpriteItsInsets) {
  const std::string readme =
      "| sprite | viewBox | what it is | tint | anchor / pivot | 9-slice |\n"
      "|---|---|---|---|---|---|\n"
      "| BtnBlue | 96\u00d796 | button | \u2014 | \u2014 | 28 all sides |\n"
      "| BarFill | 86\u00d738 | bar fill | tinted | \u2014 | 19 left/right, keep height |\n"
      "| Column | 40\u00d7200 | a pillar | \u2014 | \u2014 | 12 top/bottom |\n"
      "| PanelBackdrop | 16\u00d716 | dim layer | \u2014 | \u2014 | stretch whole |\n"
      "| Head | 400\u00d7440 | head | skin | (200,400) | \u2014 |\n"
      "| 13 | Forearm | skin | pivot (130,380) | rotation |\n";
  auto t = frontend::parseSliceTable(readme);
  ASSERT_EQ(t.size(), 3u);
  EXPECT_EQ(t["BtnBlue"].x, 28);
  EXPECT_EQ(t["BtnBlue"].y, 28);
  EXPECT_EQ(t["BarFill"].x, 19);
  EXPECT_EQ(t["BarFill"].y, 0);
  EXPECT_EQ(t["Column"].y, 12);
  // The shipped table: every shared button keeps its corners.
  auto shipped = frontend::parseSliceTable(
      testsupport::readFile(frontend::SpriteCache::defaultDir() / "README.md"));
  for (const char* b : {"BtnBlue", "BtnRed", "BtnGreen", "BtnYellow", "BtnWhite", "BtnGray"})
    EXPECT_GT(shipped[b].x, 0) << b;
}

TEST_F(RenderFixture, PreserveAspectFitsTheSpriteInTheMiddleOfItsBox) {
  GameObject& o = image("Tall", {100, 100, 400, 400}, "Tall", Color::hex(0xE5484D));
  o.image->preserveAspect = true;
  draw();
  EXPECT_TRUE(isBg(out->pixel(150, 300)));  // 50 x 100 fitted into 400 x 400: 200 wide, centred
  EXPECT_TRUE(near(out->pixel(300, 300), 0xE5484D));
  EXPECT_TRUE(near(out->pixel(205, 300), 0xE5484D));
  EXPECT_TRUE(isBg(out->pixel(450, 300)));
}

TEST_F(RenderFixture, AMissingSpriteShowsMagentaAndIsReportedOnce) {
  image("Lost", {100, 100, 200, 200}, "NoSuchSprite");
  image("Escape", {400, 100, 200, 200}, "../White");
  draw();
  draw();
  SDL_Color c = out->pixel(150, 150);
  EXPECT_TRUE(c.r == c.b && c.g == 0 && c.r >= 60) << int(c.r) << "," << int(c.g) << "," << int(c.b);
  EXPECT_EQ(out->pixel(450, 150).g, 0) << "a path is not a sprite name";
  const std::string l = log.str();
  EXPECT_NE(l.find("\"NoSuchSprite\""), std::string::npos);
  EXPECT_EQ(l.find("NoSuchSprite"), l.rfind("NoSuchSprite")) << "once: " << l;
  EXPECT_NE(l.find("\"../White\" is not a sprite name"), std::string::npos) << l;
  EXPECT_EQ(out->drawing().sprites().missingNames().size(), 2u);
}

TEST_F(RenderFixture, TextsAreAlignedInTheirBoxAndRenderedOnce) {
  struct Case { HAlign align; };
  GameObject& box = canvas->createChild("Label");
  box.localPosition = {100, 300};
  box.size = {880, 200};
  Text& t = box.addText();
  t.text = "Iron Arm";
  t.fontSize = 80;
  auto litColumns = [&](int& first, int& last) {
    first = 1080, last = -1;
    for (int y = 300; y < 500; y += 2)
      for (int x = 0; x < 1080; ++x)
        if (!isBg(out->pixel(x, y))) { first = std::min(first, x); last = std::max(last, x); }
  };
  int first, last;
  t.align = HAlign::Left;
  draw();
  litColumns(first, last);
  EXPECT_LT(first, 115);
  EXPECT_GT(first, 99);
  EXPECT_LT(last, 560);
  t.align = HAlign::Right;
  draw();
  litColumns(first, last);
  EXPECT_GT(last, 960);
  EXPECT_LE(last, 980);
  t.align = HAlign::Center;
  t.color = Color::hex(0xFFC93C);
  draw();
  litColumns(first, last);
  EXPECT_NEAR((first + last) / 2.0, 540, 6);
  EXPECT_TRUE(isBg(out->pixel(540, 295)) && isBg(out->pixel(540, 505))) << "nothing above or below the box";
  // Unchanged, the label is not rendered again; a new text or colour is.
  const int renders = out->drawing().texts().renders();
  draw();
  EXPECT_EQ(out->drawing().texts().renders(), renders);
  t.color = Color::white();
  draw();
  EXPECT_EQ(out->drawing().texts().renders(), renders + 1);
  t.text = "Iron Arm!";
  draw();
  EXPECT_EQ(out->drawing().texts().renders(), renders + 2);
}

TEST_F(RenderFixture, NewTextsPastAFramesBudgetComeInTheNextFramesAndTheScreenEndsTheSame) {
  // Thirty new outlined labels at once, as a panel opening shows them.
  for (int i = 0; i < 30; ++i) {
    GameObject& box = canvas->createChild("Label" + std::to_string(i));
    box.localPosition = {40.0f + 340 * (i % 3), 100.0f + 170 * (i / 3)};
    box.size = {320, 80};
    Text& t = box.addText();
    t.text = "Label " + std::to_string(i);
    t.fontSize = 48;
    t.outline = 4;
    t.outlineColor = Color::black();
  }
  auto picture = [&] {
    const SDL_Surface* s = out->surface();
    const auto* p = static_cast<const uint8_t*>(s->pixels);
    return std::vector<uint8_t>(p, p + static_cast<size_t>(s->pitch) * s->h);
  };
  draw();
  const std::vector<uint8_t> all = picture();
  out = std::make_unique<OffscreenCanvas>(1080, 1920, setup(dir.path()));  // nothing rendered yet
  out->drawing().texts().setFrameBudget(std::chrono::microseconds(1));
  draw();
  EXPECT_TRUE(out->drawing().artLeft()) << "past the budget, texts wait";
  EXPECT_LT(out->drawing().texts().renders(), 60);
  int frames = 1;
  while (out->drawing().artLeft() && frames < 100) draw(), ++frames;
  EXPECT_FALSE(out->drawing().artLeft());
  EXPECT_GT(frames, 2) << "spread over frames";
  EXPECT_EQ(picture(), all) << "every label, body and outline, where it belongs";
}

TEST_F(RenderFixture, WrappedTextStaysInsideItsWidthAndOutlinesSurroundIt) {
  GameObject& box = canvas->createChild("Warning");
  box.localPosition = {300, 600};
  box.size = {480, 400};
  Text& t = box.addText();
  t.text = "Progress is saved on this device only. Deleting the game erases it.";
  t.fontSize = 40;
  t.wrap = true;
  t.outline = 4;
  t.outlineColor = Color::hex(0xFF0000);
  draw();
  int rowsWithInk = 0, outlinePixels = 0;
  for (int y = 600; y < 1000; ++y) {
    bool ink = false;
    for (int x = 250; x < 830; ++x) {
      SDL_Color c = out->pixel(x, y);
      if (isBg(c)) continue;
      ink = true;
      EXPECT_TRUE(x >= 296 && x < 784) << "ink at x " << x;
      outlinePixels += c.r > 200 && c.g < 60;
    }
    rowsWithInk += ink;
  }
  EXPECT_GT(rowsWithInk, 100) << "several lines";
  EXPECT_GT(outlinePixels, 500);
}

// A label that must stay in its box is drawn at the size the fit step chose,
// and what still overflows at that size is cut at the box's edges; an outline
// too. Without fitToBox the same text runs out of its box.
TEST_F(RenderFixture, AFitToBoxLabelDrawsNothingOutsideItsBox) {
  GameObject& box = canvas->createChild("Price");
  box.localPosition = {300, 700};
  box.size = {400, 90};
  Text& t = box.addText();
  t.text = "7,538,461,685,180,660,000,000,000,000,000,000,000,000,000,000,000,000";
  t.fontSize = 80;
  t.minFontSize = 30;
  t.outline = 4;
  t.outlineColor = Color::hex(0xFF0000);
  auto inkOutside = [&] {
    int n = 0;
    for (int y = 600; y < 900; ++y)
      for (int x = 0; x < 1080; ++x)
        if (!isBg(out->pixel(x, y)) && !(x >= 300 && x < 700 && y >= 700 && y < 790)) ++n;
    return n;
  };
  auto inkRows = [&] {
    int first = 1920, last = -1;
    for (int y = 600; y < 900; ++y)
      for (int x = 300; x < 700; ++x)
        if (!isBg(out->pixel(x, y))) first = std::min(first, y), last = std::max(last, y);
    return last - first + 1;
  };
  draw();
  EXPECT_GT(inkOutside(), 1000) << "unfitted, the text runs out of its box";
  EXPECT_GT(inkRows(), 55) << "at fontSize";
  t.fitToBox = true;
  t.shownFontSize = 30;  // the smallest: the text still overflows
  draw();
  EXPECT_EQ(inkOutside(), 0);
  EXPECT_GT(covered({300, 700, 400, 90}), 0.1) << "the part inside is drawn";
  EXPECT_LT(inkRows(), 50) << "at shownFontSize";
  // The edges cut the glyphs: ink reaches both sides of the box.
  int left = 0, right = 0;
  for (int y = 700; y < 790; ++y) left += !isBg(out->pixel(300, y)), right += !isBg(out->pixel(699, y));
  EXPECT_GT(left + right, 0);
}

TEST_F(RenderFixture, WorldSpritesFollowTheCameraSortingOrderAndPivot) {
  // Camera size 7: 1920 / 14 canvas pixels per unit.
  const float ppu = 1920.0f / 14;
  auto sprite = [&](const std::string& name, Vec2 at, Color c, int order) -> GameObject& {
    GameObject& o = game.createObject(name);
    o.localPosition = at;
    o.addSpriteRenderer().sprite = "White";
    o.spriteRenderer->color = c;
    o.spriteRenderer->sortingOrder = order;
    return o;
  };
  sprite("Front", {2, 0}, Color::hex(0xE5484D), 5);
  sprite("Back", {2.5f, 0}, Color::hex(0x3D8BFF), 1);  // later in the tree, lower order: behind
  GameObject& corner = sprite("Corner", {-3, -2}, Color::hex(0x3CCB6C), 0);
  corner.spriteRenderer->pivot = {0, 0};  // the position is the sprite's bottom-left corner
  draw();
  EXPECT_TRUE(near(out->pixel(static_cast<int>(540 + 2.3f * ppu), 960), 0xE5484D));
  EXPECT_TRUE(near(out->pixel(static_cast<int>(540 + 2.8f * ppu), 960), 0x3D8BFF));
  EXPECT_TRUE(near(out->pixel(static_cast<int>(540 - 2.9f * ppu), static_cast<int>(960 + 1.9f * ppu)), 0x3CCB6C));
  EXPECT_TRUE(isBg(out->pixel(static_cast<int>(540 - 3.1f * ppu), static_cast<int>(960 + 1.9f * ppu))));
  EXPECT_TRUE(isBg(out->pixel(static_cast<int>(540 - 2.9f * ppu), static_cast<int>(960 + 2.1f * ppu))));
  // A wider camera shrinks the world.
  game.mainCamera()->orthographicSize = 14;
  draw();
  EXPECT_TRUE(near(out->pixel(static_cast<int>(540 + 1.15f * ppu), 960), 0xE5484D));
}

TEST_F(RenderFixture, ScrollViewsClipTheirContentAndPressedButtonsDarken) {
  GameObject& view = image("List", {100, 100, 400, 300}, "", Color::hex(0x2C3A63));
  view.addScrollView();
  GameObject& row = view.createChild("Row");
  row.localPosition = {0, 200};
  row.size = {400, 300};  // runs 200 px past the view's bottom
  row.addImage().color = Color::hex(0xFFC93C);
  view.scrollView->content = &row;
  GameObject& btn = image("Btn", {600, 100, 300, 150}, "", Color::hex(0x3CCB6C));
  btn.addButton();
  draw();
  EXPECT_TRUE(near(out->pixel(300, 350), 0xFFC93C));
  EXPECT_TRUE(isBg(out->pixel(300, 450))) << "content below the view is clipped";
  SDL_Color up = out->pixel(750, 175);
  btn.button->pressed = true;
  draw();
  SDL_Color down = out->pixel(750, 175);
  EXPECT_LT(down.g, up.g - 20);
}

TEST_F(RenderFixture, AFocusedFieldShowsItsTextAndABlinkingCaret) {
  GameObject& f = image("Field", {100, 100, 600, 120}, "", Color::hex(0xF2F4FA));
  InputField& field = f.addInputField();
  field.placeholder = "Coupon";
  field.color = Color::hex(0x1B2440);
  draw();
  // Placeholder: faint text on the light field.
  int faint = 0;
  for (int x = 100; x < 700; ++x) faint += !near(out->pixel(x, 160), 0xF2F4FA, 6);
  EXPECT_GT(faint, 5);
  field.text = "ABC";
  field.focused = true;
  auto caretColumns = [&](double seconds) {
    out->draw(game, seconds);
    int dark = 0;
    for (int x = 160; x < 400; ++x) dark += near(out->pixel(x, 137), 0x1B2440, 8);  // above the letters
    return dark;
  };
  EXPECT_GT(caretColumns(0.1), 0) << "the caret is on for the first part of each second";
  EXPECT_EQ(caretColumns(0.8), 0) << "and off for the rest";
}

TEST_F(RenderFixture, TheCanvasIsLetterboxedIntoOtherShapes) {
  image("Corner", {0, 0, 100, 100}, "", Color::hex(0xFFC93C));
  draw(540, 1200);  // a taller screen: bars above and below
  EXPECT_FALSE(isBg(out->pixel(270, 50)));
  EXPECT_TRUE(isBg(out->pixel(270, 600)));
  EXPECT_TRUE(near(out->pixel(10, 130), 0xFFC93C)) << "the canvas starts 120 px down at half scale";
  EXPECT_TRUE(isBg(out->pixel(60, 130)));
  draw(1200, 960);  // a wide one: bars left and right
  EXPECT_TRUE(near(out->pixel(335, 10), 0xFFC93C)) << "the canvas starts 330 px in at half scale";
  EXPECT_FALSE(near(out->pixel(325, 10), 0xFFC93C));
}

TEST(FrontendFont, CoversASampleOfEveryLanguage) {
  const char* samples[] = {
      "아이언 암: 화면을 터치하세요",                   // Korean
      "Iron Arm: Tap to start",                         // English
      "アイアンアーム タップしてスタート、読み込み中",  // Japanese
      "点击开始 加载中 进度仅保存在本设备上",           // Chinese
      "Коснитесь, чтобы начать. Загрузка...",           // Russian
      "Toca para empezar ¡Próximamente! ñ",             // Spanish
      "Touche pour commencer, Bientôt ! œ ç",           // French
      "Торкніться, щоб почати. Ґ є ї",                  // Ukrainian
      "Chạm để bắt đầu. Tiến trình chỉ được lưu ở đây", // Vietnamese
      "Toque para começar. Atenção, ações",             // Portuguese
  };
  for (const char* s : samples) {
    std::vector<char32_t> missing;
    EXPECT_TRUE(frontend::fontCoversText(s, &missing)) << s << ": " << missing.size() << " missing";
  }
  std::vector<char32_t> missing;
  EXPECT_FALSE(frontend::fontCoversText("Thai \u0E01\u0E02", &missing));
  EXPECT_EQ(missing, (std::vector<char32_t>{0x0E01, 0x0E02}));
}

TEST(FrontendFont, AFontGivenThatCannotBeOpenedIsAClearError) {
  frontend::FontFiles files;
  std::string error;
  EXPECT_FALSE(frontend::locateFonts("/nonexistent/font.ttf", files, error));
  EXPECT_NE(error.find("/nonexistent/font.ttf"), std::string::npos) << error;
  EXPECT_TRUE(frontend::locateFonts({}, files, error)) << error;
  EXPECT_NE(files.regular[0].path.find("NotoSansCJK"), std::string::npos);
}

TEST(FrontendInput, MouseFingersAndKeysReachTheGameInCanvasPixels) {
  Game game;
  int clicks = 0;
  game.registerScene("Test", [&](Game& g) {
    GameObject& c = g.createCanvas("Canvas", 0);
    GameObject& b = c.createChild("Button");
    b.localPosition = {0, 0};
    b.size = {200, 200};  // the canvas's top-left corner
    b.addButton().onClick = [&] { ++clicks; };
  });
  game.loadScene("Test");
  frontend::InputTranslator in;
  const frontend::View view = frontend::View::fit(540, 1200);  // canvas at half size, 120 px down
  auto mouse = [&](Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = 0;
    e.button.x = x;
    e.button.y = y;
    in.translate(e, view, 1, game.input());
  };
  mouse(SDL_MOUSEBUTTONDOWN, 50, 100);  // above the canvas: no press
  mouse(SDL_MOUSEBUTTONUP, 50, 100);
  game.step();
  EXPECT_EQ(clicks, 0);
  mouse(SDL_MOUSEBUTTONDOWN, 50, 170);
  mouse(SDL_MOUSEBUTTONUP, 50, 170);
  game.step();
  EXPECT_EQ(clicks, 1);
  // Two fingers at once are two pointers; each one's lift is its own tap.
  auto finger = [&](Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    in.translate(e, view, 1, game.input());
  };
  finger(SDL_FINGERDOWN, 11, 0.1f, 0.12f);
  finger(SDL_FINGERDOWN, 12, 0.9f, 0.5f);
  EXPECT_EQ(in.activeFingers(), 2);
  finger(SDL_FINGERUP, 12, 0.9f, 0.5f);
  finger(SDL_FINGERUP, 11, 0.1f, 0.12f);
  game.step();
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(in.activeFingers(), 0);

  struct KeyCase { SDL_Keycode key; const char* name; };
  for (KeyCase k : {KeyCase{SDLK_ESCAPE, "escape"}, KeyCase{SDLK_AC_BACK, "escape"}, KeyCase{SDLK_RETURN, "return"},
                    KeyCase{SDLK_q, "q"}, KeyCase{SDLK_7, "7"}, KeyCase{SDLK_F12, "f12"}, KeyCase{SDLK_LSHIFT, ""}}) {
    EXPECT_EQ(frontend::engineKeyName(k.key), k.name);
    if (*k.name) {
      EXPECT_TRUE(Input::isKnownKey(k.name));
    }
  }
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_AC_BACK;
  in.translate(key, view, 1, game.input());
  game.step();
  EXPECT_TRUE(game.input().getKeyDown("escape"));
}

TEST(FrontendWindow, ATapOnTheWindowStartsTheGameAndClosingItEndsTheLoop) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  app::Options o;
  o.memoryStore = true;
  o.autoFlush = false;
  o.offline = true;
  o.windowWidth = 540;
  o.windowHeight = 1200;  // taller than the canvas: bars above and below
  std::ostringstream err;
  frontend::GameWindow window(o, err);
  ASSERT_TRUE(window.ok()) << window.error();
  for (int i = 0; i < 5 && window.framesPresented() == 0; ++i) window.runOnce();
  EXPECT_EQ(window.framesPresented(), 1);
  EXPECT_EQ(window.app().game().sceneName(), "Title");
  auto push = [](Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
  };
  push(SDL_MOUSEBUTTONDOWN, 270, 40);  // on the bar above the canvas: nothing
  push(SDL_MOUSEBUTTONUP, 270, 40);
  const auto until = [&](double seconds, auto done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done() && std::chrono::steady_clock::now() < end && window.runOnce()) {
    }
  };
  until(0.3, [] { return false; });
  EXPECT_NE(TitleManager::instance->TouchText->text, LanguageManager::languageManager->text(220));
  push(SDL_MOUSEBUTTONDOWN, 270, 600);
  push(SDL_MOUSEBUTTONUP, 270, 600);
  until(3, [&] { return window.app().game().sceneName() == "Main"; });
  EXPECT_EQ(window.app().game().sceneName(), "Main");
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  until(1, [] { return false; });
  EXPECT_TRUE(window.app().quitRequested());
  EXPECT_FALSE(window.runOnce());
}

TEST(FrontendSignature, ChangesWithWhatIsDrawnOnly) {
  Game game;
  Text* label = nullptr;
  GameObject* hidden = nullptr;
  game.registerScene("Test", [&](Game& g) {
    GameObject& c = g.createCanvas("Canvas", 0);
    label = &c.createChild("Label").addText();
    hidden = &c.createChild("Hidden");
    hidden->addImage();
    hidden->setActive(false);
  });
  game.loadScene("Test");
  const uint64_t a = frontend::sceneSignature(game);
  game.step();
  EXPECT_EQ(frontend::sceneSignature(game), a);
  hidden->image->color = Color::black();
  EXPECT_EQ(frontend::sceneSignature(game), a) << "a hidden widget is not drawn";
  label->text = "1";
  EXPECT_NE(frontend::sceneSignature(game), a);
}

TEST_F(RenderFixture, TheWorldsFingerprintMovesWithItsPixelsNotWithSubPixelSteps) {
  // A square whose top-left corner is the object's position, at (600.25, 960.25) on the output.
  const float ppu = 1920.0f / 14;
  GameObject& sq = game.createObject("Square");
  sq.addSpriteRenderer().sprite = "White";
  sq.spriteRenderer->pivot = {0, 1};
  GameObject& turned = game.createObject("Turned");
  turned.addSpriteRenderer().sprite = "Tall";
  turned.localPosition = {-2, 1};
  turned.localRotation = 20;
  const Vec2 home{60.25f / ppu, -0.25f / ppu};
  auto frame = [&] {
    draw();
    const SDL_Surface* s = out->surface();
    const auto* p = static_cast<const uint8_t*>(s->pixels);
    return std::vector<uint8_t>(p, p + static_cast<size_t>(s->pitch) * s->h);
  };
  draw();
  out->setIncremental(false);  // each picture drawn whole
  struct Case {
    const char* what;
    std::function<void()> change;
    bool samePixels;  // no pixel can change: the fingerprint must not either
  };
  const Case cases[] = {
      {"a third of a pixel right", [&] { sq.localPosition.x += 0.3f / ppu; }, true},
      {"a third of a pixel down", [&] { sq.localPosition.y -= 0.3f / ppu; }, true},
      {"across a pixel to the right", [&] { sq.localPosition.x += 0.8f / ppu; }, false},
      {"across a pixel to the left", [&] { sq.localPosition.x -= 0.3f / ppu; }, false},
      {"a tint step under a byte", [&] { sq.spriteRenderer->color.g -= 0.0004f; }, true},
      {"a tint step of a byte", [&] { sq.spriteRenderer->color.g -= 2.0f / 255; }, false},
      {"a sub-pixel stretch", [&] { sq.localScale.x = 1.001f; }, true},
      {"a stretch by pixels", [&] { sq.localScale.x = 1.05f; }, false},
      {"a turned part a third of a pixel on", [&] { turned.localPosition.x += 0.3f / ppu; }, true},
      {"a turned part turning on", [&] { turned.localRotation += 3; }, false},
      {"the camera a third of a pixel on", [&] { game.mainCameraObject()->localPosition.x -= 0.3f / ppu; }, true},
      {"the camera a pixel and a half on", [&] { game.mainCameraObject()->localPosition.x += 1.5f / ppu; }, false},
  };
  for (const Case& c : cases) {
    sq.localPosition = home;
    sq.localScale = {1, 1};
    sq.spriteRenderer->color = Color::white();
    turned.localPosition = {-2.0f + 0.1f / ppu, 1};
    turned.localRotation = 20;
    game.mainCameraObject()->localPosition = {0, 0};
    const std::vector<uint8_t> before = frame();
    const uint64_t sig = frontend::sceneSignature(game, out->view(), true);
    c.change();
    const bool pixelsMoved = frame() != before;
    EXPECT_EQ(pixelsMoved, !c.samePixels) << c.what;
    EXPECT_EQ(frontend::sceneSignature(game, out->view(), true) != sig, pixelsMoved) << c.what;
  }
}

TEST_F(RenderFixture, AGroupOnWholePixelsStepsAsOneWhereItsPartsWouldEachStepAlone) {
  // Two squares under one parent, a third and two thirds of a pixel off the
  // grid; the parent drifts down a tenth of a pixel a frame for three pixels.
  const float ppu = 1920.0f / 14;
  auto drift = [&](bool wholePixels) {
    game.loadScene("Test");
    GameObject& group = game.createObject("Group");
    group.wholePixels = wholePixels;
    for (float at : {0.33f, 0.67f}) {
      GameObject& sq = group.createChild("Square");
      sq.addSpriteRenderer().sprite = "White";
      sq.spriteRenderer->pivot = {0, 1};
      sq.localPosition = {(at - 300 + 150 * at) / ppu, (at - 200 * at) / ppu};
    }
    out.reset();
    draw();
    out->setIncremental(false);
    auto picture = [&] {
      draw();
      const SDL_Surface* s = out->surface();
      const auto* p = static_cast<const uint8_t*>(s->pixels);
      return std::vector<uint8_t>(p, p + static_cast<size_t>(s->pitch) * s->h);
    };
    std::vector<uint8_t> last = picture();
    uint64_t sig = frontend::sceneSignature(game, out->view(), true);
    int steps = 0;
    for (int i = 0; i < 30; ++i) {
      group.localPosition.y -= 0.1f / ppu;
      std::vector<uint8_t> now = picture();
      const uint64_t s = frontend::sceneSignature(game, out->view(), true);
      EXPECT_EQ(s != sig, now != last) << "the fingerprint follows the pixels, frame " << i;
      steps += now != last;
      last = std::move(now), sig = s;
    }
    return steps;
  };
  EXPECT_GE(drift(false), 5) << "each part crosses its pixels at its own moment";
  const int together = drift(true);
  EXPECT_GE(together, 2);
  EXPECT_LE(together, 4) << "the group steps once a pixel";
}

TEST(FrontendAudio, EachSourcePlaysOnItsOwnChannel) {
  // What is checked is the channel bookkeeping, not the machine's sound card.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  std::ostringstream log;
  frontend::AudioMixer mixer(log);
  ASSERT_TRUE(mixer.isOpen()) << log.str();
  using K = AudioEvent::Kind;
  mixer.apply({{K::Play, 1, "TitleBGM", 0.5f, true}, {K::Play, 2, "StartEfx", 1, false}}, 0);
  mixer.waitAllReady(5);
  const int music = mixer.channelOf(1), efx = mixer.channelOf(2);
  ASSERT_GE(music, 0);
  ASSERT_GE(efx, 0);
  EXPECT_NE(music, efx);
  EXPECT_TRUE(Mix_Playing(music)) << "music waits for its clip, then starts";
  EXPECT_EQ(Mix_Volume(music, -1), 64);
  EXPECT_FALSE(Mix_Playing(efx)) << "a short effect that would come late is dropped";
  mixer.apply({{K::Play, 2, "StartEfx", 1, false}, {K::Volume, 1, "TitleBGM", 0.25f, true}}, 6);
  EXPECT_TRUE(Mix_Playing(efx));
  EXPECT_EQ(Mix_Volume(music, -1), 32);
  mixer.apply({{K::Stop, 1, "TitleBGM", 0.25f, true}, {K::Play, 3, "NoSuchClip", 1, false}}, 7);
  EXPECT_FALSE(Mix_Playing(music));
  EXPECT_NE(log.str().find("NoSuchClip"), std::string::npos);
}

// Music loops are made when first asked for and let go once not heard for a
// while; asked for again, they are made again and play.
TEST(FrontendAudio, AMusicLoopNotHeardForAWhileIsLetGoAndComesBack) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  std::ostringstream log;
  frontend::AudioMixer mixer(log);
  ASSERT_TRUE(mixer.isOpen()) << log.str();
  using K = AudioEvent::Kind;
  mixer.waitAllReady(0);
  const size_t effects = mixer.readyClips();
  mixer.apply({{K::Play, 1, "TitleBGM", 1, true}}, 1);
  mixer.waitAllReady(1);
  EXPECT_EQ(mixer.readyClips(), effects + 1);
  mixer.apply({{K::Play, 1, "MainBGM", 1, true}}, 2);  // the title's music is cut off
  mixer.waitAllReady(2);
  EXPECT_EQ(mixer.readyClips(), effects + 2);
  for (int i = 0; i < 200; ++i) mixer.poll(10);
  EXPECT_EQ(mixer.readyClips(), effects + 2) << "a few seconds: kept";
  for (int i = 0; i < 200; ++i) mixer.poll(60);
  EXPECT_EQ(mixer.readyClips(), effects + 1) << "the title's music is let go, the playing one stays";
  EXPECT_TRUE(mixer.isPlaying(1));
  mixer.apply({{K::Play, 2, "TitleBGM", 1, true}}, 61);
  mixer.waitAllReady(61);
  EXPECT_TRUE(Mix_Playing(mixer.channelOf(2)));
}

// Tinted and turned world sprites are baked once and drawn from the bake: the
// pixels match SDL drawing the sprite itself (stretch, tint, turn, blend).
TEST_F(RenderFixture, BakedWorldSpritesMatchTheSpriteDrawnByTheRenderer) {
  writeDisc();
  struct Case {
    Vec2 at;
    float rotation, alpha;
    bool flip;
  } cases[] = {{{-2, 2}, 0, 1, false}, {{1.3f, 1.1f}, 37, 1, false}, {{-1.7f, -2.2f}, -150, 0.6f, true},
               {{2.2f, -1.4f}, 0, 0.5f, false}};
  int n = 0;
  for (const Case& c : cases) {
    GameObject& o = game.createObject("Part" + std::to_string(n++));
    o.localPosition = c.at;
    o.localRotation = c.rotation;
    o.addSpriteRenderer().sprite = "Disc";
    o.spriteRenderer->size = {1.3f, 1.95f};  // not a whole number of pixels: stretched
    o.spriteRenderer->color = Color{1, 0.62f, 0.31f, c.alpha};
    o.spriteRenderer->flipX = c.flip;
  }
  draw();
  draw();  // from the bakes
  ASSERT_GE(out->drawing().scene().baked().size(), 3u);

  // The same sprites drawn straight with SDL.
  auto refCanvas = sdlCanvas();
  ASSERT_TRUE(refCanvas->ok());
  OffscreenCanvas& ref = *refCanvas;
  for (const Case& c : cases)
    sdlDisc(ref, c.at, c.rotation, {255, 158, 79, static_cast<Uint8>(c.alpha * 255 + 0.5f)}, c.flip);
  SDL_RenderPresent(ref.renderer());
  const Difference d = differ(ref, {0, 0, 1080, 1920}, 2);
  EXPECT_GT(d.lit, 4 * 3000);  // the sprites are there at all
  EXPECT_LE(d.worst, 4);
}

// A tint that changes every frame (the fever pulse) is applied as the art is
// drawn over one white bake, and art that changes size every frame (a spark
// shrinking) is drawn straight: neither bakes anew each frame, and the pixels
// are still SDL's own for the sprite.
TEST_F(RenderFixture, PulsingTintsAndShrinkingSparksAreNotBakedEveryFrame) {
  writeDisc();
  GameObject& arm = game.createObject("Arm");
  arm.localPosition = {-1.5f, 1};
  arm.localRotation = 25;
  arm.addSpriteRenderer().sprite = "Disc";
  arm.spriteRenderer->size = {1.3f, 1.95f};
  GameObject& spark = game.createObject("Spark");
  spark.localPosition = {1.8f, -2};
  spark.addSpriteRenderer().sprite = "Disc";
  auto pulse = [](int f) { return Color{1, 1 - 0.02f * f, 1 - 0.03f * f, 1}; };
  int bakesAfterStart = 0;
  for (int f = 0; f < 12; ++f) {
    arm.spriteRenderer->color = pulse(f);
    spark.localScale = {1 - 0.05f * f, 1 - 0.05f * f};
    spark.localRotation = 9.0f * f;
    draw();
    if (f == 3) bakesAfterStart = out->drawing().scene().baked().bakes();
  }
  EXPECT_LE(out->drawing().scene().baked().bakes() - bakesAfterStart, 1);
  EXPECT_LE(out->drawing().scene().baked().size(), 6u);

  // The arm as SDL draws it with the last tint (the spark is left out of the comparison).
  auto refCanvas = sdlCanvas();
  ASSERT_TRUE(refCanvas->ok());
  OffscreenCanvas& ref = *refCanvas;
  const Color c = pulse(11);
  sdlDisc(ref, {-1.5f, 1}, 25, {frontend::toByte(c.r), frontend::toByte(c.g), frontend::toByte(c.b), 255});
  SDL_RenderPresent(ref.renderer());
  const Difference d = differ(ref, {0, 500, 540, 600}, 1);
  EXPECT_GT(d.lit, 20000);
  EXPECT_LE(d.worst, 4);
}

// While the camera shakes, the world's layer is not copied under an opaque
// bar drawn over it: round the bar the picture is the world seen straight
// from where the camera is (a whole number of pixels off where it rests),
// letterboxed or not.
TEST_F(RenderFixture, TheShakenWorldIsCopiedRoundAnOpaqueBarAsSeenStraight) {
  const float ppu = 1920.0f / 14;
  CameraShake& shake = game.mainCameraObject()->addBehaviour<CameraShake>();
  game.step();
  for (int i = 0; i < 6; ++i) {
    GameObject& o = game.createObject("Square");
    // Halfway between pixels, so that no rounding tells the two ways apart.
    o.localPosition = {(-410.5f + 165 * i) / ppu, (-620.5f + 220 * i) / ppu};  // one of them under the bar
    o.addSpriteRenderer().sprite = "White";
    o.spriteRenderer->color = Color::hex(0x3D8BFFu + static_cast<unsigned>(i) * 0x201000u);
  }
  image("Bar", {0, 1450, 1080, 250}, "", Color::hex(0xE5484D));
  const Vec2 off{shake.OriginalPos.x + 5 / ppu, shake.OriginalPos.y - 4 / ppu};
  for (const int width : {1080, 1200}) {
    std::vector<Uint32> straight;
    for (const bool shaking : {false, true}) {
      if (shaking) shake.ShakeOn();
      else shake.ShakeOff();
      game.mainCameraObject()->localPosition = off;
      draw(width, 1920);
      out->setIncremental(false);
      draw(width, 1920);
      EXPECT_TRUE(near(out->pixel(width / 2, 1500), 0xE5484D));
      const SDL_Surface* s = out->surface();
      const auto* px = static_cast<const Uint32*>(s->pixels);
      const int row = s->pitch / 4;
      if (!shaking) {
        straight.assign(px, px + static_cast<size_t>(row) * s->h);
        continue;
      }
      int differing = 0;
      for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
          if (y < 1450 || y >= 1700) differing += px[y * row + x] != straight[y * row + x];
      EXPECT_EQ(differing, 0) << width;
    }
  }
}

// In the shaken fight a burst's ring grows and fades and its sparks shrink
// and spin through the same steps each time: the first run is drawn straight
// (once the motion shows), the second bakes each step once (upright and
// turned), later runs bake nothing, and the pixels are those of the run drawn
// straight.
TEST_F(RenderFixture, BurstsThatComeBackInAShakenFightAreDrawnFromOneBakeAStep) {
  writeDisc();
  CameraShake& shake = game.mainCameraObject()->addBehaviour<CameraShake>();
  game.step();
  shake.shakeAmount = 0;  // the world drawn from its layer, in place
  shake.ShakeOn();
  GameObject& ring = game.createObject("Ring");
  ring.localPosition = {-1.5f, 1};
  ring.addSpriteRenderer().sprite = "Disc";
  ring.spriteRenderer->size = {1.3f, 1.95f};
  GameObject& spark = game.createObject("Spark");
  spark.localPosition = {1.8f, -2};
  spark.addSpriteRenderer().sprite = "Disc";
  spark.spriteRenderer->size = {1.3f, 1.95f};
  constexpr int kSteps = 8;
  std::vector<int> bakesAfter;
  std::vector<Uint32> straight;
  int worst = 0;
  for (int run = 0; run < 3; ++run) {
    for (int f = 0; f < kSteps; ++f) {
      ring.localScale = {0.6f + 0.05f * f, 0.6f + 0.05f * f};
      ring.spriteRenderer->color.a = 1 - 0.08f * f;
      spark.localScale = {1 - 0.05f * f, 1 - 0.05f * f};
      spark.localRotation = 9.0f * f;
      draw();
    }
    const SDL_Surface* s = out->surface();
    const Uint32* px = static_cast<const Uint32*>(s->pixels);
    const size_t n = static_cast<size_t>(s->pitch / 4) * s->h;
    if (run == 0) straight.assign(px, px + n);
    else
      for (size_t i = 0; i < n; ++i)
        for (int shift : {0, 8, 16}) {
          const int a = static_cast<int>((px[i] >> shift) & 255), b = static_cast<int>((straight[i] >> shift) & 255);
          worst = std::max(worst, std::abs(a - b));
        }
    bakesAfter.push_back(out->drawing().scene().baked().bakes());
  }
  // The first two steps of the first run are baked before the motion is
  // noticed; the sprite's texture grown for a larger step may bake one again.
  EXPECT_LE(bakesAfter[0], 4);
  EXPECT_GE(bakesAfter[1] - bakesAfter[0], 2 * kSteps - 3) << "the second run bakes each step";
  EXPECT_LE(bakesAfter[2] - bakesAfter[1], 1) << "the third bakes nothing";
  EXPECT_LE(worst, 4) << "the last step drawn from its bakes looks as drawn straight";
}

TEST_F(RenderFixture, AnOpaquePanelLeavesTheWorldRoundItAsItWas) {
  // World sprites crossing each edge of a panel-sized fill, one of them turned.
  struct Part {
    Vec2 at;
    float rotation;
    unsigned rgb;
  } parts[] = {{{0, 4.6f}, 20, 0xE5484D}, {{-3.9f, 0}, 0, 0x3CCB6C}, {{3.9f, -1}, -35, 0x3D8BFF}, {{-1, -4.1f}, 0, 0xFFC93C}};
  int n = 0;
  for (const Part& p : parts) {
    GameObject& o = game.createObject("Part" + std::to_string(n++));
    o.localPosition = p.at;
    o.localRotation = p.rotation;
    o.addSpriteRenderer().sprite = "White";
    o.spriteRenderer->size = {1.7f, 1.7f};
    o.spriteRenderer->color = Color::hex(p.rgb);
  }
  GameObject& panel = image("Panel", {30, 322, 1020, 1124}, "", Color::hex(0x2C3A63));
  draw();  // on a fresh canvas, so a band left out shows
  std::vector<SDL_Color> banded;
  for (int y = 0; y < 1920; ++y)
    for (int x = 0; x < 1080; ++x) banded.push_back(out->pixel(x, y));
  // A hair short of opaque: the world is drawn whole under it.
  panel.image->color.a = 0.995f;
  draw();
  int worst = 0, lit = 0;
  for (int y = 0; y < 1920; ++y)
    for (int x = 0; x < 1080; ++x) {
      const SDL_Color a = banded[static_cast<size_t>(y) * 1080 + x], b = out->pixel(x, y);
      worst = std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
      lit += !isBg(a) && !near(a, 0x2C3A63);
    }
  EXPECT_GT(lit, 4 * 10000);  // the sprites' parts outside the panel are there
  EXPECT_LE(worst, 2);
}
