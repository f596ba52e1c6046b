#pragma once
// The language table: the ten-language sheet the game ships, parsed into one
// text list per sheet column, with the key lookup the screens use.
//
// This is the engine-free half of `LanguageManager`; the scene behaviour keeps
// a `LangTable` and maps onto it like this:
//
//   LanguageManager         LangTable
//   ----------------------  ------------------------------------------------
//   Langs                   langs()          one Lang per sheet column
//   OriginalStr             originalStr()    the keys (column 0, value rows)
//   SetLangList(tsv)        setLangList(tsv) all-or-nothing import
//   Localize(key)           localize(key, language)
//   LocalizeChanged() 1.    buildStr(language, str)   (then the manager redraws)
//   str                     the vector buildStr fills; text N is str[N]
//
// Sheet format (what a spreadsheet's tab-separated export gives):
//  - rows end at a line feed; nothing is trimmed, so the carriage return of a
//    CRLF sheet stays at the end of each row's last field (the Portuguese
//    texts of a ten-column sheet), and a final line feed makes an empty last
//    row, which is short and rejects the sheet;
//  - fields are separated by tabs; row 0 decides the column count C, every
//    row needs at least C fields, fields past C are ignored;
//  - row 0 holds the language codes, row 1 each language's own name; value
//    row k (sheet row k + 2) is text k, so the header rows do not count
//    towards the text number;
//  - column 0 is both the Korean text and the key of its row.
//
// Column order (= the stored language index): 0 Korean, 1 English,
// 2 Japanese, 3 Chinese (Simplified), 4 Russian, 5 Spanish, 6 French,
// 7 Ukrainian, 8 Vietnamese, 9 Portuguese.
//
// Keys are compared case-insensitively; of two keys that differ only in
// letter case the first row wins, so both rows show its translations.
//
// Everything here is plain data and runs on the caller's thread.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace localization {

// Columns a complete sheet has: one per language index.
inline constexpr std::size_t kLanguageCount = 10;
// Value rows the game reads: the highest text number in use is 308.
inline constexpr std::size_t kTextCount = 338;

// One column of the sheet.
struct Lang {
  std::string lang;                // row 0: language code
  std::string langLocalize;        // row 1: the language's own name
  std::vector<std::string> value;  // rows 2 to the end, in order: text k is value[k]
};

// Why a sheet was refused. `line` is the 1-based line of the sheet text that
// failed, as an editor numbers it (line 1 is the language codes, line 3 is
// text 0).
// The line (1-based) of the first byte that is not well-formed UTF-8 or is a
// NUL, or 0 when the text is clean.
std::size_t badTextLine(std::string_view text);

struct SheetError {
  std::size_t line = 0;
  std::string message;
};

// What a sheet must hold beyond the import checks before it may replace the
// shipped file.
struct SheetRequirements {
  std::size_t minColumns = kLanguageCount;
  std::size_t minValueRows = kTextCount;
};

class LangTable {
 public:
  // The import. Splits `tsv` into rows and fields as described above. A sheet
  // with fewer than two rows, or any row with fewer fields than row 0, is
  // refused whole: the returned error names the first failing line and this
  // table keeps its previous contents untouched. On success the table is
  // replaced and nullopt is returned.
  std::optional<SheetError> setLangList(std::string_view tsv);

  // Reads the whole file and imports it. A file that cannot be read is
  // refused like a bad sheet (line 0); the table is left as it was.
  std::optional<SheetError> loadFile(const std::filesystem::path& path);

  bool empty() const { return langs_.empty(); }
  std::size_t columnCount() const { return langs_.size(); }
  // Value rows, i.e. the length of `OriginalStr` and of `str`.
  std::size_t textCount() const { return keys_.size(); }
  bool hasLanguage(int language) const {
    return language >= 0 && static_cast<std::size_t>(language) < langs_.size();
  }

  const std::vector<Lang>& langs() const { return langs_; }
  const std::vector<std::string>& originalStr() const { return keys_; }

  // The value row of the first key equal to `key` ignoring letter case, or
  // nullopt when no key matches.
  std::optional<std::size_t> findKey(std::string_view key) const;

  // `Localize`: the text in column `language` of the first row whose key
  // equals `key` ignoring case. nullopt when no key matches. A language with
  // no column in this table falls back to column 0 (the key), so a bad stored
  // index shows Korean rather than nothing.
  std::optional<std::string_view> localize(std::string_view key, int language) const;

  // `LocalizeChanged` step 1: str[k] = localize(originalStr()[k], language)
  // for every value row. `out` is resized and reused.
  void buildStr(int language, std::vector<std::string>& out) const;
  std::vector<std::string> buildStr(int language) const;

  // The table written back as sheet text: C columns, tabs and line feeds,
  // no line feed after the last row. Parsing it gives this table again.
  std::string toSheet() const;

 private:
  std::vector<Lang> langs_;
  std::vector<std::string> keys_;
  // lower-cased key -> first value row holding it
  std::unordered_map<std::string, std::size_t> firstRow_;
};

// The lower-case form used to compare keys: ASCII, Latin-1, Latin
// Extended-A, Latin Extended Additional (Vietnamese), Greek and Cyrillic
// capitals are folded to small letters; every other byte (Hangul, kana, Han,
// digits, invalid UTF-8) is kept as it is.
std::string lowerKey(std::string_view key);

// Checks `tsv` with the import rules and `req` without keeping a table.
std::optional<SheetError> validateSheet(std::string_view tsv, const SheetRequirements& req = {});

// Replaces the sheet file at `path` with `tsv`, all or nothing: the text is
// validated first, then written to a temporary file in the same folder,
// flushed to disk, and renamed over `path` (the folder is flushed too). On any
// fault the temporary file is removed, the old file stays whole, and the
// error is returned.
std::optional<SheetError> writeSheetFile(const std::filesystem::path& path, std::string_view tsv,
                                         const SheetRequirements& req = {});

}  // namespace localization
