#pragma once
// Gold mode: every counted tap adds a point to a stored gauge of 300; a full
// gauge lights the button, and pressing it turns the dumbbell gold, plays the
// gold-mode music and pays gold for every tap and ten gold pickups per lift
// while the gauge drains (22.5 points a second, about 13 seconds).
#include "engine/behaviour.h"
#include "engine/components.h"

class GoldModeManager : public engine::Behaviour, public engine::SingleInstance<GoldModeManager> {
 public:
  int goldModMaxCount = 300;
  bool isGoldMode = false;
  engine::Image* GoldModeBtnImage = nullptr;  // filled in proportion to the gauge

  // Seconds between two drain steps.
  static constexpr float kDrainStepSeconds = 0.05f;
  static constexpr engine::Color kChargingGrey{0.6666667f, 0.6666667f, 0.6666667f, 1};

  void start() override;
  void update() override;

  void AddGoldModeCount();
  void GoldModeBtn();
  engine::Routine GoldMode();
};
