#pragma once
#include "engine/game.h"

namespace scenes {

// The message pop-up on its own canvas above the screens (a framed text in the
// play area that pops in and fades out on "MessageOn") and MessageManager.
void addMessagePopup(engine::Game& game);

// The pop-up's canvas order: above the HUD and the panels.
inline constexpr int kMessageCanvasOrder = 20;

}  // namespace scenes
