// Keyboard play through the real game: the panel keys, Enter on a question,
// and the back key closing what is open before it asks to quit.
#include <gtest/gtest.h>

#include <string>

#include "app/game_app.h"
#include "engine/game.h"
#include "localization/option_manager.h"
#include "presentation/comfort_manager.h"
#include "presentation/exit_panel.h"
#include "presentation/keyboard_manager.h"
#include "core/data_ctrl.h"
#include "training/player_controller.h"
#include "presentation/panel_on_off_manager.h"
#include "challenge_test_support.h"
#include "headless_game.h"
#include "panels_test_support.h"

namespace {

struct Keys {
  explicit Keys(bool testMode = false) : app(testsupport::gameOptions(testMode)) {
    app.start();
    app.stepFrame();
  }
  app::GameApp app;
  engine::Game& game() { return app.game(); }
  PanelOnOffManager& pm() { return *PanelOnOffManager::instance; }
  bool exitAsked() { return ExitPanelManager::instance->isShown(); }
  // One press: down this frame, up the next (a tap a key sends lands the frame after).
  void key(const std::string& name) {
    game().input().queueKey({true, name});
    app.stepFrame();
    game().input().queueKey({false, name});
    app.stepFrame();
  }
  void tap(const std::string& name) { panels_test::tap(app, name); }
};

TEST(Keyboard, DigitsOpenTheBottomPanelsAndTheBackKeyClosesThemBeforeAskingToQuit) {
  for (int i = 0; i < KeyboardManager::kPanelKeys; ++i) {
    SCOPED_TRACE(i);
    Keys k;
    k.key(std::to_string(i + 1));
    EXPECT_TRUE(k.pm().isShown(i));
    k.key(std::to_string(i + 1));
    EXPECT_FALSE(k.pm().isShown(i)) << "the same key closes it, like its button";
    k.key(std::to_string(i + 1));
    k.key("escape");
    EXPECT_FALSE(k.pm().isShown(i));
    EXPECT_FALSE(k.exitAsked()) << "a panel was open: Esc only closed it";
    k.key("escape");
    EXPECT_TRUE(k.exitAsked());
    EXPECT_FALSE(k.app.quitRequested());
  }
}

TEST(Keyboard, TheBackKeyClosesTheOptionsAndTheirPagesOneAtATime) {
  Keys k;
  k.tap("OptionManager.OptionPanelOnOff");
  k.key("escape");
  EXPECT_FALSE(OptionManager::instance->isShown());
  EXPECT_FALSE(k.exitAsked());

  k.tap("OptionManager.OptionPanelOnOff");
  k.tap("OptionManager.OptionMoreBtn");
  k.tap("OptionManager.KeyHelpBtn");
  ASSERT_TRUE(ComfortManager::instance->KeyHelpPanel->activeSelf());
  k.key("escape");
  EXPECT_FALSE(ComfortManager::instance->pageShown());
  EXPECT_FALSE(k.exitAsked());
  // A key that lands under a page or the question presses nothing.
  k.key("escape");
  ASSERT_TRUE(k.exitAsked());
  k.key("2");
  EXPECT_FALSE(k.pm().isShown(1)) << "the exit question covers the bottom bar";
  k.key("return");
  EXPECT_TRUE(k.app.quitRequested()) << "Enter answers the question with its main button";
}

TEST(Keyboard, SpaceTapsOnlyWhereATapWouldReachTheGymAndNeverTwiceInTestMode) {
  for (bool testMode : {false, true}) {
    SCOPED_TRACE(testMode);
    Keys k(testMode);
    DataCtrl::dataCtrl->statTaps = 0;
    k.key("space");
    EXPECT_EQ(DataCtrl::dataCtrl->statTaps, 1);
    // Every tap speeds the lift up by 0.1, counted or not: a second tap in
    // the same frame would show in the speed.
    k.game().input().queueKey({true, "space"});
    for (int i = 0; i < 8; ++i) {
      const float before = PlayerController::instance->dumbbellLiftUpSpeed;
      k.app.stepFrame();
      EXPECT_LT(PlayerController::instance->dumbbellLiftUpSpeed - before, 0.1f + 1e-4f) << "frame " << i;
    }
    k.game().input().queueKey({false, "space"});
    k.app.stepFrame();
    EXPECT_GT(PlayerController::instance->dumbbellLiftUpSpeed, 1.0f) << "held, it kept tapping";
    if (testMode) continue;  // the developer Space taps under panels too
    k.key("2");
    const int taps = DataCtrl::dataCtrl->statTaps;
    for (int i = 0; i < 60; ++i) k.key("space");
    EXPECT_EQ(DataCtrl::dataCtrl->statTaps, taps) << "the upgrade panel covers the gym";
  }
}

TEST(Keyboard, EnterTakesAWonMatchsRewardLikeItsButton) {
  challenge_test::Stage g(false);
  g.strong();
  g.winMatch(0, 0);
  ASSERT_TRUE(g.shown("ChallengeManager.RewardBtn"));
  const double gold = g.d().gold;
  g.game().input().queueKey({true, "return"});
  g.frames(1);
  g.game().input().queueKey({false, "return"});
  g.frames(2);
  EXPECT_FALSE(g.cm().isChallenge) << "the match is closed";
  EXPECT_GT(g.d().gold, gold) << "and its reward paid";
}

}  // namespace
