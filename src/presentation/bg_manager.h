#pragma once
// Which background shows: the gym for training, the stage arena (with its
// banner and, on the last stage, the planet), the streamer studio with the
// opponent's grade medal, or the dumbbell-challenge stage with the held
// dumbbell's picture.
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/components.h"
#include "engine/game_object.h"

class BgManager : public engine::Behaviour, public engine::SingleInstance<BgManager> {
 public:
  // Sprite lists.
  std::vector<std::string> TrainingBgSprite, FightBgSprite, RefrySprite, ChallengeBgTextSprite, Fight02BgTextSprite,
      BjGradeSprite, PlanetBg;
  std::string BjFightBgSprite, DumbbellChallengeSprite;
  std::vector<engine::Color> PlanetBgColor;  // the tint of each PlanetBg entry
  // Objects.
  engine::GameObject* TrainingBgObj = nullptr;
  engine::GameObject* FightBgObj = nullptr;
  engine::GameObject* DumbbellChallengeBgObj = nullptr;
  engine::GameObject* Fight02BgTextObj = nullptr;
  engine::GameObject* BjGradeObj = nullptr;
  engine::GameObject* PlanetBgObj = nullptr;
  std::vector<engine::GameObject*> DumbbellImage;  // one per dumbbell
  // Renderers.
  engine::SpriteRenderer* TrainingBg = nullptr;
  engine::SpriteRenderer* FightBg = nullptr;
  engine::SpriteRenderer* DumbbellChallenge = nullptr;
  engine::SpriteRenderer* Refry = nullptr;
  engine::SpriteRenderer* ChallengeBgTextImage = nullptr;
  engine::SpriteRenderer* Fight02BgTextImage = nullptr;
  engine::SpriteRenderer* BjGradeImage = nullptr;
  engine::SpriteRenderer* PlanetBgImage = nullptr;

  void start() override;

  void BgUpdate();
};
