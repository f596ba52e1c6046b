// The game in a browser page: the same window as on the desktop, stepped once
// per display frame by the browser instead of a loop of our own, with the
// save in the page's IndexedDB (tools/web/game/save-sync.js copies /save
// there every second, when the page is hidden and when it is left).
#include <emscripten.h>

#include <iostream>

#include "app/game_app.h"
#include "app/options.h"
#include "core/save_keys.h"
#include "frontend/window.h"
#include "platform/http_client.h"

namespace {

frontend::GameWindow* gWindow = nullptr;

void frame() {
  const int before = gWindow->framesPresented();
  if (gWindow->runOnce(false)) {
    if (before == 0 && gWindow->framesPresented() > 0)
      EM_ASM(if (window.ironarm) ironarm.firstFrameMs = performance.now() - ironarm.loadStartMs;);
    return;
  }
  gWindow->app().onQuit();
  emscripten_cancel_main_loop();
  EM_ASM(if (Module.gameOver) Module.gameOver(););
}

}  // namespace

// Called by the page before it copies the save out: the store's pending
// changes reach the file first (the frame loop stops while a page is hidden).
extern "C" EMSCRIPTEN_KEEPALIVE void ironarm_save_now() {
  if (gWindow && gWindow->ok()) gWindow->app().save(true);
}

// Frames drawn so far (a still screen draws none), for the page's rate figure.
extern "C" EMSCRIPTEN_KEEPALIVE int ironarm_frames_presented() { return gWindow ? gWindow->framesPresented() : 0; }

// A saved value's text ("" for a key the save does not have), for the page's
// test that the save outlives a reload.
extern "C" EMSCRIPTEN_KEEPALIVE const char* ironarm_saved_text(const char* key) {
  static std::string text;
  const core::SaveKey* k = core::findSaveKey(key);
  text = gWindow && gWindow->ok() && k ? core::currentValueText(gWindow->app().store(), *k) : "";
  return text.c_str();
}

// A GET through the game's own HTTP client (the one the coupon sheet comes
// by), for the page's test of the fetch transport: ironarm_http_result() is
// "" until the answer is in, then "ok|fail STATUS BYTES ERROR".
namespace {
std::string gHttpResult;
}
extern "C" EMSCRIPTEN_KEEPALIVE void ironarm_http_get(const char* url) {
  gHttpResult.clear();
  if (!gWindow || !gWindow->ok()) return;
  gWindow->app().http().get(url, [](const platform::HttpResult& r) {
    gHttpResult = std::string(r.ok ? "ok " : "fail ") + std::to_string(r.status) + " " +
                  std::to_string(r.body.size()) + " " + r.error;
  });
}
extern "C" EMSCRIPTEN_KEEPALIVE const char* ironarm_http_result() { return gHttpResult.c_str(); }

int main() {
  frontend::markProgramStart();
  app::Options options;
  options.savePath = "/save/ironarm.db";
  options.fontPath = "/fonts/NotoSansCJK-game-Regular.ttc";
  // The canvas fills the page; the game letterboxes its portrait frame in it.
  options.windowWidth = EM_ASM_INT(return window.innerWidth;);
  options.windowHeight = EM_ASM_INT(return window.innerHeight;);
  gWindow = new frontend::GameWindow(options, std::cerr);  // lives as long as the page
  if (!gWindow->ok()) {
    std::cerr << "ironarm: " << gWindow->error() << "\n";
    EM_ASM(if (Module.gameFailed) Module.gameFailed(););
    return 1;
  }
  // 0: at the display's own rate (requestAnimationFrame); the game keeps its
  // 60 Hz logic from real time as on the desktop.
  emscripten_set_main_loop(frame, 0, 1);
  return 0;
}
