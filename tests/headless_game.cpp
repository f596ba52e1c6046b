/*
 * Builds start options for tests, where an empty save path selects the memory store.
 */
#include "headless_game.h"

namespace testsupport {

app::Options gameOptions(bool testMode, const std::string& savePath) {
  app::Options o;
  o.memoryStore = savePath.empty();
  o.savePath = savePath;
  o.testMode = testMode;
  o.offline = true;
  o.startMain = true;
  return o;
}

}  // namespace testsupport
