/*
 * Turns a save into checked, tab-separated text and back, and runs the two commands that do so
 * from the command line. The text is a header line with the format version, one line per key with
 * its kind and escaped value, and a last line with a checksum over all lines before it. An import
 * passes through checkSaveText, which fills a SaveImage without touching the store, and then
 * replaceSave, which backs up the old save before it overwrites it. Functions that return a string
 * give an empty one for success and otherwise the reason.
 */
#include "app/save_transfer.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <unordered_set>

#include "core/save_keys.h"
#include "core/save_ranges.h"
#include "localization/lang_table.h"
#include "platform/save_backup.h"
#include "platform/settings_store.h"

namespace app {

namespace {

namespace fs = std::filesystem;

const char kMagic[] = "ironarm-save";
const char kChecksumName[] = "fnv1a64";

// These words are part of the export format: checkSaveText compares them with the second field of
// each line, so renaming one makes existing exports unreadable.
const char* kindName(core::SaveKey::Kind k) {
  switch (k) {
    case core::SaveKey::Kind::Int: return "int";
    case core::SaveKey::Kind::Float: return "float";
    case core::SaveKey::Kind::Double: return "double";
    case core::SaveKey::Kind::String: return "string";
  }
  return "?";
}

}  // namespace

// FNV-1a, 64 bits: catches a changed byte, a line cut or moved.
std::string saveTextChecksum(std::string_view text) {
  uint64_t h = 1469598103934665603ull;
  // Reading the bytes as unsigned keeps those from 0x80 up, as in UTF-8 text, from being
  // sign-extended before the XOR.
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  // Sixteen hex digits and the closing zero. Padding keeps the width fixed, since checkSaveText
  // compares the checksum as text.
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
  return buf;
}

namespace {

// A raw tab or line feed in a value would break the split into lines and fields. The backslash
// itself is doubled so that unescape can tell a real tab, written \t, from a backslash followed by
// the letter t, written \\t.
std::string escape(const std::string& s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
  return out;
}

// Exact reverse of escape. A backslash at the very end, or before a character escape never writes,
// makes it fail, and out then holds only the part read so far.
bool unescape(std::string_view s, std::string& out) {
  out.clear();
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\') {
      out += s[i];
      continue;
    }
    if (++i == s.size()) return false;
    switch (s[i]) {
      case '\\': out += '\\'; break;
      case 't': out += '\t'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      default: return false;
    }
  }
  return true;
}

// Empty parts are kept, so n separators give n + 1 parts: a key with an empty value still has
// three fields, and an empty input gives one empty part. The views point into s, which must
// outlive them.
std::vector<std::string_view> split(std::string_view s, char sep) {
  std::vector<std::string_view> out;
  for (size_t from = 0;;) {
    const size_t at = s.find(sep, from);
    out.push_back(s.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
    if (at == std::string_view::npos) return out;
    from = at + 1;
  }
}

std::string at(size_t line) { return "line " + std::to_string(line) + ": "; }

// Reads a whole small file; false with `error` when it is not one.
bool readSmallFile(const std::string& path, std::string& text, std::string& error) {
  std::error_code ec;
  const auto status = fs::status(path, ec);
  if (ec || !fs::exists(status)) {
    error = "there is no file " + path;
    return false;
  }
  if (!fs::is_regular_file(status)) {
    error = path + " is not a file (it is a folder or a device)";
    return false;
  }
  // When the size cannot be read, file_size returns the largest possible number, so that case is
  // refused here as well.
  if (fs::file_size(path, ec) > kMaxSaveTextBytes) {
    error = path + " is larger than a save export can be";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  if (!in && !in.eof()) {
    error = "cannot read " + path;
    return false;
  }
  text = ss.str();
  return true;
}

}  // namespace

// Writes the known keys in the order of core::allSaveKeys, so a stored key outside that table is
// not exported. The checksum covers the header and every value line with their line feeds, but not
// its own line.
std::string exportSaveText(const platform::SettingsStore& store) {
  std::string body = std::string(kMagic) + "\t" + std::to_string(kSaveTextVersion) + "\n";
  for (const core::SaveKey& k : core::allSaveKeys())
    body += k.key + "\t" + kindName(k.kind) + "\t" + escape(core::currentValueText(store, k)) + "\n";
  return body + "checksum\t" + kChecksumName + "\t" + saveTextChecksum(body) + "\n";
}

// Checks from the outside in: size, text, header, version, checksum, then each value. The out
// image is complete only when the result is empty; after a refusal it may hold the values read
// before the bad line.
std::string checkSaveText(std::string_view text, SaveImage& out) {
  out.values.clear();
  if (text.size() > kMaxSaveTextBytes) return "it is larger than a save export can be";
  if (localization::badTextLine(text)) return "it is not a text file (it holds binary data)";
  // Line ends written by other systems are read as plain line feeds.
  std::vector<std::string_view> lines = split(text, '\n');
  for (std::string_view& l : lines)
    if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  if (lines.empty()) return "it is empty";
  const std::vector<std::string_view> head = split(lines[0], '\t');
  if (head.size() != 2 || head[0] != kMagic) return "it is not a save exported by this game";
  int version = 0;
  // The order matters: at most six digits are let through before stoi runs, so it can neither
  // throw nor overflow. "0" passes the digit test and is refused by the last one.
  if (head[1].empty() || head[1].size() > 6 || head[1].find_first_not_of("0123456789") != std::string_view::npos ||
      (version = std::stoi(std::string(head[1]))) < 1)
    return "its format version \"" + std::string(head[1]) + "\" is not one this game knows";
  if (version > kSaveTextVersion)
    return "it was exported by a newer version of the game (format " + std::to_string(version) + "; this one reads " +
           std::to_string(kSaveTextVersion) + ")";
  const std::vector<std::string_view> tail = split(lines.back(), '\t');
  if (lines.size() < 2 || tail.size() != 3 || tail[0] != "checksum")
    return "it is cut short (the checksum line at its end is missing)";
  if (tail[1] != kChecksumName) return "its checksum kind \"" + std::string(tail[1]) + "\" is not one this game knows";
  std::string body;
  // Rebuilds the text with plain line feeds and without the checksum line, so an export whose line
  // ends became CR LF still gives the same checksum.
  for (size_t i = 0; i + 1 < lines.size(); ++i) (body += lines[i]) += '\n';
  if (tail[2] != saveTextChecksum(body)) return "its checksum does not match: it was changed or damaged after the export";

  std::unordered_set<std::string> seen;
  platform::MemoryStore scratch;  // each value is read as the game would read it
  for (size_t i = 1; i + 1 < lines.size(); ++i) {
    const std::vector<std::string_view> f = split(lines[i], '\t');
    if (f.size() != 3) return at(i + 1) + "a line holds a key, its kind and its value";
    const std::string key(f[0]);
    const core::SaveKey* k = core::findSaveKey(key);
    if (!k) return at(i + 1) + "unknown key \"" + key + "\"";
    if (!seen.insert(key).second) return at(i + 1) + "\"" + key + "\" appears twice";
    if (f[1] != kindName(k->kind))
      return at(i + 1) + "\"" + key + "\" is " + kindName(k->kind) + ", not " + std::string(f[1]);
    std::string value;
    if (!unescape(f[2], value) || !core::setValueFromText(scratch, *k, value))
      return at(i + 1) + "\"" + std::string(f[2]).substr(0, 40) + "\" is not a value for \"" + key + "\"";
    // The lookup finds the value that setValueFromText has just put into scratch, so this test
    // must come after it.
    if (std::string why = core::unsoundReason(*k, *scratch.find(key)); !why.empty())
      return at(i + 1) + "\"" + key + "\" cannot hold that value (" + why + ")";
    out.values.emplace_back(key, std::move(value));
  }
  return {};
}

std::string replaceSave(platform::SettingsStore& store, const SaveImage& image, const std::string& savePath,
                        std::string* backup) {
  if (!savePath.empty()) {
    // The backup must hold the game as it is now.
    if (!store.checkpoint()) return "the current save could not be written, so it was not replaced";
    std::string error;
    std::string made = platform::writeBackup(savePath, error);
    if (made.empty()) return "the current save could not be backed up (" + error + "), so it was not replaced";
    if (backup) *backup = made;
  }
  // From here the old values are gone from the store, so the backup has to exist by now. Keys the
  // image lacks stay unset.
  store.deleteAll();
  // findSaveKey is dereferenced without a test, so the image must come from a successful
  // checkSaveText, which refuses unknown keys.
  for (const auto& [key, value] : image.values) core::setValueFromText(store, *core::findSaveKey(key), value);
  if (!store.checkpoint()) {
    store.abandonChanges();
    return "the imported save could not be written; the current one stays";
  }
  return {};
}

namespace {

// Opens the save for a command: refused when it is in use, cannot be read,
// or had to be set aside (there is then no game of the player's to work on).
std::unique_ptr<platform::SqliteStore> openForCommand(const Options& options, std::ostream& err) {
  const std::string path = options.savePath.empty() ? defaultSavePath() : options.savePath;
  platform::SaveOpenReport report;
  auto store = platform::SqliteStore::open(path, report);
  if (!store) {
    err << "ironarm: " << report.message << "\n";
    return nullptr;
  }
  // A store object exists in these two cases, yet the command refuses it; stopWriting has to come
  // before the return, which destroys the store.
  if (report.trouble == platform::SaveTrouble::Damaged || report.trouble == platform::SaveTrouble::ReadOnly) {
    err << "ironarm: " << report.message << "\n";
    store->stopWriting();
    return nullptr;
  }
  core::dropUnsoundValues(*store);
  return store;
}

}  // namespace

int exportSaveCommand(const Options& options, std::ostream& out, std::ostream& err) {
  auto store = openForCommand(options, err);
  if (!store) return 2;
  const std::string text = exportSaveText(*store);
  store->stopWriting();  // export only reads
  const std::string& file = options.exportSavePath;
  // Only the export itself goes to the output here, with no closing message, so it can be piped or
  // redirected into a file.
  if (file == "-") {
    out << text;
    return 0;
  }
  // Written whole under another name, then put in place.
  const std::string partial = file + ".partial";
  {
    std::ofstream f(partial, std::ios::binary | std::ios::trunc);
    f << text;
    f.flush();
    if (!f) {
      std::error_code ec;
      fs::remove(partial, ec);
      err << "ironarm: cannot write " << file << "\n";
      return 2;
    }
  }
  std::error_code ec;
  fs::rename(partial, file, ec);
  if (ec) {
    fs::remove(partial, ec);
    err << "ironarm: cannot write " << file << ": " << ec.message() << "\n";
    return 2;
  }
  out << "the save was exported to " << file << " (" << core::allSaveKeys().size() << " keys)\n";
  return 0;
}

int importSaveCommand(const Options& options, std::ostream& out, std::ostream& err) {
  std::string text, error;
  // The file is read and fully checked before the save is even opened, so a bad export ends the
  // command without touching the store.
  if (!readSmallFile(options.importSavePath, text, error)) {
    err << "ironarm: " << error << "; the save was not changed\n";
    return 2;
  }
  SaveImage image;
  if (std::string why = checkSaveText(text, image); !why.empty()) {
    err << "ironarm: " << options.importSavePath << " cannot be imported: " << why << "; the save was not changed\n";
    return 2;
  }
  auto store = openForCommand(options, err);
  if (!store) return 2;
  std::string backup;
  if (std::string why = replaceSave(*store, image, store->path(), &backup); !why.empty()) {
    err << "ironarm: " << why << "\n";
    return 2;
  }
  out << "imported " << image.values.size() << " values from " << options.importSavePath
      << "; the game before it was backed up as " << backup << "\n";
  return 0;
}

}  // namespace app
