#pragma once
// One gem of an achievement claim, flying over the panel on the canvas (the
// training pickups fly in the world, under the panels, where they would not
// be seen). It bursts out of the claim button, homes in on the gem counter
// with a pull that grows every frame, and pays one gem when it is removed:
// 0.05 s after it lands, or when the scene ends while it flies.
#include "engine/behaviour.h"
#include "engine/math.h"

class AchieveGemMove : public engine::Behaviour {
 public:
  engine::Vec2 target;  // the gem counter's centre, canvas px
  engine::Vec2 velocity;  // the burst, canvas px per second, fading
  float speed = 0;        // the homing pull, canvas px per second

  // As the training pickups, turned into canvas pixels (137 px a world unit).
  static constexpr float kPixelsPerUnit = 1920.0f / 14.0f;
  static constexpr float kSpeedStepPerFrame = 0.3f * kPixelsPerUnit;
  static constexpr float kBurst = 3.0f * kPixelsPerUnit;  // largest burst speed per axis
  static constexpr float kBurstDragPerSecond = 2.5f;
  static constexpr float kRemoveDelaySeconds = 0.05f;

  void start() override;
  void update() override;
  void onDestroy() override;

  bool arrived() const { return arrived_; }

 private:
  engine::Vec2 centre_() const;
  bool arrived_ = false;
  bool paid_ = false;
};
