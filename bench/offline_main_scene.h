#pragma once
// The main scene as the game builds it, offline and in memory, `frames` logic
// frames in: what the benchmarks start from. Drawing, where a benchmark does
// it, goes to the off-screen driver.
#include <cstdlib>
#include <memory>

#include "app/game_app.h"

inline std::unique_ptr<app::GameApp> offlineMainScene(int frames = 1) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  app::Options o;
  o.memoryStore = true;
  o.offline = true;
  o.startMain = true;
  o.autoFlush = false;
  auto app = std::make_unique<app::GameApp>(o);
  app->start();
  for (int i = 0; i < frames; ++i) app->stepFrame();
  return app;
}
