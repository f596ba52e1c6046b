/*
 * Schedules the owning object's destruction once, when the behaviour starts.
 */
#include "presentation/particle_manager.h"

#include "engine/game.h"

void ParticleManager::start() {
  invoke("Destroy", kLifeSeconds, [this] { game().destroy(&gameObject()); });
}
