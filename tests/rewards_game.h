#pragma once
// The real game headless for the reward tests: a fresh save (in memory, or a
// real SQLite file), the main scene one frame in, and the widgets driven by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "app/game_app.h"
#include "core/data_ctrl.h"
#include "engine/game.h"
#include "headless_game.h"
#include "localization/language_manager.h"
#include "platform/net_time.h"
#include "presentation/message_manager.h"

namespace rewards_test {

struct RewardsGame {
  explicit RewardsGame(app::Options o = testsupport::gameOptions(true)) : app(std::move(o)) {
    app.start();
    app.stepFrame();
  }
  app::GameApp app;

  engine::Game& game() { return app.game(); }
  DataCtrl& d() { return *DataCtrl::dataCtrl; }
  MessageManager& mm() { return *MessageManager::instance; }
  const std::string& text(int n) { return LanguageManager::languageManager->text(n); }
  platform::ScriptedNetTimeClient& time() { return dynamic_cast<platform::ScriptedNetTimeClient&>(app.netTime()); }

  void frames(int n) {
    for (int i = 0; i < n; ++i) app.stepFrame();
  }
  engine::GameObject& widget(const std::string& name) {
    engine::GameObject* w = game().findWidget(name);
    if (!w) throw std::runtime_error("no active widget " + name);
    return *w;
  }
  bool visible(const std::string& name) {
    engine::GameObject* o = game().find(name);
    return o && o->activeInHierarchy();
  }
  void tap(const std::string& name) {
    engine::GameObject& w = widget(name);
    game().pressWidget(w);
    game().releaseWidget(w);
    app.stepFrame();
  }
  int played(const std::string& clip) {
    const auto& c = game().playedClips();
    return static_cast<int>(std::count(c.begin(), c.end(), clip));
  }
  // Frames (with real time passing, for answers from a server) until `done`.
  bool until(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(8)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      app.stepFrame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
};

// The game asking a real time server at `address` (the other services stay offline-free: nothing else is asked).
inline app::Options withTimeServer(const std::string& address, const std::string& savePath = {}) {
  app::Options o = testsupport::gameOptions(true, savePath);
  o.offline = false;
  o.addresses.timeServer = address;
  return o;
}

}  // namespace rewards_test
