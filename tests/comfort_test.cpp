// The options panel's second page through the real game: the number notation
// (every amount at once, kept in a real SQLite save), calmer screens, the
// battery saver's switch, the lifetime statistics and the save export and
// import buttons with the clipboard answered by the test.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "app/game_app.h"
#include "core/app_services.h"
#include "core/data_ctrl.h"
#include "core/player_manager.h"
#include "engine/game.h"
#include "localization/language_manager.h"
#include "presentation/camera_shake.h"
#include "presentation/comfort_manager.h"
#include "presentation/number_format.h"
#include "presentation/ui_manager.h"
#include "training/click_screen.h"
#include "training/player_controller.h"
#include "upgrades/upgrade_manager.h"
#include "challenge_test_support.h"
#include "headless_game.h"
#include "panels_test_support.h"
#include "test_support.h"

namespace {

// Checks the settings, statistics and save transfer of the options page by tapping widgets in a
// headless game, then reading stored values and drawn texts. Comfort starts a game and steps one
// frame, and its accessors look the singletons up on each call, so they follow a reloaded scene or
// a restarted game. The notation, switch and save tests drive the page through it, while the fight
// tests borrow challenge_test::Stage. Several tests run two games and compare them; these run one
// after the other, since both use the same singletons.
struct Comfort {
  explicit Comfort(const std::string& save = {}) : app(testsupport::gameOptions(false, save)) {
    app.start();
    app.stepFrame();
  }
  app::GameApp app;
  engine::Game& game() { return app.game(); }
  DataCtrl& d() { return *DataCtrl::dataCtrl; }
  ComfortManager& cm() { return *ComfortManager::instance; }
  UIManager& ui() { return *UIManager::instance; }
  const std::string& text(int n) { return LanguageManager::languageManager->text(n); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) app.stepFrame();
  }
  void tap(const std::string& name) { panels_test::tap(app, name); }
  bool shown(const std::string& name) { return game().findWidget(name) != nullptr; }
  // The button for the second page sits on the first, so the order of the two taps matters. A
  // failed ASSERT leaves only this helper; the calling test carries on.
  void openSecondPage() {
    tap("OptionManager.OptionPanelOnOff");
    tap("OptionManager.OptionMoreBtn");
    ASSERT_TRUE(cm().OptionMorePanel->activeSelf());
  }
  void closePages() { tap("OptionManager.OptionMorePanel.CloseBtn"); }
  // Reads the label as the player sees it: one tap opens the upgrade panel and the same button
  // closes it again. The text is copied before the closing tap. Callers close the options pages
  // first.
  std::string upgradePrice() {
    tap("PanelOnOffManager.BottomBtn[1]");
    const std::string price = UpgradeManager::instance->BtnText[0]->text;
    tap("PanelOnOffManager.BottomBtn[1]");
    return price;
  }
};

TEST(Notation, EachFormWritesThreeFiguresFromTenThousandOnAndLeavesSmallerAmountsAsTheyAre) {
  using presentation::Notation;
  struct Case {
    const char* in;
    const char* scientific;
    const char* engineering;
  };
  // 213 nines have a leading digit worth 1e212, hence 9.99e212. Engineering form needs an exponent
  // divisible by three, so it drops to 210 and shows three whole digits, 999e210.
  const std::string big(213, '9');
  const Case cases[] = {
      {"0", "0", "0"},
      {"9999", "9,999", "9,999"},
      {"10000", "1.00e4", "10.0e3"},
      {"12345", "1.23e4", "12.3e3"},
      {"123456", "1.23e5", "123e3"},
      {"1999999999", "1.99e9", "1.99e9"},  // cut, never rounded up
      {"-12345", "-1.23e4", "-12.3e3"},
      {big.c_str(), "9.99e212", "999e210"},  // past the largest unit
      {"Infinity", "Infinity", "Infinity"},
  };
  // One buffer serves every call, so ChangeNumber has to replace its contents; text left over from
  // the previous case would fail the next comparison.
  std::string out;
  for (const Case& c : cases) {
    presentation::ChangeNumber(c.in, 1, Notation::Scientific, out);
    EXPECT_EQ(out, c.scientific) << c.in;
    presentation::ChangeNumber(c.in, 0, Notation::Engineering, out);
    EXPECT_EQ(out, c.engineering) << c.in;
  }
  presentation::ChangeNumber(presentation::formatWhole(1.5e40), 1, Notation::Scientific, out);
  EXPECT_EQ(out, "1.50e40");
}

TEST(Notation, TheChoiceRedrawsTheHudAndPricesAtOnceAndSurvivesARestart) {
  testsupport::TempDir dir;
  const std::string save = dir.file("save.db").string();
  std::string unitsGold, unitsPrice;
  {
    Comfort g(save);
    g.d().Language = 1;
    g.d().gold = 1.5e40;
    g.d().playerPowerCost = 1.2345e20;
    // Assigning playerPowerCost does not redraw the price label, so the update is asked for here,
    // before the price in units is read.
    if (UpgradeManager* um = UpgradeManager::instance) um->UpdateUpgradeCost();
    g.frames(1);
    unitsGold = g.ui().GoldText->text;
    unitsPrice = g.upgradePrice();
    EXPECT_EQ(unitsGold, "1J 5,000I");

    g.openSecondPage();
    // Each button shows its own sample.
    EXPECT_EQ(g.cm().NotationSample[0]->text, "1D 2,345C");
    EXPECT_EQ(g.cm().NotationSample[1]->text, "1.23e16");
    EXPECT_EQ(g.cm().NotationSample[2]->text, "12.3e15");
    g.tap("OptionManager.NotationBtn[1]");
    EXPECT_EQ(g.d().notation, 1);
    EXPECT_EQ(g.ui().GoldText->text, "1.50e40") << "the HUD under the page follows at once";
    g.closePages();
    EXPECT_EQ(g.upgradePrice(), "1.23e20");

    g.openSecondPage();
    g.tap("OptionManager.NotationBtn[0]");
    g.closePages();
    EXPECT_EQ(g.ui().GoldText->text, unitsGold) << "back to units: today's texts exactly";
    EXPECT_EQ(g.upgradePrice(), unitsPrice);

    g.openSecondPage();
    g.tap("OptionManager.NotationBtn[2]");
    ASSERT_TRUE(g.app.save(true));
  }
  // The block above has ended, so the first game is gone before this one opens the same save file.
  Comfort again(save);
  EXPECT_EQ(again.d().notation, 2);
  // Notation 2 keeps the exponent a multiple of three: 1.5e40 becomes 15.0e39.
  EXPECT_EQ(again.ui().GoldText->text, "15.0e39");
}

TEST(SecondPage, TheSwitchesStoreTheirKeysAndMarkTheSettingInForce) {
  struct Case {
    const char* button;
    // A pointer to member lets one loop check different DataCtrl fields; it is applied to the live
    // instance only after the tap.
    core::StoredInt DataCtrl::*key;
    int value;
    const char* mark;
  };
  const Case cases[] = {
      {"OptionManager.ReduceMotionOnBtn", &DataCtrl::reduceMotion, 1, "ReduceMotionOnCheck"},
      {"OptionManager.ReduceMotionOffBtn", &DataCtrl::reduceMotion, 0, "ReduceMotionOffCheck"},
      {"OptionManager.FrameCapOnBtn", &DataCtrl::frameCap, 1, "FrameCapOnCheck"},
      {"OptionManager.FrameCapOffBtn", &DataCtrl::frameCap, 0, "FrameCapOffCheck"},
  };
  Comfort g;
  g.openSecondPage();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    g.tap(c.button);
    EXPECT_EQ((g.d().*c.key).get(), c.value);
    EXPECT_TRUE(g.game().find(std::string("OptionManager.") + c.mark)->activeSelf());
  }
  // The table ends with the frame cap switched off, so it is turned on again before asking the
  // service.
  g.tap("OptionManager.FrameCapOnBtn");
  EXPECT_TRUE(core::frameCapOn()) << "what the window loop asks";
  // Back goes to the first page; the close button closes both.
  g.tap("OptionManager.OptionMorePanel.BackBtn");
  EXPECT_TRUE(g.shown("OptionManager.OptionMoreBtn"));
  EXPECT_FALSE(g.cm().pageShown());
}

TEST(Statistics, AWonFightAndA55DrawAreCountedAndThePageShowsThem) {
  challenge_test::Stage g(false);
  g.strong();
  g.winMatch(0, 0);
  // winMatch goes through winFight twice, yet the whole match adds one to the counter.
  EXPECT_EQ(g.d().statFightsWon, 1);
  EXPECT_EQ(g.d().statFightsLost, 0);
  // Taken before the reward is collected, so the difference below is the reward alone. The
  // equality also requires that nothing was counted as earned earlier in the match.
  const double gold = g.d().gold;
  g.tap("ChallengeManager.RewardBtn");
  EXPECT_DOUBLE_EQ(g.d().statGoldEarned, g.d().gold - gold) << "the match reward is gold earned";

  g.d().gem = 500;
  g.tap("PanelOnOffManager.BottomBtn[4]");
  g.tap("GachaManager.Gacha55Btn[0]");
  EXPECT_EQ(g.d().statDraws, 55);

  // 3725 seconds are 1 hour, 2 minutes and 5 seconds, shown as 1:02:05. Play time keeps counting
  // with game time, so a long run of frames between here and the page would change the text.
  g.d().playTime = 3725;
  g.tap("GachaManager.OkBtn[2]");
  g.tap("PanelOnOffManager.BottomBtn[4]");
  g.tap("OptionManager.OptionPanelOnOff");
  g.tap("OptionManager.OptionMoreBtn");
  g.tap("OptionManager.StatsBtn");
  ComfortManager& cm = *ComfortManager::instance;
  ASSERT_TRUE(cm.StatsPanel->activeSelf());
  EXPECT_EQ(cm.StatValue[4]->text, "1");
  EXPECT_EQ(cm.StatValue[7]->text, "55");
  EXPECT_EQ(cm.StatValue[11]->text, "1:02:05");
  EXPECT_EQ(cm.StatValue[12]->text, g.text(331)) << "no network date yet";
}

// Ten counted taps, on the screen or by Space.
double tenTaps(bool bySpace, int& taps, int& lifts) {
  Comfort g;
  // With all three critical chances at zero, the payout does not hang on critical hits and two
  // separate runs can be compared exactly. The sums must be recomputed for the change to take
  // effect.
  g.d().playerCriticalProbability = 0;
  g.d().playerSuperCriticalProbability = 0;
  g.d().playerUltraCriticalProbability = 0;
  PlayerManager::instance->AbilitySumUpdate();
  // True once the last tap's power is used up, the player is neither exhausted nor resetting, and
  // the gauge has caught up with its target. Waiting for this keeps the ten taps from running into
  // each other.
  auto ready = [&] {
    const PlayerController& pc = *PlayerController::instance;
    return ClickScreen::instance->clickPow <= 0 && !pc.isExhausted && !pc.isTrainingReset &&
           pc.currentTrainingGage >= pc.trainingDestiGage;
  };
  for (int t = 0; t < 10; ++t) {
    // The limit of 6000 frames keeps a game that never becomes ready from hanging the test; the
    // tap is then made anyway.
    for (int i = 0; i < 6000 && !ready(); ++i) g.frames(1);
    if (bySpace) {
      // Press and release get a frame each, so the next round starts with the key up and its press
      // is a new one.
      g.game().input().queueKey({true, "space"});
      g.frames(1);
      g.game().input().queueKey({false, "space"});
      g.frames(1);
    } else {
      g.tap("TapArea");
      g.frames(1);
    }
  }
  g.frames(600);  // every pickup lands
  taps = g.d().statTaps;
  lifts = g.d().statLifts;
  // A new game starts without gold and this run spends none, so the lifetime total must equal the
  // gold in hand.
  EXPECT_DOUBLE_EQ(g.d().statGoldEarned, g.d().gold);
  return g.d().gold;
}

TEST(Statistics, TenTapsBySpaceCountTenAndPayLikeTenOnTheScreen) {
  int screenTaps = 0, screenLifts = 0, spaceTaps = 0, spaceLifts = 0;
  const double screenGold = tenTaps(false, screenTaps, screenLifts);
  const double spaceGold = tenTaps(true, spaceTaps, spaceLifts);
  EXPECT_EQ(screenTaps, 10);
  EXPECT_EQ(spaceTaps, 10);
  // Guards the comparison below, which would also hold if neither run lifted anything.
  EXPECT_GT(screenLifts, 0);
  EXPECT_EQ(spaceLifts, screenLifts);
  EXPECT_GT(screenGold, 0);
  EXPECT_DOUBLE_EQ(spaceGold, screenGold);
}

// cameraDrift is the largest distance from the starting position seen in a frame, and tintChanges
// counts the frames in fever whose fill colour differs from the frame before.
struct FeverFight {
  double gold = 0;
  float cameraDrift = 0;
  int tintChanges = 0;
};

// A stage match won in fever; the camera and the fever tint watched every frame.
FeverFight feverFight(int calm) {
  challenge_test::Stage g(false);
  g.d().reduceMotion = calm;
  g.strong();
  g.d().feverCount = 199;
  g.startFight(0, 0);
  g.untilLive();
  FeverFight out;
  const engine::GameObject& camera = CameraShake::instance->gameObject();
  const engine::Vec2 still = camera.localPosition;
  engine::Color last = UIManager::instance->FeverSliderFill->color;
  // Gives up after 1800 frames, 30 seconds of game time. While the fight is live, taps fall on
  // frames 19, 39, 59 and so on, with nineteen plain frames before each.
  for (int f = 0; f < 60 * 30 && !g.shown("ChallengeManager.RewardBtn"); ++f) {
    // A few frames of a live fight before each winning tap, so that the camera would shake.
    if (g.live() && f % 20 == 19) g.tap("TapArea");
    else g.frames(1);
    const engine::Vec2 d = camera.localPosition - still;
    // The absolute values are added so that opposite movements on the two axes cannot cancel out,
    // and the maximum is kept because a shake may pass through the rest position.
    out.cameraDrift = std::max(out.cameraDrift, std::fabs(d.x) + std::fabs(d.y));
    const engine::Color c = UIManager::instance->FeverSliderFill->color;
    if (UIManager::instance->isFever && !(c == last)) ++out.tintChanges;
    // Updated outside fever too, so the step from the normal colour to the fever colour counts as
    // one change.
    last = c;
  }
  EXPECT_TRUE(UIManager::instance->isFever || g.d().feverCount > 0 || out.tintChanges > 0);
  g.tap("ChallengeManager.RewardBtn");
  // Read after the reward tap, so that the compared gold includes the reward.
  out.gold = g.d().gold;
  return out;
}

TEST(CalmerScreens, AFeverFightHasNoShakeNoPulseAndPaysTheSame) {
  const FeverFight lively = feverFight(0);
  const FeverFight calm = feverFight(1);
  EXPECT_GT(lively.cameraDrift, 0) << "the fight shakes the camera on a normal screen";
  // Entering fever can account for one change, so more than two shows that the tint really pulses.
  // The lively run is the control: without it, a fight that never moved anything would pass the
  // calm checks.
  EXPECT_GT(lively.tintChanges, 2);
  EXPECT_EQ(calm.cameraDrift, 0);
  EXPECT_LE(calm.tintChanges, 1) << "the tint takes the fever colour once and holds it";
  EXPECT_GT(calm.gold, 0);
  EXPECT_DOUBLE_EQ(calm.gold, lively.gold);
}

TEST(SaveButtons, ExportThenImportRoundTripsTheSaveThroughTheClipboard) {
  testsupport::TempDir dir;
  Comfort g(dir.file("save.db").string());
  std::string clipboard;
  // Both callbacks hold the local string by reference, so the test can read what the game copied
  // and swap what it will paste.
  core::appServices().setClipboard = [&](const std::string& s) { clipboard = s; };
  core::appServices().clipboardText = [&] { return clipboard; };
  g.d().gold = 777;
  g.d().statTaps = 5;
  g.openSecondPage();
  g.tap("OptionManager.ExportSaveBtn");
  ASSERT_FALSE(clipboard.empty());
  // With a save on disk, export also writes a file into the save's folder, holding the same text
  // as the clipboard.
  const auto file = dir.file(app::kExportFileName);
  EXPECT_EQ(testsupport::readFile(file), clipboard);
  EXPECT_EQ(g.cm().SaveStatusText->text, g.text(302) + "\n" + file.string());

  // Not a save: refused before any question.
  const std::string exported = clipboard;
  clipboard = "not a save";
  g.tap("OptionManager.ImportSaveBtn");
  EXPECT_FALSE(g.cm().importAsked());
  // rfind from position 0 is a prefix test: the status must begin with message 303, and whatever
  // follows is left open.
  EXPECT_EQ(g.cm().SaveStatusText->text.rfind(g.text(303), 0), 0u) << g.cm().SaveStatusText->text;

  // The real export: asked, then the game starts again on it.
  clipboard = exported;
  // Values that differ from the export make both outcomes visible: cancel must leave the 1, and
  // confirm must bring back 777 and 5.
  g.d().gold = 1;
  g.d().statTaps = 0;
  g.tap("OptionManager.ImportSaveBtn");
  ASSERT_TRUE(g.cm().importAsked());
  g.tap("OptionManager.ImportCancelBtn");
  EXPECT_EQ(g.d().gold, 1) << "cancel changes nothing";
  g.tap("OptionManager.ImportSaveBtn");
  g.tap("OptionManager.ImportConfirmBtn");
  g.frames(1);
  EXPECT_EQ(g.game().sceneName(), "Title");
  EXPECT_EQ(g.d().gold, 777);
  EXPECT_EQ(g.d().statTaps, 5);
}

TEST(SaveButtons, ADroppedFileIsAskedAboutAndAMemoryGameExportsToTheClipboardOnly) {
  testsupport::TempDir dir;
  Comfort g;
  std::string clipboard;
  core::appServices().setClipboard = [&](const std::string& s) { clipboard = s; };
  g.d().gold = 4242;
  g.openSecondPage();
  g.tap("OptionManager.ExportSaveBtn");
  // This game was started without a save path, so the status is message 336 alone, with no file
  // path after it.
  EXPECT_EQ(g.cm().SaveStatusText->text, g.text(336));
  // The text captured from the clipboard becomes the dropped file, which shows that both ways of
  // importing accept the same format.
  testsupport::writeFile(dir.file("dropped.txt"), clipboard);
  g.closePages();

  g.d().gold = 1;
  g.app.dropSaveFile(dir.file("dropped.txt").string());
  g.frames(1);
  ASSERT_TRUE(g.cm().importAsked());
  g.tap("OptionManager.ImportConfirmBtn");
  EXPECT_EQ(g.d().gold, 4242);

  // A file that is not there is told about on the second page.
  g.game().loadScene("Main");
  g.frames(2);
  g.app.dropSaveFile(dir.file("missing.txt").string());
  g.frames(1);
  EXPECT_FALSE(g.cm().importAsked());
  // Nothing here tapped the page open; the failed drop has to open it by itself so that the player
  // sees the message.
  EXPECT_TRUE(g.cm().OptionMorePanel->activeSelf());
  EXPECT_EQ(g.cm().SaveStatusText->text.rfind(g.text(303), 0), 0u);
}

}  // namespace
