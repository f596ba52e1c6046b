#include "scenes/challenge_scene.h"

#include "challenges/challenge_manager.h"
#include "presentation/panel_on_off_manager.h"
#include "scenes/challenge_result_scene.h"
#include "scenes/stage_panel_scene.h"

namespace scenes {

void addChallenge(engine::Game& game, PanelOnOffManager& pm) {
  ChallengeManager* cm = ChallengeManager::instance;
  if (!cm) return;
  addStagePanel(game, pm, *cm);
  addChallengeResultPanel(game, *cm);

  // The training figure's groups and the fight's, and the fight gauge on the HUD.
  cm->TrainingObjs = game.find("ChallengeManager.TrainingObjs");
  cm->FightObjs = game.find("ChallengeManager.FightObjs");
  cm->FightInfos = game.find("UIManager.FightGage");

  // The HUD's challenge button: opens the stage panel, or gives up the match.
  if (engine::GameObject* btn = game.find("UIManager.ChallengeBtnImage")) {
    btn->setActive(true);
    if (btn->button) btn->button->onClick = [] {
      if (ChallengeManager::instance) ChallengeManager::instance->OpenChallengePanel();
    };
  }
}

}  // namespace scenes
