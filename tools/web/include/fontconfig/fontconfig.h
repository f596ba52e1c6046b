#pragma once
// The browser has no font list to ask: this stands in for the font lookup
// library with the page's own list. The game is given the subset CJK font
// (--font); the one family it looks up besides is the fallback for the few
// letters that font lacks, packed at /fonts by tools/web/game.cmake. Only
// what the game calls is declared.
#include <cstring>
#include <string>

typedef unsigned char FcChar8;
typedef int FcBool;
struct FcConfig {};
struct FcPattern {
  std::string family, file;
  int weight = 80;
};
typedef enum { FcResultMatch, FcResultNoMatch, FcResultTypeMismatch, FcResultNoId } FcResult;
typedef enum { FcMatchPattern, FcMatchFont, FcMatchScan } FcMatchKind;

#define FC_FAMILY "family"
#define FC_FILE "file"
#define FC_INDEX "index"
#define FC_WEIGHT "weight"
#define FC_SLANT "slant"
#define FC_SLANT_ROMAN 0
#define FC_WEIGHT_REGULAR 80
#define FC_WEIGHT_DEMIBOLD 180
#define FC_WEIGHT_BOLD 200

inline FcConfig* FcInitLoadConfigAndFonts() { return new FcConfig; }
inline void FcConfigDestroy(FcConfig* c) { delete c; }
inline FcPattern* FcPatternCreate() { return new FcPattern; }
inline void FcPatternDestroy(FcPattern* p) { delete p; }
inline FcBool FcPatternAddString(FcPattern* p, const char* what, const FcChar8* s) {
  if (std::strcmp(what, FC_FAMILY) == 0) p->family = reinterpret_cast<const char*>(s);
  return 1;
}
inline FcBool FcPatternAddInteger(FcPattern* p, const char* what, int v) {
  if (std::strcmp(what, FC_WEIGHT) == 0) p->weight = v;
  return 1;
}
inline FcBool FcConfigSubstitute(FcConfig*, FcPattern*, FcMatchKind) { return 1; }
inline void FcDefaultSubstitute(FcPattern*) {}
// The page's fonts: the fallback family in its two weights, nothing else.
inline FcPattern* FcFontMatch(FcConfig*, FcPattern* want, FcResult* result) {
  if (want->family != "Noto Sans") {
    if (result) *result = FcResultNoMatch;
    return nullptr;
  }
  const bool bold = want->weight >= FC_WEIGHT_BOLD;
  FcPattern* m = new FcPattern{want->family, bold ? "/fonts/NotoSans-game-Bold.ttf" : "/fonts/NotoSans-game-Regular.ttf",
                               bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR};
  if (result) *result = FcResultMatch;
  return m;
}
inline FcResult FcPatternGetString(const FcPattern* p, const char* what, int i, FcChar8** out) {
  const std::string* s = std::strcmp(what, FC_FAMILY) == 0 ? &p->family : std::strcmp(what, FC_FILE) == 0 ? &p->file : nullptr;
  if (!s || i != 0 || s->empty()) return FcResultNoMatch;
  *out = reinterpret_cast<FcChar8*>(const_cast<char*>(s->c_str()));
  return FcResultMatch;
}
inline FcResult FcPatternGetInteger(const FcPattern* p, const char* what, int i, int* out) {
  if (i != 0) return FcResultNoMatch;
  if (std::strcmp(what, FC_INDEX) == 0) *out = 0;
  else if (std::strcmp(what, FC_WEIGHT) == 0) *out = p->weight;
  else return FcResultNoMatch;
  return FcResultMatch;
}
