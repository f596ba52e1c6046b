#pragma once
// Drawing one image in output pixels: a sprite or a plain rectangle, tinted,
// stretched whole or by nine slices, partly filled (horizontal, vertical or
// radial from the top, clockwise), optionally keeping the sprite's aspect.
#include <SDL.h>

#include "engine/components.h"
#include "engine/math.h"
#include "frontend/sprite_cache.h"

namespace frontend {

class WidgetBakes;

struct ImageStyle {
  engine::Color color = engine::Color::white();
  engine::FillMethod fill = engine::FillMethod::None;
  float amount = 1;
  int origin = 0;
  // Nine-slice: the corner inset in the sprite (SVG units) and on the screen
  // (output pixels); either 0 stretches the sprite whole.
  engine::Vec2 insetUnits;
  engine::Vec2 insetPixels;
  bool preserveAspect = false;
};

// `sprite` null draws a plain rectangle of the style's colour. With `bakes`
// (the software renderer) the sprite is drawn from its bake for the box and
// tint; `owner` is the widget drawing it, so one that changes its box every
// frame is noticed and drawn straight instead.
void drawImage(SDL_Renderer* r, engine::Rect dst, const SpriteTexture* sprite, const ImageStyle& style,
               WidgetBakes* bakes = nullptr, const void* owner = nullptr);
void fillRect(SDL_Renderer* r, engine::Rect dst, engine::Color color);

// Edges rounded to whole pixels, so neighbouring widgets meet without seams.
engine::Rect snapToPixels(engine::Rect r);

// Narrows the renderer's clip to `rect` (output pixels) for its lifetime.
class ClipScope {
 public:
  ClipScope(SDL_Renderer* r, engine::Rect rect);
  ~ClipScope();
  ClipScope(const ClipScope&) = delete;
  ClipScope& operator=(const ClipScope&) = delete;
  bool empty() const { return empty_; }

 private:
  SDL_Renderer* r_;
  bool had_;
  SDL_Rect old_{};
  bool empty_ = false;
};

inline Uint8 toByte(float v) { return static_cast<Uint8>(v <= 0 ? 0 : v >= 1 ? 255 : v * 255.0f + 0.5f); }

}  // namespace frontend
