#pragma once
// Every sprite a scene can show, hidden objects and panels included, with the
// size it is drawn at: what the drawer asks the sprite cache for, so that it
// can be rasterised before it is first needed.
#include <string>
#include <vector>

#include "engine/game.h"
#include "frontend/text_cache.h"
#include "frontend/view.h"

namespace platform {
class SettingsStore;
}

namespace frontend {

struct ArtUse {
  std::string sprite;
  float width = 0, height = 0;  // output pixels of its box
  float scale = 0;              // output px per canvas px of the widget (0 in the world)
  bool sliced = false;          // the widget slices its art by an inset of its own
  bool fit = false;             // the art keeps its aspect inside the box
  bool shown = true;            // false: under a hidden object (a closed panel)
};

// A label of the scene where it is drawn (valid while the scene is unchanged).
struct LabelUse {
  const engine::Text* text = nullptr;
  engine::Rect box;   // output pixels
  float scale = 0;    // output px per canvas px of its height
};

// An image widget that shows, as drawn: the look of its bake.
struct WidgetLook {
  engine::Image image;
  engine::Rect box;           // output pixels
  float scale = 0;            // output px per canvas px
  bool pressed = false, disabled = false;  // a button's
};

// What shows now first, then what is hidden (closed panels), then the other
// frames of skinned sprites, each in tree order; a sprite is listed once per size. The labels go to `labels` when given, also what
// shows first (a budget for texts ahead is spent on the first screen).
// The image widgets that show go to `widgets` when given.
std::vector<ArtUse> sceneArt(const engine::Game& game, const View& view, std::vector<LabelUse>* labels = nullptr,
                             std::vector<WidgetLook>* widgets = nullptr);

// The art of the gym ("Main") as the game will show it from `save` (a fresh
// game's when null), found by building the gym once headless on a copy of
// the save (in memory, no services); its labels' texts go to `labels`. Call
// it while no game runs in the process (the managers are one of a kind): the
// window opens its store, lists, then starts the game. The save's state the
// app set on opening is kept. Empty if it fails.
// A world sprite as a first frame draws it: the look its bake is made for.
struct WorldLook {
  std::string sprite;
  float width = 0, height = 0;  // its box, output pixels (the texture is asked for it)
  engine::Color tint;
  double angle = 0;             // degrees clockwise
  float pivotX = 0, pivotY = 0; // from the box's corner
  int flip = 0;                 // SDL_RendererFlip bits
  int slot = 0;                 // a turned part's: earlier alike parts of the frame turned
};

// The world's sprites of the scene as its next frame draws them, unshaken.
std::vector<WorldLook> worldLooks(const engine::Game& game, const View& view);

struct GymArt {
  std::vector<ArtUse> sprites;
  std::vector<TextKey> labels;
  std::vector<WorldLook> world;  // in the order drawn
  std::vector<WidgetLook> widgets;
};
GymArt gymArt(const View& view, const platform::SettingsStore* save = nullptr);

}  // namespace frontend
