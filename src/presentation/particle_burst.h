#pragma once
// A short burst of sparks: the children fly out from the centre, shrink and
// fade within `life` seconds. The object also carries a ParticleManager, which
// removes it a little later. On a canvas the sparks keep their size (art is
// baked per size, so only their place and fade change), in canvas pixels.
#include <vector>

#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/math.h"

class ParticleBurst : public engine::Behaviour {
 public:
  struct Spark {
    engine::GameObject* obj = nullptr;
    engine::Vec2 velocity;  // local units per second
    float spin = 0;         // degrees per second
    bool ring = false;      // a ring grows instead of flying out
    engine::Vec2 origin;    // where it starts (a widget's top-left; 0 for world sparks)
  };
  std::vector<Spark> sparks;
  float life = 0.55f;

  void update() override;

 private:
  float age_ = 0;
};
