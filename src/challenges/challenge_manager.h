#pragma once
// The one controller of the three challenge modes (stage, dumbbell, BJ): the
// mode flags every screen reads, the stage panel, the best-of-three
// arm-wrestling match the stage and BJ challenges share, the result panel
// that closes every challenge and pays its reward, and the three cool-downs.
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/components.h"
#include "engine/game_object.h"

class ChallengeManager : public engine::Behaviour, public engine::SingleInstance<ChallengeManager> {
 public:
  std::string BtnWhite = "BtnWhite", BtnYellow = "BtnYellow";

  // Which mode runs; at most one is set. The Finish flags pause its fight
  // (ready panel or a result showing).
  bool isChallenge = false, isChallengeFinish = false;
  bool isBjChallenge = false, isBjChallengeFinish = false;
  bool isDumbbellChallenge = false, isDumbbellChallengeFinish = false;
  // The BJ panel was opened last: a slot button starts a BJ fight.
  bool isBjPanelOn = false;
  bool isGiveUp = false;
  // A result is on the result panel; blocks a second evaluation.
  bool isResultOn = false;
  // The running stage fight is against the newest open opponent.
  bool isLatestOpponent = false;
  bool isDumbbellWin = false, isDumbbellLose = false;

  // Seconds of cool-down after a challenge: 60, or 5 in test mode (set by GameManager).
  int challengeCoolTimeMax = 60;
  double challengeGoldReward = 0, challengeExpReward = 0;
  // The opponent of the running fight: 0..59 on the stage ladder, 0..8 in the BJ roster.
  int currentOpponent = 0;
  // Stage tab shown in the stage panel, 0..5.
  int currentChallengeStage = 0;
  int bjChallengeGemReward = 0;

  // Stage panel: tabs (one per stage) and the ten opponent slots of a stage.
  std::vector<engine::GameObject*> TapBtnObj;
  std::vector<engine::Image*> TapBtnImage;
  std::vector<engine::Text*> TapBtnText;
  std::vector<engine::Image*> BgImage, OpponentImage;
  std::vector<engine::Text*> OpponentNameText, GoldRewardText, ExpRewardText, BtnText;
  std::vector<engine::GameObject*> LockFrame;
  std::vector<std::string> OpponentSprite;  // portraits, index = opponent index

  // The result panel.
  engine::GameObject* ChallengeResultPanel = nullptr;
  engine::GameObject *RewardBtn = nullptr, *AdsRewardBtn = nullptr, *OkBtn = nullptr;
  engine::Text *ChallengeResultText = nullptr, *ChallengeRewradInfoText = nullptr;
  engine::Text *RewardBtnText = nullptr, *AdsRewardBtnText = nullptr, *OkBtnText = nullptr;

  // The fight: one gauge from 0 (player lost) to maxFightGage (player won), starting at half.
  double fightGage = 0, maxFightGage = 0;
  int MinimumFightClickNum = 100;
  double opponentPower = 0, opponentCriticalPower = 0, opponentCriticalProbability = 0;
  double criticalPow = 1;     // multiplier of the opponent's current pushes
  double criticalTime = 0;    // seconds until the next critical roll
  double opponentPowerSum = 0;  // the opponent's last push
  float opponentCriticalHeadPow = 0;  // seconds the opponent's critical face still shows
  int winNum = 0, loseNum = 0;  // result animation: 1 after a fight, 2 after the match
  int currentFight = 1;         // 1..3
  int playerWin = 0;            // fights the player has won in this match
  bool isPlayerWin = false;     // winner of the last fight
  float winPlayDelay = 0.1f, losePlayDelay = 0.2f;
  engine::GameObject *TrainingObjs = nullptr, *FightObjs = nullptr, *FightInfos = nullptr;

  // Dumbbell challenge: the challenge level of each dumbbell (10, 30, 50, 100,
  // or 101 when complete), allocated by OpponentData's start-up and mirrored
  // in "dumbbellChallengeLv01".."60".
  std::vector<int> dumbbellChallengeLv;
  int maxCount = 100;                 // highest level that can be played
  int dumbbellChallengeMaxTime = 30;  // time limit of the level, seconds
  float dumbbellChallengeRemainTime = 0;
  int maxDumbbellCount = 0;      // lifts asked for (the level)
  int currentDumbbellCount = 0;  // lifts done
  double dumbbellChallengeGoldReward = 0, dumbbellChallengeExpReward = 0;  // first-win reward, before multipliers
  engine::GameObject* DumbbellChallengeTimeSliderObj = nullptr;
  engine::Slider* DumbbellChallengeTimeSlider = nullptr;
  engine::Text *DumbbellChallengeTimeSliderText = nullptr, *DumbbellCountText = nullptr;

  void start() override;
  void update() override;

  // The HUD's challenge button: opens the stage panel or gives up the running match.
  void OpenChallengePanel();
  // What every screen asks of the modes; false while no controller is up (the title).
  static bool inFight() { return instance && (instance->isChallenge || instance->isBjChallenge); }
  static bool inAnyChallenge() {
    return instance && (instance->isChallenge || instance->isBjChallenge || instance->isDumbbellChallenge);
  }

  void ChangeStage(int num);
  void UpdateChallengePanel();
  void ChallengeResultBtn(int num);
  void AdsRewardx3Btn();
  void UpdateRewardText();
  engine::Routine CoolTimeFun();
  engine::Routine BjChallengeCoolTimeFun();
  engine::Routine DumbbellChallengeCoolTimeFun();

  // The fight (challenge_fight.cpp).
  void ChallengeStartBtn(int num);
  void FightSetting(int num);
  engine::Routine OpponentAttack();
  void WinLoseCheck();
  void ResetChallenge();
  void ObjSetting();
  void ChallengeReadyResultPanel();
  void InvokeChallengeReadyPanelOff();
  void InvokeNextFightReady();
  void InvokeWinAniPlay();
  void InvokeWinAni02Play();
  void InvokeLoseAniPlay();
  void InvokeLoseAni02Play();
  void WinBtnSetActive();
  void LoseBtnSetActive();

  // The dumbbell challenge (challenge_dumbbell.cpp).
  void DumbbellChallengeBtn();
  void DumbbellChallengeStart();
  void InvokeDumbbellChallengeReadyPanelOff();
  engine::Routine DumbbellChallengeTimeGo();
  void DumbbellChallengeResultCheck();
  void UpdateDumbbellChallengeTimeSlider();

  // The HUD's BJ button: opens the BJ panel or gives up the running BJ match.
  void OpenBjChallengePanel();

  // Loads every entry of dumbbellChallengeLv from its key.
  void GetDumbbellChallengeLv();
  // Writes every entry to its key, then reloads the array.
  void SetDumbbellChallengeLv();

 private:
  bool rowsFilled_ = false;
  // The refusals every challenge button shares: its cool-down (message 3), gold
  // mode (message 32), another mode running (the refusal sound).
  bool refused_(int coolDown, bool otherRunning);
  // The steps every challenge start shares: panels closed, auto touch off, fever stopped.
  void prepare_();
  void feverStop_();
  // One fight's result line, its sound and the animation call (the fight goes on).
  void fightResult_(int titleText);
  void matchWon_();
  void matchLost_();
  // Cancels a pending call of the same name, then schedules it.
  void reschedule_(const std::string& name, float delay, void (ChallengeManager::*fn)());
  void payStageReward_(int num);
  void payBjReward_(int num);
  void payDumbbellReward_(int num);
  // Gold and experience with their "+" pop-ups on the HUD.
  void payGoldExp_(double gold, double exp);
  // The fight's teardown, shared by the stage and BJ matches.
  void endFight_();
  void endDumbbellChallenge_(int num);
};
