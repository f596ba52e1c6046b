#include "scenes/random_reward_scene.h"

#include <cmath>
#include <string>

#include "rewards/random_reward_manager.h"
#include "scenes/panels_scene.h"
#include "scenes/reward_kit.h"

namespace scenes {

using namespace panelkit;
using namespace reward_kit;
using engine::Color;
using engine::GameObject;

namespace {

// Over the gym's poster, clear of the figure and of the side buttons.
constexpr float kIconX = 700, kIconY = 560, kIconW = 210, kIconH = 260;
constexpr float kPictureW = 160, kPictureH = 218;
constexpr float kBoxX = 120, kBoxY = 560, kBoxW = 840, kBoxH = 760;
constexpr float kBtnW = 360, kBtnH = 150, kBtnTop = kBoxH - kBtnH - 50;

// Bobs its object up and down while it is shown, so the icon reads as floating.
class Bob : public engine::Behaviour {
 public:
  float baseY = 0;
  void update() override {
    gameObject().localPosition.y = baseY + 14 * std::sin(static_cast<float>(time()) * 3.0f);
  }
};

engine::Text& caption(GameObject& btn, const std::string& name, float x) {
  return fittedLabel(btn, name, {x, 8, btn.size.x - x - 16, btn.size.y - 20}, {44, kText, true, 26, 4});
}

}  // namespace

RandomRewardManager& addRandomReward(engine::Game& game) {
  RandomRewardManager& rm = game.createObject("RandomRewardManager").addBehaviour<RandomRewardManager>();
  const auto toggle = [] {
    if (RandomRewardManager::instance) RandomRewardManager::instance->RandomRewardPanelOnOff();
  };

  // The icon floats over the gym but under the panels: it goes with the HUD,
  // which the panels are drawn over (the HUD's box is at the canvas origin).
  GameObject* hud = game.find("UIManager.Hud");
  GameObject& icon = widget(hud ? *hud : *game.canvas(), "RandomRewardManager.RandomRewardObj", kIconX, kIconY, kIconW, kIconH);
  // A warm glow behind the picture lifts it off the gym's art; the glow takes the tap.
  image(icon, "ParticleGlow", Color::hex(0xFFE08A, 0.85f)).raycastTarget = true;
  engine::Image& picture = image(widget(icon, "RandomRewardManager.RandomRewardImage", (kIconW - kPictureW) / 2,
                                        (kIconH - kPictureH) / 2, kPictureW, kPictureH),
                                 rm.Gold);
  picture.preserveAspect = true;
  icon.addButton().onClick = toggle;
  icon.addBehaviour<Bob>().baseY = kIconY;
  icon.setActive(false);
  rm.RandomRewardObj = &icon;
  rm.RandomRewardImage = &picture;

  GameObject& modal = rewardModal(game, "RandomRewardManager.RandomRewardPanel", {kBoxX, kBoxY, kBoxW, kBoxH}, toggle);
  rm.RandomRewardPanel = &modal;
  GameObject& box = *modal.findChild("RandomRewardManager.RandomRewardPanel.Frame");
  // The same warm glow as the floating icon, behind the offer.
  image(widget(box, "RandomRewardManager.OfferGlow", (kBoxW - 330) / 2, 176 - 165, 330, 330), "ParticleGlow",
        Color::hex(0xFFE08A, 0.5f));
  engine::Image& offer = image(widget(box, "RandomRewardManager.OfferImage", (kBoxW - 200) / 2, 40, 200, 272), rm.Gold);
  offer.preserveAspect = true;
  rm.RandomRewardPanelImage = &offer;
  rm.RandomRewardInfoText =
      &fittedLabel(box, "RandomRewardManager.RandomRewardInfoText", {40, 340, kBoxW - 80, 140}, {64, kGold, true, 34, 5});

  const float gap = (kBoxW - 2 * kBtnW) / 3;
  GameObject& ok = widget(box, "RandomRewardManager.OkBtn", gap, kBtnTop, kBtnW, kBtnH);
  image(ok, "BtnBlue").sliceInset = 40;
  ok.addButton().onClick = [] {
    if (RandomRewardManager::instance) RandomRewardManager::instance->GetRandomReward(0);
  };
  rm.OkBtnText = &caption(ok, "RandomRewardManager.OkBtnText", 16);

  GameObject& ads = widget(box, "RandomRewardManager.AdsBtn", 2 * gap + kBtnW, kBtnTop, kBtnW, kBtnH);
  image(ads, "BtnGreen").sliceInset = 40;
  ads.addButton().onClick = [] {
    if (RandomRewardManager::instance) RandomRewardManager::instance->GetRandomReward(1);
  };
  image(widget(ads, "RandomRewardManager.AdsIcon", 20, (kBtnH - 90) / 2, 90, 90), "IconVideo").preserveAspect = true;
  rm.AdsBtnText = &caption(ads, "RandomRewardManager.AdsBtnText", 112);
  return rm;
}

}  // namespace scenes
