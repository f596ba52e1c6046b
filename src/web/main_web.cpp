// The game in a browser page: the same window as on the desktop, stepped once
// per display frame by the browser instead of a loop of our own, with the
// save in the page's IndexedDB (tools/web/game/save-sync.js copies /save
// there every second, when the page is hidden and when it is left).
#include <emscripten.h>

#include <cstdio>
#include <iostream>
#include <sstream>

#include "app/game_app.h"
#include "app/options.h"
#include "core/save_keys.h"
#include "frontend/window.h"
#include "platform/addresses.h"
#include "platform/http_client.h"
#include "presentation/message_manager.h"
#include "rewards/daily_reward_manager.h"
#include "rewards/u_time_fun.h"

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

// The HUD's daily reward button, for the page's test of network time: it asks
// the time source and opens the panel, or closes the panel when it is open.
extern "C" EMSCRIPTEN_KEEPALIVE void ironarm_daily_reward_button() {
  if (DailyRewardManager::instance) DailyRewardManager::instance->DailyRewardPanelOnOff();
}
// "asking" while a read is out, then "open YYYY-MM-DD" (the date in UTC+9 the
// read found), "refused" after a failed read ("the network time read
// failed" shown), "closed" otherwise; "" outside the gym.
extern "C" EMSCRIPTEN_KEEPALIVE const char* ironarm_daily_reward_state() {
  static std::string state;
  const UTimeFun* t = UTimeFun::uTimeFun;
  const DailyRewardManager* dm = DailyRewardManager::instance;
  if (!t || !dm) return "";
  if (t->pendingReads() > 0) return "asking";
  if (dm->isPanelShown()) {
    char date[16];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", t->year, t->month, t->day);
    state = std::string("open ") + date;
    return state.c_str();
  }
  return MessageManager::instance && MessageManager::instance->lastKind == 18 ? "refused" : "closed";
}

namespace {

// The page's query names the addresses as the desktop's flags do
// ("?time-server=URL" for --time-server URL); anything else in it is the page's.
void takeAddressesFromQuery(platform::Addresses& addresses) {
  std::vector<std::string> args;
  std::istringstream lines(emscripten_run_script_string(
      "[...new URLSearchParams(location.search)].map(([k, v]) => '--' + k + '=' + v.replace(/\\n/g, ' ')).join('\\n')"));
  for (std::string line; std::getline(lines, line);) args.push_back(line);
  std::string error;
  if (!platform::takeAddressFlags(args, addresses, error, [](const char*) { return nullptr; }))
    std::cerr << "ironarm: the page's address " << error << "; the built-in addresses stay\n";
}

}  // namespace

int main() {
  frontend::markProgramStart();
  app::Options options;
  options.savePath = "/save/ironarm.db";
  options.fontPath = "/fonts/NotoSansCJK-game-Regular.ttc";
  takeAddressesFromQuery(options.addresses);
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
