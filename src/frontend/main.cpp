// ironarm: the game in a window, headless with a script, or one screenshot.
#include <cstring>
#include <iostream>

#include "app/headless_runner.h"
#include "app/lang_import.h"
#include "app/options.h"
#include "app/save_transfer.h"
#include "app/simulator.h"
#include "frontend/screenshot.h"
#include "frontend/window.h"
#include "platform/device.h"
#include "platform/http_client.h"

// Picks one way to run and returns its exit code. The checks go in order and the first that fits
// wins: with both headless and a screenshot path set, the headless run is the one that happens.
int main(int argc, char** argv) {
  frontend::markProgramStart();
  // Sees the raw arguments before parseOptions does; when it returns true the run ends here with
  // the code it set.
  if (int code = 0; app::simulateFromArgs(argc, argv, code, std::cout, std::cerr)) return code;
  app::Options options;
  std::string error;
  if (!app::parseOptions(argc, argv, options, error)) {
    std::cerr << "ironarm: " << error << "\n(ironarm --help lists the options)\n";
    return 2;
  }
  if (options.help) {
    std::cout << app::fullHelpText();
    return 0;
  }
  if (options.version) {
    std::cout << "ironarm " << platform::SystemDevice().appVersion() << "\n";
    return 0;
  }
  if (!options.exportSavePath.empty()) return app::exportSaveCommand(options, std::cout, std::cerr);
  if (!options.importSavePath.empty()) return app::importSaveCommand(options, std::cout, std::cerr);
  if (!options.importLangUrl.empty()) {
    const auto http = platform::makeHttpClient();
    // With no output path given, the shipped sheet itself is the target.
    const std::string out = options.importLangOut.empty() ? app::shippedSheetPath() : options.importLangOut;
    return app::importLanguageSheet(options.importLangUrl, out, *http, std::cout, std::cerr);
  }
  if (options.headless) return app::runHeadless(options, std::cout, std::cerr);
  if (!options.screenshotPath.empty()) {
    bool windowGiven = false;
    // Looks for the exact word "--window" in the raw arguments, so the screenshot knows whether it
    // was typed.
    for (int i = 1; i < argc; ++i) windowGiven = windowGiven || std::strcmp(argv[i], "--window") == 0;
    return frontend::runScreenshot(options, std::cout, std::cerr, windowGiven);
  }
  // Reached only when no other mode was asked for.
  frontend::GameWindow window(options, std::cerr);
  return window.run();
}
