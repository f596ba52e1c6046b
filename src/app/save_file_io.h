#pragma once
// Whole small files for the save export and import buttons: a file is
// written under another name and then put in place, so that a half-written
// export never stands under the real name; a read refuses what is not a
// plain file or is larger than asked.
#include <cstddef>
#include <string>

namespace app {

// Empty when done, else what went wrong.
std::string writeWholeFile(const std::string& path, const std::string& text);
std::string readSmallFile(const std::string& path, std::size_t maxBytes, std::string& text);

}  // namespace app
