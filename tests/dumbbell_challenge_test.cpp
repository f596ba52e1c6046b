// The dumbbell challenge through the HUD's button and the tap area: levels and
// time limits, lifts counted only while it runs, the one result of a time-out,
// a last lift or a give-up, the rewards, the unlock and the level step.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "challenges/challenge_manager.h"
#include "dumbbells/dumbbell_manager.h"
#include "localization/phrases.h"
#include "presentation/message_manager.h"
#include "presentation/ui_manager.h"
#include "challenge_test_support.h"

namespace {

using challenge_test::Stage;

struct Lifts : Stage {
  Lifts() {
    // One tap fills the gauge; HP for hundreds of lifts.
    d().playerPower = 1e12;
    d().playerMaxHp = 1e12;
    d().playerLv = 300;  // the arm drops back fast enough for a hundred lifts in time
    PlayerManager::instance->AbilitySumUpdate();
    d().playerCurrentHp = PlayerManager::instance->playerMaxHpSum;
  }
  bool running() { return cm().isDumbbellChallenge && !cm().isDumbbellChallengeFinish; }
  void start() { tap("UIManager.DumbbellChallengeBtnImage"); }
  // Lifts until `count` lifts are done or the challenge stops running.
  void lift(int count) {
    for (int i = 0; i < 60 * 120 && running() && cm().currentDumbbellCount < count; ++i) {
      if (!pc().isTrainingReset && pc().trainingDestiGage == 0) tap("TapArea");
      else frames(1);
    }
  }
  void untilLive() {
    for (int i = 0; i < 120 && !running(); ++i) frames(1);
  }
  // Plays the equipped dumbbell's level to a win and takes reward `num` (1, or 3 as the video grants).
  void win(int num) {
    start();
    untilLive();
    lift(cm().maxDumbbellCount);
    ASSERT_TRUE(cm().isDumbbellWin);
    untilButtons();
    if (num == 1) tap("ChallengeManager.RewardBtn");
    else cm().ChallengeResultBtn(num);
  }
  int level(int k) { return cm().dumbbellChallengeLv[k]; }
};

TEST(DumbbellChallenge, FirstWinPaysGoldAndExperienceOpensTheNextAndStepsTheLevel) {
  for (int num : {1, 3}) {
    Lifts g;
    ASSERT_EQ(g.level(0), 10);
    g.start();
    EXPECT_EQ(g.cm().dumbbellChallengeMaxTime, 30);
    EXPECT_EQ(g.cm().ChallengeResultText->text, phrases::dumbbellReadyTitle(10));
    // A full gauge under the ready panel is no lift.
    g.tap("TapArea");
    g.frames(10);
    EXPECT_EQ(g.cm().currentDumbbellCount, 0);
    g.untilLive();
    EXPECT_TRUE(g.cm().DumbbellChallengeTimeSliderObj->activeInHierarchy());
    g.lift(10);
    EXPECT_EQ(g.cm().ChallengeResultText->text, g.text(155));
    const double goldBuff = PlayerManager::instance->goldBuffSum, expBuff = PlayerManager::instance->expBuffSum;
    const double destiExp = PlayerManager::instance->destiExp;
    g.untilButtons();
    if (num == 1) g.tap("ChallengeManager.RewardBtn");
    else g.cm().ChallengeResultBtn(3);
    EXPECT_EQ(static_cast<double>(g.d().gold), num * 200 * goldBuff) << num;
    EXPECT_DOUBLE_EQ(PlayerManager::instance->destiExp - destiExp, num * 200 * expBuff) << num;
    EXPECT_EQ(static_cast<int>(g.d().dumbbellchallengeLv), 2);
    EXPECT_EQ(g.level(0), 30);
    EXPECT_EQ(static_cast<int>(g.d().dumbbellChallengeLv01), 30) << "stored at once";
    EXPECT_EQ(static_cast<int>(g.d().dumbbellchallengeCoolTimeRemain), 0) << "a win costs no cool-down";
    EXPECT_FALSE(g.cm().isDumbbellChallenge);
    EXPECT_FALSE(g.cm().DumbbellChallengeTimeSliderObj->activeInHierarchy());
  }
}

TEST(DumbbellChallenge, LaterLevelsPayGemsAndTheLastOneCompletesTheDumbbell) {
  Lifts g;
  g.win(1);
  struct Step {
    int level, seconds, gems, next;
  } steps[] = {{30, 35, 30, 50}, {50, 40, 50, 100}, {100, 50, 100, 101}};
  int gems = 0;
  for (const Step& s : steps) {
    ASSERT_EQ(g.level(0), s.level);
    g.win(1);
    EXPECT_EQ(g.cm().dumbbellChallengeMaxTime, s.seconds) << s.level;
    gems += s.gems;
    EXPECT_EQ(static_cast<int>(g.d().gem), gems) << s.level;
    EXPECT_EQ(g.level(0), s.next);
    EXPECT_EQ(static_cast<int>(g.d().dumbbellchallengeLv), 2) << "only the first win opens a dumbbell";
  }
  g.start();
  EXPECT_EQ(MessageManager::instance->lastKind, 34);
  EXPECT_FALSE(g.cm().isDumbbellChallenge);
  g.frames(1);
  EXPECT_EQ(UIManager::instance->DumbbellChallengeBtnText->text, g.text(246));
}

TEST(DumbbellChallenge, TimeOutLastLiftAndGiveUpGiveOneResult) {
  Lifts g;
  // The last lift and the time-out in the same step: the first call decides.
  g.start();
  g.untilLive();
  g.lift(9);
  g.cm().currentDumbbellCount = 10;
  g.cm().DumbbellChallengeResultCheck();
  g.cm().dumbbellChallengeRemainTime = 0;
  g.cm().DumbbellChallengeResultCheck();
  EXPECT_TRUE(g.cm().isDumbbellWin);
  EXPECT_FALSE(g.cm().isDumbbellLose);
  g.untilButtons();
  g.tap("ChallengeManager.RewardBtn");

  // Time runs out with lifts missing: lost, and the OK button starts the cool-down.
  g.start();
  g.untilLive();
  g.seconds(35.5);
  EXPECT_TRUE(g.cm().isDumbbellLose);
  EXPECT_EQ(g.cm().dumbbellChallengeRemainTime, 0.0f);
  EXPECT_EQ(g.cm().ChallengeRewradInfoText->text, g.text(253));
  const int gem = g.d().gem;
  g.untilButtons();
  g.tap("ChallengeManager.OkBtn");
  EXPECT_EQ(static_cast<int>(g.d().gem), gem);
  EXPECT_EQ(g.level(0), 30);
  EXPECT_EQ(static_cast<int>(g.d().dumbbellchallengeCoolTimeRemain), g.cm().challengeCoolTimeMax);
  g.start();
  EXPECT_EQ(MessageManager::instance->lastKind, 3);

  // A give-up during the ready panel ends as lost at once, and stays so.
  g.d().dumbbellchallengeCoolTimeRemain = 0;
  g.start();
  g.tap("UIManager.DumbbellChallengeBtnImage");
  EXPECT_TRUE(g.cm().isDumbbellLose);
  EXPECT_EQ(g.cm().ChallengeRewradInfoText->text, g.text(157));
  g.seconds(2);
  EXPECT_TRUE(g.cm().ChallengeResultPanel->activeInHierarchy()) << "the ready panel's close does not hide the result";
  EXPECT_FALSE(g.running());
  EXPECT_TRUE(g.shown("ChallengeManager.OkBtn"));
}

TEST(DumbbellChallenge, AnOlderDumbbellNeverOpensANewOne) {
  Lifts g;
  g.d().dumbbellchallengeLv = 3;
  g.d().currentDumbbell = 0;
  g.win(1);
  EXPECT_EQ(static_cast<int>(g.d().dumbbellchallengeLv), 3);
  EXPECT_EQ(g.level(0), 30);
  // The dumbbell panel's locks follow the stored count.
  g.d().currentDumbbell = 2;
  g.win(1);
  EXPECT_EQ(static_cast<int>(g.d().dumbbellchallengeLv), 4);
  g.tap("PanelOnOffManager.BottomBtn[2]");
  EXPECT_FALSE(g.shown("DumbbellManager.LockFrame[3]"));
  EXPECT_TRUE(g.shown("DumbbellManager.LockFrame[4]"));
}

TEST(DumbbellChallenge, LevelsSurviveARestart) {
  const std::string save = ::testing::TempDir() + "ironarm_dumbbell_levels.db";
  std::remove(save.c_str());
  {
    Stage s(true, save);
    s.d().playerPower = 1e12;
    s.d().playerMaxHp = 1e12;
    PlayerManager::instance->AbilitySumUpdate();
    s.d().playerCurrentHp = PlayerManager::instance->playerMaxHpSum;
    s.tap("UIManager.DumbbellChallengeBtnImage");
    for (int i = 0; i < 120 && s.cm().isDumbbellChallengeFinish; ++i) s.frames(1);
    for (int i = 0; i < 60 * 60 && !s.cm().isDumbbellWin; ++i) {
      if (!s.pc().isTrainingReset && s.pc().trainingDestiGage == 0) s.tap("TapArea");
      else s.frames(1);
    }
    s.untilButtons();
    s.tap("ChallengeManager.RewardBtn");
    s.app.onQuit();
  }
  {
    Stage s(true, save);
    EXPECT_EQ(s.cm().dumbbellChallengeLv[0], 30);
    EXPECT_EQ(static_cast<int>(s.d().dumbbellchallengeLv), 2);
  }
  for (const char* ext : {"", "-wal", "-shm"}) std::remove((save + ext).c_str());
}

}  // namespace
