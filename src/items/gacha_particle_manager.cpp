/*
 * Gives a draw-result slot its burst and its two sounds. The burst is picked from GachaManager's
 * gachaNumForParticle at the moment of the call, so that number must be set before the slot opens.
 */
#include "items/gacha_particle_manager.h"

#include "items/gacha_manager.h"
#include "presentation/audio_manager.h"

void GachaParticleManager::ParticleOn() {
  if (!isParticle || !GachaManager::instance) return;
  const Template* t = nullptr;
  switch (GachaManager::instance->gachaNumForParticle) {
    case 1: t = &Particle_Big; break;
    case 11: t = &Particle_Medium; break;
    case 55: t = &Particle_Small; break;
    default: return;  // no burst for other sizes
  }
  // A template left unset is skipped, since calling an empty std::function throws.
  if (*t) (*t)(gameObject());
}

void GachaParticleManager::GachaRollEfxOn() {
  if (AudioManager* a = AudioManager::instance) a->PlayGachaEfx(a->GachaRoll);
}

void GachaParticleManager::GachaResultEfxOn() {
  if (AudioManager* a = AudioManager::instance) a->PlayGachaEfx(a->GachaResult);
}
