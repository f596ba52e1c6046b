/*
 * Runs a timed reveal from one clock and two counters. play() hides the slots and resets the
 * counters; update() then moves rolled_ and revealed_ through the same slots, the second trailing
 * by rollSeconds, until finished() holds.
 */
#include "items/gacha_result_anim.h"

#include <algorithm>

#include "engine/game_object.h"
#include "items/gacha_particle_manager.h"

namespace {
void show(engine::GameObject* o, bool on) {
  if (o && o->activeSelf() != on) o->setActive(on);
}
}  // namespace

void GachaResultAnim::play(int count) {
  // Never more than there are slots; with 0, finished() is true at once.
  count_ = std::clamp(count, 0, static_cast<int>(slots.size()));
  rolled_ = revealed_ = 0;
  t_ = 0;
  for (Slot& s : slots) {
    show(s.capsule, false);
    show(s.content, false);
  }
}

void GachaResultAnim::update() {
  if (finished()) return;
  t_ += deltaTime();
  // A loop, so one long frame catches up on several slots. With the default times slot 3 turns up
  // at 0.3 s and opens at 0.5 s.
  while (rolled_ < count_ && t_ >= static_cast<float>(rolled_) * interval) {
    Slot& s = slots[rolled_];
    show(s.capsule, true);
    if (rolled_ == 0 && s.particle) s.particle->GachaRollEfxOn();
    ++rolled_;
  }
  while (revealed_ < count_ && t_ >= static_cast<float>(revealed_) * interval + rollSeconds) {
    Slot& s = slots[revealed_];
    show(s.capsule, false);
    show(s.content, true);
    if (s.particle) {
      s.particle->ParticleOn();
      if (s.particle->isParticle || revealed_ == count_ - 1) s.particle->GachaResultEfxOn();
    }
    ++revealed_;
  }
}
