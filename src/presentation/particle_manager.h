#pragma once
// Carried by a particle effect object: it removes itself 2 seconds after it starts.
#include "engine/behaviour.h"

class ParticleManager : public engine::Behaviour {
 public:
  static constexpr float kLifeSeconds = 2.0f;
  void start() override;
};
