#pragma once
// Draws for gems: hair, costume, shoes and relics, one, eleven or fifty-five
// at a time, and one free draw per kind after a rewarded video that then cools
// down. Wearable grades come from a window of seven grades that climbs with
// the kind's gacha level, which rises with the items bought with gems. The
// results turn up in a result panel; auto mode repeats the last paid draw every
// 1.2 s while the gems last.
//
// Kinds: 0 hair, 1 costume, 2 shoes, 3 relic (the columns of the panel).
#include <array>
#include <string>
#include <vector>

#include "core/stored_value.h"
#include "engine/behaviour.h"
#include "engine/components.h"
#include "items/item_icon.h"

namespace engine {
class GameObject;
}
class GachaParticleManager;
class GachaResultAnim;

class GachaManager : public engine::Behaviour, public engine::SingleInstance<GachaManager> {
 public:
  static constexpr int kColumns = 4;
  static constexpr float kResultLockSeconds = 1.2f;

  // Prices: a wearable draw costs gachaCostBasic gems, a relic draw relicCost;
  // 11 cost as much as 10 and 55 as much as 50.
  int gachaCostBasic = 10;
  int relicCost = 50;
  int gachaCost = 0;  // the price of the pending draw
  // Gem-paid draws needed per gacha level (22 levels).
  std::vector<int> gachaLvSum;

  int gachaKind = 0;  // kind of the pending or last draw
  int luckyKind = 0;  // grade (wearables) or relic index of the current draw
  int gachaNumForParticle = 0, gachaNumForRe = 0;  // size of the last draw
  int relicGachaLimit = 0;  // relics the last relic draw could give
  bool isParticle = false;
  bool isGachaOpen = false;  // a result came in less than 1.2 s ago
  bool isGachaAuto = false;
  int adsGachaMaxCoolTime = 600;  // seconds (10 in test mode)

  // The probability panel's working values.
  int gachaLv = 1, gachaSum = 0;
  std::string gachaKindString;
  std::vector<std::string> grade = std::vector<std::string>(7);

  std::string OnImage = "BtnBlue", OffImage = "BtnRed";

  // Columns (index = kind).
  std::vector<engine::Text*> GachaNameText;
  std::vector<engine::Image*> AdsBtnImage, Gacha1BtnImage, Gacha11BtnImage, Gacha55BtnImage;
  std::vector<engine::Text*> AdsBtnText;
  std::vector<engine::GameObject*> GachaAdsImageObj;  // the video mark on the ad buttons
  std::vector<engine::Text*> AdsInfoText, Gacha1InfoText, Gacha11InfoText, Gacha55InfoText;
  std::vector<engine::Text*> Gacha1PriceText, Gacha11PriceText, Gacha55PriceText;

  // One result panel per draw size (1, 11, 55).
  struct ResultPanel {
    engine::GameObject* panel = nullptr;
    std::vector<engine::Image*> BgImage;
    std::vector<ItemIcon> ResultImage;
    std::vector<engine::Text*> ResultGradeText;
    std::vector<GachaParticleManager*> Particle;
    GachaResultAnim* anim = nullptr;
    engine::Image* ReBtnImage = nullptr;  // repeat
    engine::Text* ReBtnText = nullptr;
    engine::Text* OkBtnText = nullptr;
  };
  std::array<ResultPanel, 3> result;  // Gacha1..., Gacha11..., Gacha55...
  engine::GameObject* GachaResultPanel = nullptr;  // the frame behind them; takes the taps
  std::vector<engine::GameObject*> AutoGachaCheckImage;  // 3
  std::vector<engine::Text*> GachaAutoText;              // 3

  // The gacha-level bar shown with a result.
  engine::GameObject* LvSliderObj = nullptr;
  engine::Slider* LvSlider = nullptr;
  engine::Image* LvSliderFill = nullptr;  // the bar's fill, inset in its frame
  engine::Text* LvCurrentText = nullptr;
  engine::Text* LvNextText = nullptr;

  engine::GameObject* GachaProbabilityPanel = nullptr;
  engine::Text* ProbabilityInfoText01 = nullptr;
  engine::Text* ProbabilityInfoText02 = nullptr;
  engine::Text* ProbabilityOkText = nullptr;

  void start() override;
  void update() override;

  // Bound to the panel.
  void GachaHairBtn(int gachaNum);
  void GachaCostumeBtn(int gachaNum);
  void GachaShoseBtn(int gachaNum);
  void GachaRelicBtn(int gachaNum);
  void AdsGachaBtn(int adsKind);
  void ReBtn(int gachaNum);
  void GachaAutoBtn();
  void GachaResultPanelOff();
  void GachaProbabilityPanelOnOff(int num);
  void GachaProbabilityPanelOff();
  void LvSliderOnOff();

  // The ad service's grant of a watched video of kinds 7 to 10.
  void AdsGachaResult();

  void GachaFun(int gachaNum);
  void GachaRelicFun(int gachaNum);
  void UpdateGachaLv();
  void GachaLvSumSetting();
  engine::Routine AdsCoolTime();
  void IsGachaOpenFalse();

  void UpdateBtnColorText();
  void UpdateAutoGachaCheck();
  void UpdateLvSlider();
  void UpdateGachaPanelText();

  // The level a kind's count of paid draws gives (1..22).
  int levelFor(int draws) const;
  // Stored per-kind values (kinds 0..3; levels and counters only 0..2 and 0..3).
  static core::StoredInt* drawCounter(int kind);
  static core::StoredInt* levelKey(int kind);
  static core::StoredInt* adsRemainTime(int kind);
  // Price of a draw of `gachaNum` of `kind` (0 for a size that is not offered).
  int priceOf(int kind, int gachaNum) const;

 private:
  void paidDraw_(int kind, int gachaNum);
  // Shows the result panel of `gachaNum`, re-locks it and plays its reveal.
  void showResult_(int gachaNum, bool lvBar);
  ResultPanel* panelFor_(int gachaNum);
};
