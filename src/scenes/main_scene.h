#pragma once
#include "engine/game.h"

namespace scenes {

// Builds the "Main" scene: canvas, camera, the save store and text table, the
// test marker (active only in test mode), then every manager in start-up order.
void buildMainScene(engine::Game& game, bool testMode);

}  // namespace scenes
