#pragma once
// Command-line options of the `ironarm` program, shared by the window, the
// headless runner, screenshots and the developer tools.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/addresses.h"

namespace app {

struct Options {
  bool headless = false;       // --headless: no window, run --script, print the save
  std::string scriptPath;      // --script FILE
  uint64_t seed = 20261223;    // --seed N
  std::string savePath;        // --save PATH (default: $XDG_DATA_HOME/ironarm/save.db)
  bool memoryStore = false;    // tests: an in-memory store instead of a file
  bool testMode = false;       // --test-mode: the main scene's test marker is active
  bool startMain = false;      // --start-main: go on to "Main" once the title has started
  bool listWidgets = false;    // --list-widgets: print the current scene's widget names
  std::string screenshotPath;  // --screenshot OUT.png
  int windowWidth = 540, windowHeight = 960;  // --window WxH
  bool fullscreen = false;     // --fullscreen
  std::string fontPath;        // --font PATH
  std::string importLangUrl;   // --import-lang URL [OUT]
  std::string importLangOut;
  bool help = false;           // --help
  bool version = false;        // --version
  std::string exportSavePath;  // --export-save FILE ("-": standard output)
  std::string importSavePath;  // --import-save FILE
  // The headless runner writes the save only at the end, so a script that
  // stops on an error leaves it untouched.
  bool autoFlush = true;
  // The coupon sheet, time server, privacy and store addresses.
  platform::Addresses addresses = platform::defaultAddresses();
  // Offline services (scripted HTTP and time answers) instead of the network:
  // the headless runner's replays and the tests.
  bool offline = false;
};

// The largest window or screenshot side: 4096 px holds a 4K screen, and a
// screenshot that size is 64 MiB of pixels.
inline constexpr int kMaxWindowSide = 4096;

// Parses argv. On a malformed argument returns false with a message in `error`.
bool parseOptions(int argc, char** argv, Options& out, std::string& error);
std::string helpText();
// helpText() plus the service address flags with their current defaults.
std::string fullHelpText();

// Where the save lives when --save is not given.
std::string defaultSavePath();

}  // namespace app
