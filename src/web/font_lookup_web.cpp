// The browser has no font list: the game is given the subset CJK font
// (--font), and the one family it looks up besides, the fallback for the few
// letters that font lacks, is packed at /fonts by tools/web/game.cmake.
#include <cstring>

#include "frontend/font_lookup.h"

namespace frontend {

FontLookup::FontLookup() { ok_ = true; }

FontLookup::~FontLookup() = default;

bool FontLookup::find(const char* family, bool bold, FontFace& out) {
  if (std::strcmp(family, "Noto Sans") != 0) return false;
  out = FontFace{bold ? "/fonts/NotoSans-game-Bold.ttf" : "/fonts/NotoSans-game-Regular.ttf", 0, false};
  return true;
}

}  // namespace frontend
