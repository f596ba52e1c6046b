/*
 * Finds the font files, picks a face for each text and keeps the opened faces for drawing and
 * measuring. locateFonts fills a FontFiles table, which a FontSet takes over. A text then goes
 * through choose, which compares glyph coverage on small probe fonts, and get, which sets the one
 * shared font of that face and weight to the wanted size and outline. The engine's measurer takes
 * the same path, so measuring can resize a font that was fetched earlier.
 */
#include "frontend/font_set.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <mutex>

#include "frontend/utf8.h"

namespace frontend {

namespace {

constexpr const char* kNoFontHelp =
    "no usable font found: install the Debian package fonts-noto-cjk (Noto Sans CJK, which covers "
    "Hangul, kana, Han, Cyrillic and Vietnamese), or pass --font PATH";

// Families in face-script order.
constexpr const char* kFamilies[3] = {"Noto Sans CJK KR", "Noto Sans CJK JP", "Noto Sans CJK SC"};
// Letters the CJK font lacks come from the first of these that is installed.
constexpr const char* kFallbackFamilies[] = {"Noto Sans", "DejaVu Sans"};
constexpr int kFallback = static_cast<int>(FaceScript::Fallback);

// Code points a text draws: line breaks and other controls are not drawn.
bool drawn(char32_t c) { return !(c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0) || c == 0xFEFF || c == 0x200B); }

// A null font lacks every drawn code point. Missing ones are appended, so a repeated letter is
// listed again and earlier contents of `missing` stay.
int countMissing(TTF_Font* font, const std::vector<char32_t>& cps, std::vector<char32_t>* missing) {
  int n = 0;
  for (char32_t c : cps) {
    if (!drawn(c)) continue;
    if (!font || !TTF_GlyphIsProvided32(font, static_cast<Uint32>(c))) {
      ++n;
      if (missing) missing->push_back(c);
    }
  }
  return n;
}

// Opens the face once for real, because a path found by lookup or given by the user may still be
// no usable font.
bool opens(const FontFace& f) {
  TTF_Font* font = TTF_OpenFontIndex(f.path.c_str(), 16, f.index);
  if (!font) return false;
  TTF_CloseFont(font);
  return true;
}

// The font library stays up for the process once fonts were needed: this is
// our own reference, so a TTF_Quit elsewhere cannot pull it from under the
// fonts kept open here.
bool ensureTtf() {
  static const bool ok = TTF_Init() == 0;
  return ok;
}

}  // namespace

// With an override path the regional faces all come from that file, and the lookup serves only the
// fallback. Without one, each regional family must be found and opened, or the call fails. On
// failure `out` may be partly filled.
bool locateFonts(const std::string& overridePath, FontFiles& out, std::string& error) {
  if (!ensureTtf()) {
    error = std::string("the font library did not start: ") + TTF_GetError();
    return false;
  }
  if (!overridePath.empty()) {
    FontFace face{overridePath, 0, false};
    if (!opens(face)) {
      error = "the font given with --font (" + overridePath + ") cannot be opened: " + TTF_GetError();
      return false;
    }
    FontFace bold{overridePath, 0, true};
    // A "...-Regular" file usually has a "...-Bold" sibling.
    std::string name = std::filesystem::path(overridePath).filename().string();
    if (auto at = name.find("Regular"); at != std::string::npos) {
      // The 7 is the length of "Regular": "Sans-Regular.ttf" splits at 5 into "Sans-" and ".ttf",
      // giving "Sans-Bold.ttf". If that file is absent or does not open, the given file stands in
      // with synthetic bold.
      std::filesystem::path sibling =
          std::filesystem::path(overridePath).parent_path() / (name.substr(0, at) + "Bold" + name.substr(at + 7));
      FontFace b{sibling.string(), 0, false};
      std::error_code ec;
      if (std::filesystem::exists(sibling, ec) && opens(b)) bold = b;
    }
    for (int i = 0; i < kFallback; ++i) {
      out.regular[i] = face;
      out.bold[i] = bold;
    }
  }
  FontLookup lookup;
  if (!lookup.ok()) {
    if (!overridePath.empty()) return true;  // no fallback, but the given font
    error = kNoFontHelp;
    return false;
  }
  bool ok = true;
  // Skipped with an override, whose faces are already set; otherwise it stops at the first family
  // without a usable regular face.
  for (int i = 0; overridePath.empty() && i < kFallback && ok; ++i) {
    ok = lookup.find(kFamilies[i], false, out.regular[i]) && opens(out.regular[i]);
    // A missing bold face is no failure: the regular file is used again, marked for emboldening.
    if (ok && !(lookup.find(kFamilies[i], true, out.bold[i]) && opens(out.bold[i])))
      out.bold[i] = FontFace{out.regular[i].path, out.regular[i].index, true};
  }
  // An empty path is how the rest of the code recognises that there is no fallback, so the slot is
  // cleared before the search.
  out.regular[kFallback] = out.bold[kFallback] = FontFace{};
  for (const char* family : kFallbackFamilies) {
    FontFace r;
    if (!(lookup.find(family, false, r) && opens(r))) continue;
    out.regular[kFallback] = r;
    FontFace b;
    out.bold[kFallback] = lookup.find(family, true, b) && opens(b) ? b : FontFace{r.path, r.index, true};
    break;
  }
  if (!ok) error = kNoFontHelp;
  return ok;
}

// The first kana or Hangul decides at once, while Han is only remembered, since kana may still
// follow: Han then kana gives Japanese, Han alone Chinese. A text with none of them, even an empty
// one, gives Korean.
FaceScript faceScriptOf(const std::string& utf8) {
  bool han = false;
  for (char32_t c : decodeUtf8(utf8)) {
    if ((c >= 0x3040 && c <= 0x30FF) || (c >= 0x31F0 && c <= 0x31FF) || (c >= 0xFF66 && c <= 0xFF9F))
      return FaceScript::Japanese;
    if ((c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F) || (c >= 0xAC00 && c <= 0xD7AF))
      return FaceScript::Korean;
    if ((c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF)) han = true;
  }
  return han ? FaceScript::Chinese : FaceScript::Korean;
}

bool fontCoversText(const FontFace& face, const std::string& utf8, std::vector<char32_t>* missing) {
  // These early returns leave `missing` untouched, so false with an empty list means the face
  // could not be used.
  if (!ensureTtf() || face.path.empty()) return false;
  TTF_Font* font = TTF_OpenFontIndex(face.path.c_str(), 16, face.index);
  if (!font) return false;
  const int n = countMissing(font, decodeUtf8(utf8), missing);
  TTF_CloseFont(font);
  return n == 0;
}

bool fontCoversText(const std::string& utf8, std::vector<char32_t>* missing) {
  static std::mutex mu;
  // The lock covers the whole call because the shared FontSet changes its cached fonts on use. The
  // font search runs once, and a failed search is remembered for the life of the process.
  std::lock_guard lock(mu);
  static std::unique_ptr<FontSet> fonts;
  static const bool found = [] {
    FontFiles files;
    std::string error;
    if (!locateFonts({}, files, error)) return false;
    // Built with measuring off, so that a mere coverage check does not install itself as the
    // engine's text measurer.
    fonts = std::make_unique<FontSet>(std::move(files), false);
    return true;
  }();
  if (!found) return false;
  TTF_Font* font = fonts->get(fonts->choose(utf8, false), false, 16, 0);
  return countMissing(font, decodeUtf8(utf8), missing) == 0;
}

FontSet::FontSet(FontFiles files, bool measuresGameText) : files_(std::move(files)), measures_(measuresGameText) {
  if (measures_) engine::installTextMeasurer(&measurer_);
}

FontSet::~FontSet() {
  // Unhooked before the fonts close, since the measurer reaches into this object's fonts.
  if (measures_) engine::removeTextMeasurer(&measurer_);
  for (auto& row : fonts_)
    for (Open& o : row)
      if (o.font) TTF_CloseFont(o.font);
  for (auto& row : probe_)
    for (TTF_Font* f : row)
      if (f) TTF_CloseFont(f);
}

// The script's face wins unless the fallback lacks strictly fewer code points: 3 lacking against 1
// picks the fallback, 2 against 2 keeps the script's face.
FaceScript FontSet::choose(const std::string& utf8, bool bold) {
  const FaceScript script = faceScriptOf(utf8);
  auto probe = [&](FaceScript s) -> TTF_Font* {
    // A reference into the cache, so the font opened here is found again by later calls and closed
    // by the destructor.
    TTF_Font*& f = probe_[static_cast<int>(s)][bold];
    const FontFace& face = (bold ? files_.bold : files_.regular)[static_cast<int>(s)];
    if (!f && !face.path.empty()) f = TTF_OpenFontIndex(face.path.c_str(), 16, face.index);
    return f;
  };
  // Most texts are plain ASCII, which every face has.
  bool ascii = true;
  for (unsigned char c : utf8) ascii = ascii && c < 0x80;
  if (ascii || files_.regular[kFallback].path.empty()) return script;
  const std::vector<char32_t> cps = decodeUtf8(utf8);
  const int lack = countMissing(probe(script), cps, nullptr);
  if (lack == 0) return script;
  TTF_Font* fb = probe(FaceScript::Fallback);
  return fb && countMissing(fb, cps, nullptr) < lack ? FaceScript::Fallback : script;
}

// Callers share one font per face and weight, so a pointer from an earlier call changes size or
// outline with the next one.
TTF_Font* FontSet::get(FaceScript script, bool bold, int pixelSize, int outline) {
  Open& o = fonts_[static_cast<int>(script)][bold];
  if (o.failed) return nullptr;
  if (!o.font) {
    const FontFace& face = (bold ? files_.bold : files_.regular)[static_cast<int>(script)];
    o.font = face.path.empty() ? nullptr : TTF_OpenFontIndex(face.path.c_str(), pixelSize, face.index);
    if (!o.font) {
      // Remembered, so an unusable face is not opened again for every text.
      o.failed = true;
      return nullptr;
    }
    if (face.syntheticBold) TTF_SetFontStyle(o.font, TTF_STYLE_BOLD);
    o.size = pixelSize;
  }
  // The size is recorded only when the change succeeds; after a failure the last line returns null
  // and the next call tries again.
  if (o.size != pixelSize && TTF_SetFontSize(o.font, pixelSize) == 0) o.size = pixelSize;
  if (o.outline != outline) {
    TTF_SetFontOutline(o.font, outline);
    o.outline = outline;
  }
  return o.size == pixelSize ? o.font : nullptr;
}

// Labels are measured at their canvas size, the size a 1080 x 1920 frame draws.
float FontSet::Measurer::lineWidth(std::string_view utf8, float fontSize, bool bold) {
  // A string_view need not end in a null, which TTF_SizeUTF8 requires; the member string also
  // reuses its storage between calls.
  scratch_.assign(utf8);
  const int px = std::max(1, static_cast<int>(std::lround(fontSize)));
  TTF_Font* font = fonts_.get(fonts_.choose(scratch_, bold), bold, px, 0);
  int w = 0, h = 0;
  // Without a usable font the width is estimated per byte, not per letter: 10 bytes at size 20
  // give 124.
  if (!font || TTF_SizeUTF8(font, scratch_.c_str(), &w, &h) != 0) return 0.62f * fontSize * static_cast<float>(utf8.size());
  // Fonts open at whole pixels, so the result is scaled back: 100 wide at 20 pixels becomes 102
  // for size 20.4.
  return static_cast<float>(w) * fontSize / static_cast<float>(px);
}

// Line spacing takes the regular Korean face for every text, so it does not depend on script or
// weight.
float FontSet::Measurer::lineSkip(float fontSize) {
  const int px = std::max(1, static_cast<int>(std::lround(fontSize)));
  TTF_Font* font = fonts_.get(FaceScript::Korean, false, px, 0);
  return font ? static_cast<float>(TTF_FontLineSkip(font)) * fontSize / static_cast<float>(px) : fontSize * 1.45f;
}

// The glyphs of a line: from the top of the tallest letters to the descenders.
float FontSet::Measurer::lineHeight(float fontSize) {
  const int px = std::max(1, static_cast<int>(std::lround(fontSize)));
  TTF_Font* font = fonts_.get(FaceScript::Korean, false, px, 0);
  if (!font) return fontSize * 1.2f;
  // SDL_ttf reports the descent as a negative number, so subtracting adds it: 23 and -6 make 29,
  // of which 82 percent is kept.
  return static_cast<float>(TTF_FontAscent(font) - TTF_FontDescent(font)) * 0.82f * fontSize / static_cast<float>(px);
}

}  // namespace frontend
