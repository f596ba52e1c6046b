#pragma once
// Colours the opponent figure by who it is: the opponent tables pick the
// sprite frames and the skin colour (PlayerManager.OpponentSpriteUpdate); this
// carries the skin colour to every skin part and gives hair, headband and
// clothes the colours of the opponent's look. It only works when the opponent
// or the skin changes.
#include <vector>

#include "engine/behaviour.h"
#include "engine/components.h"
#include "engine/game_object.h"

class OpponentFigure : public engine::Behaviour {
 public:
  engine::SkinnedSprite* frameSource = nullptr;  // any part: its frame is the opponent row
  engine::SpriteRenderer* skinSource = nullptr;  // PlayerManager.OpponentSkinImage
  std::vector<engine::SpriteRenderer*> skin;     // tinted with the skin colour
  std::vector<engine::SpriteRenderer*> hair;     // hair and beard
  std::vector<engine::SpriteRenderer*> band;
  std::vector<engine::SpriteRenderer*> wear;     // top and bottom
  // Poses: the upper body bobs, the head drops and tilts (figure pixels, degrees).
  engine::GameObject* upperBody = nullptr;
  engine::GameObject* head = nullptr;

  void start() override;
  void update() override;

 private:
  void colour_();
  engine::Vec2 bodyRest_, headRest_;
  int frame_ = -1;
  engine::Color skin_{-1, -1, -1, -1};
};
