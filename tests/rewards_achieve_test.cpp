// The achievements panel driven through its widgets in the real game: claims
// and their moving targets, hold-to-repeat, the progress lines, the complete
// look, and the gems that fly to the counter and land one by one in a real save.
#include <gtest/gtest.h>

#include <string>

#include "challenges/opponent_data.h"
#include "localization/phrases.h"
#include "platform/settings_store.h"
#include "presentation/audio_manager.h"
#include "presentation/panel_on_off_manager.h"
#include "rewards/achieve_gem_move.h"
#include "rewards/achieve_manager.h"
#include "rewards_game.h"
#include "test_support.h"

namespace {

using rewards_test::RewardsGame;

std::string btn(int i) { return "AchieveManager.BtnImage[" + std::to_string(i) + "]"; }
AchieveManager& am() { return *AchieveManager::instance; }

struct AchieveGame : RewardsGame {
  using RewardsGame::RewardsGame;
  void open() {
    tap("PanelOnOffManager.PanelBtn[8]");
    ASSERT_TRUE(PanelOnOffManager::instance->isShown(PanelOnOffManager::kAchievement));
  }
  int flying() {
    int n = 0;
    for (auto& c : am().RewardGemSpawnParent->children()) n += c->destroyed() ? 0 : 1;
    return n;
  }
  // Frames until every gem in flight has landed and paid.
  void land() {
    for (int i = 0; i < 600 && flying() > 0; ++i) app.stepFrame();
    ASSERT_EQ(flying(), 0);
  }
};

TEST(Achievements, LevelGoalClaimsAtLevelTwoThenAsksForThreeAndItsGemsLandOneByOne) {
  testsupport::TempDir dir;
  const std::string save = dir.file("save.db").string();
  {
    AchieveGame g(testsupport::gameOptions(true, save));
    g.open();
    g.frames(1);
    EXPECT_EQ(am().BtnImage[0]->sprite, am().OffImage);
    EXPECT_EQ(am().InfoText[0]->text, phrases::labelValue(148, "Lv.2"));
    const int refusals = g.played(AudioManager::instance->BtnNo01Efx);
    g.tap(btn(0));
    EXPECT_EQ(g.played(AudioManager::instance->BtnNo01Efx), refusals + 1);
    EXPECT_EQ(g.d().achieveLv, 2);

    g.d().playerLv = 2;
    g.frames(1);
    EXPECT_EQ(am().BtnImage[0]->sprite, am().OnImage);
    g.tap(btn(0));
    EXPECT_EQ(g.d().achieveLv, 3);
    EXPECT_EQ(g.mm().lastKind, 14);
    EXPECT_EQ(g.flying(), 3);
    EXPECT_EQ(g.d().gem, 0) << "nothing is paid before a gem lands";
    // Each gem that lands and goes pays exactly one, that frame.
    int last = 0, landings = 0;
    for (int i = 0; i < 600 && g.flying() > 0; ++i) {
      const int before = g.flying();
      g.frames(1);
      const int now = g.d().gem;
      EXPECT_EQ(now - last, before - g.flying()) << "frame " << i;
      landings += now != last;
      last = now;
    }
    EXPECT_EQ(last, 3);
    EXPECT_GE(landings, 1);
    g.frames(1);
    EXPECT_EQ(am().InfoText[0]->text, phrases::labelValue(148, "Lv.3"));
    EXPECT_EQ(am().BtnImage[0]->sprite, am().OffImage);
    g.app.onQuit();
  }
  std::string notice;
  auto store = platform::SqliteStore::open(save, notice);
  ASSERT_TRUE(store) << notice;
  EXPECT_EQ(store->getInt("gem", -1), 3);
  EXPECT_EQ(store->getInt("achieveLv", -1), 3);
}

TEST(Achievements, HoldingPaysEveryFrameUntilTheTargetPassesThenOnlyRefuses) {
  AchieveGame g;
  g.d().refineSum = 100;
  g.open();
  engine::GameObject& b = g.widget(btn(2));
  const int refusals = g.played(AudioManager::instance->BtnNo01Efx);
  g.game().pressWidget(b);
  g.frames(13);  // the hold starts a fifth of a second after the press lands
  EXPECT_EQ(g.d().achieveRefineSum, 10) << "no claim before the hold starts";
  std::vector<int> targets;
  for (int i = 0; i < 20; ++i) {
    g.frames(1);
    targets.push_back(g.d().achieveRefineSum);
  }
  // One claim a frame: 20, 30, ... 110, then it stays.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(targets[i], std::min(20 + 10 * i, 110)) << "frame " << i;
  const int refusedWhileHeld = g.played(AudioManager::instance->BtnNo01Efx) - refusals;
  EXPECT_GE(refusedWhileHeld, 9);
  g.game().releaseWidget(b);
  g.frames(2);
  const int afterRelease = g.played(AudioManager::instance->BtnNo01Efx);
  g.frames(10);
  EXPECT_EQ(g.played(AudioManager::instance->BtnNo01Efx), afterRelease) << "releasing stops the repeat";
  g.land();
  EXPECT_EQ(g.d().gem, 30);
}

TEST(Achievements, PlayTimeStepsAndItsMinutesThenHoursLine) {
  AchieveGame g;
  g.open();
  auto minutes = [](int n) { return phrases::countLabel(n, 23); };
  auto hours = [](int n) { return phrases::countLabel(n, 24); };
  struct Step {
    int playTime, target;  // before the claim
    std::string line;
    int next;
  };
  const Step steps[] = {
      {650, 600, minutes(10) + " / " + minutes(10), 1800},
      {1900, 1800, minutes(31) + " / " + minutes(30), 3600},
      {3700, 3600, hours(1) + " " + minutes(1) + " / " + hours(1), 7200},
      {7500, 7200, hours(2) + " " + minutes(5) + " / " + hours(2), 10800},
  };
  for (const Step& s : steps) {
    g.d().playTime = s.playTime;
    ASSERT_EQ(g.d().achievePlayTime, s.target);
    g.frames(1);
    EXPECT_EQ(am().InfoText[5]->text, s.line);
    const int flyingBefore = g.flying();
    g.tap(btn(5));
    EXPECT_EQ(g.d().achievePlayTime, s.next);
    EXPECT_EQ(g.flying() - flyingBefore, 10) << "the play-time goal pays ten gems";
  }
  g.land();
  EXPECT_EQ(g.d().gem, 40);
}

TEST(Achievements, CountsStagesAndTheCompleteLook) {
  AchieveGame g;
  g.open();
  // A draw made elsewhere counts as soon as the panel redraws.
  g.d().hairGachaSum = 4;
  g.d().costumeGachaSum = 3;
  g.d().gachaRelicSum = 5;
  g.frames(1);
  EXPECT_EQ(g.d().gachaSum, 12);
  EXPECT_EQ(am().InfoText[3]->text, phrases::countLabel(12) + " / " + phrases::countLabel(10));
  EXPECT_EQ(am().BtnImage[3]->sprite, am().OnImage);

  // The stage goal names the opponent to beat, and is claimable once it is beaten.
  EXPECT_EQ(am().InfoText[1]->text, phrases::labelValue(150, OpponentData::instance->opponentName[0]));
  g.d().challengeLv = 2;
  g.tap(btn(1));
  EXPECT_EQ(g.d().achieveChallengeLv, 2);
  g.frames(1);
  EXPECT_EQ(am().InfoText[1]->text, phrases::labelValue(150, OpponentData::instance->opponentName[1]));

  // Complete only after the claim for the last opponent, and at the level cap.
  g.d().challengeLv = 61;
  g.d().achieveChallengeLv = 60;
  g.frames(1);
  EXPECT_EQ(am().BtnImage[1]->sprite, am().OnImage);
  EXPECT_NE(am().BtnText[1]->text, g.text(238));
  g.tap(btn(1));
  g.frames(1);
  EXPECT_EQ(am().BtnImage[1]->sprite, am().CompleteImage);
  EXPECT_EQ(am().BtnText[1]->text, g.text(238));
  EXPECT_EQ(am().InfoText[1]->text, g.text(249));
  g.d().achieveLv = 1000;
  g.frames(1);
  EXPECT_EQ(am().BtnImage[0]->sprite, am().CompleteImage);
  EXPECT_EQ(am().InfoText[0]->text, g.text(248));
}

}  // namespace
