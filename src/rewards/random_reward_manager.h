#pragma once
// The floating random reward: after three minutes of training (seconds that
// count only while no icon, no panel and no challenge is up) a coin toss
// decides whether a reward icon floats up over the gym, showing gold (70 %)
// or gems (30 %). Tapping it opens a panel with an amount drawn then, taken
// once, or five-fold after a rewarded video. Nothing of it is stored: a
// restart hides icon and panel and counts from zero.
#include "engine/behaviour.h"
#include "engine/components.h"
#include "engine/game_object.h"

class RandomRewardManager : public engine::Behaviour, public engine::SingleInstance<RandomRewardManager> {
 public:
  // The ad kind whose video pays the offer five times.
  static constexpr int kAdsKind = 12;
  enum Kind { kGold = 1, kGem = 2 };

  // Set by the scene.
  engine::GameObject* RandomRewardObj = nullptr;  // the floating icon
  engine::Image* RandomRewardImage = nullptr;
  std::string Gold = "RandomRewardGold", Gem = "RandomRewardGem";
  engine::GameObject* RandomRewardPanel = nullptr;
  engine::Text* RandomRewardInfoText = nullptr;
  engine::Text* OkBtnText = nullptr;
  engine::Text* AdsBtnText = nullptr;
  engine::Image* RandomRewardPanelImage = nullptr;  // the offer's picture on the panel

  int randomRewardSpawnTime = 0;
  int maxTime = 180;
  int kind = kGold;
  double randomGoldReward = 0;
  int randomGemReward = 0;

  void start() override;
  void update() override;

  void RandomRewardPanelOnOff();
  // 0 takes the offer, 1 asks for the five-fold one through a video.
  void GetRandomReward(int adsKind);
  void Result(int pow);
  void RandomRewardOepn();

  // One step of the icon routine (a counted second).
  void SpawnStep();

 private:
  engine::Routine spawnRoutine_();
};
