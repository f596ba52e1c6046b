#pragma once
// The game's font: Noto Sans CJK (Debian package fonts-noto-cjk), found through
// the font lookup (fontconfig) or given with --font, opened lazily per face, weight, pixel size
// and outline width.
#include <SDL_ttf.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/text_metrics.h"
#include "frontend/font_lookup.h"

namespace frontend {

// Which face draws a text: the regional CJK faces differ in their Han
// characters; the fallback (Noto Sans or DejaVu Sans) has the letters the CJK
// font lacks, such as the Ukrainian і, ї, є and ґ.
enum class FaceScript { Korean = 0, Japanese = 1, Chinese = 2, Fallback = 3 };
inline constexpr int kFaceScriptCount = 4;

struct FontFiles {
  FontFace regular[kFaceScriptCount];  // the fallback's path is empty when there is none
  FontFace bold[kFaceScriptCount];
};

// `overridePath` when not empty (every face from that file), else Noto Sans
// CJK through the font lookup. On failure `error` names the package to install.
bool locateFonts(const std::string& overridePath, FontFiles& out, std::string& error);

// Kana picks the Japanese face, Hangul the Korean one, Han alone the Chinese
// one; everything else (Latin, Cyrillic, Vietnamese) is the same in all.
FaceScript faceScriptOf(const std::string& utf8);

// Whether the face has a glyph for every printable code point of `utf8`
// (line breaks and other control characters are not drawn, so not checked).
// The missing code points go to `missing` when given. False when the font
// cannot be opened.
bool fontCoversText(const FontFace& face, const std::string& utf8, std::vector<char32_t>* missing = nullptr);
// Whether the game's fonts draw the text whole: the regional face for its
// script, or the fallback face when that one has every letter the first lacks
// (fontconfig lookup). `missing` gets what the chosen face lacks.
bool fontCoversText(const std::string& utf8, std::vector<char32_t>* missing = nullptr);

// The fonts the game draws with. Unless told otherwise, a font set is also the
// engine's text measurer while it lives, so labels fit their boxes by the
// widths they are drawn at.
class FontSet {
 public:
  explicit FontSet(FontFiles files, bool measuresGameText = true);
  ~FontSet();
  FontSet(const FontSet&) = delete;
  FontSet& operator=(const FontSet&) = delete;

  // The face set to that size and outline, valid until the next get (one
  // open font per face and weight, resized as needed: opening a face costs
  // milliseconds, resizing it next to nothing). Null when it cannot be opened.
  TTF_Font* get(FaceScript script, bool bold, int pixelSize, int outline);
  // The face that draws `utf8`: its script's, or the fallback when only that has all its letters.
  FaceScript choose(const std::string& utf8, bool bold);
  const FontFiles& files() const { return files_; }

 private:
  class Measurer final : public engine::TextMeasurer {
   public:
    explicit Measurer(FontSet& fonts) : fonts_(fonts) {}
    float lineWidth(std::string_view utf8, float fontSize, bool bold) override;
    float lineSkip(float fontSize) override;
    float lineHeight(float fontSize) override;

   private:
    FontSet& fonts_;
    std::string scratch_;
  };

  FontFiles files_;
  Measurer measurer_{*this};
  bool measures_;
  struct Open {
    TTF_Font* font = nullptr;
    int size = 0, outline = 0;
    bool failed = false;
  };
  Open fonts_[kFaceScriptCount][2];
  TTF_Font* probe_[kFaceScriptCount][2] = {};  // small fonts for glyph checks
};

}  // namespace frontend
