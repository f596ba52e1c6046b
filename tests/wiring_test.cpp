// The core managers and the gym's HUD and training screen working together in
// the real game: fever's power boost, the dumbbell refused during gold mode and
// the lift gauge following a new one at once, the developer keys that fill the
// gauges, and the level text and bars redrawn by the level-up itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/game_app.h"
#include "core/data_ctrl.h"
#include "core/game_manager.h"
#include "core/player_manager.h"
#include "dumbbells/dumbbell_manager.h"
#include "dumbbells/dumbbell_panel.h"
#include "engine/game.h"
#include "items/item_manager.h"
#include "presentation/audio_manager.h"
#include "presentation/message_manager.h"
#include "presentation/ui_manager.h"
#include "training/click_screen.h"
#include "training/gold_mode_manager.h"
#include "training/player_controller.h"

namespace {

app::Options wiringOptions(bool testMode) {
  app::Options o;
  o.memoryStore = true;
  o.offline = true;
  o.startMain = true;
  o.testMode = testMode;
  return o;
}

struct Gym {
  explicit Gym(bool testMode = true) : app(wiringOptions(testMode)) {
    app.start();
    app.stepFrame();
    // Critical hits off: a counted tap pushes by exactly playerPowerSum.
    d().playerCriticalProbability = 0;
    d().playerSuperCriticalProbability = 0;
    d().playerUltraCriticalProbability = 0;
    // Enough HP that no lift here exhausts the player.
    d().playerMaxHp = 1e9;
    pm().AbilitySumUpdate();
    d().playerCurrentHp = pm().playerMaxHpSum;
  }
  app::GameApp app;
  engine::Game& game() { return app.game(); }
  DataCtrl& d() { return *DataCtrl::dataCtrl; }
  PlayerManager& pm() { return *PlayerManager::instance; }
  PlayerController& pc() { return *PlayerController::instance; }
  UIManager& ui() { return *UIManager::instance; }
  GoldModeManager& gold() { return *GoldModeManager::instance; }
  DumbbellManager& dm() { return *DumbbellManager::instance; }
  MessageManager& mm() { return *MessageManager::instance; }

  void frames(int n) {
    for (int i = 0; i < n; ++i) app.stepFrame();
  }
  void pressWidget(const std::string& name) {
    engine::GameObject* w = game().findWidget(name);
    ASSERT_NE(w, nullptr) << name;
    game().pressWidget(*w);
    game().releaseWidget(*w);
    app.stepFrame();
  }
  bool ready() {
    return ClickScreen::instance->clickPow <= 0 && !pc().isExhausted && !pc().isTrainingReset &&
           pc().currentTrainingGage >= pc().trainingDestiGage;
  }
  // Waits until a tap on the play area would count, then taps.
  void countedTap() {
    for (int i = 0; i < 6000 && !ready(); ++i) app.stepFrame();
    ASSERT_TRUE(ready());
    pressWidget("TapArea");
  }
  void key(const std::string& name) {
    game().input().queueKey({true, name});
    app.stepFrame();
    game().input().queueKey({false, name});
    app.stepFrame();
  }
  int played(const std::string& clip) {
    const auto& c = game().playedClips();
    return static_cast<int>(std::count(c.begin(), c.end(), clip));
  }
};

TEST(Wiring, FeverMultipliesPowerByOneAndAHalfPlusTheFeverRelicAndEndsWithIt) {
  Gym g;
  // The fever relic at level 20 adds 0.2 to the fever factor.
  ItemManager::instance->relicLv09 = 20;
  // A heavy dumbbell, so the pushes of a few taps never finish a lift.
  g.dm().EquipDumbbellBtn(8);
  ASSERT_EQ(g.pc().maxTrainingGage, g.dm().dumbbellMaxHp[8]);
  g.app.stepFrame();  // the figure settles on the new dumbbell before the taps
  g.pm().AbilitySumUpdate();
  const double base = g.pm().playerPowerSum;
  ASSERT_EQ(g.pm().feverBuffSum, 1);
  const double factor = static_cast<double>(0.01f * 20.0f + 1.5f);

  g.d().feverCount = 199;
  g.countedTap();
  ASSERT_TRUE(g.ui().isFever) << "the 200th counted tap starts fever";
  EXPECT_EQ(g.pm().feverBuffSum, factor);
  EXPECT_DOUBLE_EQ(g.pm().playerPowerSum, base * factor);
  EXPECT_GT(g.pm().playerPowerSum, base * 1.69);
  // The tap that started fever already pushed with the boosted power, and so does the next.
  EXPECT_DOUBLE_EQ(g.pc().trainingDestiGage, base * factor);
  const double before = g.pc().trainingDestiGage;
  g.countedTap();
  EXPECT_DOUBLE_EQ(g.pc().trainingDestiGage - before, base * factor);
  // The upgrade preview carries the boost as well.
  EXPECT_GT(g.pm().powerNextLvSum, g.pm().playerPowerSum);

  for (int i = 0; i < 900 && g.ui().isFever; ++i) g.app.stepFrame();
  ASSERT_FALSE(g.ui().isFever);
  EXPECT_EQ(g.pm().feverBuffSum, 1);
  EXPECT_DOUBLE_EQ(g.pm().playerPowerSum, base) << "the boost ends with fever";
}

TEST(Wiring, DuringGoldModeADumbbellIsRefusedWithMessage32AndNothingChanges) {
  Gym g;
  g.d().dumbbellchallengeLv = 5;  // dumbbells 0 to 4 won
  g.d().goldModeCount = 300;
  g.pressWidget("GoldModeManager.GoldModeBtnImage");
  ASSERT_TRUE(g.gold().isGoldMode);
  // A lift under way.
  g.countedTap();
  const double target = g.pc().trainingDestiGage;
  ASSERT_GT(target, 0);
  const double climbed = g.pc().currentTrainingGage;
  const double goldReward = g.pm().goldRewardSum;
  const std::string held = g.dm().Dumbbell->sprite;
  ASSERT_EQ(held, "DumbbellGold");

  const int shown = g.mm().shownCount;
  g.game().clearPlayedClips();
  DumbbellPanel::instance->EquipDumbbellBtn(3);
  EXPECT_EQ(g.mm().lastKind, 32);
  EXPECT_EQ(g.mm().shownCount, shown + 1);
  EXPECT_EQ(g.d().currentDumbbell, 0);
  EXPECT_EQ(g.pc().maxTrainingGage, g.dm().dumbbellMaxHp[0]);
  EXPECT_EQ(g.pc().trainingDestiGage, target) << "the lift in progress is kept";
  EXPECT_EQ(g.pc().currentTrainingGage, climbed);
  EXPECT_EQ(g.pm().goldRewardSum, goldReward);
  EXPECT_EQ(g.dm().Dumbbell->sprite, held);
  EXPECT_EQ(g.played(AudioManager::instance->SelectEfx), 0);
  EXPECT_EQ(g.played(AudioManager::instance->BtnNo01Efx), 1) << "the message's own refusal sound, once";
  g.app.stepFrame();
  EXPECT_EQ(g.pc().maxTrainingGage, g.dm().dumbbellMaxHp[0]) << "not even a frame later";

  // Once gold mode has drained the same button equips, and the gauge follows at once.
  for (int i = 0; i < 1200 && g.gold().isGoldMode; ++i) g.app.stepFrame();
  ASSERT_FALSE(g.gold().isGoldMode);
  g.countedTap();
  ASSERT_GT(g.pc().trainingDestiGage, 0);
  DumbbellPanel::instance->EquipDumbbellBtn(3);
  EXPECT_EQ(g.d().currentDumbbell, 3);
  EXPECT_EQ(g.pc().maxTrainingGage, g.dm().dumbbellMaxHp[3]);
  EXPECT_EQ(g.pc().currentTrainingGage, 0) << "the lift in progress is dropped";
  EXPECT_EQ(g.pc().trainingDestiGage, 0);
  EXPECT_EQ(g.pm().goldRewardSum, 270);
  EXPECT_EQ(g.dm().Dumbbell->sprite, g.dm().DumbbellSprite[4]);
}

TEST(Wiring, DeveloperKeysFillTheGaugesAFewTapsShortAndSpaceTapsWhileHeld) {
  {
  Gym g;
  g.key("f");
  EXPECT_FLOAT_EQ(g.d().feverCount, 195) << "five taps short of fever";
  EXPECT_FALSE(g.ui().isFever);
  g.key("g");
  EXPECT_FLOAT_EQ(g.d().goldModeCount, 299);
  EXPECT_FALSE(g.gold().isGoldMode);

  // Holding space taps every frame: the rate limit lets one through every 0.2 s
  // while the arm keeps up, and the fifth counted one starts fever.
  g.game().input().queueKey({true, "space"});
  for (int i = 0; i < 600 && !g.ui().isFever; ++i) g.app.stepFrame();
  g.game().input().queueKey({false, "space"});
  g.app.stepFrame();
  EXPECT_TRUE(g.ui().isFever);
  EXPECT_FLOAT_EQ(g.d().goldModeCount, 300) << "the first counted tap filled gold mode";
  EXPECT_FALSE(g.gold().isGoldMode) << "gold mode waits for its button";
  }

  // Without the test marker the developer keys do nothing (Space is the
  // player's keyboard tap there, see keyboard_test.cpp).
  Gym plain(false);
  ASSERT_FALSE(GameManager::instance->isTest);
  const float fever = plain.d().feverCount, goldCount = plain.d().goldModeCount;
  plain.key("f");
  plain.key("g");
  plain.frames(60);
  EXPECT_EQ(plain.d().feverCount, fever);
  EXPECT_EQ(plain.d().goldModeCount, goldCount);
}

TEST(Wiring, TheLevelUpRedrawsTheLevelTextAndBarsItself) {
  Gym g;
  const auto& lvExp = GameManager::instance->lvExp;
  struct Case {
    int from;
    const char* text;
    float expMax;
  };
  const Case cases[] = {
      {4, "Lv.5", static_cast<float>(lvExp[5])},
      {119, "Lv.120", static_cast<float>(lvExp[120] * static_cast<double>(1e-30f))},
      {999, "Lv.1000(Max)", static_cast<float>(lvExp[999] * static_cast<double>(1e-30f))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    g.d().playerLv = c.from;
    g.pm().AbilitySumUpdate();
    g.ui().LvTextUpdate();
    g.d().currentExp = lvExp[c.from];
    g.pm().destiExp = g.d().currentExp;
    g.pm().destiExp02 = 0;
    // The levelling step alone, outside a frame: the HUD has no chance to notice.
    g.pm().ExpIncrease();
    ASSERT_EQ(g.d().playerLv, c.from + 1);
    EXPECT_EQ(g.ui().LvText->text, c.text);
    EXPECT_EQ(g.ui().ExpSlider->maxValue, c.expMax);
    EXPECT_EQ(g.ui().PlayerHpSlider->maxValue, static_cast<float>(g.pm().playerMaxHpSum));
  }
}

TEST(Wiring, EquippingAHairGradeResizesTheHpBarAtOnce) {
  Gym g;
  ItemManager& im = *ItemManager::instance;
  EXPECT_EQ(im.BtnBlue, g.ui().BtnBlue) << "the item buttons wear the HUD's sprites";
  im.hairSumA = 1;
  im.currentItemKind = 0;
  const float before = g.ui().PlayerHpSlider->maxValue;
  im.EquipItem(4);
  ASSERT_EQ(im.currentHair, 4);
  EXPECT_GT(g.pm().playerMaxHpSum, static_cast<double>(before) * 10);
  EXPECT_EQ(g.ui().PlayerHpSlider->maxValue, static_cast<float>(g.pm().playerMaxHpSum));
}

}  // namespace
