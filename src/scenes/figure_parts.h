#pragma once
// Placing the figures' parts: art is laid out in sprite pixels around figure
// points (origin on the ground between the feet, y down as in the art), and
// the figure's root scale turns them into world units.
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "scenes/build_kit.h"

namespace scenes::figure {

// A sprite whose anchor (in its own pixels, y down) sits on figure point (x, y down).
inline engine::GameObject& part(engine::GameObject& parent, const std::string& name, const std::string& spr, float w,
                                float h, engine::Vec2 anchor, engine::Vec2 point, int order,
                                engine::Color c = engine::Color::white()) {
  return kit::sprite(parent, name, spr, {point.x, -point.y}, {w, h}, order, {anchor.x / w, 1 - anchor.y / h}, c);
}
// The same, for a part placed under a parent that sits on figure point `origin`.
inline engine::GameObject& partUnder(engine::GameObject& parent, engine::Vec2 origin, const std::string& name,
                                     const std::string& spr, float w, float h, engine::Vec2 anchor, engine::Vec2 point,
                                     int order, engine::Color c = engine::Color::white()) {
  return part(parent, name, spr, w, h, anchor, {point.x - origin.x, point.y - origin.y}, order, c);
}

inline engine::SkinnedSprite& skinned(engine::GameObject& o, std::vector<std::string> frames) {
  engine::SkinnedSprite& s = o.addSkinnedSprite();
  s.frames = std::move(frames);
  return s;
}

}  // namespace scenes::figure
