#pragma once
// The player figure, every frame. In training (and the dumbbell challenge) the
// lifting gauge climbs towards the target taps set, the training arm rises with
// it and HP drains; a full gauge pays its pickups and the arm is lowered again,
// an empty HP bar exhausts the player and the lift is lost. In an arm-wrestling
// fight the fight gauge follows its target and places and stretches the two
// wrestling arms. In every mode it picks the face, the hand and the left hand.
#include <functional>
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/components.h"
#include "engine/game_object.h"
#include "engine/math.h"

class PlayerController : public engine::Behaviour, public engine::SingleInstance<PlayerController> {
 public:
  using Template = std::function<engine::GameObject&(engine::Game&)>;

  // Pickup templates (each object carries a RewardSpawnMove).
  Template Exp, Gold, Gem;
  engine::GameObject* SpawnPos = nullptr;            // where pickups appear
  engine::GameObject* ParentsPos = nullptr;          // parent of spawned pickups
  std::vector<engine::GameObject*> DestiPos;         // flight targets: 0 experience, 1 gold, 2 gem
  engine::GameObject* SpawnRewardHandPos = nullptr;  // a point on the lifting hand
  engine::GameObject* ArmsObj = nullptr;             // the two wrestling arms
  engine::GameObject* TraingArmIK = nullptr;         // target of the training arm
  engine::GameObject* OpponentArmIK = nullptr;
  engine::SpriteRenderer* Hand = nullptr;
  engine::SpriteRenderer* HandColor = nullptr;
  std::vector<std::string> HandSprite, HandColorSprite;  // 10 each
  engine::SkinnedSprite* ResultPlayerArm = nullptr;
  engine::SkinnedSprite* ResultPlayerHand = nullptr;
  engine::SkinnedSprite* FightPlayerArm = nullptr;
  engine::SkinnedSprite* PlayerHead = nullptr;  // 14 faces
  engine::SkinnedSprite* PlayerLeftHand = nullptr;
  engine::SkinnedSprite* ResultOpponentArm = nullptr;
  engine::SkinnedSprite* ResultOpponentHand = nullptr;
  engine::SkinnedSprite* FightOpponentArm = nullptr;
  engine::SkinnedSprite* OpponentHead = nullptr;  // six faces per opponent
  engine::GameObject* PlayerArm = nullptr;      // stretched along x
  engine::GameObject* OppoenentArm = nullptr;
  engine::GameObject* PlayerTrasform = nullptr;  // the figure
  engine::Animator* PlayerAnim = nullptr;
  engine::Animator* OpponentAnim = nullptr;

  float startPosY = 0.62f;
  float winPosY = -0.1f;
  float losePosY = -0.2f;
  float opponentArmStartPosY = 0;
  float opponentArmLosePosY = -0.16f;
  float trainingStartPosY = -6, trainingEndPosY = 2, trainingTotalLength = 8;
  double totalWinLength = 0, totalLoseLength = 0, totalOpponentArmLength = 0;
  double winGageValue = 0, loseGageValue = 0, opponentArmGageValue = 0, armScaleValue = 0;
  double startArmScale = 1, endArmScale = 0.6000000238418579;
  double currentTrainingGage = 0;
  double maxTrainingGage = 0;
  double trainingDestiGage = 0;
  double fightDestiGage = 0;
  bool isTrainingReset = false;
  float trainingResetSpeed = 1;
  float dumbbellLiftUpInitSpeed = 1, dumbbellLiftUpSpeed = 1, dumbbellLiftUpMaxSpeedLimit = 5;
  engine::Vec2 TrainingPos;
  engine::Vec2 FightPos{-2.39f, -1.04f};
  // The figure's scale in training (read at start) and in fights (set by the scene).
  engine::Vec2 TrainingScale{1, 1}, FightScale{1, 1};
  // Where the figure stands on the dumbbell challenge's platform (set by the scene).
  engine::Vec2 DumbbellChallengePos;
  bool hasDumbbellChallengePos = false;
  bool isExhausted = false;
  bool isShivering = false;
  int spritePow = 0;

  void awake() override;
  void start() override;
  void update() override;

  void PlayerPosScaleSetting();
  void ArmShivering();
  engine::Routine ArmShiveringRoutine();
  void GoldRewardSpawn();
  void ExpRewardSpawn();
  void GetTrainingReward();

  void UpdatePlayerHead();
  void UpdateFightHandSprite();
  void UpdateOpponentHead();
  void UpdateFightArmPos();
  void UpdateFightArmLength();
  void UpdateTraingArmPos();
  void UpdateSpawnRewardHandPos();

  // Exhausts the player for 3 s (HP 0), as a drained lift or an empty fight HP does.
  void Exhaust();

 private:
  void spawn_(const Template& tmpl);
  // The gauge size follows the equipped dumbbell (also when it is changed).
  void followDumbbell_();
  int appliedDumbbell_ = -1;
};
