#pragma once
// Combining values into one hash, for the caches' keys and the drawing calls'
// fingerprints.
#include <SDL.h>

#include <cstdint>

namespace frontend {

inline uint64_t hashMix(uint64_t h, uint64_t v) {
  h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
  return h * 0xff51afd7ed558ccdULL;
}

// A rectangle's four numbers in one word (each as 16 bits: screen sizes fit).
inline uint64_t packRect(const SDL_Rect& r) {
  return (static_cast<uint64_t>(static_cast<uint16_t>(r.x)) << 48) |
         (static_cast<uint64_t>(static_cast<uint16_t>(r.y)) << 32) |
         (static_cast<uint64_t>(static_cast<uint16_t>(r.w)) << 16) | static_cast<uint16_t>(r.h);
}

}  // namespace frontend
