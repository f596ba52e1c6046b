#pragma once
// The main scene as the game builds it, offline and in memory, one frame in:
// what the panel benchmarks start from.
#include <memory>

#include "app/game_app.h"

inline std::unique_ptr<app::GameApp> offlineMainScene() {
  app::Options o;
  o.memoryStore = true;
  o.offline = true;
  o.startMain = true;
  o.autoFlush = false;
  auto app = std::make_unique<app::GameApp>(o);
  app->start();
  app->stepFrame();
  return app;
}
