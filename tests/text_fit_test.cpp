// Labels that shrink to fit their box: the fit step of the engine, with a
// measurer of known widths, and the estimate the headless game measures with.
#include <gtest/gtest.h>

#include <string>

#include "engine/game.h"
#include "engine/text_metrics.h"

using namespace engine;

namespace {

// Every code point half an em wide; lines one em apart; counts its calls.
struct HalfEm final : TextMeasurer {
  int calls = 0;
  float lineWidth(std::string_view s, float size, bool) override {
    ++calls;
    float n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n * size / 2;
  }
  float lineSkip(float size) override { return size; }
  float lineHeight(float size) override { return size; }
};

struct Installed {
  HalfEm m;
  Installed() { installTextMeasurer(&m); }
  ~Installed() { removeTextMeasurer(&m); }
};

Text label(const std::string& s, float size, float floor) {
  Text t;
  t.text = s;
  t.fontSize = size;
  t.minFontSize = floor;
  t.fitToBox = true;
  return t;
}

}  // namespace

TEST(TextFit, ALongTextShrinksToItsBoxDownToTheFloorAndGrowsBackWhenShort) {
  Installed in;
  // Box 102 wide: 100 px for the glyphs after the 2 px of rounding margin.
  const Vec2 box{102, 60};
  Text t = label("1234567890", 40, 12);  // 200 px at 40
  fitText(t, box);
  EXPECT_FLOAT_EQ(t.drawnFontSize(), 20);
  t.text = std::string(40, '9');  // 100 px needs 5 px: the floor holds
  fitText(t, box);
  EXPECT_FLOAT_EQ(t.drawnFontSize(), 12);
  t.text = "12";
  fitText(t, box);
  EXPECT_FLOAT_EQ(t.drawnFontSize(), 40);
  EXPECT_EQ(t.shownFontSize, 0);
  // The outline widens the glyphs on both sides.
  t.text = "1234567890";
  t.outline = 5;
  fitText(t, box);
  EXPECT_FLOAT_EQ(t.drawnFontSize(), 18);
}

TEST(TextFit, NothingIsMeasuredAgainUntilTheTextTheBoxOrTheMeasurerChanges) {
  Installed in;
  Text t = label("Улучшения", 36, 20);
  EXPECT_TRUE(fitText(t, {120, 60}));
  const int calls = in.m.calls;
  EXPECT_FALSE(fitText(t, {120, 60}));
  EXPECT_EQ(in.m.calls, calls);
  EXPECT_TRUE(fitText(t, {150, 60}));  // 9 code points at 150: 148 / 4.5
  EXPECT_NEAR(t.drawnFontSize(), 32.5f, 0.5f);
  t.fontSize = 30;
  EXPECT_TRUE(fitText(t, {150, 60}));
  EXPECT_FLOAT_EQ(t.drawnFontSize(), 30);
  HalfEm other;
  installTextMeasurer(&other);
  EXPECT_TRUE(fitText(t, {150, 60}));
  removeTextMeasurer(&other);
}

TEST(TextFit, WrappedTextFitsByItsLines) {
  Installed in;
  Text t = label("aaaa bbbb cccc dddd", 20, 8);
  t.wrap = true;
  // 40 + 2 wide: four letters a line at 20, four lines of 20 = 80 > 50.
  fitText(t, {42, 50});
  const float size = t.drawnFontSize();
  EXPECT_LT(size, 20);
  const auto lines = textLines(t.text, size, false, 40);
  EXPECT_LE(static_cast<float>(lines.size()) * size + 2, 50);
  // A word wider than the line is broken between its characters.
  const auto broken = textLines("abcdefgh", 10, false, 20);
  ASSERT_EQ(broken.size(), 2u);
  EXPECT_EQ(broken[0], "abcd");
  EXPECT_EQ(textLines("ab\ncd", 10, false, 0).size(), 2u);
}

TEST(TextFit, TheGameFitsChangedLabelsAtTheEndOfTheFrame) {
  Installed in;
  Game game;
  game.registerScene("S", [](Game& g) {
    GameObject& c = g.createCanvas("C", 0);
    GameObject& o = c.createChild("L");
    o.size = {102, 50};
    Text& t = o.addText();
    t.fontSize = 40;
    t.fitToBox = true;
    t.minFontSize = 10;
    GameObject& plain = c.createChild("P");
    plain.size = {102, 50};
    plain.addText().fontSize = 40;
  });
  game.loadScene("S");
  GameObject* o = game.find("L");
  o->text->text = "1234567890";
  game.find("P")->text->text = "1234567890";
  game.step();
  EXPECT_FLOAT_EQ(o->text->drawnFontSize(), 20);
  EXPECT_FLOAT_EQ(game.find("P")->text->drawnFontSize(), 40);  // not asked to fit
  o->size.x = 202;
  game.step();
  EXPECT_FLOAT_EQ(o->text->drawnFontSize(), 40);
  // A hidden label waits until it is shown, and is fitted before it is drawn.
  o->setActive(false);
  o->text->text = "12345678901234567890";
  game.step();
  EXPECT_FLOAT_EQ(o->text->drawnFontSize(), 40);
  o->setActive(true);
  game.step();
  EXPECT_FLOAT_EQ(o->text->drawnFontSize(), 20);
}

TEST(TextFit, TheEstimateIsNeverNarrowerThanAPlainGuess) {
  // Without a measurer installed: square CJK, wide capitals.
  TextMeasurer& m = textMeasurer();
  EXPECT_FLOAT_EQ(m.lineWidth("億億", 40, false), 80);
  EXPECT_GT(m.lineWidth("WWW", 40, false), m.lineWidth("iii", 40, false));
  EXPECT_GT(m.lineWidth("9,999A", 48, true), m.lineWidth("9,999A", 48, false));
}
