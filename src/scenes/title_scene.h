#pragma once
#include "engine/game.h"

namespace scenes {

// Builds the "Title" scene: the save store and text table first, then the
// camera, the canvas with the title art, the animated figure, the prompt, the
// version and the warning, a full-screen tap area, and the two audio sources.
void buildTitleScene(engine::Game& game);

}  // namespace scenes
