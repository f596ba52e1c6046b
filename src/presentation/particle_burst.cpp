#include "presentation/particle_burst.h"

#include <algorithm>

#include "presentation/calm_motion.h"

void ParticleBurst::update() {
  // Calmer screens: the sparks were made (and drawn for) all the same; most stay
  // hidden and the rest fade in half the time.
  const bool calm = presentation::reduceMotion();
  age_ += deltaTime();
  const float t = std::min(1.0f, age_ / (calm ? life * presentation::kCalmLifeShare : life));
  int index = 0;
  // Fast out, easing off, fading and shrinking as it goes.
  const float ease = 1 - (1 - t) * (1 - t);
  for (Spark& s : sparks) {
    if (!s.obj) continue;
    if (calm && index++ % presentation::kCalmSparkEvery != 0) {
      if (s.obj->activeSelf()) s.obj->setActive(false);
      continue;
    }
    s.obj->localPosition = s.origin + s.velocity * (life * ease);
    if (s.obj->image) {
      s.obj->image->color.a = 1 - t;
    } else {
      s.obj->localRotation = s.spin * age_;
      const float k = s.ring ? 0.4f + 1.2f * ease : 1 - 0.6f * t;
      s.obj->localScale = {k, k};
    }
    if (s.obj->spriteRenderer) s.obj->spriteRenderer->color.a = 1 - t;
    if (t >= 1) s.obj->setActive(false);
  }
}
