#include "scenes/training_screen.h"

#include "presentation/ui_manager.h"
#include "scenes/audio_scene.h"
#include "scenes/hud_scene.h"
#include "scenes/message_scene.h"
#include "scenes/pickup_scene.h"
#include "scenes/player_figure_scene.h"
#include "scenes/training_scene.h"
#include "training/player_controller.h"

namespace scenes {

void addTrainingScreen(engine::Game& game) {
  // Sound first: every manager after it may play at its start.
  addAudio(game);
  // The tap area and ClickScreen come before the HUD (buttons over the tap
  // area; the rate-limit clock steps before the arm reads it).
  addTrainingScene(game);
  PlayerController& pc = addPlayerFigure(game);
  UIManager& ui = addHud(game);
  ui.FeverEffectObj = game.find("UIManager.FeverEffectObj");
  if (engine::GameObject* flame = game.find("UIManager.FeverImage")) ui.FeverImage = flame->spriteRenderer.get();
  addPickups(game, pc);
  addMessagePopup(game);
}

}  // namespace scenes
