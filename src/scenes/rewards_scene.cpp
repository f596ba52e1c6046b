#include "scenes/rewards_scene.h"

#include <string>

#include "presentation/panel_on_off_manager.h"
#include "rewards/call_icon_manager.h"
#include "scenes/achieve_panel_scene.h"
#include "scenes/daily_reward_scene.h"
#include "scenes/panels_scene.h"
#include "scenes/random_reward_scene.h"

namespace scenes {

namespace {

// A red dot at the top right corner of `button` (none when it is not there).
engine::GameObject* alertDot(engine::Game& game, const std::string& button, const std::string& name) {
  engine::GameObject* b = game.find(button);
  if (!b) return nullptr;
  engine::GameObject& dot = panelkit::widget(*b, name, b->size.x - 52, -4, 56, 56);
  panelkit::image(dot, "AlertDot");
  dot.setActive(false);
  return &dot;
}

void addCallIcons(engine::Game& game) {
  CallIconManager& cm = game.createObject("CallIconManager").addBehaviour<CallIconManager>();
  cm.CallIconUpgrade = alertDot(game, "PanelOnOffManager.BottomBtn[1]", "CallIconManager.CallIconUpgrade");
  cm.CallIconDumbbell = alertDot(game, "PanelOnOffManager.BottomBtn[2]", "CallIconManager.CallIconDumbbell");
  cm.CallIconAchieve = alertDot(game, "PanelOnOffManager.PanelBtn[8]", "CallIconManager.CallIconAchieve");
}

}  // namespace

void addRewards(engine::Game& game, PanelOnOffManager& pm) {
  addAchievePanel(game, pm);
  addRandomReward(game);
  addCallIcons(game);
  // Last: the daily panel is a modal over every panel.
  addDailyReward(game);
}

}  // namespace scenes
