#pragma once
// One headless script run on a save file, as `ironarm --headless --test-mode
// --start-main --save SAVE --script FILE` would do it.
#include <sstream>
#include <string>

#include "app/headless_runner.h"
#include "test_support.h"

namespace testsupport {

struct SaveRun {
  int status = 0;
  std::string out, err;
};

// The options of the windowed game on that save, offline (no window is made:
// tests drive the GameApp themselves).
inline app::Options windowGameOn(const std::string& save, bool startMain = false) {
  app::Options o;
  o.savePath = save;
  o.offline = true;
  o.startMain = startMain;
  return o;
}

inline SaveRun runOnSave(const std::string& save, const std::string& script) {
  TempDir dir;
  app::Options o;
  o.headless = true;
  o.testMode = true;
  o.startMain = true;
  o.savePath = save;
  o.scriptPath = dir.file("run.txt").string();
  writeFile(o.scriptPath, script);
  std::ostringstream out, err;
  SaveRun r;
  r.status = app::runHeadless(o, out, err);
  r.out = out.str();
  r.err = err.str();
  return r;
}

}  // namespace testsupport
