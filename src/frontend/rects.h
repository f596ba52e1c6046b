#pragma once
// Small sums on screen rectangles, shared by the draw list and the pictures it keeps.
#include <SDL.h>

#include <algorithm>

namespace frontend {

inline bool intersects(const SDL_Rect& a, const SDL_Rect& b) { return SDL_HasIntersection(&a, &b) == SDL_TRUE; }
inline bool contains(const SDL_Rect& outer, const SDL_Rect& in) {
  return in.x >= outer.x && in.y >= outer.y && in.x + in.w <= outer.x + outer.w && in.y + in.h <= outer.y + outer.h;
}
// The smallest rectangle holding both.
inline SDL_Rect unite(const SDL_Rect& a, const SDL_Rect& b) {
  const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  return {x0, y0, std::max(a.x + a.w, b.x + b.w) - x0, std::max(a.y + a.h, b.y + b.h) - y0};
}
// What both share (empty: no width or no height).
inline SDL_Rect meet(const SDL_Rect& a, const SDL_Rect& b) {
  const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  return {x0, y0, std::max(0, std::min(a.x + a.w, b.x + b.w) - x0), std::max(0, std::min(a.y + a.h, b.y + b.h) - y0)};
}
inline long area(const SDL_Rect& r) { return static_cast<long>(r.w) * r.h; }

}  // namespace frontend
