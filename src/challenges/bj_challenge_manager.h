#pragma once
// The BJ roster: nine special opponents, each climbing seven grades. This holds
// the roster tables built at start-up and the stored grade of each BJ.
#include <string>
#include <vector>

#include "core/stored_value.h"
#include "engine/behaviour.h"
#include "engine/components.h"
#include "engine/game_object.h"
#include "engine/math.h"

class BJChallengeManager : public engine::Behaviour, public engine::SingleInstance<BJChallengeManager> {
 public:
  BJChallengeManager();

  int bjLimit = 9;
  int gradeCount = 7;
  std::vector<std::string> bjName;       // [bjLimit]
  std::vector<double> bjPower;           // [bjLimit] base power at grade 0
  std::vector<int> bjLv;                 // [bjLimit] grade 0..7 (7 = complete)
  std::vector<int> bjGemReward;          // [gradeCount]
  std::vector<engine::Color> BjGradeColor;  // [gradeCount]
  std::vector<std::string> GradeName;    // [gradeCount] prefix before the BJ's name
  std::vector<engine::Color> BjSkinColor;   // [bjLimit]
  float bjCriticalPower = 5;
  float bjCriticalProbability = 150;     // per mille

  // The BJ panel: one row per BJ.
  std::string BtnWhite = "BtnWhite", BtnYellow = "BtnYellow";
  std::vector<engine::Image*> BgImage, BjImage, BtnImage;
  std::vector<std::string> BjSprite;  // portraits, index = BJ
  std::vector<engine::Text*> BjNameText, GemRewardText, BtnText;
  std::vector<engine::GameObject*> LockFrame;

  void start() override;
  // Redraws the BJ panel (when panel 9 opens).
  void UpdateBjChallengePanel();

  // Builds the roster; run once by OpponentData's start-up after the opponent table.
  void BJSetting();
  void BjNameGradeSetting();
  void BjDataSetting();
  // Loads bjLv from "bj01Lv".."bj09Lv"; SetBjLv stores all nine.
  void GetBjLv();
  void SetBjLv();

#define SAVE_INT(name, def) core::StoredInt name{#name, def};
#include "core/bj_keys.inc"
#undef SAVE_INT

 private:
  std::vector<core::StoredInt*> bjLvKeys_;  // "bj01Lv".."bj09Lv" in order
};
