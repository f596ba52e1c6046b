#pragma once
#include "engine/game.h"

namespace scenes {

// Everything of the training screen in the "Main" scene: the sound, the gym
// and its camera, the tap area, the HUD with fever and gold mode, the player
// figure with its dumbbell, the pickups and the message pop-up, with their
// managers made in the order their start steps need. Call after
// addCoreManagers (the managers read the level, dumbbell and item tables at
// their start, and the figure hands its sprites to PlayerManager and
// DumbbellManager while it is built) and before any other screen's widgets,
// so the tap area lies beneath them.
void addTrainingScreen(engine::Game& game);

}  // namespace scenes
