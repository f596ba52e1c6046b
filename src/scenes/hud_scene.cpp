#include "scenes/hud_scene.h"

#include <string>

#include "presentation/level_up_effect.h"
#include "presentation/ui_manager.h"
#include "scenes/build_kit.h"
#include "training/gold_mode_manager.h"

namespace scenes {

using engine::Color;
using engine::GameObject;
using engine::Rect;
using kit::TextStyle;

namespace {

const Color kGold = Color::hex(0xFFC93C);
const Color kGem = Color::hex(0x4FD1FF);
const Color kExp = Color::hex(0x8CFF6A);
const Color kHp = Color::hex(0xFF5A5A);
const TextStyle kNumber{48, true, engine::HAlign::Left, Color::white(), 5};
const TextStyle kCaption{34, true, engine::HAlign::Center, Color::white(), 4};

// A bar: its frame as the slider's background, and a fill image inset in the
// frame that follows the slider's value.
struct Bar {
  engine::Slider* slider;
  engine::Image* fill;
};
Bar bar(UIManager& ui, GameObject& parent, const std::string& name, const std::string& fillName, Rect r, Color fillColor) {
  GameObject& o = kit::widget(parent, name, r);
  engine::Slider& s = o.addSlider();
  s.backgroundSprite = "BarFrame";
  s.backgroundColor = Color::white();
  s.fillColor = Color::clear();  // the inset fill image shows the value
  const float inset = r.h * 5 / 48;
  engine::Image& fill = kit::image(o, fillName, {inset, inset, r.w - 2 * inset, r.h - 2 * inset}, "BarFill", fillColor);
  fill.fillMethod = engine::FillMethod::Horizontal;
  fill.fillAmount = 0;
  ui.barFills.push_back({&s, &fill});
  return {&s, &fill};
}

// A round side button with an optional caption across its lower edge.
GameObject& sideButton(GameObject& parent, const std::string& name, Rect r, const std::string& sprite) {
  GameObject& o = kit::widget(parent, name, r);
  engine::Image& img = o.addImage();
  img.sprite = sprite;
  img.preserveAspect = true;
  o.addButton();
  return o;
}
// The caption may reach past the button's sides but never past the screen's
// edge (the columns sit 14 px in): a longer one shrinks to fit.
engine::Text& caption(GameObject& button, const std::string& name) {
  constexpr float kReach = 14;
  return kit::label(button, name, {-kReach, button.size.y - 34, button.size.x + 2 * kReach, 48}, kCaption);
}

// A radial cool-down fill over an ad-buff button.
engine::Image& radialFill(GameObject& button, const std::string& name) {
  engine::Image& f = kit::image(button, name, {0, 0, button.size.x, button.size.y}, "CooldownDisc", Color{1, 1, 1, 0.45f});
  f.fillMethod = engine::FillMethod::Radial360;
  f.fillAmount = 0;
  f.preserveAspect = true;
  return f;
}

}  // namespace

UIManager& addHud(engine::Game& game) {
  GameObject& canvas = *game.canvas();
  UIManager& ui = game.createObject("UIManager").addBehaviour<UIManager>();
  GameObject& hud = kit::widget(canvas, "UIManager.Hud", {0, 0, engine::kCanvasWidth, 320});
  // Level, gold and gems, each on a dark plate; between them the gym shows,
  // and the pickups fly in over it to their counters.
  kit::image(hud, "UIManager.LvPlate", {60, 22, 320, 80}, "BarFrame");
  kit::image(hud, "UIManager.GoldPlate", {400, 22, 360, 80}, "BarFrame");
  kit::image(hud, "UIManager.GemPlate", {800, 22, 266, 80}, "BarFrame");
  kit::image(hud, "LevelIcon", {22, 10, 96, 96}, "IconLevel");
  // Each text keeps inside its plate: long amounts shrink to fit it.
  ui.LvText = &kit::label(hud, "UIManager.LvText", {124, 22, 246, 80}, kNumber, "Lv.1");
  kit::image(hud, "GoldIcon", {hud::kGoldIconCentre.x - 40, hud::kGoldIconCentre.y - 40, 80, 80}, "IconGold");
  ui.GoldText = &kit::label(hud, "UIManager.GoldText", {466, 22, 286, 80}, {48, true, engine::HAlign::Left, kGold, 5}, "0");
  kit::image(hud, "GemIcon", {hud::kGemIconCentre.x - 40, hud::kGemIconCentre.y - 40, 80, 80}, "IconGem");
  ui.GemText = &kit::label(hud, "UIManager.GemText", {866, 22, 192, 80}, {48, true, engine::HAlign::Left, kGem, 5}, "0");
  ui.GoldAddAmountText = &kit::label(hud, "UIManager.GoldAddAmountText", {468, 92, 300, 46},
                                     {36, true, engine::HAlign::Left, kGold, 4});
  ui.GoldAddAmountTextTransform = hud.findChild("UIManager.GoldAddAmountText");

  // Experience, HP and fever bars.
  kit::image(hud, "ExpIcon", {hud::kExpIconCentre.x - 30, hud::kExpIconCentre.y - 30, 60, 60}, "IconExp");
  ui.ExpSlider = bar(ui, hud, "UIManager.ExpSlider", "ExpSliderFill", {96, 148, 956, 44}, kExp).slider;
  ui.ExpAddAmountText = &kit::label(hud, "UIManager.ExpAddAmountText", {712, 140, 330, 60},
                                    {36, true, engine::HAlign::Right, kExp, 4});
  ui.ExpAddAmountTextTransfom = hud.findChild("UIManager.ExpAddAmountText");

  kit::image(hud, "HpIcon", {24, 202, 60, 60}, "IconHeart");
  Bar hp = bar(ui, hud, "UIManager.PlayerHpSlider", "UIManager.HpSliderFillColor", {96, 210, 956, 44}, kHp);
  ui.PlayerHpSlider = hp.slider;
  ui.HpSliderFillColor = hp.fill;
  ui.PlayerHpSldierText = &kit::label(hud, "UIManager.PlayerHpSldierText", {96, 204, 956, 56}, {36, true, engine::HAlign::Center, Color::white(), 4});

  kit::image(hud, "FeverIcon", {26, 258, 56, 56}, "IconFever");
  Bar fever = bar(ui, hud, "UIManager.FeverSlider", "UIManager.FeverSliderFill", {96, 268, 956, 36}, UIManager::kFeverRestColor);
  ui.FeverSlider = fever.slider;
  ui.FeverSliderFill = fever.fill;

  // The fight gauge, shown by the fight.
  GameObject& fight = kit::widget(canvas, "UIManager.FightGage", {190, 330, 700, 70});
  Bar fightBar = bar(ui, fight, "UIManager.FightGageSlider", "FightGageSliderFill", {0, 10, 700, 50}, Color::hex(0xFFC93C));
  ui.FightGageSlider = fightBar.slider;
  ui.FightSliderText = &kit::label(fight, "UIManager.FightSliderText", {0, 6, 700, 58}, kCaption);
  fight.setActive(false);

  // Left column: the three challenges, then the ad buffs.
  GameObject& left = kit::widget(canvas, "UIManager.LeftButtons", {14, 320, 160, 930});
  GameObject& stage = sideButton(left, "UIManager.ChallengeBtnImage", {10, 0, 140, 140}, ui.ChallengeBtnSprite);
  ui.ChallengeBtnImage = stage.image.get();
  ui.ChallengeBtnText = &caption(stage, "UIManager.ChallengeBtnText");
  GameObject& dumbbell = sideButton(left, "UIManager.DumbbellChallengeBtnImage", {10, 175, 140, 140}, "IconDumbbell");
  ui.DumbbellChallengeBtnImage = dumbbell.image.get();
  ui.DumbbellChallengeBtnText = &caption(dumbbell, "UIManager.DumbbellChallengeBtnText");
  GameObject& bj = sideButton(left, "UIManager.BjChallengeBtnImage", {10, 350, 140, 140}, ui.BjChallengeBtnSprite);
  ui.BjChallengeBtnImage = bj.image.get();
  ui.BjChallengeBtnText = &caption(bj, "UIManager.BjChallengeBtnText");
  // The challenges open with their screens.
  for (GameObject* b : {&stage, &dumbbell, &bj}) b->setActive(false);

  GameObject& autoBtn = sideButton(left, "UIManager.AutoBtn", {20, 530, 120, 120}, "SideAdsAuto");
  ui.AutoBtn = &autoBtn;
  ui.AutoBtnSlider = &radialFill(autoBtn, "UIManager.AutoBtnSlider");
  GameObject& x2Btn = sideButton(left, "UIManager.AdsBuffx2Btn", {20, 665, 120, 120}, "SideAdsX2");
  ui.AdsBuffx2Btn = &x2Btn;
  ui.AdsBuffx2BtnSlider = &radialFill(x2Btn, "UIManager.AdsBuffx2BtnSlider");
  GameObject& goldExpBtn = sideButton(left, "UIManager.AdsGoldExpBtn", {20, 800, 120, 120}, "SideAdsGold");
  ui.AdsGoldExpBtn = &goldExpBtn;
  ui.AdsGoldExpBtnSlider = &radialFill(goldExpBtn, "UIManager.AdsGoldExpBtnSlider");
  for (GameObject* b : {&autoBtn, &x2Btn, &goldExpBtn}) b->setActive(false);

  // Right column: gold mode, then the daily reward, options and the shop.
  GameObject& right = kit::widget(canvas, "UIManager.RightButtons", {906, 320, 160, 930});
  // The charging button: the icon dimmed, lit up clockwise as the gauge fills.
  kit::image(right, "GoldModeBtnBack", {10, 0, 140, 140}, "SideGoldMode", Color{0.3f, 0.3f, 0.34f, 1}).preserveAspect = true;
  GameObject& goldBtn = sideButton(right, "GoldModeManager.GoldModeBtnImage", {10, 0, 140, 140}, "SideGoldMode");
  goldBtn.image->fillMethod = engine::FillMethod::Radial360;
  goldBtn.image->fillAmount = 0;
  GoldModeManager& gold = game.createObject("GoldModeManager").addBehaviour<GoldModeManager>();
  gold.GoldModeBtnImage = goldBtn.image.get();
  goldBtn.button->onClick = [] {
    if (GoldModeManager::instance) GoldModeManager::instance->GoldModeBtn();
  };

  GameObject& daily = sideButton(right, "DailyRewardManager.DailyRewardPanelOnOff", {10, 175, 140, 140}, "SideDaily");
  GameObject& options = sideButton(right, "OptionManager.OptionPanelOnOff", {10, 350, 140, 140}, "SideOptions");
  GameObject& shop = sideButton(right, "PanelOnOffManager.ShopPanelOpen", {10, 525, 140, 140}, "SideShop");
  ui.BtnText.assign(6, nullptr);
  ui.BtnText[5] = &caption(shop, "UIManager.BtnText[5]");
  ui.GemSubText = &kit::label(right, "UIManager.GemSubText", {-20, 700, 200, 50}, {36, true, engine::HAlign::Center, kGem, 4});
  for (GameObject* b : {&daily, &options, &shop}) b->setActive(false);

  ui.FeverEffectSprite = {"FeverEffect01", "FeverEffect02"};
  ui.levelUpEffect = &game.createObject("UIManager.LevelUpEffect").addBehaviour<LevelUpEffect>();
  return ui;
}

}  // namespace scenes
