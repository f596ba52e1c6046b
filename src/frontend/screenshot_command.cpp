// `ironarm --screenshot OUT.png [--script FILE] [--window WxH]`.
#include <fstream>
#include <ostream>
#include <sstream>

#include "app/game_app.h"
#include "app/headless_runner.h"
#include "app/script.h"
#include "platform/settings_store.h"
#include "frontend/screenshot.h"

namespace frontend {

int runScreenshot(const app::Options& options, std::ostream& out, std::ostream& err, bool sizedLikeWindow) {
  app::Script script;
  std::string error;
  if (!app::loadScript(options.scriptPath, script, error)) {
    err << "ironarm: " << error << "\n";
    return 2;
  }
  // Like a replay: the player's save is only used when asked for, and never the network.
  app::Options o = options;
  o.autoFlush = false;
  o.memoryStore = o.savePath.empty();
  o.offline = true;
  // The canvas first: its fonts measure the labels the script's frames fit.
  const int w = sizedLikeWindow ? options.windowWidth : static_cast<int>(engine::kCanvasWidth);
  const int h = sizedLikeWindow ? options.windowHeight : static_cast<int>(engine::kCanvasHeight);
  DrawingSetup setup;
  setup.fontPath = options.fontPath;
  setup.log = &err;
  OffscreenCanvas canvas(w, h, setup);
  if (!canvas.ok()) {
    err << "ironarm: " << canvas.error() << "\n";
    return 2;
  }
  app::GameApp game(o);
  game.setLog(&err);
  if (!app::startForScript(game, err)) return 2;
  error.clear();
  if (!app::runScript(game, script, error)) {
    err << "ironarm: " << options.scriptPath << ": " << error << "\n";
    game.stopWriting();  // the save stays exactly as it was
    return 2;
  }
  canvas.draw(game.game());
  if (!canvas.savePng(options.screenshotPath, error)) {
    err << "ironarm: " << error << "\n";
    return 2;
  }
  out << options.screenshotPath << " (" << w << " x " << h << ")\n";
  if (!o.memoryStore && !game.save(true)) {
    err << "ironarm: " << game.saveProblem() << "\n";
    game.stopWriting();
    return 3;
  }
  game.stopWriting();
  return 0;
}

}  // namespace frontend
