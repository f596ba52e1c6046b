#include "scenes/challenge_result_scene.h"

#include "challenges/challenge_manager.h"
#include "scenes/panels_scene.h"

namespace scenes {

using namespace panelkit;
using engine::GameObject;

namespace {

// Below the table of the wide fight view, so the figures stay in sight.
// Between the HUD's button columns.
constexpr float kX = 190, kY = 1010, kW = 700, kH = 426;
constexpr float kBtnW = 300, kBtnH = 120, kBtnY = kH - kBtnH - 24;

// A stretchable button with an icon at its left and its caption beside it.
GameObject& resultButton(GameObject& p, const std::string& name, const std::string& captionName, float x,
                         const std::string& art, const std::string& icon, engine::Text*& caption) {
  GameObject& b = widget(p, name, x, kBtnY, kBtnW, kBtnH);
  image(b, art).sliceInset = 28;
  const float iconW = icon.empty() ? 0 : 76;
  if (!icon.empty()) image(widget(b, name + ".Icon", 22, (kBtnH - 76) / 2 - 4, 76, 76), icon).preserveAspect = true;
  GameObject& c = widget(b, captionName, 22 + iconW, 10, kBtnW - 40 - iconW, kBtnH - 30);
  caption = &label(c, 38, kText, true);
  caption->outline = 4;
  caption->wrap = true;
  caption->fitToBox = true;
  caption->minFontSize = 24;
  return b;
}

// The card keeps the figures in sight: below the table in a fight, over the
// stage's display in the dumbbell challenge, where the lifter stands lower.
class ResultCardPlacement : public engine::Behaviour {
 public:
  GameObject* card = nullptr;
  void update() override {
    const ChallengeManager* cm = ChallengeManager::instance;
    if (card && cm) card->localPosition.y = cm->isDumbbellChallenge ? kDumbbellY : kY;
  }
  static constexpr float kDumbbellY = 470;
};

}  // namespace

void addChallengeResultPanel(engine::Game& game, ChallengeManager& cm) {
  GameObject& p = widget(*game.canvas(), "ChallengeManager.ChallengeResultPanel", kX, kY, kW, kH);
  // Taps on the card itself go on to the tap area: the gauge still moves under a ready panel.
  flatFrame(p, kPanelArt, false);
  cm.ChallengeResultPanel = &p;
  game.createObject("ChallengeManager.ResultCardPlacement").addBehaviour<ResultCardPlacement>().card = &p;

  GameObject& title = widget(p, "ChallengeManager.ChallengeResultText", 30, 18, kW - 60, 104);
  cm.ChallengeResultText = &label(title, 84, kGold, true);
  cm.ChallengeResultText->outline = 6;
  fitWidth(title, 40);

  GameObject& info = widget(p, "ChallengeManager.ChallengeRewradInfoText", 40, 124, kW - 80, kBtnY - 134);
  engine::Text& t = label(info, 46, kText, true);
  t.wrap = true;
  t.fitToBox = true;
  t.minFontSize = 26;
  t.outline = 4;
  cm.ChallengeRewradInfoText = &t;

  GameObject& reward = resultButton(p, "ChallengeManager.RewardBtn", "ChallengeManager.RewardBtnText", 36, "BtnGreen",
                                    "IconGold", cm.RewardBtnText);
  reward.addButton().onClick = [] {
    if (ChallengeManager::instance) ChallengeManager::instance->ChallengeResultBtn(1);
  };
  GameObject& ads = resultButton(p, "ChallengeManager.AdsRewardBtn", "ChallengeManager.AdsRewardBtnText",
                                 kW - 36 - kBtnW, "BtnBlue", "IconVideo", cm.AdsRewardBtnText);
  ads.addButton().onClick = [] {
    if (ChallengeManager::instance) ChallengeManager::instance->AdsRewardx3Btn();
  };
  GameObject& ok = resultButton(p, "ChallengeManager.OkBtn", "ChallengeManager.OkBtnText", (kW - kBtnW) / 2, "BtnBlue",
                                "", cm.OkBtnText);
  ok.addButton().onClick = [] {
    if (ChallengeManager::instance) ChallengeManager::instance->ChallengeResultBtn(0);
  };
  cm.RewardBtn = &reward;
  cm.AdsRewardBtn = &ads;
  cm.OkBtn = &ok;
  for (GameObject* o : {&reward, &ads, &ok, &p}) o->setActive(false);
}

}  // namespace scenes
