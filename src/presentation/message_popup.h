#pragma once
// The message pop-up's animation: on the trigger "MessageOn" it pops in
// (a quick overshoot), stays, then fades out. A new trigger restarts it.
#include <functional>
#include <string>

#include "engine/behaviour.h"
#include "engine/components.h"
#include "engine/game_object.h"

class MessagePopup : public engine::Behaviour {
 public:
  engine::Animator* anim = nullptr;
  engine::GameObject* panel = nullptr;  // the frame with the text inside
  engine::Image* frame = nullptr;
  engine::Text* text = nullptr;

  static constexpr float kPopSeconds = 0.18f;
  static constexpr float kHoldSeconds = 1.4f;
  static constexpr float kFadeSeconds = 0.5f;

  // "Hidden", then "Show" on the trigger; a trigger while showing goes to
  // "ShowAgain" (and back), so the animation starts over.
  static std::function<std::string(engine::Animator&)> transition();

  void update() override;

  // How visible the pop-up is (0..1) and its scale, for a state and its time.
  static float alphaAt(float t);
  static float scaleAt(float t);
};
