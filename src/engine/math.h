#pragma once
// Small value types shared by the engine: points, colours, rectangles.
#include <cmath>

namespace engine {

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float ax, float ay) : x(ax), y(ay) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
  Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
  constexpr bool operator==(const Vec2&) const = default;
  float length() const { return std::sqrt(x * x + y * y); }
};

// Colour with channels in 0..1; sprites are tinted by multiplying.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color&) const = default;
  // From 0xRRGGBB and an alpha in 0..1.
  static constexpr Color hex(unsigned rgb, float alpha = 1.0f) {
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, alpha};
  }
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {1, 1, 1, 0}; }
};

// Axis-aligned rectangle in canvas pixels: origin top-left, y down.
struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
  constexpr bool contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
  constexpr Vec2 center() const { return {x + w / 2, y + h / 2}; }
  Rect intersect(const Rect& o) const {
    float nx = std::fmax(x, o.x), ny = std::fmax(y, o.y);
    float rx = std::fmin(x + w, o.x + o.w), by = std::fmin(y + h, o.y + o.h);
    return {nx, ny, std::fmax(0.0f, rx - nx), std::fmax(0.0f, by - ny)};
  }
};

// The logical canvas every widget is laid out on.
inline constexpr float kCanvasWidth = 1080.0f;
inline constexpr float kCanvasHeight = 1920.0f;

}  // namespace engine
