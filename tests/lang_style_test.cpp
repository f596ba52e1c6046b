// House style of the shipped texts that a fresh import of the sheet could
// quietly undo: each language's own punctuation, and wordings that read wrong
// to native players (clashing terms, false friends) staying out.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "localization/lang_table.h"

namespace {

// The values index langs() directly, so their order must stay that of the sheet's header row: ko
// is 0, ru is 4, pt is 9.
enum Column { ko, en, ja, zh, ru, es, fr, uk, vi, pt };

localization::LangTable shipped() {
  localization::LangTable table;
  // ASSERT_ macros cannot be used in a function that returns a value, so a failed load is recorded
  // as a failure and the table is still handed back. Callers therefore check columnCount() before
  // they index into it.
  const auto err = table.loadFile(std::filesystem::path(IRONARM_ASSET_DIR) / "localization" / "lang.tsv");
  EXPECT_FALSE(err) << (err ? err->message : "");
  return table;
}

}  // namespace

TEST(LangStyle, PunctuationFollowsEachLanguagesOwnMarks) {
  const auto table = shipped();
  // fr is 6, so at least seven columns must be there before langs()[ja] and langs()[fr] are read.
  ASSERT_GT(table.columnCount(), static_cast<std::size_t>(fr));
  const auto& jaTexts = table.langs()[ja].value;
  for (std::size_t k = 0; k < jaTexts.size(); ++k) {
    EXPECT_EQ(jaTexts[k].find("..."), std::string::npos) << "ja text " << k << ": " << jaTexts[k];
    EXPECT_EQ(jaTexts[k].find('~'), std::string::npos) << "ja text " << k << ": " << jaTexts[k];
  }
  // French wants a space before ! ? : and ; (a text may also start with one,
  // as the game puts a number before it).
  const auto& frTexts = table.langs()[fr].value;
  for (std::size_t k = 0; k < frTexts.size(); ++k) {
    const std::string& s = frTexts[k];
    // Searching bytes is enough, since an ASCII mark cannot occur inside a UTF-8 multi-byte
    // character. Each mark is judged alone by the byte before it: "Quoi ?" passes, "Quoi ?!" fails
    // on the second mark, and a no-break space does not count as a space.
    for (std::size_t i = s.find_first_of("!?:;"); i != std::string::npos; i = s.find_first_of("!?:;", i + 1)) {
      EXPECT_TRUE(i == 0 || s[i - 1] == ' ') << "fr text " << k << ": " << s;
    }
  }
}

TEST(LangStyle, WordingsThatReadWrongStayOut) {
  struct Case {
    int column;
    int text;
    const char* wrong;
    const char* why;
  };
  const Case cases[] = {
      {ru, 46, "лучш", "refining must not use the upgrade word"},
      {ru, 191, "лучш", "refining must not use the upgrade word"},
      {ru, 192, "лучш", "refining must not use the upgrade word"},
      {ru, 247, "лучш", "refining must not use the upgrade word"},
      {zh, 179, "升级", "item upgrade is 强化, 升级 is levelling up"},
      {ja, 185, "出席", "the daily reward is ログインボーナス"},
      {ru, 182, "испытан", "challenge is Вызов"},
      {uk, 182, "випробуван", "challenge is Виклик"},
      {pt, 55, "giro", "a draw is sorteio"},
      {pt, 83, "Vinhas", "jungle vines are cipós"},
      {pt, 7, "Braço de ferro", "Brazilian arm wrestling is queda de braço"},
      {vi, 89, "Sướng", "reads as a crude pun"},
      {uk, 294, "Пілотка", "a forage cap, not a pilot"},
      {en, 139, "Power", "the buff doubles three stats, not power alone"},
      {en, 172, "Power", "the buff doubles three stats, not power alone"},
      {ru, 139, "Сила", "the buff doubles three stats, not power alone"},
      {uk, 139, "Сила", "the buff doubles three stats, not power alone"},
      {vi, 139, "Sức mạnh", "the buff doubles three stats, not power alone"},
  };
  const auto table = shipped();
  ASSERT_EQ(table.columnCount(), localization::kLanguageCount);
  for (const Case& c : cases) {
    // at() throws when the sheet is too short for the text number, which fails the test instead of
    // reading past the end.
    const std::string& s = table.langs()[c.column].value.at(c.text);
    // A case-sensitive substring search: "лучш" catches every ending of the word, while "Сила"
    // would let "сила" through.
    EXPECT_EQ(s.find(c.wrong), std::string::npos)
        << table.langs()[c.column].lang << " text " << c.text << " \"" << s << "\": " << c.why;
  }
}
