// The language table: the shipped ten-language sheet, the import checks, the
// key lookup behind every text on screen, and the all-or-nothing file write.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "localization/lang_table.h"

using namespace localization;
namespace fs = std::filesystem;

namespace {

const fs::path kShippedSheet = fs::path(IRONARM_ASSET_DIR) / "localization" / "lang.tsv";

// Every text number the game's code reads, by the screen that reads it. This
// is the one list the content checks below use; keep it in step with the
// callers. The HUD caption labels are texts 0 to kHudCaptionCount - 1.
constexpr int kHudCaptionCount = 6;
// Both ends are included; a single text has first equal to last.
struct UsedRange {
  const char* reader;
  int first, last;
};
// Numbers in the gaps, such as 8 to 10, get no content check. The highest number here must be the
// last text of the game, 337, because a test below compares it with kTextCount.
const UsedRange kUsedTexts[] = {
    {"HUD captions", 0, kHudCaptionCount - 1},
    {"HUD challenge buttons", 6, 7},
    {"HUD challenge buttons (give up)", 12, 12},
    {"HUD challenge buttons", 246, 246},
    {"HUD challenge buttons", 263, 263},
    {"options title", 11, 11},
    {"stat names and units", 13, 30},
    {"dumbbell panel", 31, 33},
    {"dumbbell panel", 217, 217},
    {"item panel", 40, 50},
    {"relic panel", 247, 247},
    {"gacha panel", 51, 60},
    {"gem word", 66, 66},
    {"gacha odds", 77, 78},
    {"stage names", 79, 83},
    {"stage names", 288, 288},
    {"opponents 0-49", 84, 133},
    {"opponents 50-59", 289, 298},
    {"daily reward", 134, 136},
    {"ad buffs", 137, 146},
    {"achievements", 147, 154},
    {"achievements", 238, 238},
    {"achievements", 248, 249},
    {"challenge results", 155, 166},
    {"challenge results", 250, 253},
    {"messages", 167, 195},
    {"messages", 197, 198},
    {"messages", 222, 222},
    {"messages", 285, 286},
    {"options", 199, 208},
    {"options", 256, 257},
    {"exit confirmation", 228, 230},
    {"upgrade descriptions and MAX", 209, 216},
    {"title scene", 218, 221},
    {"BJ grades", 258, 262},
    {"BJ grades", 287, 287},
    {"BJ panel", 236, 236},
    {"BJ panel", 264, 264},
    {"BJ names", 265, 273},
    {"random reward", 254, 255},
    {"shoes and the relic-draw refusal", 274, 277},
    {"save trouble and backups", 278, 284},
    {"save export and import", 299, 303},
    {"phrase helpers", 304, 308},
    {"options second page, statistics and keyboard help", 309, 337},
};

// Binary mode keeps carriage returns and a final line feed visible to the checks. A file that
// cannot be opened gives an empty string, not an error.
std::string readBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void writeBytes(const fs::path& p, const std::string& s) {
  std::ofstream out(p, std::ios::binary);
  out << s;
}

// Empty fields are kept, because the column counts depend on them: "a\t\tb" gives three parts, an
// empty string gives one empty part, and a trailing separator adds an empty last part.
std::vector<std::string> split(const std::string& s, char sep) {
  std::vector<std::string> parts;
  std::string cur;
  for (char c : s) {
    if (c == sep) {
      parts.push_back(cur);
      cur.clear();
    } else {
      cur.push_back(c);
    }
  }
  parts.push_back(cur);
  return parts;
}

// A small three-column sheet: codes, names, then four texts, with a key that
// differs from an earlier one only in letter case.
const std::string kSmallSheet =
    "ko\ten\tru\n"
    "한국어\tEnglish\tРусский\n"
    "골드\tGold\tЗолото\n"
    "OK\tOK\tОК\n"
    "Ok\tOkay\tЛадно\n"
    "확인\tConfirm\tПодтвердить";

// A folder of its own for each test that writes, removed with its contents when the object goes
// out of scope, also after a failed ASSERT_.
struct TempDir {
  fs::path path;
  TempDir() {
    std::string tmpl = (fs::temp_directory_path() / "lang_table_test-XXXXXX").string();
    // mkdtemp replaces the six X in place, so it needs a writable string that ends with them, and
    // it creates the folder in the same step.
    path = ::mkdtemp(tmpl.data());
  }
  ~TempDir() { fs::remove_all(path); }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(path)) out.push_back(e.path().filename().string());
    // Directory iteration has no fixed order, so the names are sorted to make them comparable with
    // a literal list.
    std::sort(out.begin(), out.end());
    return out;
  }
};

}  // namespace

// ---- the shipped sheet ----------------------------------------------------

TEST(ShippedLangSheet, HasTenFullColumnsOnEveryLineAndNoStrayBytes) {
  const std::string text = readBytes(kShippedSheet);
  // Must stop the test here: text.back() below is undefined on an empty string.
  ASSERT_FALSE(text.empty()) << kShippedSheet;
  EXPECT_EQ(text.find('\r'), std::string::npos) << "carriage return in the shipped sheet";
  EXPECT_NE(text.back(), '\n') << "a final line feed would be a short empty row";

  const std::vector<std::string> lines = split(text, '\n');
  // Two more than the texts, for the rows of language codes and language names.
  ASSERT_GE(lines.size(), kTextCount + 2);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // The count must match exactly. The import drops extra fields without an error, so a stray tab
    // at the end of a line would show up only here.
    EXPECT_EQ(split(lines[i], '\t').size(), kLanguageCount) << "line " << i + 1;
  }
  EXPECT_EQ(lines[0], "ko\ten\tja\tzh\tru\tes\tfr\tuk\tvi\tpt");

  LangTable table;
  const auto err = table.loadFile(kShippedSheet);
  ASSERT_FALSE(err) << err->message;
  EXPECT_EQ(table.columnCount(), kLanguageCount);
  // Ties the loader's count to the raw line count, so that no row is skipped or merged on the way
  // in.
  EXPECT_EQ(table.textCount(), lines.size() - 2);
  EXPECT_FALSE(validateSheet(text)) << "the shipped sheet must pass the write checks too";
}

TEST(ShippedLangSheet, EveryTextTheGameReadsIsFilledInEveryLanguage) {
  LangTable table;
  ASSERT_FALSE(table.loadFile(kShippedSheet));
  // The set merges the ranges and keeps them sorted, so its last element is the highest text
  // number in use.
  std::set<int> used;
  for (const UsedRange& r : kUsedTexts) {
    for (int n = r.first; n <= r.last; ++n) used.insert(n);
  }
  // 337 + 1 must equal kTextCount. A text added to the game without a range above, or a range
  // without the constant, stops the test here.
  ASSERT_EQ(*used.rbegin() + 1, static_cast<int>(kTextCount));

  for (int n : used) {
    ASSERT_LT(static_cast<std::size_t>(n), table.textCount());
    for (std::size_t lang = 0; lang < kLanguageCount; ++lang) {
      const std::string& t = table.langs()[lang].value[n];
      const std::string code = table.langs()[lang].lang;
      // npos comes back for an empty text as well as for one made of spaces only, so both count as
      // blank.
      EXPECT_NE(t.find_first_not_of(' '), std::string::npos) << "text " << n << " is blank in " << code;
      // rfind with position 0 looks only at the start of the text: "#12" is caught, "No. #12" is
      // allowed.
      EXPECT_NE(t.rfind('#', 0), 0u) << "text " << n << " is still a spare-row marker in " << code;
      // No caller formats a text, so a brace would show up raw on screen.
      EXPECT_EQ(t.find_first_of("{}"), std::string::npos) << "text " << n << " in " << code;
    }
  }
  // Stage, opponent and BJ names are the game's own: each is distinct.
  for (std::size_t lang = 0; lang < kLanguageCount; ++lang) {
    // 50 names from 84 to 133, 10 from 289 to 298 and 9 from 265 to 273 make the 69 expected
    // below. A name used twice in one language leaves the set smaller.
    std::set<std::string> names;
    for (int n = 84; n <= 133; ++n) names.insert(table.langs()[lang].value[n]);
    for (int n = 289; n <= 298; ++n) names.insert(table.langs()[lang].value[n]);
    for (int n = 265; n <= 273; ++n) names.insert(table.langs()[lang].value[n]);
    EXPECT_EQ(names.size(), 69u) << "a repeated name in " << table.langs()[lang].lang;
  }
}

TEST(ShippedLangSheet, KeysAreUniqueIgnoringCaseSoEveryRowShowsItsOwnText) {
  LangTable table;
  ASSERT_FALSE(table.loadFile(kShippedSheet));
  std::set<std::string> seen;
  for (std::size_t k = 0; k < table.textCount(); ++k) {
    // Keys are compared in the folded form that the lookup uses, so "OK" and "Ok" count as a
    // repeat; insert() reports false for the second one.
    EXPECT_TRUE(seen.insert(lowerKey(table.originalStr()[k])).second)
        << "text " << k << " key \"" << table.originalStr()[k] << "\" repeats an earlier key";
  }
  // With unique keys the rebuilt list is exactly each column in row order.
  for (int lang = 0; lang < static_cast<int>(kLanguageCount); ++lang) {
    // buildStr() finds each text through its key, so a repeated key would show the earlier row's
    // text in place of the row's own.
    EXPECT_EQ(table.buildStr(lang), table.langs()[lang].value) << "language " << lang;
  }
}

// ---- the import -----------------------------------------------------------

TEST(LangSheetImport, SplitsColumnsAndCountsTextsAfterTheTwoHeaderRows) {
  LangTable table;
  // The addition lands on the last line, which then has four fields against three columns. The
  // fourth is dropped and the row is still accepted.
  ASSERT_FALSE(table.setLangList(kSmallSheet + "\textra field is ignored"));
  ASSERT_EQ(table.columnCount(), 3u);
  EXPECT_EQ(table.textCount(), 4u);
  EXPECT_EQ(table.langs()[2].lang, "ru");
  EXPECT_EQ(table.langs()[1].langLocalize, "English");
  // "OK" and "Okay" both stay in the raw column; only the key lookup folds the two rows together.
  EXPECT_EQ(table.langs()[1].value, (std::vector<std::string>{"Gold", "OK", "Okay", "Confirm"}));
  EXPECT_EQ(table.originalStr(), (std::vector<std::string>{"골드", "OK", "Ok", "확인"}));
  EXPECT_EQ(table.buildStr(2)[0], "Золото");  // text 0 is sheet line 3

  // Written back, it reads the same (the extra field is gone).
  LangTable again;
  // toSheet() must produce text that setLangList() takes back, so it may not end in a line feed,
  // which would be refused as a short row.
  ASSERT_FALSE(again.setLangList(table.toSheet()));
  EXPECT_EQ(again.toSheet(), table.toSheet());
  EXPECT_EQ(again.langs()[2].value, table.langs()[2].value);
}

TEST(LangSheetImport, CrlfLineEndsAndAByteOrderMarkReadLikeThePlainSheet) {
  std::string crlf;
  for (char c : kSmallSheet) {
    // Only existing line feeds get a carriage return, so the last line still ends without any line
    // break.
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  LangTable plain;
  ASSERT_FALSE(plain.setLangList(kSmallSheet));
  for (const std::string& sheet : {crlf, "\xEF\xBB\xBF" + std::string(kSmallSheet), "\xEF\xBB\xBF" + crlf}) {
    LangTable table;
    ASSERT_FALSE(table.setLangList(sheet));
    EXPECT_EQ(table.toSheet(), plain.toSheet());
    // The first cell is where a byte order mark left in place would show.
    EXPECT_EQ(table.langs()[0].lang, "ko");
    // The last cell of a line is where a carriage return left in place would show.
    EXPECT_EQ(table.langs()[2].lang, "ru");
    EXPECT_EQ(table.localize("골드", 2), "Золото");
  }
}

TEST(LangSheetImport, TextThatIsNotUtf8OrHoldsNulIsRefusedWithItsLine) {
  const std::string head = "ko\ten\tru\nk\te\tr\n";
  struct Case {
    const char* what;
    // A std::string and not a char pointer, because one of the sheets holds a NUL byte that would
    // end a C string early.
    std::string sheet;
    std::size_t line;
  };
  const Case cases[] = {
      {"Latin-1 byte", head + "골드\tGold\tZ\xE9ro", 3},
      {"NUL byte", head + "골드\tGo" + std::string(1, '\0') + "ld\tЗолото", 3},
      {"cut sequence", head + "골드\tGold\t\xD0", 3},
      {"overlong slash", head + "골드\tGold\t\xC0\xAF", 3},
      {"surrogate", head + "골드\tGold\t\xED\xA0\x80", 3},
      {"beyond U+10FFFF", head + "골드\tGold\t\xF4\x90\x80\x80", 3},
      {"in a header", "ko\ten\tr\xFFu\nk\te\tr\n골드\tGold\tЗолото", 1},
  };
  for (const Case& c : cases) {
    LangTable table;
    // A good table is loaded first, so that the refused sheet has something it could damage.
    ASSERT_FALSE(table.setLangList(kSmallSheet));
    auto err = table.setLangList(c.sheet);
    ASSERT_TRUE(err) << c.what;
    EXPECT_EQ(err->line, c.line) << c.what;
    EXPECT_NE(err->message.find("UTF-8"), std::string::npos) << c.what;
    EXPECT_EQ(table.localize("골드", 2), "Золото") << c.what;  // the old table stays
  }
}

TEST(LangSheetImport, FaultySheetsAreRefusedWholeAndNameTheFailingLine) {
  struct Case {
    const char* what;
    std::string sheet;
    std::size_t line;
  };
  const Case cases[] = {
      {"empty text", "", 2},
      {"one line only", "ko\ten\tru", 2},
      {"short value row", "ko\ten\tru\nk\te\tr\n골드\tGold\tЗолото\n확인\tConfirm", 4},
      {"short names row", "ko\ten\tru\n한국어\tEnglish\n골드\tGold\tЗолото", 2},
      {"final line feed", kSmallSheet + "\n", 7},
      {"blank line inside", "ko\ten\nk\te\n\n골드\tGold", 3},
  };
  for (const Case& c : cases) {
    LangTable table;
    ASSERT_FALSE(table.setLangList(kSmallSheet));
    // Comparing the whole written sheet catches a change in any column, not just in the text
    // looked up below.
    const std::string before = table.toSheet();
    const auto err = table.setLangList(c.sheet);
    ASSERT_TRUE(err) << c.what;
    EXPECT_EQ(err->line, c.line) << c.what << ": " << err->message;
    EXPECT_NE(err->message.find("line " + std::to_string(c.line)), std::string::npos) << err->message;
    EXPECT_EQ(table.toSheet(), before) << c.what << " changed the previous table";
    EXPECT_EQ(table.localize("골드", 1), "Gold") << c.what;
  }
}

TEST(LangSheetImport, AMissingFileLeavesThePreviousTable) {
  LangTable table;
  ASSERT_FALSE(table.setLangList(kSmallSheet));
  const auto err = table.loadFile("/nonexistent/lang.tsv");
  ASSERT_TRUE(err);
  // The message must carry the path, or the reader could not tell which file was missing.
  EXPECT_NE(err->message.find("/nonexistent/lang.tsv"), std::string::npos);
  EXPECT_EQ(table.textCount(), 4u);
}

// ---- the lookup -----------------------------------------------------------

TEST(LangLookup, KeysMatchIgnoringCaseAndTheFirstOfTwoVariantsWins) {
  LangTable table;
  ASSERT_FALSE(table.setLangList(kSmallSheet));
  // Texts 1 and 2 have the keys "OK" and "Ok", which both fold to "ok"; the lower row number wins.
  EXPECT_EQ(table.findKey("ok"), 1u);
  EXPECT_EQ(table.findKey("Ok"), 1u);  // row 2's own key still finds row 1
  EXPECT_EQ(table.localize("oK", 1), "OK");
  EXPECT_EQ(table.localize("골드", 0), "골드");
  EXPECT_FALSE(table.localize("gold", 1)) << "only column 0 holds keys";
  EXPECT_FALSE(table.findKey("missing"));

  // Rebuilt lists: the case variant shows the first row's translation in
  // every language, Korean included; every other text is its own row.
  EXPECT_EQ(table.buildStr(0), (std::vector<std::string>{"골드", "OK", "OK", "확인"}));
  EXPECT_EQ(table.buildStr(1), (std::vector<std::string>{"Gold", "OK", "OK", "Confirm"}));
  EXPECT_EQ(table.buildStr(2), (std::vector<std::string>{"Золото", "ОК", "ОК", "Подтвердить"}));

  // A language with no column falls back to the keys rather than nothing.
  EXPECT_EQ(table.localize("확인", 7), "확인");
  // A negative language falls back to the keys in the same way as one past the last column, so it
  // must not be used as an index.
  EXPECT_EQ(table.buildStr(-1)[0], "골드");
  // The small sheet has columns 0 to 2, so 3 is the first number without a language.
  EXPECT_FALSE(table.hasLanguage(3));
  EXPECT_TRUE(table.hasLanguage(2));
}

TEST(LangLookup, LowerCaseFormFoldsTheScriptsOfTheTenLanguages) {
  struct Case {
    const char* in;
    const char* out;
  };
  // Folding can change the byte length: "İ" takes two bytes and becomes the one-byte "i". Hangul,
  // kana and Chinese characters have no case and must come through unchanged.
  const Case cases[] = {
      {"Iron ARM Lv.", "iron arm lv."},
      {"ÉTÉ ÇA Ñ", "été ça ñ"},
      {"ĞİŁŸ", "ğiłÿ"},
      {"ПРИВЕТ ЁЖ", "привет ёж"},
      {"ҐІЇЄ", "ґіїє"},
      {"ĐƠƯ ẠẾỲ", "đơư ạếỳ"},
      {"ΑΒΓ Ά", "αβγ ά"},
      {"체력 회복 ダンベル 哑铃", "체력 회복 ダンベル 哑铃"},
      {"x10 \xff\xc3", "x10 \xff\xc3"},  // broken UTF-8 is kept byte for byte
  };
  for (const Case& c : cases) EXPECT_EQ(lowerKey(c.in), c.out) << c.in;

  LangTable table;
  // The stored keys hold capitals here and the lookups below use other capitals, so both sides
  // must be folded for a match.
  ASSERT_FALSE(table.setLangList("ko\tru\nko\tru\nПривет\tпривет\nÉTÉ\tété"));
  EXPECT_EQ(table.localize("пРИВЕТ", 1), "привет");
  EXPECT_EQ(table.localize("été", 1), "été");
}

// ---- writing the sheet file -------------------------------------------------

TEST(LangSheetWrite, ReplacesTheFileOnlyWithAValidCompleteSheet) {
  TempDir dir;
  const fs::path file = dir.path / "lang.tsv";
  // Three columns and four texts, which is just what the small sheet has; one less of either must
  // be refused.
  const SheetRequirements small{3, 4};

  ASSERT_FALSE(writeSheetFile(file, kSmallSheet, small));
  EXPECT_EQ(readBytes(file), kSmallSheet);
  // Other users must be able to read the finished sheet, whatever mode its temporary file was
  // created with.
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::others_read, fs::perms::others_read);

  struct Case {
    const char* what;
    std::string sheet;
  };
  // The last two sheets are well formed and fail one requirement each: the first has four texts
  // but two columns, the second three columns but one text.
  const Case bad[] = {
      {"short row", "ko\ten\tru\nk\te\tr\n골드\tGold"},
      {"one line", "ko\ten\tru"},
      {"too few columns", "ko\ten\nk\te\na\tb\nc\td\ne\tf\ng\th"},
      {"too few texts", "ko\ten\tru\nk\te\tr\na\tb\tc"},
  };
  for (const Case& c : bad) {
    const auto err = writeSheetFile(file, c.sheet, small);
    EXPECT_TRUE(err) << c.what;
    EXPECT_EQ(readBytes(file), kSmallSheet) << c.what << " damaged the old file";
    // The folder listing shows a leftover of whatever name, so the test need not know how
    // temporary files are called.
    EXPECT_EQ(dir.names(), std::vector<std::string>{"lang.tsv"}) << c.what << " left a temporary file";
  }

  // The game's own requirement: ten columns, texts up to 298.
  EXPECT_TRUE(writeSheetFile(file, kSmallSheet));
  // Without a third argument the game's own requirements apply, and the shipped sheet must meet
  // them and replace the small one byte for byte.
  const std::string shipped = readBytes(kShippedSheet);
  ASSERT_FALSE(writeSheetFile(file, shipped));
  EXPECT_EQ(readBytes(file), shipped);
}

TEST(LangSheetWrite, AFailedReplaceRemovesTheTemporaryFile) {
  TempDir dir;
  const fs::path target = dir.path / "lang.tsv";
  fs::create_directory(target);  // rename over a folder fails
  // The content of the folder shows afterwards that the failed write neither emptied nor replaced
  // it.
  writeBytes(target / "keep", "x");

  const auto err = writeSheetFile(target, kSmallSheet, SheetRequirements{3, 4});
  ASSERT_TRUE(err);
  EXPECT_NE(err->message.find("lang.tsv"), std::string::npos) << err->message;
  EXPECT_TRUE(fs::is_directory(target));
  EXPECT_EQ(readBytes(target / "keep"), "x");
  // Only the top level is listed, so "keep" does not appear, but a temporary file left beside the
  // target would.
  EXPECT_EQ(dir.names(), std::vector<std::string>{"lang.tsv"});

  // A missing parent folder is reported as an error and is not created on the way.
  EXPECT_TRUE(writeSheetFile(dir.path / "no-such-folder" / "lang.tsv", kSmallSheet, SheetRequirements{3, 4}));
  EXPECT_EQ(dir.names(), std::vector<std::string>{"lang.tsv"});
}
