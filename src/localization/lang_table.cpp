/*
 * Turns tab-separated sheet text into one text list per language and looks texts up by a
 * case-folded key. Text passes through parseSheet, which checks the encoding and the shape of each
 * row; setLangList then indexes column 0 by lowerKey and swaps the result in. Lookups go from key
 * to row number to the chosen column, so the lists, the keys and the index must be replaced
 * together. Validation and file writing share the same parser, so a sheet that setLangList would
 * refuse is not written to disk.
 */
#include "localization/lang_table.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <utility>

namespace localization {

namespace {

// ---- key folding ---------------------------------------------------------

char32_t lowerCodepoint(char32_t c) {
  // Folding runs block by block because the distance from capital to small letter differs between
  // blocks. A code point outside the listed ranges, or one that is already small, comes back
  // unchanged.
  if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 32 : c;
  // U+00D7 is the multiplication sign, sitting in the middle of the capitals; adding 32 would turn
  // it into the division sign.
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
  if (c >= 0x100 && c <= 0x17F) {
    if (c == 0x130) return U'i';
    if (c == 0x178) return 0xFF;
    // Capital and small letter are neighbours here, but which of them is even changes along the
    // block: U+0100 pairs with U+0101, while U+0139 pairs with U+013A. U+0138 and U+0149 have no
    // partner and lie outside both ranges.
    const bool evenUpper = (c <= 0x12F) || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177);
    const bool oddUpper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    if (evenUpper && c % 2 == 0) return c + 1;
    if (oddUpper && c % 2 == 1) return c + 1;
    return c;
  }
  if (c == 0x1A0 || c == 0x1AF) return c + 1;  // Vietnamese horn letters
  if (c >= 0x370 && c <= 0x3FF) {
    if ((c >= 0x391 && c <= 0x3A1) || (c >= 0x3A3 && c <= 0x3AB)) return c + 32;
    if (c == 0x386) return 0x3AC;
    if (c >= 0x388 && c <= 0x38A) return c + 37;
    if (c == 0x38C) return 0x3CC;
    if (c == 0x38E || c == 0x38F) return c + 63;
    return c;
  }
  if (c >= 0x400 && c <= 0x52F) {
    // The first 16 Cyrillic capitals lie 80 below their small letters (U+0401 to U+0451), the next
    // 32 only 32 below (U+0410 to U+0430).
    if (c <= 0x40F) return c + 80;
    if (c <= 0x42F) return c + 32;
    // U+04C0 has its small letter at U+04CF, past the odd-even pairs U+04C1 to U+04CE, so it needs
    // its own case.
    if (c == 0x4C0) return 0x4CF;
    const bool evenUpper = (c >= 0x460 && c <= 0x481) || (c >= 0x48A && c <= 0x4BF) || (c >= 0x4D0);
    const bool oddUpper = c >= 0x4C1 && c <= 0x4CE;
    if (evenUpper && c % 2 == 0) return c + 1;
    if (oddUpper && c % 2 == 1) return c + 1;
    return c;
  }
  if (c >= 0x1E00 && c <= 0x1EFF) {
    if (c == 0x1E9E) return 0xDF;
    const bool evenUpper = c <= 0x1E95 || c >= 0x1EA0;
    return (evenUpper && c % 2 == 0) ? c + 1 : c;
  }
  return c;
}

void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    // The lead byte carries the high bits and each following byte six more: U+0430 gives 0xC0 |
    // 0x10 and 0x80 | 0x30, the bytes D0 B0.
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// Decodes one well-formed UTF-8 sequence of two or three bytes at s[i] (the
// only lengths the folded ranges use). Returns its length, or 0 when the
// bytes are not such a sequence, in which case the byte is copied as it is.
std::size_t decodeUtf8(std::string_view s, std::size_t i, char32_t& c) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  auto cont = [&](std::size_t k) {
    return i + k < s.size() && (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
  };
  // Lead bytes C0 and C1 are left out because they could only start overlong forms of ASCII. The
  // cont test also checks the length, so a sequence cut off at the end of the key is not read
  // past.
  if (b0 >= 0xC2 && b0 <= 0xDF && cont(1)) {
    c = (char32_t(b0 & 0x1F) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3F);
    return 2;
  }
  if (b0 >= 0xE0 && b0 <= 0xEF && cont(1) && cont(2)) {
    c = (char32_t(b0 & 0x0F) << 12) | (char32_t(static_cast<unsigned char>(s[i + 1]) & 0x3F) << 6) |
        (static_cast<unsigned char>(s[i + 2]) & 0x3F);
    if (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF)) return 0;  // overlong or surrogate
    return 3;
  }
  return 0;
}

// ---- sheet parsing -------------------------------------------------------

std::vector<std::string_view> splitAt(std::string_view text, char sep) {
  std::vector<std::string_view> parts;
  std::size_t from = 0;
  for (;;) {
    const std::size_t at = text.find(sep, from);
    if (at == std::string_view::npos) {
      // The remainder is pushed even when empty, so the result has at least one part: empty text
      // gives one empty field, and a trailing separator gives an extra empty one. The views point
      // into the caller's text.
      parts.push_back(text.substr(from));
      return parts;
    }
    parts.push_back(text.substr(from, at - from));
    from = at + 1;
  }
}

struct ParsedSheet {
  std::vector<Lang> langs;
  std::size_t rows = 0;
};

}  // namespace

std::size_t badTextLine(std::string_view t) {
  std::size_t line = 1;
  for (std::size_t i = 0; i < t.size();) {
    const auto c = static_cast<unsigned char>(t[i]);
    if (c == '\n') ++line;
    if (c == 0) return line;
    if (c < 0x80) { ++i; continue; }
    // The length follows from the lead byte. F5 to FF also come out as 3 and are turned away by
    // the c > 0xEF test below; 80 to C1 give 0. The size test has to come before t[i + 1] is read.
    const std::size_t n = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c <= 0xDF ? 2 : 0;
    if (n == 0 || (n == 3 && c > 0xEF) || i + n > t.size()) return line;
    const auto c1 = static_cast<unsigned char>(t[i + 1]);
    // No overlong forms, no surrogates, nothing above U+10FFFF.
    if ((c == 0xE0 && c1 < 0xA0) || (c == 0xED && c1 > 0x9F) || (c == 0xF0 && c1 < 0x90) || (c == 0xF4 && c1 > 0x8F))
      return line;
    for (std::size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(t[i + k]) & 0xC0) != 0x80) return line;
    i += n;
  }
  return 0;
}

namespace {

std::optional<SheetError> parseSheet(std::string_view tsv, ParsedSheet& out) {
  // Sheets saved by other tools may start with a byte-order mark and end
  // their lines with CR LF.
  if (tsv.substr(0, 3) == "\xEF\xBB\xBF") tsv.remove_prefix(3);
  // Checking the encoding before splitting means the rows and fields below hold only well-formed
  // text. It runs after the byte-order mark is dropped, which does not change the line numbers.
  if (const std::size_t bad = badTextLine(tsv))
    return SheetError{bad, "line " + std::to_string(bad) +
                                                 " is not UTF-8 text (or holds a NUL byte); save the sheet as UTF-8"};
  std::vector<std::string_view> rows = splitAt(tsv, '\n');
  for (std::string_view& r : rows)
    if (!r.empty() && r.back() == '\r') r.remove_suffix(1);
  if (rows.size() < 2) {
    return SheetError{2, "line 2 (the language names) is missing: a sheet needs the two header lines, "
                         "language codes and language names, before its texts"};
  }
  const std::size_t columns = splitAt(rows[0], '\t').size();

  std::vector<Lang> langs(columns);
  // The subtraction cannot wrap, since fewer than two rows has already been refused.
  for (Lang& l : langs) l.value.reserve(rows.size() - 2);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const std::vector<std::string_view> fields = splitAt(rows[r], '\t');
    if (fields.size() < columns) {
      std::ostringstream msg;
      msg << "line " << r + 1;
      if (r >= 2) msg << " (text " << r - 2 << ")";
      msg << " has " << fields.size() << (fields.size() == 1 ? " field" : " fields") << ", fewer than the "
          << columns << " columns of line 1";
      if (rows[r].empty()) msg << " (an empty line; a sheet must not end with a line feed)";
      return SheetError{r + 1, msg.str()};
    }
    for (std::size_t c = 0; c < columns; ++c) {
      if (r == 0) {
        langs[c].lang = std::string(fields[c]);
      } else if (r == 1) {
        langs[c].langLocalize = std::string(fields[c]);
      } else {
        langs[c].value.emplace_back(fields[c]);
      }
    }
  }
  // The output is filled only once the last row has passed, with each column holding exactly rows
  // - 2 values. Other code indexes any column by a row number on the strength of this.
  out.langs = std::move(langs);
  out.rows = rows.size();
  return std::nullopt;
}

std::optional<SheetError> checkRequirements(const ParsedSheet& sheet, const SheetRequirements& req) {
  if (sheet.langs.size() < req.minColumns) {
    return SheetError{1, "line 1 has " + std::to_string(sheet.langs.size()) + " columns; the game needs " +
                             std::to_string(req.minColumns) + ", one per language"};
  }
  const std::size_t values = sheet.rows - 2;
  if (values < req.minValueRows) {
    return SheetError{sheet.rows + 1, "the sheet ends after text " +
                                          (values == 0 ? std::string("-") : std::to_string(values - 1)) +
                                          "; the game reads texts up to " + std::to_string(req.minValueRows - 1)};
  }
  return std::nullopt;
}

// Reads errno when called, so it must run before any clean-up call that could change it.
std::string errnoText(const char* what, const std::filesystem::path& path) {
  return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}

bool writeAll(int fd, std::string_view data) {
  while (!data.empty()) {
    // A write may accept only part of the data, so the loop drops what was taken and sends the
    // rest. An interrupted call is simply repeated.
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

std::string lowerKey(std::string_view key) {
  std::string out;
  // No fold needs more bytes than it started with: U+0130 shrinks from two to one and U+1E9E from
  // three to two. The reserve therefore covers the whole result.
  out.reserve(key.size());
  for (std::size_t i = 0; i < key.size();) {
    const auto b = static_cast<unsigned char>(key[i]);
    if (b < 0x80) {
      out.push_back((b >= 'A' && b <= 'Z') ? static_cast<char>(b + 32) : static_cast<char>(b));
      ++i;
      continue;
    }
    char32_t c = 0;
    const std::size_t len = decodeUtf8(key, i, c);
    // Four-byte sequences land here as well and are copied through one byte at a time, which
    // leaves them unchanged.
    if (len == 0) {
      out.push_back(key[i]);
      ++i;
      continue;
    }
    appendUtf8(out, lowerCodepoint(c));
    i += len;
  }
  return out;
}

std::optional<SheetError> LangTable::setLangList(std::string_view tsv) {
  ParsedSheet sheet;
  if (auto err = parseSheet(tsv, sheet)) return err;

  // Build everything aside, then swap, so a throw (out of memory) also
  // leaves the previous table whole.
  std::vector<std::string> keys = sheet.langs[0].value;
  std::unordered_map<std::string, std::size_t> firstRow;
  firstRow.reserve(keys.size());
  // try_emplace leaves an existing entry alone, so walking the rows upwards keeps the lowest row
  // for keys that fold to the same form.
  for (std::size_t k = 0; k < keys.size(); ++k) firstRow.try_emplace(lowerKey(keys[k]), k);

  langs_ = std::move(sheet.langs);
  keys_ = std::move(keys);
  firstRow_ = std::move(firstRow);
  return std::nullopt;
}

std::optional<SheetError> LangTable::loadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return SheetError{0, errnoText("cannot open the language sheet", path)};
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return SheetError{0, errnoText("cannot read the language sheet", path)};
  return setLangList(text);
}

std::optional<std::size_t> LangTable::findKey(std::string_view key) const {
  const auto it = firstRow_.find(lowerKey(key));
  if (it == firstRow_.end()) return std::nullopt;
  return it->second;
}

std::optional<std::string_view> LangTable::localize(std::string_view key, int language) const {
  const std::optional<std::size_t> row = findKey(key);
  if (!row) return std::nullopt;
  // An empty table has no keys, so the return above is taken before column 0 could be touched. The
  // view returned below points into this table and lasts only until the next successful import.
  const Lang& column = langs_[hasLanguage(language) ? static_cast<std::size_t>(language) : 0];
  return std::string_view(column.value[*row]);
}

void LangTable::buildStr(int language, std::vector<std::string>& out) const {
  out.resize(keys_.size());
  for (std::size_t k = 0; k < keys_.size(); ++k) {
    // Every key comes from column 0, so it is always found.
    out[k].assign(localize(keys_[k], language).value_or(std::string_view{}));
  }
}

std::vector<std::string> LangTable::buildStr(int language) const {
  std::vector<std::string> out;
  buildStr(language, out);
  return out;
}

std::string LangTable::toSheet() const {
  std::string out;
  if (langs_.empty()) return out;
  // Fields need no quoting or escaping, because splitting at tabs and line feeds means an imported
  // field contains neither.
  auto row = [&](auto field) {
    for (std::size_t c = 0; c < langs_.size(); ++c) {
      if (c > 0) out.push_back('\t');
      out += field(langs_[c]);
    }
  };
  row([](const Lang& l) -> const std::string& { return l.lang; });
  out.push_back('\n');
  row([](const Lang& l) -> const std::string& { return l.langLocalize; });
  for (std::size_t k = 0; k < keys_.size(); ++k) {
    out.push_back('\n');
    row([k](const Lang& l) -> const std::string& { return l.value[k]; });
  }
  return out;
}

std::optional<SheetError> validateSheet(std::string_view tsv, const SheetRequirements& req) {
  ParsedSheet sheet;
  if (auto err = parseSheet(tsv, sheet)) return err;
  return checkRequirements(sheet, req);
}

std::optional<SheetError> writeSheetFile(const std::filesystem::path& path, std::string_view tsv,
                                         const SheetRequirements& req) {
  if (auto err = validateSheet(tsv, req)) return err;

  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  // The temporary file sits beside the target because rename replaces a file in one step only
  // within a single file system. mkstemp overwrites the six X characters in tmpl, which is why the
  // name is copied to tmp afterwards.
  std::string tmpl = (folder / (path.filename().string() + ".tmp-XXXXXX")).string();
  const int fd = ::mkstemp(tmpl.data());
  if (fd < 0) return SheetError{0, errnoText("cannot create a temporary file beside", path)};
  const std::filesystem::path tmp = tmpl;

  auto fail = [&](const char* what) {
    // The message is built before the unlink, which could overwrite errno.
    SheetError err{0, errnoText(what, tmp)};
    ::unlink(tmp.c_str());
    return err;
  };
  // The shipped sheet is an ordinary readable file, not mkstemp's 0600.
  if (::fchmod(fd, 0644) != 0 || !writeAll(fd, tsv) || ::fsync(fd) != 0) {
    // close may change errno, so the cause of the failed step is put back before fail turns it
    // into text.
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return fail("cannot write");
  }
  if (::close(fd) != 0) return fail("cannot close");
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    SheetError err{0, errnoText("cannot replace", path)};
    ::unlink(tmp.c_str());
    return err;
  }
  // The rename is only durable once the folder itself is on disk.
  const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return std::nullopt;
}

}  // namespace localization
