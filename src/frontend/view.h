#pragma once
// Where the 1080 x 1920 canvas lands in a window or an image: scaled to fit,
// centred, with bars on the two sides that are too long (letterboxing).
#include <algorithm>
#include <cmath>

#include "engine/math.h"

namespace frontend {

struct View {
  int pixelWidth = static_cast<int>(engine::kCanvasWidth);
  int pixelHeight = static_cast<int>(engine::kCanvasHeight);
  float scale = 1;  // output pixels per canvas pixel
  float offsetX = 0, offsetY = 0;

  // The canvas fitted into an output of w x h pixels.
  static View fit(int w, int h) {
    View v;
    v.pixelWidth = std::max(1, w);
    v.pixelHeight = std::max(1, h);
    v.scale = std::min(v.pixelWidth / engine::kCanvasWidth, v.pixelHeight / engine::kCanvasHeight);
    v.offsetX = (v.pixelWidth - engine::kCanvasWidth * v.scale) / 2;
    v.offsetY = (v.pixelHeight - engine::kCanvasHeight * v.scale) / 2;
    return v;
  }

  engine::Rect toPixels(const engine::Rect& r) const {
    return {offsetX + r.x * scale, offsetY + r.y * scale, r.w * scale, r.h * scale};
  }
  engine::Vec2 toPixels(engine::Vec2 p) const { return {offsetX + p.x * scale, offsetY + p.y * scale}; }
  engine::Vec2 toCanvas(float px, float py) const { return {(px - offsetX) / scale, (py - offsetY) / scale}; }
  // The canvas area in output pixels, rounded outwards.
  engine::Rect canvasPixels() const { return toPixels({0, 0, engine::kCanvasWidth, engine::kCanvasHeight}); }
};

}  // namespace frontend
