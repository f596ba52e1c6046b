#pragma once
// A level-up is felt on the figure: it pops (a quick swell and settle), a
// golden glow flares behind it, and a ring and stars burst from its chest.
// Played again by a level gained while it runs, from the start.
#include <vector>

#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/math.h"

class LevelUpEffect : public engine::Behaviour {
 public:
  // The figure that pops; the training figure when left empty.
  engine::GameObject* figure = nullptr;

  static constexpr float kSeconds = 0.7f;
  static constexpr float kPopSeconds = 0.32f;
  static constexpr float kPopSwell = 0.12f;  // the figure grows by this at the top of the pop
  static constexpr int kStars = 12;

  void play();
  bool playing() const { return age_ >= 0; }
  void update() override;

 private:
  struct Part {
    engine::GameObject* obj = nullptr;
    engine::Vec2 velocity;  // world units per second
  };
  void build_();
  void finish_();
  float age_ = -1;
  engine::Vec2 figureScale_{1, 1};
  Part glow_, ring_;
  std::vector<Part> stars_;
};
