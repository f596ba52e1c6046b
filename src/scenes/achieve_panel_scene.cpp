/*
 * Builds the achievements panel and hands its widgets to AchieveManager. addAchievePanel makes the
 * panel, then the manager, then one row per goal; each row appends its texts and button to the
 * manager's lists, so a list position is also the goal's index. The button callbacks look the
 * manager up when they run and do nothing without one. The flying gems get a canvas of their own
 * and a factory kept in the manager. The HUD's right column has to exist beforehand, or the panel
 * gets no side button.
 */
#include "scenes/achieve_panel_scene.h"

#include <string>

#include "presentation/panel_on_off_manager.h"
#include "rewards/achieve_gem_move.h"
#include "rewards/achieve_manager.h"
#include "scenes/hud_scene.h"
#include "scenes/panels_scene.h"
#include "scenes/reward_kit.h"

namespace scenes {

using namespace panelkit;
using namespace reward_kit;
using engine::Color;
using engine::GameObject;

namespace {

// A pitch of 162 for rows 152 high leaves 10 px between them; the sixth row starts at kRowTop +
// 810.
constexpr float kRowX = 30, kRowTop = kContentTop + 12, kRowW = 960, kRowH = 152, kRowPitch = 162;
// 960 - 250 - 20 puts the button at x 690. The row's texts run from x 140 for kBtnX - 160 = 530
// px, so they end at 670, 20 px before it.
constexpr float kBtnW = 250, kBtnH = 124, kBtnX = kRowW - kBtnW - 20;
// Between the HUD's message pop-up (20) and the panels' canvas (0).
constexpr int kGemCanvasOrder = 15;
// In goal order: the index that picks the icon is also the one the row's button sends to the
// manager.
constexpr const char* kGoalIcon[AchieveManager::kGoalCount] = {"IconLevel", "IconChallenge", "IconRelic",
                                                               "IconGacha", "IconAds",       "IconDaily"};

std::string field(const char* name, int i) {
  return std::string("AchieveManager.") + name + "[" + std::to_string(i) + "]";
}

GameObject& flyingGem(engine::Game& game) {
  GameObject& g = game.createObject("AchieveManager.Gem");
  g.size = {64, 64};
  image(g, "PickupGem").preserveAspect = true;
  g.addBehaviour<AchieveGemMove>().target = hud::kGemIconCentre;
  return g;
}

void goalRow(AchieveManager& am, GameObject& panelObj, int i) {
  GameObject& row = widget(panelObj, field("Row", i), kRowX, kRowTop + kRowPitch * i, kRowW, kRowH);
  flatFrame(row, kRowArt);
  image(widget(row, field("Icon", i), 20, (kRowH - 100) / 2, 100, 100), kGoalIcon[i]).preserveAspect = true;

  constexpr auto kLeft = engine::HAlign::Left;
  // Appending fits the index only while rows are built once and from 0 upwards; in another order
  // BtnText[i] would lie on a button that claims a different goal.
  am.NameText.push_back(&fittedLabel(row, field("NameText", i), {140, 12, kBtnX - 160, 60}, {42, kText, true, 28, 0, kLeft}));
  am.InfoText.push_back(
      &fittedLabel(row, field("InfoText", i), {140, 78, kBtnX - 160, 56}, {36, kTextSecondary, false, 22, 0, kLeft}));

  // A tap claims once; a hold claims every frame until released.
  GameObject& btn = widget(row, field("BtnImage", i), kBtnX, (kRowH - kBtnH) / 2, kBtnW, kBtnH);
  am.BtnImage.push_back(&image(btn, am.OffImage));
  am.BtnImageObj.push_back(&btn);
  engine::Button& b = btn.addButton();
  b.onClick = [i] {
    if (AchieveManager::instance) AchieveManager::instance->GetAchieveRewardBtn(i);
  };
  b.onPointerDown = [i] {
    if (AchieveManager::instance) AchieveManager::instance->IsAchieveBtnDownBtn(i);
  };
  b.onPointerUp = [] {
    if (AchieveManager::instance) AchieveManager::instance->IsAchieveBtnUp();
  };
  // The icon and the caption are both centred 4 px above the button's middle, at y 58 of 124.
  image(widget(btn, field("BtnIcon", i), 18, (kBtnH - 60) / 2 - 4, 60, 60), "IconGem").preserveAspect = true;
  am.BtnText.push_back(&fittedLabel(btn, field("BtnText", i), {80, 0, kBtnW - 92, kBtnH - 8}, {42, kText, true, 24, 4}));
}

}  // namespace

AchieveManager& addAchievePanel(engine::Game& game, PanelOnOffManager& pm) {
  GameObject& p = panel(game, pm, PanelOnOffManager::kAchievement, "PanelOnOffManager.Panel[8]", -1);
  // No title text: the trophy stands for the panel's name, among the marks of the goals.
  iconHeader(p, "AchieveManager.TitleIcon", "IconAchievement",
             {kGoalIcon[0], kGoalIcon[1], kGoalIcon[2], kGoalIcon[3], kGoalIcon[4], kGoalIcon[5]});
  AchieveManager& am = game.createObject("AchieveManager").addBehaviour<AchieveManager>();
  for (int i = 0; i < AchieveManager::kGoalCount; ++i) goalRow(am, p, i);

  GameObject& gems = game.createCanvas("AchieveManager.RewardGemSpawnParent", kGemCanvasOrder);
  am.RewardGemSpawnParent = &gems;
  am.Gem = [](engine::Game& g) -> GameObject& { return flyingGem(g); };

  // The side button, in the right column under the shop.
  if (GameObject* column = game.find("UIManager.RightButtons")) {
    GameObject& btn = widget(*column, "PanelOnOffManager.PanelBtn[8]", 10, 770, 140, 140);
    image(btn, "SideAchievement").preserveAspect = true;
    btn.addButton().onClick = [] {
      if (PanelOnOffManager::instance) PanelOnOffManager::instance->PanelOnOff(PanelOnOffManager::kAchievement);
    };
  }
  return am;
}

}  // namespace scenes
