// Every text of the shipped table, in every language, is drawn whole by the
// game's fonts: no missing glyph anywhere.
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include "app/lang_import.h"
#include "frontend/font_set.h"
#include "localization/lang_table.h"

TEST(FrontendLangGlyphs, EveryTextOfEveryLanguageHasItsGlyphs) {
  ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
  localization::LangTable table;
  auto err = table.loadFile(app::shippedSheetPath());
  ASSERT_FALSE(err) << err->message;
  int checked = 0;
  for (const localization::Lang& lang : table.langs()) {
    for (size_t k = 0; k < lang.value.size(); ++k) {
      std::vector<char32_t> missing;
      const bool whole = frontend::fontCoversText(lang.value[k], &missing);
      std::string codes;
      for (char32_t c : missing) codes += " U+" + std::to_string(static_cast<unsigned>(c));
      EXPECT_TRUE(whole) << lang.lang << " text " << k << " \"" << lang.value[k] << "\" lacks" << codes;
      ++checked;
    }
  }
  EXPECT_GE(checked, 2990);
  TTF_Quit();
}
