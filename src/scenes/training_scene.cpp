#include "scenes/training_scene.h"

#include <string>

#include "presentation/bg_manager.h"
#include "presentation/camera_manager.h"
#include "presentation/camera_shake.h"
#include "scenes/build_kit.h"
#include "training/click_screen.h"

namespace scenes {

using engine::GameObject;
using engine::Vec2;

namespace {
// A full-view backdrop for a camera of the given size.
GameObject& backdrop(engine::Game& game, const std::string& name, const std::string& sprite, float cameraSize,
                     engine::SpriteRenderer*& renderer) {
  GameObject& o = game.createObject(name);
  const float h = 2 * cameraSize;
  GameObject& pic = kit::sprite(o, name + "Image", sprite, {0, 0}, {h * engine::kCanvasWidth / engine::kCanvasHeight, h}, -100);
  renderer = pic.spriteRenderer.get();
  return o;
}
}  // namespace

void addTrainingScene(engine::Game& game) {
  // Camera: the zoom manager and the shake on the camera itself.
  GameObject& camObj = game.mainCameraObject() ? *game.mainCameraObject() : game.createObject("Main Camera");
  if (!camObj.camera) {
    camObj.addCamera();
    game.setMainCamera(&camObj);
  }
  CameraManager& cm = game.createObject("CameraManager").addBehaviour<CameraManager>();
  cm.Cam = camObj.camera.get();
  camObj.addBehaviour<CameraShake>();

  // Backgrounds. Training fills the gym's view; challenges fill the wide fight view.
  BgManager& bg = game.createObject("BgManager").addBehaviour<BgManager>();
  bg.TrainingBgSprite = {"TrainingBg"};
  for (int i = 0; i < 6; ++i) bg.FightBgSprite.push_back("FightBg" + std::to_string(i));
  bg.RefrySprite = {"Referee0", "Referee1"};
  bg.ChallengeBgTextSprite = {"ChallengeBgText_KR", "ChallengeBgText_EN", "ChallengeBgText_JP"};
  bg.Fight02BgTextSprite = {"Fight02BgText_KR", "Fight02BgText_EN", "Fight02BgText_JP"};
  for (int i = 0; i < 7; ++i) bg.BjGradeSprite.push_back("BjGrade" + std::to_string(i));
  // Opponents 50 to 59 fight in front of a planet each: five shapes, ten colours.
  for (int i = 0; i < 10; ++i) bg.PlanetBg.push_back("Planet" + std::to_string(i % 5 + 1));
  bg.PlanetBgColor = {engine::Color::hex(0xB9C3E6), engine::Color::hex(0xFFB070), engine::Color::hex(0xFFE35B),
                      engine::Color::hex(0x6AB8FF), engine::Color::hex(0xA8ECFF), engine::Color::hex(0xFF7A8A),
                      engine::Color::hex(0x8CFF6A), engine::Color::hex(0xC985F5), engine::Color::hex(0xFFC93C),
                      engine::Color::hex(0x4FD1FF)};
  bg.BjFightBgSprite = "BjFightBg";
  bg.DumbbellChallengeSprite = "DumbbellChallengeBg";

  bg.TrainingBgObj = &backdrop(game, "BgManager.TrainingBgObj", "TrainingBg", kit::kTrainingCameraSize, bg.TrainingBg);
  constexpr float kWide = 12;
  bg.FightBgObj = &backdrop(game, "BgManager.FightBgObj", "FightBg0", kWide, bg.FightBg);
  bg.DumbbellChallengeBgObj = &backdrop(game, "BgManager.DumbbellChallengeBgObj", "DumbbellChallengeBg", kWide, bg.DumbbellChallenge);
  bg.Refry = kit::sprite(*bg.DumbbellChallengeBgObj, "BgManager.Refry", "Referee0", {4.2f, -3.5f}, {3, 5}, -90).spriteRenderer.get();
  bg.ChallengeBgTextImage =
      kit::sprite(*bg.DumbbellChallengeBgObj, "BgManager.ChallengeBgTextImage", "ChallengeBgText_EN", {0, 7.2f}, {7.6f, 1.8f}, -90)
          .spriteRenderer.get();
  GameObject& banner = game.createObject("BgManager.Fight02BgTextObj");
  bg.Fight02BgTextObj = &banner;
  bg.Fight02BgTextImage = kit::sprite(banner, "BgManager.Fight02BgTextImage", "Fight02BgText_EN", {0, 7.5f}, {6.9f, 1.9f}, -90).spriteRenderer.get();
  GameObject& grade = game.createObject("BgManager.BjGradeObj");
  bg.BjGradeObj = &grade;
  bg.BjGradeImage = kit::sprite(grade, "BgManager.BjGradeImage", "BjGrade0", {0, 4.25f}, {2.4f, 2.56f}, -90).spriteRenderer.get();
  GameObject& planet = game.createObject("BgManager.PlanetBgObj");
  bg.PlanetBgObj = &planet;
  bg.PlanetBgImage = kit::sprite(planet, "BgManager.PlanetBgImage", "Planet1", {0, 5.0f}, {4.5f, 4.5f}, -95).spriteRenderer.get();
  for (GameObject* o : {bg.FightBgObj, bg.DumbbellChallengeBgObj, &banner, &grade, &planet}) o->setActive(false);

  // The tap area covers the screen on a canvas of its own, made after the
  // scene's main canvas: with the same order, every widget of the main canvas
  // (whenever it was made) takes its tap first. A tap counts as the finger lands.
  GameObject& tapCanvas = game.createCanvas("TapCanvas", 0);
  GameObject& tapArea = kit::widget(tapCanvas, "TapArea", {0, 0, engine::kCanvasWidth, engine::kCanvasHeight});
  game.createObject("ClickScreen").addBehaviour<ClickScreen>();
  tapArea.addButton().onPointerDown = [] {
    if (ClickScreen::instance) ClickScreen::instance->ScreenClick();
  };
}

}  // namespace scenes
