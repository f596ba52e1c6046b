#pragma once
#include "engine/game.h"

class PlayerController;

namespace scenes {

// The opponent across the table: the player's rig mirrored, built from parts
// for every one of the 60 stage opponents and the 9 BJs (frame = row), with
// six faces each; and the table the two wrestle on. Hands PlayerManager the
// parts and the skin, and PlayerController the face and the animator.
void addOpponentFigure(engine::Game& game, PlayerController& pc);

}  // namespace scenes
