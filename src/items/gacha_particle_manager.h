#pragma once
// Carried by every draw-result slot: whether the slot's item beats the one
// worn, and the hooks the slot's reveal calls: the burst (its size by how
// many were drawn at once) and the two draw sounds.
#include <functional>

#include "engine/behaviour.h"

namespace engine {
class GameObject;
}

class GachaParticleManager : public engine::Behaviour {
 public:
  bool isParticle = false;

  // Burst templates, made at the slot: big after a single draw, medium after 11, small after 55.
  using Template = std::function<void(engine::GameObject& slot)>;
  Template Particle_Big, Particle_Medium, Particle_Small;

  void ParticleOn();
  void GachaRollEfxOn();
  void GachaResultEfxOn();
};
