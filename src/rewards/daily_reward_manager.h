#pragma once
// The daily attendance reward: a panel of ten days whose gems follow a cycle
// (1 000 on every tenth). Days count claims, not calendar days, so a missed
// day never resets the cycle. The panel opens only after a network time read
// (UTimeFun), which decides whether today's reward is still to be taken;
// after the claim one rewarded video pays the same gems again.
#include <array>
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/components.h"
#include "engine/game_object.h"

class DailyRewardManager : public engine::Behaviour, public engine::SingleInstance<DailyRewardManager> {
 public:
  static constexpr int kDays = 10;
  // The ad kind whose video pays the day's gems again.
  static constexpr int kAdsKind = 11;

  std::array<int, kDays> dailyReward{};  // gems per day of the cycle
  // Day cell looks: today's until it is taken, and every other day (from the HUD at start).
  std::string TodayImage = "BtnYellow", DayImage = "BtnWhite";

  // Set by the scene.
  engine::GameObject* DailyRewardPanel = nullptr;
  std::vector<engine::Text*> RewardText, DayText;  // per day: the gems and the day number
  std::vector<engine::GameObject*> CheckImage;     // per day: the day was taken
  std::vector<engine::GameObject*> DayBtn;         // per day of the cycle: its button (today's lights up)
  engine::GameObject* AdsBtn = nullptr;
  engine::GameObject* AdsCheckImage = nullptr;
  engine::Text* NameText = nullptr;
  engine::Text* AdsBtnText = nullptr;

  void start() override;
  void update() override;

  // The HUD's daily reward button: closes the panel, or asks the time server and opens it.
  void DailyRewardPanelOnOff();
  // Day button num: 1 to 9 for the first nine days of a cycle, 0 for the tenth.
  void GetRewardBtn(int num);
  void AdsRewardBtn();
  void RewardSetting();
  void UpdateDailyRewardPanelText();

  bool isPanelShown() const { return DailyRewardPanel && DailyRewardPanel->activeSelf(); }
  // A time read came back: the panel shows (not over a challenge, which it would hide).
  void showPanel();

 private:
  // The cycle and language the labels were last written for: redrawn every
  // frame, they are rebuilt only when one of them changes.
  int shownBase_ = -1, shownLanguage_ = -2;
};
