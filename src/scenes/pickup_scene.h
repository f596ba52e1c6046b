#pragma once
#include "engine/game.h"

class PlayerController;

namespace scenes {

// The reward pickups: the experience, gold and gem templates (a sprite, a body
// that takes the burst impulse and gravity, and RewardSpawnMove), the point
// they spawn from, their parent, and the three flight targets on the HUD's
// counters. Call after the figure and the HUD exist.
void addPickups(engine::Game& game, PlayerController& pc);

// Mass, gravity and drag of a pickup's body: light enough that the burst
// throws it clear of the hand before the pull brings it home.
inline constexpr float kPickupMass = 0.35f, kPickupGravity = 1.2f, kPickupDrag = 0.6f;

}  // namespace scenes
