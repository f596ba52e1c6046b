#pragma once
// The achievements panel (panel 8): six open-ended goals, each with a target
// that moves on with every claim, so each can be claimed again and again. A
// claim pays gems as pickups that fly from its button to the gem counter and
// pay one gem each as they land. Holding a button claims once per frame.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/components.h"
#include "engine/game_object.h"

class AchieveManager : public engine::Behaviour, public engine::SingleInstance<AchieveManager> {
 public:
  using Template = std::function<engine::GameObject&(engine::Game&)>;
  static constexpr int kGoalCount = 6;
  enum Goal { kLevel = 0, kStage = 1, kRefine = 2, kGacha = 3, kAds = 4, kPlayTime = 5 };
  static constexpr float kHoldDelaySeconds = 0.2f;

  int rewardGem = 3;  // gems per claim of goals 0 to 4 (the play-time goal pays 10)
  std::string OnImage = "BtnBlue", OffImage = "BtnRed", CompleteImage = "BtnYellow";

  // Set by the scene, one entry per goal.
  std::vector<engine::Image*> BtnImage;
  std::vector<engine::GameObject*> BtnImageObj;  // their objects: where the gems start
  std::vector<engine::Text*> BtnText, NameText, InfoText;
  engine::GameObject* RewardGemSpawnParent = nullptr;
  Template Gem;  // one flying gem (carries an AchieveGemMove)

  std::vector<bool> isAchieveBtnDown;
  int achieveBtnNum = 0;

  void start() override;
  void update() override;

  void GetAchieveRewardBtn(int num);
  void IsAchieveBtnDownBtn(int num);
  void IsAchieveBtnDownTrue();
  void IsAchieveBtnUp();
  void UpdateAchievePanelText();
  void UpdateAchieveContinue();
  void RewardGemSpawn(int num);
  void AllBoolFalse();

  // Whether goal num can be claimed now (also what the alert dot shows).
  static bool isClaimable(int num);
  static bool anyClaimable();
  bool isPanelShown() const;

 private:
  // The inputs each progress line was last written for: lines are rebuilt
  // only when one changes, as the panel is redrawn every frame.
  struct LineKey {
    long long a = -1, b = -1;
    int language = -1;
    bool operator==(const LineKey&) const = default;
  };
  std::array<LineKey, kGoalCount> shown_{};
  template <class Make>
  void writeLine_(int goal, LineKey key, Make&& make) {
    if (goal >= static_cast<int>(InfoText.size()) || !InfoText[goal] || shown_[goal] == key) return;
    shown_[goal] = key;
    InfoText[goal]->text = make();
  }
};
