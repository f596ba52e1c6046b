/*
 * Answers font lookups through fontconfig, using a configuration that each FontLookup loads for
 * itself and destroys with itself. find builds a pattern, lets fontconfig match it, then accepts
 * the answer only under the asked family name.
 */
#include <fontconfig/fontconfig.h>

#include "frontend/font_lookup.h"

namespace frontend {

FontLookup::FontLookup() {
  config_ = FcInitLoadConfigAndFonts();
  ok_ = config_ != nullptr;
}

FontLookup::~FontLookup() {
  if (config_) FcConfigDestroy(static_cast<FcConfig*>(config_));
}

bool FontLookup::find(const char* family, bool bold, FontFace& out) {
  if (!config_) return false;
  auto* cfg = static_cast<FcConfig*>(config_);
  const int weight = bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR;
  FcPattern* p = FcPatternCreate();
  FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  FcPatternAddInteger(p, FC_WEIGHT, weight);
  FcPatternAddInteger(p, FC_SLANT, FC_SLANT_ROMAN);
  // Both substitution steps have to run before FcFontMatch, which expects a completed pattern.
  FcConfigSubstitute(cfg, p, FcMatchPattern);
  FcDefaultSubstitute(p);
  FcResult result = FcResultNoMatch;
  FcPattern* m = FcFontMatch(cfg, p, &result);
  FcPatternDestroy(p);
  if (!m) return false;
  bool ok = false;
  FcChar8* file = nullptr;
  FcChar8* got = nullptr;
  int index = 0, gotWeight = FC_WEIGHT_REGULAR;
  // fontconfig answers with its best substitute; only the family we asked for will do.
  for (int i = 0; FcPatternGetString(m, FC_FAMILY, i, &got) == FcResultMatch; ++i)
    if (std::string(reinterpret_cast<char*>(got)) == family) ok = true;
  if (ok && FcPatternGetString(m, FC_FILE, 0, &file) == FcResultMatch) {
    FcPatternGetInteger(m, FC_INDEX, 0, &index);
    FcPatternGetInteger(m, FC_WEIGHT, 0, &gotWeight);
    // The file string belongs to the matched pattern, so it is copied before that pattern is
    // destroyed below.
    out.path = reinterpret_cast<char*>(file);
    out.index = index;
    // A bold ask (200) answered by a regular face (80) is marked; a demibold answer (180) counts
    // as bold enough.
    out.syntheticBold = weight >= FC_WEIGHT_BOLD && gotWeight < FC_WEIGHT_DEMIBOLD;
  } else {
    ok = false;
  }
  FcPatternDestroy(m);
  return ok;
}

}  // namespace frontend
