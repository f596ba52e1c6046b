#pragma once
// Calmer screens ("reduceMotion" = 1): no camera shake, fewer and shorter
// bursts and pickup flights, a steady fever tint. Only the look changes:
// every random draw is still made, so rules and rewards stay the same.
namespace presentation {

bool reduceMotion();

// What a burst keeps of its sparks and its life under calmer screens.
inline constexpr int kCalmSparkEvery = 3;     // one spark in three flies
inline constexpr float kCalmLifeShare = 0.5f;  // for half as long

}  // namespace presentation
