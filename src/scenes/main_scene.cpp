/*
 * Assembles the whole scene in one pass, from canvas and camera to the panels. The order matters:
 * panel builders register their captions with the language manager only if it already exists, so
 * it is added before them.
 */
#include "scenes/main_scene.h"

#include "scenes/core_managers.h"
#include "scenes/panels.h"
#include "scenes/training_screen.h"
#include "scenes/scene_common.h"

namespace scenes {

void buildMainScene(engine::Game& game, bool testMode) {
  engine::GameObject& canvas = game.createCanvas("Canvas", 0);
  engine::GameObject& cam = game.createObject("Main Camera");
  cam.addCamera().orthographicSize = 7;
  game.setMainCamera(&cam);
  addDataCtrl(game);
  addLanguageManager(game);

  // The marker that switches on test mode: shorter cool-downs, developer keys.
  engine::GameObject& test = canvas.createChild("GameManager.TestText");
  test.localPosition = {20, 1860};
  test.size = {300, 50};
  test.addText().text = "TEST";
  test.text->fontSize = 34;
  test.text->color = engine::Color::hex(0xFF5A5A);
  // The marker is created in both modes; only its active flag differs.
  test.setActive(testMode);

  addCoreManagers(game);
  addTrainingScreen(game);
  addPanels(game);
}

}  // namespace scenes
