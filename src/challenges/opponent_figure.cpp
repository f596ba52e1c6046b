#include "challenges/opponent_figure.h"

#include "challenges/opponent_look.h"

void OpponentFigure::update() {
  if (!frameSource || !skinSource) return;
  const engine::Color c = skinSource->color;
  if (frameSource->frame == frame_ && c.r == skin_.r && c.g == skin_.g && c.b == skin_.b) return;
  frame_ = frameSource->frame;
  skin_ = c;
  const opponent_look::Row& r = opponent_look::row(frame_);
  for (engine::SpriteRenderer* s : skin) s->color = c;
  for (engine::SpriteRenderer* s : hair) s->color = r.hairColor;
  for (engine::SpriteRenderer* s : band) s->color = r.bandColor;
  for (engine::SpriteRenderer* s : wear) s->color = r.wearColor;
}
