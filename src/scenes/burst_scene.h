#pragma once
// The spark bursts of the gym: golden sparks at the hand when a lift is done,
// a star burst when a tap hits critically. Each is a template object carrying
// ParticleBurst and ParticleManager.
#include "engine/game.h"
#include "engine/math.h"

namespace scenes {

enum class BurstKind { Lift, Critical };

// Makes one burst at a world point.
engine::GameObject& makeBurst(engine::Game& game, BurstKind kind, engine::Vec2 at);

}  // namespace scenes
