#pragma once
// The player's derived stats (power, maximum HP, restore, rewards and the
// multipliers behind them), recomputed by AbilitySumUpdate after any input
// changes, plus levelling (experience eases into the bar a little every frame)
// and the HP refill.
#include <vector>

#include "engine/behaviour.h"
#include "engine/components.h"

class PlayerManager : public engine::Behaviour, public engine::SingleInstance<PlayerManager> {
 public:
  // Experience target: the stored "currentExp" eases towards it every frame.
  double destiExp = 0;
  // Experience beyond the current level's requirement, carried into the next level.
  double destiExp02 = 0;
  int playerMaxLv = 1000;  // the level cap

  // The figure's pictures (skinned sprites whose frame is a grade or an opponent index).
  engine::SkinnedSprite* HairSprite = nullptr;
  std::vector<engine::SkinnedSprite*> BodySptire;
  std::vector<engine::SkinnedSprite*> OpponentSprite;
  engine::SpriteRenderer* OpponentSkinImage = nullptr;

  // The player stats every other screen reads.
  double playerPowerSum = 0;       // what one tap adds, before the tap's critical multiplier
  double playerMaxHpSum = 0;
  double playerRestoreHpSum = 0;   // HP per second
  double playerLvBuff = 0;
  double goldRewardSum = 0;        // gold of one training gold pickup
  double expRewardSum = 0;         // experience of one training experience pickup
  double goldBuffSum = 0;          // also applied to challenge gold
  double expBuffSum = 0;
  double powerNextLvSum = 0;       // previews for the upgrade panel
  double hpNextLvSum = 0;
  double restoreHpNextLvSum = 0;
  double feverBuffSum = 1;
  double gemToGoldPow = 0;         // gem exchange multiplier
  double criticalAddedPowerSum = 1;  // critical tiers that are certain, folded into power

  void awake() override;
  void start() override;
  void update() override;

  void AbilitySumUpdate();
  // One frame of levelling.
  void ExpIncrease();
  // The HP refill routine: 20 steps a second.
  engine::Routine PlayerHpRestore();
  void PlayerSpriteUpdate();
  void OpponentSpriteUpdate();

  // Grants experience: adds to the target and records what overflows the
  // current level (the protocol every reward follows). At the level cap the
  // overflow is not recorded, as no level follows.
  void ExpGrant(double amount);

 private:
  // lvExp at a level, with a level outside the table read at its nearest end.
  double levelExp_(int level) const;
};
