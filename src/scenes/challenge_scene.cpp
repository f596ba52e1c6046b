#include "scenes/challenge_scene.h"

#include <functional>

#include "challenges/challenge_manager.h"
#include "presentation/panel_on_off_manager.h"
#include "scenes/bj_panel_scene.h"
#include "scenes/challenge_result_scene.h"
#include "scenes/dumbbell_challenge_scene.h"
#include "scenes/stage_panel_scene.h"

namespace scenes {

namespace {
// Shows one of the HUD's challenge buttons and binds it.
void bindHudButton(engine::Game& game, const char* name, void (ChallengeManager::*fn)()) {
  engine::GameObject* btn = game.find(name);
  if (!btn) return;
  btn->setActive(true);
  if (btn->button) btn->button->onClick = [fn] {
    if (ChallengeManager::instance) (ChallengeManager::instance->*fn)();
  };
}
}  // namespace

void addChallenge(engine::Game& game, PanelOnOffManager& pm) {
  ChallengeManager* cm = ChallengeManager::instance;
  if (!cm) return;
  addStagePanel(game, pm, *cm);
  addBjPanel(game, pm);
  addDumbbellChallengeDisplays(game, *cm);
  addChallengeResultPanel(game, *cm);

  // The training figure's groups and the fight's, and the fight gauge on the HUD.
  cm->TrainingObjs = game.find("ChallengeManager.TrainingObjs");
  cm->FightObjs = game.find("ChallengeManager.FightObjs");
  cm->FightInfos = game.find("UIManager.FightGage");

  // The HUD's challenge buttons: each opens its challenge, or gives up the running one.
  bindHudButton(game, "UIManager.ChallengeBtnImage", &ChallengeManager::OpenChallengePanel);
  bindHudButton(game, "UIManager.DumbbellChallengeBtnImage", &ChallengeManager::DumbbellChallengeBtn);
  bindHudButton(game, "UIManager.BjChallengeBtnImage", &ChallengeManager::OpenBjChallengePanel);
}

}  // namespace scenes
