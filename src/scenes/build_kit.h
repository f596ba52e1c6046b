#pragma once
// Small builders the training screen's scene files share: widgets on the
// canvas (pixels from the parent's top-left) and sprites in the world (units,
// y up, around their pivot), plus the mapping from canvas pixels to the world
// for the training camera.
#include <string>

#include "engine/game.h"
#include "engine/game_object.h"

namespace scenes::kit {

// The training camera: size 7, so 1920 px show 14 world units.
inline constexpr float kTrainingCameraSize = 7;
inline constexpr float kPixelsPerUnit = engine::kCanvasHeight / (2 * kTrainingCameraSize);

// Where a canvas pixel lies in the world with the camera at the origin.
inline engine::Vec2 canvasToWorld(engine::Vec2 px) {
  return {(px.x - engine::kCanvasWidth / 2) / kPixelsPerUnit, (engine::kCanvasHeight / 2 - px.y) / kPixelsPerUnit};
}

inline engine::GameObject& widget(engine::GameObject& parent, const std::string& name, engine::Rect r) {
  engine::GameObject& o = parent.createChild(name);
  o.localPosition = {r.x, r.y};
  o.size = {r.w, r.h};
  return o;
}

inline engine::Image& image(engine::GameObject& parent, const std::string& name, engine::Rect r,
                            const std::string& sprite, engine::Color color = engine::Color::white()) {
  engine::Image& img = widget(parent, name, r).addImage();
  img.sprite = sprite;
  img.color = color;
  return img;
}

struct TextStyle {
  float size = 40;
  bool bold = false;
  engine::HAlign align = engine::HAlign::Center;
  engine::Color color = engine::Color::white();
  float outline = 4;
  float minSize = 24;  // the readable floor a long text shrinks to
};

// A label in its own widget; like every label of the screens it shrinks to
// fit its box and is clipped there.
inline engine::Text& label(engine::GameObject& parent, const std::string& name, engine::Rect r, const TextStyle& st,
                           const std::string& text = {}) {
  engine::Text& t = widget(parent, name, r).addText();
  t.fitToBox = true;
  t.minFontSize = st.minSize;
  t.text = text;
  t.fontSize = st.size;
  t.bold = st.bold;
  t.align = st.align;
  t.color = st.color;
  t.outline = st.outline;
  return t;
}

inline engine::GameObject& sprite(engine::GameObject& parent, const std::string& name, const std::string& spriteName,
                                  engine::Vec2 pos, engine::Vec2 size, int order,
                                  engine::Vec2 pivot = {0.5f, 0.5f}, engine::Color color = engine::Color::white()) {
  engine::GameObject& o = parent.createChild(name);
  o.localPosition = pos;
  engine::SpriteRenderer& r = o.addSpriteRenderer();
  r.sprite = spriteName;
  r.size = size;
  r.pivot = pivot;
  r.sortingOrder = order;
  r.color = color;
  return o;
}

}  // namespace scenes::kit
