#pragma once
// The browser has no font list to ask: this stands in for the font lookup
// library with one that knows no fonts, so the game takes the font it is
// given (the subset shipped with the page, --font) as on a desktop without
// fontconfig's configuration. Only what the game calls is declared.
typedef unsigned char FcChar8;
typedef int FcBool;
struct FcConfig;
struct FcPattern;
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

inline FcConfig* FcInitLoadConfigAndFonts() { return nullptr; }
inline void FcConfigDestroy(FcConfig*) {}
inline FcPattern* FcPatternCreate() { return nullptr; }
inline void FcPatternDestroy(FcPattern*) {}
inline FcBool FcPatternAddString(FcPattern*, const char*, const FcChar8*) { return 0; }
inline FcBool FcPatternAddInteger(FcPattern*, const char*, int) { return 0; }
inline FcBool FcConfigSubstitute(FcConfig*, FcPattern*, FcMatchKind) { return 0; }
inline void FcDefaultSubstitute(FcPattern*) {}
inline FcPattern* FcFontMatch(FcConfig*, FcPattern*, FcResult* result) {
  if (result) *result = FcResultNoMatch;
  return nullptr;
}
inline FcResult FcPatternGetString(const FcPattern*, const char*, int, FcChar8**) { return FcResultNoMatch; }
inline FcResult FcPatternGetInteger(const FcPattern*, const char*, int, int*) { return FcResultNoMatch; }
