/*
 * Writes and reads whole files with plain-text reasons for failure, an empty string meaning
 * success.
 */
#include "app/save_file_io.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace app {

namespace fs = std::filesystem;

std::string writeWholeFile(const std::string& path, const std::string& text) {
  const std::string partial = path + ".partial";
  std::error_code ec;
  {
    // The inner block closes the file before the rename. The partial file sits in the same folder
    // as the target, so the rename stays on one file system.
    std::ofstream f(partial, std::ios::binary | std::ios::trunc);
    f << text;
    f.flush();
    if (!f) {
      fs::remove(partial, ec);
      return "cannot write " + path;
    }
  }
  fs::rename(partial, path, ec);
  if (ec) {
    // A second error code keeps the rename's reason for the message.
    std::error_code ignored;
    fs::remove(partial, ignored);
    return "cannot write " + path + ": " + ec.message();
  }
  return {};
}

std::string readSmallFile(const std::string& path, std::size_t maxBytes, std::string& text) {
  std::error_code ec;
  const auto status = fs::status(path, ec);
  if (ec || !fs::exists(status)) return "there is no file " + path;
  if (!fs::is_regular_file(status)) return path + " is not a file";
  // A size that cannot be read is refused too; exactly maxBytes is allowed.
  if (fs::file_size(path, ec) > maxBytes || ec) return path + " is larger than a save export can be";
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  if (!in && !in.eof()) return "cannot read " + path;
  text = ss.str();
  return {};
}

}  // namespace app
