#pragma once
// Installed font files by family name: fontconfig on the desktop
// (font_lookup_desktop.cpp), the fonts packed into the page's file system in
// the browser (src/web/font_lookup_web.cpp).
#include <string>

namespace frontend {

struct FontFace {
  std::string path;
  int index = 0;               // face in a collection (.ttc)
  bool syntheticBold = false;  // no bold file: embolden the regular one
};

class FontLookup {
 public:
  FontLookup();
  ~FontLookup();
  FontLookup(const FontLookup&) = delete;
  FontLookup& operator=(const FontLookup&) = delete;

  // False when there is no font list to ask at all.
  bool ok() const { return ok_; }
  // The file of exactly that family (no substitute) in the regular or bold
  // weight; a bold ask answered by a regular face is marked syntheticBold.
  bool find(const char* family, bool bold, FontFace& out);

 private:
  [[maybe_unused]] void* config_ = nullptr;  // the lookup library's own state, if it has one
  bool ok_ = false;
};

}  // namespace frontend
