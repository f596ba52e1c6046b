/*
 * Turns each SDL event into calls on the engine's input queue. Positions become output pixels
 * first, by the ratio for the mouse and by the view's size for fingers, and then canvas pixels.
 * The held mouse button and the finger ids are remembered between events, so a press, its moves
 * and its release must all pass through the same translator.
 */
#include "frontend/input_translate.h"

namespace frontend {

using engine::PointerEvent;

std::string engineKeyName(SDL_Keycode k) {
  // SDL numbers the letters, the digits and F1 to F12 without gaps, so the offset gives the name:
  // SDLK_F5 is 4 past SDLK_F1 and becomes "f5".
  if (k >= SDLK_a && k <= SDLK_z) return std::string(1, static_cast<char>('a' + (k - SDLK_a)));
  if (k >= SDLK_0 && k <= SDLK_9) return std::string(1, static_cast<char>('0' + (k - SDLK_0)));
  if (k >= SDLK_F1 && k <= SDLK_F12) return "f" + std::to_string(1 + (k - SDLK_F1));
  switch (k) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return "escape";
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return "return";
    case SDLK_BACKSPACE: return "backspace";
    case SDLK_SPACE: return "space";
    case SDLK_TAB: return "tab";
    case SDLK_UP: return "up";
    case SDLK_DOWN: return "down";
    case SDLK_LEFT: return "left";
    case SDLK_RIGHT: return "right";
    case SDLK_DELETE: return "delete";
    default: return {};
  }
}

int InputTranslator::fingerPointer(SDL_FingerID id, bool create) {
  auto it = fingers_.find(id);
  if (it != fingers_.end()) return it->second;
  // A move or lift of a finger whose touch was not recorded gets -1, and translate drops it.
  if (!create) return -1;
  // The lowest free id, so pointer ids stay small however many taps there were.
  int next = 1;
  // With ids 1 and 3 held, 1 is taken and 2 is free, so the new finger gets 2.
  for (;;) {
    bool taken = false;
    for (auto& [f, p] : fingers_) taken = taken || p == next;
    if (!taken) break;
    ++next;
  }
  fingers_[id] = next;
  return next;
}

bool InputTranslator::translate(const SDL_Event& e, const View& view, float ratio, engine::Input& input) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // Touches also arrive as fingers; the mouse copy of them is skipped.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      // A second down, or an up with no press before it, is swallowed: the mouse's downs and ups
      // strictly alternate.
      if (down == mouseDown_) return true;
      mouseDown_ = down;
      input.queuePointer({down ? PointerEvent::Kind::Down : PointerEvent::Kind::Up, 0,
                          view.toCanvas(e.button.x * ratio, e.button.y * ratio)});
      return true;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return true;
      input.queuePointer({PointerEvent::Kind::Move, 0, view.toCanvas(e.motion.x * ratio, e.motion.y * ratio)});
      return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      // Finger positions are shares of the window.
      const engine::Vec2 p = view.toCanvas(e.tfinger.x * view.pixelWidth, e.tfinger.y * view.pixelHeight);
      const int id = fingerPointer(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
      if (id < 0) return true;
      if (e.type == SDL_FINGERDOWN) input.queuePointer({PointerEvent::Kind::Down, id, p});
      else if (e.type == SDL_FINGERMOTION) input.queuePointer({PointerEvent::Kind::Move, id, p});
      else {
        input.queuePointer({PointerEvent::Kind::Up, id, p});
        // Erased after its up is queued; the next finger down may then take the same id.
        fingers_.erase(e.tfinger.fingerId);
      }
      return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const std::string name = engineKeyName(e.key.keysym.sym);
      if (name.empty()) return true;
      // Held keys repeat only for deleting typed text.
      if (e.key.repeat && name != "backspace") return true;
      input.queueKey({e.type == SDL_KEYDOWN, name});
      return true;
    }
    // Text comes apart from keys, so typing one letter can queue both.
    case SDL_TEXTINPUT:
      input.queueText(e.text.text);
      return true;
    default:
      return false;
  }
}

}  // namespace frontend
