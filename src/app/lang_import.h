#pragma once
// `ironarm --import-lang URL [OUT]`: the developer command that fetches the
// language sheet, checks it like the game's import does, and replaces the
// shipped table file all at once.
#include <iosfwd>
#include <string>

namespace platform {
class HttpClient;
}

namespace app {

// The shipped table file the game loads at every scene start.
std::string shippedSheetPath();

// Returns the process exit status: 0 imported, 1 the fetch or the sheet failed
// (the old file is left whole and the reason, with the failing line, is said).
int importLanguageSheet(const std::string& url, const std::string& outPath, platform::HttpClient& http,
                        std::ostream& out, std::ostream& err);

}  // namespace app
