#pragma once
// The 60 arm-wrestling opponents of the stage ladder (6 stages of 10): names,
// fighting stats, rewards, skin colours, plus the stage names and colours.
// Its start-up also builds the game's derived tables in their fixed order:
// dumbbells, dumbbell-challenge levels, opponents, then the BJ roster.
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/math.h"

class OpponentData : public engine::Behaviour, public engine::SingleInstance<OpponentData> {
 public:
  int opponentLimit = 60;
  int availableOpponentLimit = 60;  // opponents released for play
  int availableDumbbellLimit = 60;  // dumbbells released for play

  std::vector<double> opponentPower;               // push per attack, before its random factor
  std::vector<float> opponentCriticalPower;        // multiplier of a critical attack
  std::vector<float> opponentCriticalProbability;  // per mille
  std::vector<double> oppoenentGoldReward;         // before multipliers
  std::vector<double> opponentExpReward;           // before multipliers
  std::vector<std::string> opponentName;
  std::vector<engine::Color> OpponentSkinColor;
  std::vector<std::string> name;                   // stage names, index = stage
  std::vector<engine::Color> stageColor;           // index = stage
  std::vector<engine::Color> ChallengeStageColor;  // the stage panel's copy of stageColor

  void start() override;

  void OpponentStageNameSetting();
  void OpponentDataSetting();
  void OpponentSkinColorSetting();
};
