// The BJ challenge through the HUD's button and the BJ panel: its opening at
// stage level 11, the grades that make a BJ ten times stronger and pay more,
// the complete look, the opening of the next BJ, and what a restart keeps.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "challenges/bj_challenge_manager.h"
#include "challenges/opponent_data.h"
#include "presentation/message_manager.h"
#include "presentation/panel_on_off_manager.h"
#include "challenge_test_support.h"

namespace {

using challenge_test::Stage;

// Builds the scene name of one row's widget: bj("BtnImage", 0) gives
// "BJChallengeManager.BtnImage[0]".
std::string bj(const char* field, int i) { return std::string("BJChallengeManager.") + field + "[" + std::to_string(i) + "]"; }

// Level 11 is the lowest at which the HUD button opens the BJ panel, so the constructor sets it on
// each run. After a restart, challengeLv therefore says nothing about what the save kept.
struct Bj : Stage {
  explicit Bj(const std::string& save = {}) : Stage(true, save) {
    d().challengeLv = 11;
    strong();
  }
  BJChallengeManager& roster() { return *BJChallengeManager::instance; }
  // The same HUD button gives up while a match is live, so what this tap does depends on the state
  // of the match.
  void open() { tap("UIManager.BjChallengeBtnImage"); }
  // Wins a match against BJ `i` through the panel and takes reward `num`.
  void win(int i, int num = 1) {
    // Starts from the closed panel with no cool-down left. Two won fights decide the match at 2:0.
    // Only the single reward has its button tapped here; another `num` goes straight to
    // ChallengeResultBtn, without a video.
    open();
    tap(bj("BtnImage", i));
    winFight();
    winFight();
    untilButtons();
    if (num == 1) tap("ChallengeManager.RewardBtn");
    else cm().ChallengeResultBtn(num);
  }
};

TEST(BjChallenge, OpensAboveStageLevelTenWithOneOpenRow) {
  Bj g;
  g.d().challengeLv = 10;
  g.open();
  EXPECT_EQ(MessageManager::instance->lastKind, 37);
  EXPECT_FALSE(PanelOnOffManager::instance->isShown(PanelOnOffManager::kBjChallenge));
  g.d().challengeLv = 11;
  g.open();
  ASSERT_TRUE(PanelOnOffManager::instance->isShown(PanelOnOffManager::kBjChallenge));
  EXPECT_TRUE(g.cm().isBjPanelOn);
  EXPECT_FALSE(g.shown(bj("LockFrame", 0)));
  EXPECT_EQ(g.roster().BjNameText[0]->text, g.roster().bjName[0]) << "grade 0 has no prefix";
  EXPECT_EQ(g.roster().GemRewardText[0]->text, "100");
  EXPECT_EQ(g.roster().BtnText[0]->text, g.text(264));
  // The lock must cover the button's centre as well as be visible: the hit test returns the
  // topmost taker of the tap, so a locked BJ cannot be started.
  for (int i = 1; i < 9; ++i) {
    ASSERT_TRUE(g.shown(bj("LockFrame", i))) << i;
    engine::GameObject& btn = *g.game().findWidget(bj("BtnImage", i));
    EXPECT_EQ(g.game().hitTest(btn.canvasRect().center())->name, bj("LockFrame", i));
  }
}

TEST(BjChallenge, EveryWinRaisesTheGradeTenfoldAndPaysMore) {
  Bj g;
  g.open();
  g.tap(bj("BtnImage", 0));
  ASSERT_TRUE(g.cm().isBjChallenge);
  const double base = OpponentData::instance->opponentPower[10];
  // Pins the table entry itself. The later checks compare with `base` and would still pass if the
  // table changed.
  EXPECT_NEAR(base, 102945.584, 1e-3);
  EXPECT_EQ(g.cm().opponentPower, base);
  EXPECT_EQ(g.cm().bjChallengeGemReward, 100);
  EXPECT_EQ(g.cm().opponentCriticalProbability, 150);
  g.winFight();
  g.winFight();
  g.untilButtons();
  // The reward is 100 gems at grade 0, so a factor of 3 pays 300.
  g.cm().ChallengeResultBtn(3);
  EXPECT_EQ(static_cast<int>(g.d().gem), 300) << "three times with the video";
  EXPECT_EQ(static_cast<int>(g.d().bjChallengeLv), 2);
  // The grade is readable both from the bjLv array and from the stored bj01Lv field; a win has to
  // move both.
  EXPECT_EQ(g.roster().bjLv[0], 1);
  EXPECT_EQ(static_cast<int>(g.roster().bj01Lv), 1);
  EXPECT_EQ(static_cast<int>(g.d().bjChallengeCoolTimeRemain), 0);

  g.open();
  EXPECT_EQ(g.roster().BjNameText[0]->text, g.roster().GradeName[1] + g.roster().bjName[0]);
  EXPECT_FALSE(g.shown(bj("LockFrame", 1)));
  g.tap(bj("BtnImage", 0));
  // One win makes grade 1: the power becomes 1029455.84 and the reward 200, which brings the gems
  // from 300 to 500 below.
  EXPECT_EQ(g.cm().opponentPower, base * 10);
  EXPECT_EQ(g.cm().bjChallengeGemReward, 200);
  g.winFight();
  g.winFight();
  g.untilButtons();
  g.tap("ChallengeManager.RewardBtn");
  EXPECT_EQ(static_cast<int>(g.d().gem), 500);
  EXPECT_EQ(static_cast<int>(g.d().bjChallengeLv), 2) << "only the first win opens the next BJ";

  // Up to the seventh win; then the row looks complete and only refuses.
  for (int grade = 2; grade < 7; ++grade) g.win(0);
  // Two wins came before the loop and five in it. The seventh was fought at grade 6, so the
  // finished row keeps the name of grade 6 and its reward of 100 * (6 + 1) = 700.
  EXPECT_EQ(g.roster().bjLv[0], 7);
  g.open();
  EXPECT_EQ(g.roster().BtnText[0]->text, g.text(236));
  EXPECT_EQ(g.roster().BtnImage[0]->sprite, g.roster().BtnYellow);
  EXPECT_EQ(g.roster().BjNameText[0]->text, g.roster().GradeName[6] + g.roster().bjName[0]);
  EXPECT_EQ(g.roster().GemRewardText[0]->text, "700");
  g.game().clearPlayedClips();
  g.tap(bj("BtnImage", 0));
  EXPECT_FALSE(g.cm().isBjChallenge);
  EXPECT_EQ(g.game().playedClips(), std::vector<std::string>{"BtnNo01Efx"});
}

TEST(BjChallenge, GiveUpAndTheOkButtonStartTheBjCoolDown) {
  Bj g;
  g.open();
  g.tap(bj("BtnImage", 0));
  g.untilLive();
  g.open();  // the give-up button now
  EXPECT_EQ(g.cm().ChallengeResultText->text, g.text(250));
  g.untilButtons();
  g.tap("ChallengeManager.OkBtn");
  EXPECT_FALSE(g.cm().isBjChallenge);
  // The BJ and stage challenges keep separate cool-downs; giving up here must leave the stage's at
  // 0.
  EXPECT_EQ(static_cast<int>(g.d().bjChallengeCoolTimeRemain), g.cm().challengeCoolTimeMax);
  EXPECT_EQ(static_cast<int>(g.d().challengeCoolTimeRemain), 0);
  EXPECT_EQ(g.roster().bjLv[0], 0);
  g.open();
  EXPECT_EQ(MessageManager::instance->lastKind, 3);
}

TEST(BjChallenge, GradesSurviveARestart) {
  const std::string save = ::testing::TempDir() + "ironarm_bj_grades.db";
  // A file left by an aborted run would bring its grades along and spoil the counts below.
  std::remove(save.c_str());
  {
    Bj g(save);
    g.win(0);
    // The quit comes before the block ends, so the first game has saved and is gone when the
    // second opens the same file.
    g.app.onQuit();
  }
  {
    Bj g(save);
    EXPECT_EQ(g.roster().bjLv[0], 1);
    EXPECT_EQ(static_cast<int>(g.d().bjChallengeLv), 2);
    EXPECT_EQ(static_cast<int>(g.d().gem), 100);
  }
  // SQLite in write-ahead mode keeps -wal and -shm files beside the database, so they are removed
  // with it.
  for (const char* ext : {"", "-wal", "-shm"}) std::remove((save + ext).c_str());
}

}  // namespace
