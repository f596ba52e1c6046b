#pragma once
// Every sprite a scene can show, hidden objects and panels included, with the
// size it is drawn at: what the drawer asks the sprite cache for, so that it
// can be rasterised before it is first needed.
#include <string>
#include <vector>

#include "engine/game.h"
#include "frontend/view.h"

namespace frontend {

struct ArtUse {
  std::string sprite;
  float width = 0, height = 0;  // output pixels of its box
  float scale = 0;              // output px per canvas px of the widget (0 in the world)
  bool sliced = false;          // the widget slices its art by an inset of its own
  bool fit = false;             // the art keeps its aspect inside the box
};

// What shows now first, then what is hidden, each in tree order; a sprite
// is listed once per size.
std::vector<ArtUse> sceneArt(const engine::Game& game, const View& view);

// The art of the gym ("Main") as a fresh game shows it, found by building the
// gym once headless (a store in memory, no services). Call it while no game
// runs in the process: the managers are one of a kind. Empty if it fails.
std::vector<ArtUse> gymArt(const View& view);

}  // namespace frontend
