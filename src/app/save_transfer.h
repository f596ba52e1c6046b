#pragma once
// The save as a portable text file, and back. Export writes every stored key
// with its kind and value, a format version and a checksum; import checks the
// whole file first (format, version, checksum, every key known, kinds and
// ranges the game can hold) and only then replaces the save, after a backup.
//
//   ironarm-save<TAB>1
//   gold<TAB>double<TAB>1234.5
//   coupon<TAB>string<TAB>SPRING\tSALE      (\\ \t \n \r escaped)
//   ...
//   checksum<TAB>fnv1a64<TAB>0123456789abcdef
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/options.h"

namespace platform {
class SettingsStore;
}

namespace app {

inline constexpr int kSaveTextVersion = 1;
inline constexpr size_t kMaxSaveTextBytes = 1024 * 1024;

// Every known key of `store` (defaults where never written) as export text.
std::string exportSaveText(const platform::SettingsStore& store);

// The checksum of everything before the checksum line (16 hex digits).
std::string saveTextChecksum(std::string_view body);

// A checked export: key and value text, in the file's order.
struct SaveImage {
  std::vector<std::pair<std::string, std::string>> values;
};
// Checks `text` whole. Empty when it is a save the game can import (the
// values are in `out`), else a sentence saying what is wrong.
std::string checkSaveText(std::string_view text, SaveImage& out);

// Replaces every stored value with the image and writes it to the disk. With
// `savePath` set the current save is backed up first (and nothing changes
// when that fails). Empty when done, else what went wrong; `backup` names
// the backup made.
std::string replaceSave(platform::SettingsStore& store, const SaveImage& image, const std::string& savePath,
                        std::string* backup = nullptr);

// `ironarm --export-save FILE` and `ironarm --import-save FILE`: exit status
// 0 done, 2 refused (the reason on `err`; the save is untouched).
int exportSaveCommand(const Options& options, std::ostream& out, std::ostream& err);
int importSaveCommand(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace app
