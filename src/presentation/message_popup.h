#pragma once
// The message pop-up's animation: on the trigger "MessageOn" it pops in
// (a quick overshoot), stays, then fades out. A new trigger restarts it. Each
// message is placed where it hides neither the control just pressed nor the
// open panel's title and first row.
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
  engine::Image* layer = nullptr;  // a second frame over the first, for opacity
  engine::Text* text = nullptr;

  static constexpr float kPopSeconds = 0.18f;
  static constexpr float kHoldSeconds = 1.4f;
  static constexpr float kFadeSeconds = 0.5f;

  // "Hidden", then "Show" on the trigger; a trigger while showing goes to
  // "ShowAgain" (and back), so the animation starts over.
  static std::function<std::string(engine::Animator&)> transition();

  void update() override;

  // The pop-up's top edge (canvas px) for each place it may take: under the
  // HUD, mid-screen, just above the bottom bar.
  static constexpr float kSlotTops[3] = {330, 860, 1268};
  // Moves the pop-up to the first place that keeps clear of `press` (a margin
  // round it) and, while a panel is open, of the panel's title and first row.
  void placeClearOf(engine::Vec2 press, bool panelOpen);

  // How visible the pop-up is (0..1) and its scale, for a state and its time.
  static float alphaAt(float t);
  static float scaleAt(float t);
};
