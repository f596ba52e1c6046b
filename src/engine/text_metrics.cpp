#include "engine/text_metrics.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

size_t codePointLength(unsigned char c) { return c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1; }

// The code point at `i`, and where the next one starts.
char32_t decodeAt(std::string_view s, size_t& i) {
  const unsigned char c = static_cast<unsigned char>(s[i]);
  const size_t len = std::min(codePointLength(c), s.size() - i);
  char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
  for (size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  i += len;
  return cp;
}

// Widths in ems a little above those of the game's font (Noto Sans CJK), bold
// or not: the estimate must never call a text fitting that the font draws wider.
float estimateEms(std::string_view s, bool bold) {
  float ems = 0;
  for (size_t i = 0; i < s.size();) {
    const char32_t c = decodeAt(s, i);
    if (c >= 0x1100 && !(c >= 0x1E00 && c < 0x2000)) ems += 1.0f;  // Hangul, kana and Han are square
    else if (c >= 0x400 && c < 0x430) ems += 0.76f;  // Cyrillic capitals
    else if (c >= 0x80) ems += 0.62f;  // Cyrillic, accented and Vietnamese letters
    else if (c == ' ') ems += 0.24f;
    else if (c == '.' || c == ',' || c == ':' || c == ';' || c == '\'' || c == '!' || c == '|') ems += 0.3f;
    else if (c == '(' || c == ')' || c == '/' || c == '[' || c == ']') ems += 0.36f;
    else if (c == 'i' || c == 'l' || c == 'j' || c == 'I') ems += 0.3f;
    else if (c == 'm' || c == 'w' || c == 'M' || c == 'W') ems += 0.9f;
    else if (c >= 'A' && c <= 'Z') ems += 0.7f;
    else if (c >= '0' && c <= '9') ems += 0.6f;
    else if (c == '%') ems += 0.9f;
    else ems += 0.6f;
  }
  return bold ? ems * 1.05f : ems;
}

class EstimateMeasurer final : public TextMeasurer {
 public:
  float lineWidth(std::string_view utf8, float fontSize, bool bold) override {
    return estimateEms(utf8, bold) * fontSize;
  }
  float lineSkip(float fontSize) override { return fontSize * 1.45f; }
  float lineHeight(float fontSize) override { return fontSize * 1.2f; }
};

EstimateMeasurer& estimate() {
  static EstimateMeasurer e;
  return e;
}

TextMeasurer* installed = nullptr;

// The longest prefix of `s` (whole code points) no wider than `width`, at
// least one code point.
size_t fittingPrefix(TextMeasurer& m, std::string_view s, float fontSize, bool bold, float width) {
  size_t fit = 0;
  for (size_t i = 0; i < s.size();) {
    const size_t next = std::min(s.size(), i + codePointLength(static_cast<unsigned char>(s[i])));
    if (fit > 0 && m.lineWidth(s.substr(0, next), fontSize, bold) > width) break;
    fit = i = next;
  }
  return fit;
}

}  // namespace

TextMeasurer& textMeasurer() { return installed ? *installed : estimate(); }

void installTextMeasurer(TextMeasurer* measurer) {
  installed = measurer;
  ++detail::measurerGeneration;
}

void removeTextMeasurer(TextMeasurer* measurer) {
  if (installed != measurer) return;
  installed = nullptr;
  ++detail::measurerGeneration;
}

std::vector<std::string_view> textLines(std::string_view utf8, float fontSize, bool bold, float wrapWidth) {
  TextMeasurer& m = textMeasurer();
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start <= utf8.size()) {
    const size_t feed = utf8.find('\n', start);
    std::string_view rest = utf8.substr(start, feed == std::string_view::npos ? std::string_view::npos : feed - start);
    start = feed == std::string_view::npos ? utf8.size() + 1 : feed + 1;
    if (wrapWidth <= 0 || m.lineWidth(rest, fontSize, bold) <= wrapWidth) {
      lines.push_back(rest);
      continue;
    }
    while (!rest.empty()) {
      size_t cut = fittingPrefix(m, rest, fontSize, bold, wrapWidth);
      if (cut < rest.size()) {
        // Break at the last space inside the fitting part, when there is one.
        const size_t space = rest.substr(0, cut + 1).find_last_of(' ');
        if (space != std::string_view::npos && space > 0) cut = space;
      }
      lines.push_back(rest.substr(0, cut));
      rest.remove_prefix(cut);
      while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    }
  }
  return lines;
}

namespace {

// The outline grows the glyphs by its width on every side; two pixels more
// absorb the rounding of sizes at the window's scale.
float padding(const Text& t) { return 2 * t.outline + 2; }

bool fitsAt(const Text& t, Vec2 box, float size) {
  TextMeasurer& m = textMeasurer();
  const float pad = padding(t);
  const float width = box.x - pad;
  const std::vector<std::string_view> lines = textLines(t.text, size, t.bold, t.wrap ? width : 0);
  if (!t.wrap)
    for (std::string_view line : lines)
      if (m.lineWidth(line, size, t.bold) > width) return false;
  // Wrapped text fits by its lines; a single line needs only its width (the
  // space round the glyphs may be clipped).
  if (lines.size() <= 1) return true;
  const float height = static_cast<float>(lines.size() - 1) * m.lineSkip(size) + m.lineHeight(size);
  return height + pad <= box.y;
}

}  // namespace

float fittedFontSize(const Text& t, Vec2 box) {
  const float base = t.fontSize;
  const float floor = std::min(t.minFontSize, base);
  if (t.text.empty() || fitsAt(t, box, base)) return base;
  // Widths grow with the size almost in proportion: start from the
  // proportional guess for one line, then step down until it fits.
  float size = base;
  if (!t.wrap) {
    const float w = textMeasurer().lineWidth(t.text, base, t.bold);
    if (w > 0) size = std::floor(base * (box.x - padding(t)) / w * 2) / 2;
  }
  size = std::clamp(size, floor, base);
  while (size > floor && !fitsAt(t, box, size)) size = std::max(floor, size - std::max(0.5f, size * 0.04f));
  return size;
}

bool fitText(Text& t, Vec2 box) {
  if (fitIsCurrent(t, box)) return false;
  Text::Fitted& f = t.fitted;
  const int gen = textMeasurerGeneration();
  f.text = t.text;
  f.box = box;
  f.fontSize = t.fontSize;
  f.minFontSize = t.minFontSize;
  f.outline = t.outline;
  f.bold = t.bold;
  f.wrap = t.wrap;
  f.measurer = gen;
  const float size = fittedFontSize(t, box);
  t.shownFontSize = size < t.fontSize ? size : 0;
  return true;
}

}  // namespace engine
