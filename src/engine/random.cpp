/*
 * Turns one seed into a repeatable stream of 64-bit numbers and shapes it into integers, floats
 * and points. Each draw advances the same four words, so the order of calls decides the results.
 */
#include "engine/random.h"

namespace engine {

namespace {
uint64_t splitmix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::setSeed(uint64_t seed) {
  // The four outputs always differ, so the state is never all zero, which the generator could not
  // leave.
  for (auto& s : s_) s = splitmix(seed);
}

// xoshiro256** : small, fast and the same everywhere.
uint64_t Random::nextU64() {
  const uint64_t result = rotl(s_[1] * 5, 7) * 9;
  const uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = rotl(s_[3], 45);
  return result;
}

int Random::range(int min, int max) {
  if (max <= min) return min;
  // Widened before subtracting, as the span can exceed an int.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  // Rejection keeps every value equally likely.
  const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  uint64_t r;
  do r = nextU64(); while (r >= limit);
  return static_cast<int>(min + static_cast<int64_t>(r % span));
}

float Random::range(float min, float max) {
  // A float holds 24 bits exactly, so u reaches both 0 and 1.
  const uint32_t bits = static_cast<uint32_t>(nextU64() >> 40);  // 24 bits
  const float u = static_cast<float>(bits) / static_cast<float>((1u << 24) - 1);
  return min + (max - min) * u;
}

Vec2 Random::insideUnitCircle() {
  for (;;) {
    Vec2 p{range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
    if (p.x * p.x + p.y * p.y <= 1.0f) return p;
  }
}

}  // namespace engine
