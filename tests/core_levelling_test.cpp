// Levelling, the certain critical tiers folded into power, the HP refill, the
// play-time counter, the back key and the developer shortcuts, on the real
// game headless (and once on a real SQLite save across a restart).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_app.h"
#include "challenges/challenge_manager.h"
#include "core/data_ctrl.h"
#include "core/game_manager.h"
#include "core/player_manager.h"
#include "items/item_manager.h"
#include "platform/settings_store.h"
#include "presentation/audio_manager.h"
#include "presentation/message_manager.h"
#include "scenes/core_managers.h"
#include "scenes/main_scene.h"
#include "headless_game.h"
#include "test_support.h"

namespace {

// The real game with the main scene up.
struct CoreGame {
  explicit CoreGame(bool testMode = false, const std::string& savePath = {})
      : app(testsupport::gameOptions(testMode, savePath)) {
    app.start();
  }
  void press(const std::string& key) {
    app.game().input().queueKey({true, key});
    app.stepFrame();
    app.game().input().queueKey({false, key});
    app.stepFrame();
  }
  app::GameApp app;
};

DataCtrl& data() { return *DataCtrl::dataCtrl; }
PlayerManager& player() { return *PlayerManager::instance; }
double lvExp(int level) { return GameManager::instance->lvExp[level]; }

}  // namespace

TEST(Levelling, TwoAndAHalfLevelsAtOnceRiseTwiceEachAfterTheBarFills) {
  CoreGame g;
  const int L = 3;
  data().playerLv = L;
  data().currentExp = 0;
  player().destiExp = 0;
  player().destiExp02 = 0;
  const int shownBefore = MessageManager::instance->shownCount;
  // All of level L, all of L + 1, and half of L + 2.
  player().ExpGrant(lvExp(L) + lvExp(L + 1) + lvExp(L + 2) / 2);
  std::vector<int> riseFrames;
  for (int frame = 0; frame < 600; ++frame) {
    const int lvBefore = data().playerLv;
    const double expBefore = data().currentExp;
    const double target = player().destiExp;
    g.app.stepFrame();
    if (data().playerLv != lvBefore) {
      ASSERT_EQ(data().playerLv, lvBefore + 1) << "one level a frame at most";
      // The bar was not full before this frame, and this frame's easing filled it.
      EXPECT_LT(expBefore, lvExp(lvBefore) - 0.01);
      EXPECT_GE(expBefore + (target - expBefore) / 20, lvExp(lvBefore) - static_cast<double>(0.01f));
      EXPECT_EQ(data().currentExp, 0.0);
      riseFrames.push_back(frame);
    }
  }
  ASSERT_EQ(riseFrames.size(), 2u);
  EXPECT_GT(riseFrames[0], 1);
  EXPECT_GT(riseFrames[1], riseFrames[0] + 1);
  EXPECT_EQ(data().playerLv, L + 2);
  EXPECT_EQ(player().destiExp, lvExp(L + 2) / 2);
  EXPECT_LT(player().destiExp02, 0.0);
  EXPECT_NEAR(data().currentExp, lvExp(L + 2) / 2, 1e-6);
  EXPECT_EQ(MessageManager::instance->shownCount - shownBefore, 2);
  EXPECT_EQ(MessageManager::instance->lastKind, 8);
  // The level-up recomputed the stats for the new level.
  EXPECT_EQ(player().playerLvBuff, static_cast<double>(1.0f + (L + 2) * 0.01f));
}

TEST(Levelling, AtTheCapExperienceEasesButNoLevelFollows) {
  CoreGame g;
  // Level 999 fills into the cap; nothing is carried past it.
  data().playerLv = 999;
  player().ExpGrant(lvExp(999) * 1.5);
  for (int i = 0; i < 200 && data().playerLv == 999; ++i) g.app.stepFrame();
  ASSERT_EQ(data().playerLv, 1000);
  EXPECT_EQ(player().destiExp, 0.0);

  // At the cap a grant still fills the bar, and reading past the table never happens.
  const int shown = MessageManager::instance->shownCount;
  player().destiExp02 = 0;
  player().ExpGrant(1e300);
  EXPECT_EQ(player().destiExp02, 0.0);
  double last = data().currentExp;
  for (int i = 0; i < 120; ++i) {
    g.app.stepFrame();
    EXPECT_GE(data().currentExp, last);
    last = data().currentExp;
  }
  EXPECT_GT(last, 1e299);
  EXPECT_EQ(data().playerLv, 1000);
  EXPECT_EQ(MessageManager::instance->shownCount, shown);
}

TEST(Levelling, CertainCriticalTiersFoldIntoPowerAndSurviveARestart) {
  testsupport::TempDir dir;
  const std::string save = dir.file("save.db").string();
  struct Case {
    int crit, superCrit;
    float critPower, superPower;
    int relicLv02, relicLv10;
    double folded, power;
  };
  // Products formed in floats: 1.7f x 1.3f rounds to 2.2100000381469727 (the
  // double product would be 2.2099999809265114).
  const Case cases[] = {
      {999, 1000, 1.7f, 3.5f, 3, 7, 1.0, 1.0099999904632568},
      {1000, 999, 1.7f, 3.5f, 3, 7, 2.2100000381469727, 2.2321000174522396},
      {1000, 1000, 2.5f, 3.5f, 3, 7, 14.875, 15.023749858140945},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("critical " + std::to_string(c.crit) + ", super-critical " + std::to_string(c.superCrit));
    {
      CoreGame g(false, save);
      data().playerCriticalProbability = c.crit;
      data().playerSuperCriticalProbability = c.superCrit;
      data().playerCriticalPower = c.critPower;
      data().playerSuperCriticalPower = c.superPower;
      ItemManager::instance->relicLv02 = c.relicLv02;
      ItemManager::instance->relicLv10 = c.relicLv10;
      player().AbilitySumUpdate();
      EXPECT_EQ(player().criticalAddedPowerSum, c.folded);
      EXPECT_EQ(player().playerPowerSum, c.power);
      g.app.onQuit();
    }
    CoreGame again(false, save);
    EXPECT_EQ(data().playerCriticalProbability, c.crit);
    EXPECT_EQ(data().playerCriticalPower, c.critPower);
    EXPECT_EQ(player().criticalAddedPowerSum, c.folded);
    EXPECT_EQ(player().playerPowerSum, c.power);
  }
}

TEST(Levelling, LevelAndExperienceReadBackFromTheSaveAfterARestart) {
  testsupport::TempDir dir;
  const std::string save = dir.file("save.db").string();
  double exp = 0;
  {
    CoreGame g(false, save);
    data().playerLv = 7;
    player().ExpGrant(lvExp(7) * 0.3);
    for (int i = 0; i < 30; ++i) g.app.stepFrame();
    exp = data().currentExp;
    EXPECT_GT(exp, 0.0);
    EXPECT_LT(exp, lvExp(7) * 0.3);
    g.app.onQuit();
  }
  CoreGame again(false, save);
  EXPECT_EQ(data().playerLv, 7);
  EXPECT_EQ(data().currentExp, exp);
  // The target starts from what was stored: the bar stays where it was.
  EXPECT_EQ(player().destiExp, exp);
  EXPECT_EQ(player().playerLvBuff, static_cast<double>(1.0f + 7 * 0.01f));
}

TEST(Levelling, HpRefillsToTheMaximumAndNeverBeyond) {
  CoreGame g;
  const double max = player().playerMaxHpSum;
  ASSERT_EQ(max, 10.099999904632568);
  struct Case { double start, afterOneStep; };
  const Case cases[] = {
      {-5.0, 0.050500000275671475},  // raised to 0, then one step of restore x 0.05f
      {0.0, 0.050500000275671475},
      {50.0, max},                   // above the maximum: cut back
      {max - 0.01, max},             // the step would overshoot
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("from " + std::to_string(c.start));
    data().playerCurrentHp = c.start;
    int frames = 0;
    while (data().playerCurrentHp == c.start && frames < 4) {
      g.app.stepFrame();
      ++frames;
    }
    EXPECT_LE(frames, 3);  // 20 steps a second
    EXPECT_EQ(data().playerCurrentHp, c.afterOneStep);
  }
  data().playerCurrentHp = 1.0;
  for (int i = 0; i < 12 * 60; ++i) {
    g.app.stepFrame();
    ASSERT_LE(data().playerCurrentHp, max);
  }
  EXPECT_EQ(data().playerCurrentHp, max);
  // A stat update also cuts HP above the new maximum.
  data().playerCurrentHp = 1e9;
  player().AbilitySumUpdate();
  EXPECT_EQ(data().playerCurrentHp, max);
}

TEST(GameManagerTest, PlayTimeCountsSecondsOfGameTime) {
  CoreGame g;
  const int before = data().playTime;
  for (int i = 0; i < 59; ++i) g.app.stepFrame();
  EXPECT_EQ(data().playTime, before);
  g.app.stepFrame();
  EXPECT_EQ(data().playTime, before + 1);
  for (int i = 0; i < 120; ++i) g.app.stepFrame();
  EXPECT_EQ(data().playTime, before + 3);
}

TEST(GameManagerTest, BackShowsTheExitPanelThenQuits) {
  for (bool panelWired : {false, true}) {
    SCOPED_TRACE(panelWired ? "with the exit panel" : "before the exit panel exists");
    CoreGame g;
    int opened = 0;
    bool showing = false;
    if (panelWired) {
      GameManager::instance->openExitPanel = [&] { ++opened; showing = true; };
      GameManager::instance->exitPanelShowing = [&] { return showing; };
    }
    g.press("escape");
    EXPECT_FALSE(g.app.quitRequested());
    EXPECT_EQ(opened, panelWired ? 1 : 0);
    if (panelWired) {
      // Closed by the player: the next back press asks again.
      showing = false;
      g.press("escape");
      EXPECT_FALSE(g.app.quitRequested());
      EXPECT_EQ(opened, 2);
    }
    g.press("escape");
    EXPECT_TRUE(g.app.quitRequested());
  }
}

TEST(GameManagerTest, ShortcutsWorkOnlyInTestModeAndStopAtTheirLimits) {
  for (bool testMode : {false, true}) {
    SCOPED_TRACE(testMode ? "test mode" : "normal play");
    CoreGame g(testMode);
    g.press("right");
    EXPECT_EQ(data().bjChallengeLv, testMode ? 2 : 1);
    EXPECT_EQ(data().dumbbellchallengeLv, testMode ? 2 : 1);
    g.press("up");
    EXPECT_EQ(data().challengeLv, testMode ? 2 : 1);
    const int hairE = ItemManager::instance->hairSumE;
    g.press("i");
    EXPECT_EQ(ItemManager::instance->hairSumE, testMode ? hairE + 1 : hairE);
    EXPECT_EQ(ItemManager::instance->hairSumWW, testMode ? 1 : 0);
  }
  CoreGame g(true);
  // Right raises both levels in one frame, each only while below its limit + 1.
  data().bjChallengeLv = 10;
  data().dumbbellchallengeLv = 60;
  g.press("right");
  EXPECT_EQ(data().bjChallengeLv, 10);
  EXPECT_EQ(data().dumbbellchallengeLv, 61);
  g.press("right");
  EXPECT_EQ(data().dumbbellchallengeLv, 61);
  data().challengeLv = 61;
  g.press("up");
  EXPECT_EQ(data().challengeLv, 61);
  data().bjChallengeLv = 1;
  data().challengeLv = 1;
  g.press("left");
  g.press("down");
  EXPECT_EQ(data().bjChallengeLv, 1);
  EXPECT_EQ(data().dumbbellchallengeLv, 60);
  EXPECT_EQ(data().challengeLv, 1);
  // Relics get 1 to 4 copies each.
  ItemManager::instance->currentItemKind = 3;
  g.press("i");
  for (int i = 0; i < 10; ++i) {
    ItemManager::instance->ItemSumGet(3);
    EXPECT_GE(ItemManager::instance->relicSum[i], 1);
    EXPECT_LE(ItemManager::instance->relicSum[i], 4);
  }
}

TEST(GameManagerTest, ResetGameLeavesEveryKeyAtItsDefault) {
  CoreGame g;
  data().gold = 12345;
  data().playerLv = 40;
  ItemManager::instance->hairSumC = 3;
  ItemManager::instance->hairSumE = 0;
  GameManager::instance->ResetGame();
  EXPECT_TRUE(g.app.store().keys().empty());
  EXPECT_EQ(data().gold, 0.0);
  EXPECT_EQ(data().playerLv, 1);
  EXPECT_EQ(data().playerCriticalPowerCost, 100.0);
  EXPECT_EQ(ItemManager::instance->hairSumE, 1);
  EXPECT_EQ(ItemManager::instance->hairSumC, 0);
  EXPECT_EQ(data().userCode, 0);
}
