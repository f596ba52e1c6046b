#pragma once
// Shows the player animator's state on the figure: breathing while idle, a
// strained bob and sweat while lifting, a glowing pulse in fever and a slump
// with dizzy stars when exhausted. The animator's transition picks the state
// from the figure's parameters (see playerAnimTransition).
#include <functional>
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/components.h"
#include "engine/game_object.h"

// The player animator's state machine: the dumbbell challenge's result
// ("DumbbellWin" / "DumbbellLose" from their triggers until IsIdle) over
// "Exhausted" (IsExhausted until IsExhaustedEnd) over "Fight" (IsFight) over
// "Fever" (IsFever until IsFeverEnd) over "Lifting" (IsLifting) over "Idle".
std::function<std::string(engine::Animator&)> playerAnimTransition();

// How a wrestler stands in a fight: hopping after a win, slumped after a loss,
// straining while the fight goes on (offsets in figure pixels, tilt in degrees).
struct FightLook {
  float bob = 0, headDrop = 0, headTilt = 0;
  engine::Color tint = engine::Color::white();
  bool sweat = false;
};
FightLook fightLook(bool won, bool lost, float t);

// How far the upper body has risen while breathing at rest, in figure pixels.
// With the battery saver on the figure holds still at rest, so a gym left
// alone draws next to nothing; every other motion (a lift, fever, a fight)
// plays as before and what the logic does is not touched.
float idleBob(float t, bool saver);

class FigurePose : public engine::Behaviour {
 public:
  engine::Animator* anim = nullptr;
  engine::GameObject* upperBody = nullptr;  // bobs as the figure breathes (offsets in figure pixels)
  engine::GameObject* head = nullptr;       // drops and tilts when exhausted
  std::vector<engine::SpriteRenderer*> skin;
  engine::Color skinColor = engine::Color::white();
  engine::GameObject* sweat = nullptr;
  engine::GameObject* dizzy = nullptr;
  // Sparks at the hand when a lift is done or a tap hits critically (set by the scene).
  engine::GameObject* hand = nullptr;
  std::function<void(bool critical, engine::Vec2 at)> burst;

  void start() override;
  void update() override;

 private:
  void sparks_();
  engine::Vec2 bodyRest_, headRest_;
  bool wasLowering_ = false;
  float lastCritical_ = 0;
};
