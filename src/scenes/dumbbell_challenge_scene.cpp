#include "scenes/dumbbell_challenge_scene.h"

#include "challenges/challenge_manager.h"
#include "presentation/bg_manager.h"
#include "presentation/ui_manager.h"
#include "scenes/build_kit.h"
#include "scenes/panels_scene.h"
#include "training/dumbbell_look.h"
#include "training/player_controller.h"

namespace scenes {

using engine::GameObject;

namespace {
// The stage art is drawn for the wide challenge camera: 1920 px show 24 units.
constexpr float kPx = 24.0f / 1920;
engine::Vec2 onStage(float x, float y) { return {(x - 540) * kPx, (960 - y) * kPx}; }
}  // namespace

void addDumbbellChallengeDisplays(engine::Game& game, ChallengeManager& cm) {
  using namespace panelkit;
  // Between the stage's scoreboard and its display: the time bar and the lifts.
  GameObject& bar = widget(*game.canvas(), "ChallengeManager.DumbbellChallengeTimeSliderObj", 190, 500, 700, 150);
  GameObject& sliderObj = widget(bar, "ChallengeManager.DumbbellChallengeTimeSlider", 0, 0, 700, 60);
  engine::Slider& slider = sliderObj.addSlider();
  slider.backgroundSprite = "BarFrame";
  slider.backgroundColor = engine::Color::white();
  slider.fillColor = kHp;
  slider.maxValue = static_cast<float>(cm.dumbbellChallengeMaxTime);
  cm.DumbbellChallengeTimeSlider = &slider;
  GameObject& time = widget(bar, "ChallengeManager.DumbbellChallengeTimeSliderText", 0, 2, 700, 56);
  engine::Text& timeText = label(time, 38, kText, true);
  timeText.outline = 4;
  cm.DumbbellChallengeTimeSliderText = &timeText;
  GameObject& count = widget(bar, "ChallengeManager.DumbbellCountText", 0, 60, 700, 76);
  engine::Text& countText = label(count, 64, kGold, true);
  countText.outline = 6;
  fitWidth(count, 36);
  cm.DumbbellCountText = &countText;
  bar.setActive(false);
  cm.DumbbellChallengeTimeSliderObj = &bar;

  if (PlayerController* pc = PlayerController::instance) {
    // Feet on the platform, a little left of the middle as in the gym.
    pc->DumbbellChallengePos = onStage(500, 1400);
    pc->hasDumbbellChallengePos = true;
  }

  BgManager* bg = BgManager::instance;
  if (!bg || !bg->DumbbellChallengeBgObj) return;
  // The referee stands at the right of the platform, feet down.
  if (GameObject* ref = game.find("BgManager.Refry")) {
    ref->localPosition = onStage(900, 1420);
    ref->spriteRenderer->size = {360 * 0.9f * kPx, 600 * 0.9f * kPx};
    ref->spriteRenderer->pivot = {0.5f, 1 - 584.0f / 600};
  }
  if (GameObject* title = game.find("BgManager.ChallengeBgTextImage")) title->localPosition = onStage(540, 400);
  // The equipped dumbbell on the lit display; one picture follows whichever is equipped.
  GameObject& display = kit::sprite(*bg->DumbbellChallengeBgObj, "BgManager.DumbbellImage", "DumbbellBar", onStage(540, 710),
                                    {560 * 0.68f * kPx, 200 * 0.68f * kPx}, -80);
  DumbbellLook& look = display.addBehaviour<DumbbellLook>();
  look.bar = display.spriteRenderer.get();
  look.unitsPerPixel = 0.68f * kPx;
  look.baseScale = 1;
  for (int i = 0; i < 2 * DumbbellLook::kMaxPlatesPerSide; ++i)
    look.plates[i] = &kit::sprite(display, "DisplayPlate" + std::to_string(i), "Plate1", {0, 0}, {36 * 0.68f * kPx, 112 * 0.68f * kPx}, -79);
  bg->DumbbellImage.assign(60, &display);
}

}  // namespace scenes
