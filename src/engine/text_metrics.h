#pragma once
// How wide a text is, for labels that shrink to fit their box. The engine has
// no fonts: it asks a measurer, which the front end replaces with the real
// font's metrics; headless runs use a per-character estimate that errs wide,
// so a text that fits by the estimate fits the real font too.
#include <string>
#include <string_view>
#include <vector>

#include "engine/components.h"
#include "engine/math.h"

namespace engine {

class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  // Advance width in canvas pixels of one line (no line feeds) at `fontSize`.
  virtual float lineWidth(std::string_view utf8, float fontSize, bool bold) = 0;
  // Distance from one wrapped line to the next, and the height of one line's
  // glyphs (what must stay inside the box), both at `fontSize`.
  virtual float lineSkip(float fontSize) = 0;
  virtual float lineHeight(float fontSize) = 0;
};

// The measurer in use: the one installed last, or the estimate. Installing or
// removing one makes every label fit again on its next fit step.
TextMeasurer& textMeasurer();
void installTextMeasurer(TextMeasurer* measurer);
// Removes `measurer` if it is the one in use (the estimate takes over).
void removeTextMeasurer(TextMeasurer* measurer);
namespace detail {
inline int measurerGeneration = 0;
}  // namespace detail
// Counts installs and removals, so a fitted size knows when it is stale.
inline int textMeasurerGeneration() { return detail::measurerGeneration; }

// The lines a text is drawn in: broken at line feeds and, when `wrapWidth`
// is above 0, greedily at the last space that keeps a line inside it (a word
// longer than the width is broken between its characters), as the front end
// draws wrapped text.
std::vector<std::string_view> textLines(std::string_view utf8, float fontSize, bool bold, float wrapWidth);

// The size `t` is drawn at in a box of `box` canvas pixels: its fontSize when
// the text fits, else the largest smaller size that fits (wrapped text by its
// lines), never below minFontSize.
float fittedFontSize(const Text& t, Vec2 box);

// Whether shownFontSize was worked out for this very text, box, sizes and
// measurer: the whole cost of the fit step on a frame where nothing changed.
inline bool fitIsCurrent(const Text& t, Vec2 box) {
  const Text::Fitted& f = t.fitted;
  return f.box == box && f.fontSize == t.fontSize && f.minFontSize == t.minFontSize && f.outline == t.outline &&
         f.bold == t.bold && f.wrap == t.wrap && f.measurer == detail::measurerGeneration && f.text == t.text;
}

// The fit step of one label: works out shownFontSize when the text, the box,
// the base size, the floor or the measurer changed since the last fit, and
// does nothing otherwise. Returns whether it measured.
bool fitText(Text& t, Vec2 box);

}  // namespace engine
