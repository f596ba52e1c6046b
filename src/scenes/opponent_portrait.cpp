#include "scenes/opponent_portrait.h"

#include "challenges/opponent_look.h"
#include "scenes/panels_scene.h"

namespace scenes {

using engine::GameObject;

namespace {
// A layer the opponent does not have is hidden (an image without a sprite is a plain box).
void set(GameObject* layer, const char* sprite, engine::Color c) {
  layer->setActive(*sprite != 0);
  layer->image->sprite = sprite;
  layer->image->color = c;
}
}  // namespace

OpponentPortrait addOpponentPortrait(GameObject& box, const std::string& headName, const std::string& stem, int index) {
  // The 400 x 440 head frame: the head and its hair fill the box, the neck near its bottom.
  const float side = box.size.x, w = side * 150 / 148, h = w * 440 / 400;
  const std::string at = "[" + std::to_string(index) + "]";
  auto layer = [&](const std::string& name, const std::string& sprite) -> GameObject& {
    GameObject& o = panelkit::widget(box, name, (side - w) / 2, side - h * 400 / 440 - side * 10 / 148, w, h);
    panelkit::image(o, sprite);
    return o;
  };
  OpponentPortrait p;
  p.head = &layer(headName, "Head");
  p.beard = &layer(stem + "Beard" + at, "");
  p.hair = &layer(stem + "Hair" + at, "");
  p.band = &layer(stem + "Band" + at, "");
  layer(stem + "Face" + at, opponent_look::kFaces[0]);
  return p;
}

void showOpponent(OpponentPortrait& p, int row, engine::Color skin) {
  const opponent_look::Row& r = opponent_look::row(row);
  set(p.head, r.head, skin);
  set(p.beard, r.beard, r.hairColor);
  set(p.hair, r.hair, r.hairColor);
  set(p.band, r.headband, r.bandColor);
}

}  // namespace scenes
