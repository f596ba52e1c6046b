#pragma once
// The reveal of one result panel: the slots turn up one after another, each
// first as a closed capsule (the roll sound with the first), then opened on
// its item with its burst; the result sound with every better-than-worn item
// and with the last slot. Carried by the result panel, so it runs only while
// the panel is shown.
#include <vector>

#include "engine/behaviour.h"

namespace engine {
class GameObject;
}
class GachaParticleManager;

class GachaResultAnim : public engine::Behaviour {
 public:
  struct Slot {
    engine::GameObject* capsule = nullptr;
    engine::GameObject* content = nullptr;
    GachaParticleManager* particle = nullptr;
  };
  std::vector<Slot> slots;
  float interval = 0.1f;     // between two slots turning up
  float rollSeconds = 0.2f;  // a capsule stays closed this long

  // Hides every slot and starts over with the first `count`.
  void play(int count);
  void update() override;
  bool finished() const { return revealed_ >= count_; }

 private:
  int count_ = 0, rolled_ = 0, revealed_ = 0;
  float t_ = 0;
};
