#pragma once
#include "engine/game.h"

namespace scenes {

// The gym around the figure: the camera's managers (zoom and shake), the
// backgrounds of training and of every challenge with BgManager, and the
// full-screen tap area "TapArea" (on its own canvas, beneath every widget of
// the main canvas) with ClickScreen.
void addTrainingScene(engine::Game& game);

}  // namespace scenes
