/*
 * Each update recolours the opponent figure if its frame or skin colour has changed, then poses it
 * by applying the offsets from fightLook to the rest positions saved in start().
 */
#include "challenges/opponent_figure.h"

#include "challenges/opponent_look.h"
#include "training/figure_pose.h"
#include "training/player_anim_controller.h"

void OpponentFigure::start() {
  if (upperBody) bodyRest_ = upperBody->localPosition;
  if (head) headRest_ = head->localPosition;
}

void OpponentFigure::update() {
  colour_();
  // The opponent cheers when the player loses, and slumps when the player wins.
  const PlayerAnimController* pa = PlayerAnimController::instance;
  const FightLook look = fightLook(pa && pa->isLoseAnim, pa && pa->isWinAnim, static_cast<float>(time()) + 0.37f);
  // Offsets apply to the saved rest position, not the current one, so they don't add up from frame
  // to frame.
  if (upperBody) upperBody->localPosition = {bodyRest_.x, bodyRest_.y + look.bob};
  if (head) {
    head->localPosition = {headRest_.x, headRest_.y - look.headDrop};
    head->localRotation = look.headTilt;
  }
}

void OpponentFigure::colour_() {
  if (!frameSource || !skinSource) return;
  const engine::Color c = skinSource->color;
  // The -1 channels skin_ starts with match no normal colour, so the first pass paints whatever
  // the frame is.
  if (frameSource->frame == frame_ && c.r == skin_.r && c.g == skin_.g && c.b == skin_.b) return;
  frame_ = frameSource->frame;
  skin_ = c;
  const opponent_look::Row& r = opponent_look::row(frame_);
  for (engine::SpriteRenderer* s : skin) s->color = c;
  for (engine::SpriteRenderer* s : hair) s->color = r.hairColor;
  for (engine::SpriteRenderer* s : band) s->color = r.bandColor;
  for (engine::SpriteRenderer* s : wear) s->color = r.wearColor;
}
