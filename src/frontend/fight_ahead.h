#pragma once
// The art a fight shows first, foreseen while the player picks an opponent:
// with the stage panel open the stage's backdrop (and on the banner and
// planet stages those too), with the streamer panel open the studio's, each
// at the size the fight's wide camera shows it. It is rasterised on the
// worker thread then, so the fight's first frame only draws it.
#include <vector>

#include "engine/game.h"
#include "frontend/scene_art.h"
#include "frontend/view.h"

namespace frontend {

// Empty when no fight is in sight.
std::vector<ArtUse> fightAheadArt(const engine::Game& game, const View& view);
// An arm-wrestling fight is on (from its ready panel to its result).
bool fightShowing();

}  // namespace frontend
