#pragma once
// Rewarded videos and the four ad buffs. A caller puts the reward it wants in
// adsKind and asks Implementation for a video; a video watched to the end
// comes back to AdsResult, which pays that kind, counts the video and clears
// it. The buffs (random gems, auto touch, double ability, double gold and
// experience) run on stored countdowns in seconds, ticked once per game
// second; a buff's countdown is also the time before its button works again.
#include <array>
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/components.h"
#include "engine/routine.h"

namespace engine {
class GameObject;
}

class AdsBuffManager : public engine::Behaviour, public engine::SingleInstance<AdsBuffManager> {
 public:
  // The kinds a video may pay (0: none pending).
  enum Kind {
    kRandomGem = 1, kAutoTouch = 2, kDoubleAbility = 3, kDoubleGoldExp = 4, kChallengeTriple = 5,
    kCouponCover = 6, kGachaHair = 7, kGachaCostume = 8, kGachaShose = 9, kGachaRelic = 10,
    kDailyReward = 11, kRandomReward = 12,
  };
  static constexpr int kRowCount = 4;

  int adsKind = 0;
  int adsGem = 0;             // gems of the last random-gem video (message 4)
  int adsCoolTimeMax = 300;   // seconds of one buff; 20 in test mode
  bool isAuto = false;        // the tap handler taps every frame in training
  bool isAbilityBuff = false, isGoldExpBuff = false;  // not stored: rebuilt from the countdowns
  int adsAbilityBuff = 1, adsGoldExpBuff = 1;         // 2 while the matching buff runs

  // The ads panel's rows: random gems, auto touch, double ability, double gold and experience.
  std::vector<engine::Text*> AdsNameText, AdsInfoText, AdsBtnText;
  std::vector<engine::Image*> AdsBtnImage;
  std::string OnImage = "BtnBlue", ApplyImage = "BtnYellow";  // copied from the HUD at start
  engine::GameObject* AutoTouchBtnAdsImage = nullptr;          // the video icon of the auto-touch row
  engine::Image* AutoBtnImage = nullptr;                       // the HUD's auto-touch toggle

  static constexpr engine::Color kAutoOffGrey{0.5f, 0.5f, 0.5f, 1};

  void start() override;
  void update() override;

  void AdsBtn(int num);
  void AdsResult();
  void AutoOnOff();
  void TurnOffSound();
  void UpdateAdsBuff();
  void UpdateText();
  // The ads panel's buttons: the video label, or the time left as m:ss.
  void UpdateAdsPanel();
  engine::Routine AdsCoolTime();

 private:
  // One step of the countdown routine.
  void coolTimeStep_();
  void grant_(int kind);
  bool refused_(int kind) const;
  // What each row's button shows now: -1 the video label, -2 the package label,
  // else the seconds left; the label is rewritten only when this changes.
  std::array<int, kRowCount> shown_{-3, -3, -3, -3};
};
