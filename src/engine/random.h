#pragma once
// The game's one seedable random source. Ranges follow the engine the game was
// designed on: integers in [min, max), floats in [min, max], points in the unit
// circle. Written out by hand (not std distributions) so that one seed gives the
// same game on every machine and standard library.
#include <cstdint>

#include "engine/math.h"

namespace engine {

class Random {
 public:
  explicit Random(uint64_t seed = 0x1A2B3C4D5E6F7788ull) { setSeed(seed); }
  void setSeed(uint64_t seed);

  uint64_t nextU64();
  // Uniform integer in [min, max); returns min when max <= min.
  int range(int min, int max);
  // Uniform float in [min, max], both ends reachable.
  float range(float min, float max);
  // Uniform in [0, 1].
  float value() { return range(0.0f, 1.0f); }
  // Uniform point inside the unit circle.
  Vec2 insideUnitCircle();

 private:
  uint64_t s_[4];
};

}  // namespace engine
