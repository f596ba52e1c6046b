#pragma once
// Input as the game sees it: pointer events in canvas pixels, queued by the
// front end (or a script) and dispatched to widgets at the start of a frame,
// and keys by name, polled by behaviours during the frame.
#include <set>
#include <string>
#include <vector>

#include "engine/math.h"

namespace engine {

struct PointerEvent {
  enum class Kind { Down, Move, Up } kind = Kind::Down;
  int pointerId = 0;
  Vec2 position;  // canvas pixels
};

struct KeyEvent {
  bool down = true;
  std::string key;
};

class Input {
 public:
  // Names the game knows: "escape" (the back key), "return", "backspace",
  // "space", "tab", "up", "down", "left", "right", "a".."z", "0".."9", "f1".."f12".
  static bool isKnownKey(const std::string& key);

  void queuePointer(PointerEvent e) { pointerQueue_.push_back(e); }
  void queueKey(KeyEvent e) { keyQueue_.push_back(std::move(e)); }
  void queueText(const std::string& utf8) { textQueue_ += utf8; }

  // Polled by behaviours: held now, pressed this frame, released this frame.
  bool getKey(const std::string& key) const { return held_.count(key) != 0; }
  bool getKeyDown(const std::string& key) const { return downThisFrame_.count(key) != 0; }
  bool getKeyUp(const std::string& key) const { return upThisFrame_.count(key) != 0; }
  bool anyPointerHeld() const { return pointersHeld_ > 0; }
  // Where the last pointer went down (canvas pixels; the canvas centre before
  // any): a notice shown in answer to a press stays clear of it.
  Vec2 lastPressPosition() const { return lastPress_; }

 private:
  friend class Game;
  std::vector<PointerEvent> pointerQueue_;
  std::vector<KeyEvent> keyQueue_;
  std::string textQueue_;
  std::set<std::string> held_, downThisFrame_, upThisFrame_;
  int pointersHeld_ = 0;
  Vec2 lastPress_{kCanvasWidth / 2, kCanvasHeight / 2};
};

}  // namespace engine
