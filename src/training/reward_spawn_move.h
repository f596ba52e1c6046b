#pragma once
// One flying reward: it bursts out of the lifting hand, homes in on its HUD
// counter with a pull that grows every frame, and pays out when it is removed
// (0.05 s after it arrives, or when the scene ends while it flies).
#include "engine/behaviour.h"
#include "engine/components.h"
#include "engine/game_object.h"

class RewardSpawnMove : public engine::Behaviour {
 public:
  enum Kind { kExp = 0, kGold = 1, kGem = 2 };

  engine::RigidBody* rb = nullptr;
  float xPos = 0, yPos = 0;  // the burst impulse, drawn at start
  float speed = 0;           // homing speed, world units per second
  int kind = kExp;
  engine::GameObject* DestiPos = nullptr;

  // Homing speed added every frame, and how long a landed pickup stays.
  static constexpr float kSpeedStepPerFrame = 0.3f;
  static constexpr float kRemoveDelaySeconds = 0.05f;
  // On calmer screens the pull grows this much faster: a short, straight flight.
  static constexpr float kCalmPullFactor = 4.0f;

  explicit RewardSpawnMove(int k = kExp) : kind(k) {}

  void start() override;
  void update() override;
  void onDestroy() override;

  bool arrived() const { return arrived_; }

 private:
  void payOut_();
  bool arrived_ = false;
  bool paid_ = false;
  bool calm_ = false;
  // The stats as last seen, for a pickup removed after the player stats have gone.
  double lastGoldReward_ = 0;
  bool seenStats_ = false;
};
