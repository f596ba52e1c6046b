#pragma once
// The spark bursts: golden sparks at the hand when a lift is done, a star
// burst when a tap hits critically, and the bursts over a lucky draw. Each is
// a template object carrying ParticleBurst and ParticleManager.
#include "engine/game.h"
#include "engine/math.h"

namespace scenes {

enum class BurstKind { Lift, Critical };

// Makes one burst at a world point.
engine::GameObject& makeBurst(engine::Game& game, BurstKind kind, engine::Vec2 at);

// The bursts over a draw result that beats what is worn: big for a single
// draw, medium in the grid of 11, small in the grid of 55.
enum class CanvasBurstSize { Big, Medium, Small };
// Makes one on `layer` (a widget), centred at `centre` in the layer's pixels.
engine::GameObject& makeCanvasBurst(engine::GameObject& layer, CanvasBurstSize size, engine::Vec2 centre);

}  // namespace scenes
