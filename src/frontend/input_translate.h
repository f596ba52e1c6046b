#pragma once
// SDL input to the engine's: mouse and fingers to pointers in canvas pixels
// (through the letterbox), keys to the engine's key names, typed text.
#include <SDL.h>

#include <map>
#include <string>

#include "engine/input.h"
#include "frontend/view.h"

namespace frontend {

// The engine's name of a key ("escape", "return", "a", "f1"), empty for keys the game ignores.
// The phone's back key is "escape".
std::string engineKeyName(SDL_Keycode key);

class InputTranslator {
 public:
  // Window coordinates are multiplied by `pixelRatio` (drawable / window size) first.
  // Returns true when the event was input (whether or not the game takes it).
  bool translate(const SDL_Event& e, const View& view, float pixelRatio, engine::Input& input);
  int activeFingers() const { return static_cast<int>(fingers_.size()); }

 private:
  int fingerPointer(SDL_FingerID id, bool create);

  bool mouseDown_ = false;
  std::map<SDL_FingerID, int> fingers_;  // each finger its own pointer id, from 1 (the mouse is 0)
};

}  // namespace frontend
