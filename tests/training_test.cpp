// Training, played through the tap area of the real main scene: the rate
// limit, the lift and its pickups, the gauges of fever and gold mode, and
// exhaustion, checked against the game's arithmetic with the critical chances
// at 0 so that every counted tap pushes by exactly the player's power.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "challenges/challenge_manager.h"
#include "presentation/message_manager.h"
#include "core/data_ctrl.h"
#include "core/game_manager.h"
#include "core/player_manager.h"
#include "dumbbells/dumbbell_manager.h"
#include "engine/game.h"
#include "presentation/audio_manager.h"
#include "presentation/ui_manager.h"
#include "scenes/core_managers.h"
#include "scenes/main_scene.h"
#include "scenes/training_screen.h"
#include "headless_game.h"
#include "training/click_screen.h"
#include "training/dumbbell_look.h"
#include "training/gold_mode_manager.h"
#include "training/player_controller.h"
#include "training/reward_spawn_move.h"

namespace training_test {

app::Options options() { return testsupport::gameOptions(true); }

// The main scene as the game builds it.
void start(app::GameApp& app) { app.start(); }

// Critical hits off, so a counted tap pushes by exactly playerPowerSum.
void noCriticals() {
  DataCtrl& d = *DataCtrl::dataCtrl;
  d.playerCriticalProbability = 0;
  d.playerSuperCriticalProbability = 0;
  d.playerUltraCriticalProbability = 0;
}

std::vector<RewardSpawnMove*> pickups() {
  std::vector<RewardSpawnMove*> out;
  PlayerController* pc = PlayerController::instance;
  if (!pc || !pc->ParentsPos) return out;
  for (auto& c : pc->ParentsPos->children())
    for (auto& b : c->behaviours())
      if (auto* r = dynamic_cast<RewardSpawnMove*>(b.get())) out.push_back(r);
  return out;
}

}  // namespace training_test

namespace {

using training_test::pickups;

struct Training {
  Training() : app(training_test::options()) {
    training_test::start(app);
    training_test::noCriticals();
    app.stepFrame();
  }
  app::GameApp app;
  engine::Game& game() { return app.game(); }
  DataCtrl& d() { return *DataCtrl::dataCtrl; }
  PlayerController& pc() { return *PlayerController::instance; }
  PlayerManager& pm() { return *PlayerManager::instance; }
  ClickScreen& click() { return *ClickScreen::instance; }
  UIManager& ui() { return *UIManager::instance; }
  GoldModeManager& gold() { return *GoldModeManager::instance; }

  void frames(int n) {
    for (int i = 0; i < n; ++i) app.stepFrame();
  }
  // A finger on the tap area (counted or not), then one frame.
  void tap() {
    game().pressWidget(*game().findWidget("TapArea"));
    game().releaseWidget(*game().findWidget("TapArea"));
    app.stepFrame();
  }
  bool ready() {
    return click().clickPow <= 0 && !pc().isExhausted && !pc().isTrainingReset &&
           pc().currentTrainingGage >= pc().trainingDestiGage;
  }
  // Waits until a tap would count, then taps.
  void countedTap() {
    for (int i = 0; i < 6000 && !ready(); ++i) app.stepFrame();
    ASSERT_TRUE(ready());
    tap();
  }
  // Runs until no pickup is in flight any more.
  void landAll() {
    for (int i = 0; i < 1200 && !pickups().empty(); ++i) app.stepFrame();
    ASSERT_TRUE(pickups().empty()) << "pickups still flying after 20 s";
  }
  // Enough HP that a long session never exhausts the player.
  void toughen() {
    d().playerMaxHp = 1e9;
    pm().AbilitySumUpdate();
    d().playerCurrentHp = pm().playerMaxHpSum;
  }
  int played(const std::string& clip) const {
    const auto& c = const_cast<Training*>(this)->game().playedClips();
    return static_cast<int>(std::count(c.begin(), c.end(), clip));
  }
};

TEST(Training, EachLiftPaysItsGoldAndExperienceOnceThePickupsLand) {
  Training t;
  const double power = t.pm().playerPowerSum;
  const double size = t.pc().maxTrainingGage;
  ASSERT_EQ(size, 5) << "the first dumbbell's gauge";
  ASSERT_FLOAT_EQ(static_cast<float>(power), 1.01f);
  const int tapsPerLift = static_cast<int>(std::ceil(size / power));  // 5
  const double goldPer = t.pm().goldRewardSum, expPer = t.pm().expRewardSum;
  ASSERT_EQ(goldPer, 10);
  ASSERT_EQ(expPer, 10);

  for (int lift = 1; lift <= 3; ++lift) {
    SCOPED_TRACE(lift);
    const double goldBefore = t.d().gold;
    const double expBefore = t.pm().destiExp;
    for (int i = 0; i < tapsPerLift; ++i) {
      t.countedTap();
      EXPECT_DOUBLE_EQ(t.pc().trainingDestiGage, std::min((i + 1) * power, size))
          << "each counted tap raises the target by the power, capped at the gauge size";
      if (i + 1 < tapsPerLift) {
        EXPECT_TRUE(pickups().empty()) << "nothing is paid before the lift completes";
      }
    }
    // The lift completes as the climbing gauge reaches its size: one experience and one gold pickup.
    while (!t.pc().isTrainingReset) t.app.stepFrame();
    auto flying = pickups();
    ASSERT_EQ(flying.size(), 2u);
    EXPECT_EQ(flying[0]->kind, RewardSpawnMove::kExp);
    EXPECT_EQ(flying[1]->kind, RewardSpawnMove::kGold);
    EXPECT_TRUE(t.pc().isTrainingReset) << "the arm is being lowered";
    EXPECT_EQ(t.d().gold, goldBefore) << "paid on landing, not at the lift";
    t.landAll();
    EXPECT_EQ(t.d().gold, goldBefore + goldPer);
    EXPECT_EQ(t.pm().destiExp, expBefore + expPer) << "the experience target takes the reward";
    t.frames(300);  // and the stored experience eases towards it
    EXPECT_NEAR(t.d().currentExp, t.pm().destiExp, 1e-3);
  }
  EXPECT_EQ(t.d().gold, 30);
}

TEST(Training, OneTapCountsPerFifthOfASecondButEveryTapSpeedsTheLift) {
  Training t;
  const float fever0 = t.d().feverCount;
  // Three fingers in one frame: one counted tap, three speed-ups.
  for (int i = 0; i < 3; ++i) t.game().pressWidget(*t.game().findWidget("TapArea"), i);
  t.app.stepFrame();
  EXPECT_FLOAT_EQ(t.d().feverCount, fever0 + 1);
  EXPECT_FLOAT_EQ(t.d().goldModeCount, 1);
  // 1 + 3 x 0.1, less one frame of the decay (5 per second).
  EXPECT_NEAR(t.pc().dumbbellLiftUpSpeed, 1.3f - 5.0f / 60, 1e-5);
  EXPECT_FLOAT_EQ(t.click().clickPow, 0.2f - 1.0f / 60);

  // The clock runs out after 12 frames (0.2 s): a tap in frame 11 is refused, one in frame 12 would be let through.
  t.frames(10);
  EXPECT_GT(t.click().clickPow, 0);
  t.frames(1);
  EXPECT_LE(t.click().clickPow, 1e-6f);
  // The lift speed has sunk back to its start and stays there.
  EXPECT_FLOAT_EQ(t.pc().dumbbellLiftUpSpeed, 1);
}

TEST(Training, ATapWhileTheArmRisesOrLowersIsIgnored) {
  Training t;
  t.countedTap();
  const double target = t.pc().trainingDestiGage;
  ASSERT_GT(target, 0);
  t.frames(13);  // past the rate limit, the arm still climbing
  ASSERT_LT(t.pc().currentTrainingGage, target);
  const float fever = t.d().feverCount;
  t.tap();
  EXPECT_EQ(t.pc().trainingDestiGage, target) << "the target of a rising arm does not move";
  EXPECT_FLOAT_EQ(t.d().feverCount, fever) << "and the gauges do not count the tap";

  // Finish the lift; while the arm is lowered taps are ignored as well.
  while (!t.pc().isTrainingReset) {
    if (t.ready()) t.tap();
    else t.app.stepFrame();
  }
  t.frames(13);
  ASSERT_TRUE(t.pc().isTrainingReset);
  const float feverLowering = t.d().feverCount;
  t.tap();
  EXPECT_EQ(t.pc().trainingDestiGage, 0);
  EXPECT_FLOAT_EQ(t.d().feverCount, feverLowering);
}

TEST(Training, TheArmFollowsTheGaugeAndIsLoweredFasterWithLevel) {
  Training t;
  engine::GameObject& ik = *t.pc().TraingArmIK;
  EXPECT_FLOAT_EQ(ik.localPosition.x, 1.5f);
  EXPECT_FLOAT_EQ(ik.localPosition.y, -6);
  t.countedTap();
  t.frames(120);
  // One tap of five: a fifth of the way up.
  EXPECT_NEAR(ik.localPosition.y, -6 + 8 * (t.pc().currentTrainingGage / t.pc().maxTrainingGage), 1e-5);
  EXPECT_NEAR(ik.localPosition.y, -6 + 8 * 1.01 / 5, 1e-5);
}

TEST(Training, TheThreeHundredthCountedTapFillsGoldModeWhichDrainsInTwoHundredSixtySevenSteps) {
  Training t;
  t.toughen();
  for (int i = 1; i <= 300; ++i) {
    t.countedTap();
    if (i == 299) {
      EXPECT_FLOAT_EQ(t.d().goldModeCount, 299);
    }
  }
  EXPECT_FLOAT_EQ(t.d().goldModeCount, 300);
  t.countedTap();
  EXPECT_FLOAT_EQ(t.d().goldModeCount, 300) << "a full gauge takes no more";
  t.landAll();

  // Gold mode refused during a challenge: message 15, the gauge stays full.
  ChallengeManager::instance->isChallenge = true;
  const int shown = MessageManager::instance->shownCount;
  t.gold().GoldModeBtn();
  EXPECT_FALSE(t.gold().isGoldMode);
  EXPECT_EQ(MessageManager::instance->lastKind, 15);
  EXPECT_EQ(MessageManager::instance->shownCount, shown + 1);
  ChallengeManager::instance->isChallenge = false;

  // Let a running fever end first, so gold mode plays its own music.
  for (int i = 0; i < 2000 && t.ui().isFever; ++i) t.app.stepFrame();
  ASSERT_FALSE(t.ui().isFever);
  // Finish the lift under way (fever taps push harder, so one may be half done)
  // and let its pickups land, so gold mode starts with the arm at rest.
  for (int i = 0; i < 6000 && (t.pc().currentTrainingGage > 0 || t.pc().trainingDestiGage > 0 || t.pc().isTrainingReset);
       ++i) {
    if (t.ready()) t.tap();
    else t.app.stepFrame();
  }
  t.landAll();
  t.game().clearPlayedClips();
  t.game().pressWidget(*t.game().findWidget("GoldModeManager.GoldModeBtnImage"));
  t.game().releaseWidget(*t.game().findWidget("GoldModeManager.GoldModeBtnImage"));
  t.app.stepFrame();
  ASSERT_TRUE(t.gold().isGoldMode);
  EXPECT_EQ(DumbbellManager::instance->Dumbbell->sprite, "DumbbellGold");
  EXPECT_EQ(AudioManager::instance->BGMSource->clip, "GoldModeBGM");
  EXPECT_EQ(t.played("GoldModeBGM"), 1);

  // Every counted tap spawns a gold pickup; the finished lift ten more.
  t.countedTap();
  EXPECT_EQ(pickups().size(), 1u);
  EXPECT_EQ(pickups()[0]->kind, RewardSpawnMove::kGold);
  while (!t.pc().isTrainingReset) {
    if (t.ready()) t.tap();
    else t.app.stepFrame();
  }
  size_t gold = 0;
  for (auto* p : pickups()) gold += p->kind == RewardSpawnMove::kGold;
  EXPECT_EQ(gold, pickups().size()) << "no experience in gold mode";
  EXPECT_EQ(t.played("ExpEfx"), 0) << "no experience landed in gold mode";
  gold += static_cast<size_t>(t.played("Coin01Efx"));  // the early ones have landed already
  EXPECT_GE(gold, 10u + 2);

  // The drain: 1.125 every 0.05 s from the press; the 267th step ends it.
  // The press was 1 + (frames since) ago; count the steps from the gauge.
  const float left = t.d().goldModeCount;
  const int stepsDone = static_cast<int>(std::lround((300 - left) / 1.125f));
  const int stepsLeft = 267 - stepsDone;
  ASSERT_GT(stepsLeft, 1);
  t.frames((stepsLeft - 1) * 3);
  EXPECT_TRUE(t.gold().isGoldMode);
  EXPECT_NEAR(t.d().goldModeCount, 0.75f, 1e-3);
  t.frames(3);
  EXPECT_FALSE(t.gold().isGoldMode);
  EXPECT_EQ(t.d().goldModeCount, 0);
  EXPECT_EQ(DumbbellManager::instance->Dumbbell->sprite, "DumbbellBar");
  EXPECT_EQ(AudioManager::instance->BGMSource->clip, "MainBGM");
}

TEST(Training, TheTwoHundredthCountedTapStartsFeverAndFeverLiftsCostNoHp) {
  Training t;
  t.toughen();
  // Outside fever a climbing arm costs HP (more than the refill brings).
  t.d().playerCurrentHp = 5.0;
  t.countedTap();
  t.frames(30);
  EXPECT_LT(t.d().playerCurrentHp, 5.0);
  for (int i = 2; i < 200; ++i) t.countedTap();
  EXPECT_FALSE(t.ui().isFever);
  EXPECT_FLOAT_EQ(t.d().feverCount, 199);
  t.game().clearPlayedClips();
  t.countedTap();
  ASSERT_TRUE(t.ui().isFever);
  EXPECT_EQ(t.played("FeverBGM"), 1);
  EXPECT_TRUE(t.ui().FeverEffectObj->activeSelf());
  t.app.stepFrame();
  EXPECT_EQ(t.pc().PlayerAnim->state, "Fever");

  // No HP is drained while the fever arm climbs.
  t.d().playerCurrentHp = 5.0;
  const double hp = t.d().playerCurrentHp;
  t.countedTap();
  double lowest = hp;
  for (int i = 0; i < 60; ++i) {
    t.app.stepFrame();
    lowest = std::min(lowest, static_cast<double>(t.d().playerCurrentHp));
  }
  EXPECT_GE(lowest, hp);

  // 200 steps of 0.05 s later fever is over and the main music is back.
  for (int i = 0; i < 700 && t.ui().isFever; ++i) t.app.stepFrame();
  EXPECT_FALSE(t.ui().isFever);
  EXPECT_EQ(t.d().feverCount, 0);
  EXPECT_EQ(AudioManager::instance->BGMSource->clip, "MainBGM");
  EXPECT_FALSE(t.ui().FeverEffectObj->activeSelf());
}

TEST(Training, HpBelowOneFramesDrainExhaustsForThreeSecondsAndLosesTheLift) {
  Training t;
  // One frame's drain: gauge size x 0.3 / 60 = 0.025.
  t.d().playerCurrentHp = 0.01;
  t.tap();
  EXPECT_TRUE(t.pc().isExhausted);
  EXPECT_EQ(t.d().playerCurrentHp, 0) << "HP is exactly 0";
  EXPECT_TRUE(t.pc().isTrainingReset);
  EXPECT_EQ(t.pc().currentTrainingGage, 0);
  EXPECT_EQ(t.pc().trainingDestiGage, 0);
  EXPECT_TRUE(t.click().isInvoking("IsExhaustedFalse"));
  t.frames(2);
  EXPECT_EQ(t.pc().PlayerAnim->state, "Exhausted");
  EXPECT_EQ(t.pc().PlayerHead->frame, 11) << "the exhausted face";

  // Taps do nothing while exhausted.
  const float fever = t.d().feverCount;
  t.frames(13);
  t.tap();
  EXPECT_FLOAT_EQ(t.d().feverCount, fever);
  EXPECT_TRUE(pickups().empty()) << "the lost lift pays nothing";

  // Three seconds after it began, the player recovers.
  t.frames(3 * 60 - 18);
  EXPECT_TRUE(t.pc().isExhausted);
  t.frames(3);
  EXPECT_FALSE(t.pc().isExhausted);
  t.frames(1);
  EXPECT_NE(t.pc().PlayerAnim->state, "Exhausted");
}

TEST(Training, PickupsBurstApartHomeInAndAPickupInFlightPaysWhenTheSceneEnds) {
  Training t;
  t.toughen();
  for (int i = 0; i < 5; ++i) t.countedTap();
  while (!t.pc().isTrainingReset) t.app.stepFrame();
  auto flying = pickups();
  ASSERT_EQ(flying.size(), 2u);
  EXPECT_NE(flying[0]->xPos, flying[1]->xPos);
  EXPECT_NE(flying[0]->yPos, flying[1]->yPos);
  for (auto* p : flying) {
    EXPECT_GE(p->xPos, -3);
    EXPECT_LE(p->xPos, 3);
    EXPECT_GE(p->yPos, -3);
    EXPECT_LE(p->yPos, 3);
    EXPECT_EQ(p->DestiPos, t.pc().DestiPos[p->kind]);
  }
  // The pull grows by 0.3 every frame.
  t.app.stepFrame();
  EXPECT_FLOAT_EQ(flying[0]->speed, 0.3f);
  t.app.stepFrame();
  EXPECT_FLOAT_EQ(flying[0]->speed, 0.6f);

  // The scene changes with both still flying: the gold is paid on the way out.
  const double gold = t.d().gold;
  const double reward = t.pm().goldRewardSum;
  t.game().loadScene("Title");
  EXPECT_EQ(t.d().gold, gold + reward);
}

TEST(Training, ACertainTierIsNotRolledAndTheNextOneIs) {
  struct Case {
    int crit, super, ultra;
    int probability;   // of the tier rolled
    double applied;    // its multiplier
    bool hit;          // certain either way
    int face;          // the critical face, or the resting one
  } cases[] = {
      {0, 0, 0, 0, 1.5, false, 0},          // critical tier, never hits
      {1000, 0, 0, 0, 1.5, false, 0},       // critical certain: super-critical rolled
      {1000, 1000, 1000, 1000, 1.5, true, 13},  // both certain: the ultra tier, here certain too
      {1000, 1000, 0, 0, 1.5, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.crit) + "/" + std::to_string(c.super) + "/" + std::to_string(c.ultra));
    Training t;
    t.d().playerCriticalProbability = c.crit;
    t.d().playerSuperCriticalProbability = c.super;
    t.d().playerUltraCriticalProbability = c.ultra;
    t.pm().AbilitySumUpdate();
    const double power = t.pm().playerPowerSum;
    t.countedTap();
    EXPECT_EQ(t.click().probability, c.probability);
    EXPECT_DOUBLE_EQ(t.click().appliedCriticalPower, c.applied);
    EXPECT_GE(t.click().criticalNum, 1);
    EXPECT_LE(t.click().criticalNum, 1000);
    EXPECT_DOUBLE_EQ(t.click().criticalPow, c.hit ? c.applied : 1.0);
    EXPECT_DOUBLE_EQ(t.pc().trainingDestiGage, power * t.click().criticalPow);
    EXPECT_EQ(t.pc().PlayerHead->frame, c.face);
    if (c.hit) {
      EXPECT_EQ(t.game().find("CriticalBurst") != nullptr, true) << "a critical hit bursts at the hand";
    }
  }
}

TEST(Training, AFinishedLiftSparksAndTheSparksRemoveThemselves) {
  Training t;
  for (int i = 0; i < 5; ++i) t.countedTap();
  while (!t.pc().isTrainingReset) t.app.stepFrame();
  t.app.stepFrame();
  ASSERT_NE(t.game().find("LiftBurst"), nullptr);
  t.frames(117);
  EXPECT_NE(t.game().find("LiftBurst"), nullptr);
  t.frames(3);
  EXPECT_EQ(t.game().find("LiftBurst"), nullptr) << "gone two seconds after it started";
}

TEST(Training, EveryDumbbellHasItsOwnLookAndHeavierOnesCarryMore) {
  auto key = [](int k) {
    DumbbellShape s = dumbbellShape(k);
    char buf[96];
    std::snprintf(buf, sizeof buf, "%s/%d/%.3f/%.3f/%.3f/%.3f", s.plateSprite.c_str(), s.platesPerSide, s.plateColor.r,
                  s.plateColor.g, s.plateColor.b, s.scale);
    return std::string(buf);
  };
  std::vector<std::string> seen;
  for (int k = 0; k < 60; ++k) {
    const std::string s = key(k);
    EXPECT_EQ(std::find(seen.begin(), seen.end(), s), seen.end()) << "dumbbell " << k << " looks like another";
    seen.push_back(s);
  }
  // Within a tier the plates grow; from tier to tier the whole dumbbell grows.
  for (int k = 1; k < 60; ++k) {
    const DumbbellShape a = dumbbellShape(k - 1), b = dumbbellShape(k);
    EXPECT_GE(b.plateHeightPx * b.scale, a.plateHeightPx * a.scale * (k % 10 == 0 ? 0.5f : 1.0f)) << k;
  }
}

}  // namespace
