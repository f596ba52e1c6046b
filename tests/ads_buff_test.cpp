// Rewarded videos and the ad buffs through the real game and the real local
// video overlay: what a watched video pays, what a closed one does not, the
// stored countdowns (shown on the ads panel, ticking once per game second,
// surviving a restart of the SQLite save), the doubled stats and auto touch.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/game_app.h"
#include "challenges/challenge_manager.h"
#include "core/data_ctrl.h"
#include "core/player_manager.h"
#include "engine/game.h"
#include "localization/language_manager.h"
#include "platform/ad_service.h"
#include "presentation/message_manager.h"
#include "presentation/panel_on_off_manager.h"
#include "presentation/ui_manager.h"
#include "rewards/ads_buff_manager.h"
#include "rewards/implementation.h"
#include "headless_game.h"
#include "test_support.h"

namespace {

struct AdsGame {
  explicit AdsGame(bool testMode, const std::string& save = {})
      : app(std::make_unique<app::GameApp>(testsupport::gameOptions(testMode, save))) {
    app->start();
    app->stepFrame();
  }
  std::unique_ptr<app::GameApp> app;
  engine::Game& game() { return app->game(); }
  DataCtrl& d() { return *DataCtrl::dataCtrl; }
  AdsBuffManager& ads() { return *AdsBuffManager::instance; }
  void frames(int n) {
    for (int i = 0; i < n; ++i) app->stepFrame();
  }
  void tap(const std::string& name) {
    engine::GameObject* w = game().findWidget(name);
    ASSERT_NE(w, nullptr) << name;
    game().pressWidget(*w);
    game().releaseWidget(*w);
    app->stepFrame();
  }
  void openPanel() {
    if (!PanelOnOffManager::instance->isShown(PanelOnOffManager::kAdsBuff)) tap("PanelOnOffManager.PanelBtn[7]");
    ASSERT_TRUE(PanelOnOffManager::instance->isShown(PanelOnOffManager::kAdsBuff));
  }
  // The row's video button, then the whole video: the overlay runs out and reports.
  void watch(int row) {
    openPanel();
    tap("AdsBuffManager.AdsBtnImage[" + std::to_string(row) + "]");
    ASSERT_TRUE(app->ads().isShowing());
    frames(static_cast<int>(platform::LocalAdService::kVideoSeconds * 60) + 2);
    ASSERT_FALSE(app->ads().isShowing());
  }
  std::string rowText(int row) { return ads().AdsBtnText[row]->text; }
  int clips(const std::string& clip) {
    int n = 0;
    for (const auto& c : game().playedClips()) n += c == clip;
    return n;
  }
};

TEST(AdsBuff, RandomGemVideoPaysFiftyToHundredAndItsRowCountsDownOncePerSecond) {
  AdsGame g(false);
  g.openPanel();
  EXPECT_EQ(g.rowText(0), LanguageManager::languageManager->text(141));
  EXPECT_EQ(g.ads().AdsNameText[0]->text, LanguageManager::languageManager->text(137));
  EXPECT_EQ(g.ads().AdsInfoText[3]->text, LanguageManager::languageManager->text(146));
  const int gemBefore = g.d().gem;
  g.watch(0);
  const int paid = g.d().gem - gemBefore;
  EXPECT_GE(paid, 50);
  EXPECT_LE(paid, 100);
  EXPECT_EQ(paid, g.ads().adsGem);
  EXPECT_EQ(MessageManager::instance->lastKind, 4);
  EXPECT_NE(MessageManager::instance->MessageText->text.find(std::to_string(paid)), std::string::npos);
  EXPECT_EQ(g.d().adsSum, 1);
  EXPECT_EQ(g.ads().adsKind, 0);
  EXPECT_EQ(g.ads().AdsBtnImage[0]->sprite, g.ads().ApplyImage);

  // The label changes exactly once every 60 frames: 5:00, 4:59, 4:58 ...
  std::string shown = g.rowText(0);
  EXPECT_TRUE(shown == "5:00" || shown == "4:59") << shown;
  int lastChange = -1, changes = 0;
  for (int f = 0; f < 200; ++f) {
    g.frames(1);
    if (g.rowText(0) == shown) continue;
    if (lastChange >= 0) {
      EXPECT_EQ(f - lastChange, 60) << "frame " << f;
    }
    lastChange = f;
    shown = g.rowText(0);
    ++changes;
  }
  EXPECT_GE(changes, 3);

  // Again before 0:00: only the refusal, no video.
  g.game().clearPlayedClips();
  const int gemAfter = g.d().gem;
  g.tap("AdsBuffManager.AdsBtnImage[0]");
  EXPECT_FALSE(g.app->ads().isShowing());
  EXPECT_EQ(g.clips("BtnNo01Efx"), 1);
  g.frames(400);
  EXPECT_EQ(g.d().gem, gemAfter);
  EXPECT_EQ(g.d().adsSum, 1);
}

TEST(AdsBuff, AClosedVideoPaysNothingAndItsKindIsReplacedByTheNextRequest) {
  AdsGame g(true);
  const int gemBefore = g.d().gem;
  g.openPanel();
  g.tap("AdsBuffManager.AdsBtnImage[0]");
  g.frames(120);
  g.tap("AdOverlay.CloseBtn");
  g.frames(10);
  EXPECT_FALSE(g.app->ads().isShowing());
  EXPECT_EQ(g.d().gem, gemBefore);
  EXPECT_EQ(g.d().adsSum, 0);
  EXPECT_EQ(g.d().adsRandomGemRemainTime, 0);
  EXPECT_EQ(g.ads().adsKind, 1);  // pending until the next request
  EXPECT_EQ(g.rowText(0), LanguageManager::languageManager->text(141));

  // The next video asks for double ability: that is what it pays, and only that.
  g.watch(2);
  EXPECT_EQ(g.d().gem, gemBefore);
  EXPECT_EQ(g.d().adsRandomGemRemainTime, 0);
  EXPECT_GT(g.d().adsX2BuffRemainTime, 0);
  EXPECT_EQ(g.d().adsSum, 1);
  EXPECT_EQ(MessageManager::instance->lastKind, 6);
}

TEST(AdsBuff, DoubleAbilityDoublesThreeStatsAtOnceAndEndsInTheStepThatReachesZero) {
  AdsGame g(true);
  PlayerManager& pm = *PlayerManager::instance;
  const double power = pm.playerPowerSum, hp = pm.playerMaxHpSum, restore = pm.playerRestoreHpSum;
  const double gold = pm.goldRewardSum;
  g.watch(2);
  EXPECT_GE(g.d().adsX2BuffRemainTime, 19);  // test mode: 20 s
  EXPECT_DOUBLE_EQ(pm.playerPowerSum, 2 * power);
  EXPECT_DOUBLE_EQ(pm.playerMaxHpSum, 2 * hp);
  EXPECT_DOUBLE_EQ(pm.playerRestoreHpSum, 2 * restore);
  EXPECT_DOUBLE_EQ(pm.goldRewardSum, gold);
  // The HUD's button shows with its radial fill.
  engine::GameObject* x2 = g.game().find("UIManager.AdsBuffx2Btn");
  ASSERT_NE(x2, nullptr);
  EXPECT_TRUE(x2->activeSelf());
  EXPECT_NEAR(UIManager::instance->AdsBuffx2BtnSlider->fillAmount, g.d().adsX2BuffRemainTime / 20.0f, 0.051f);
  // A stat update in between keeps the doubling.
  pm.AbilitySumUpdate();
  EXPECT_DOUBLE_EQ(pm.playerPowerSum, 2 * power);

  int frames = 0;
  while (g.d().adsX2BuffRemainTime > 0 && frames < 30 * 60) {
    EXPECT_DOUBLE_EQ(pm.playerPowerSum, 2 * power);
    g.frames(1);
    ++frames;
  }
  EXPECT_GE(frames, 18 * 60);
  EXPECT_DOUBLE_EQ(pm.playerPowerSum, power);
  EXPECT_DOUBLE_EQ(pm.playerMaxHpSum, hp);
  EXPECT_DOUBLE_EQ(pm.playerRestoreHpSum, restore);
  g.frames(1);
  EXPECT_FALSE(x2->activeSelf());

  // Double gold and experience: the pickups' rewards, not the power.
  g.watch(3);
  EXPECT_DOUBLE_EQ(pm.goldRewardSum, 2 * gold);
  EXPECT_DOUBLE_EQ(pm.playerPowerSum, power);
  EXPECT_EQ(MessageManager::instance->lastKind, 7);
}

TEST(AdsBuff, AutoTouchTapsInTrainingPausesWithItsToggleAndStopsForAChallenge) {
  AdsGame g(true);
  g.d().playerMaxHp = 1e9;  // a long session never exhausts the player
  PlayerManager::instance->AbilitySumUpdate();
  g.d().playerCurrentHp = PlayerManager::instance->playerMaxHpSum;
  engine::GameObject* toggle = g.game().find("UIManager.AutoBtn");
  ASSERT_NE(toggle, nullptr);
  EXPECT_FALSE(toggle->activeSelf());

  g.watch(1);
  EXPECT_TRUE(g.ads().isAuto);
  EXPECT_EQ(MessageManager::instance->lastKind, 5);
  g.tap("PanelOnOffManager.Xbtn");
  EXPECT_TRUE(toggle->activeSelf());
  EXPECT_EQ(toggle->image->color, engine::Color::white());
  float fever = g.d().feverCount;
  g.frames(120);
  EXPECT_GE(g.d().feverCount - fever, 3.0f);  // counted taps without a finger

  // Paused: no taps, the countdown keeps running.
  g.tap("UIManager.AutoBtn");
  EXPECT_FALSE(g.ads().isAuto);
  EXPECT_EQ(toggle->image->color, AdsBuffManager::kAutoOffGrey);
  const int remain = g.d().adsAutoTouchRemainTime;
  fever = g.d().feverCount;
  g.frames(180);
  EXPECT_EQ(g.d().feverCount, fever);
  EXPECT_LE(g.d().adsAutoTouchRemainTime, remain - 2);

  // On again; a challenge switches it off and the toggle then refuses with message 15.
  g.tap("UIManager.AutoBtn");
  EXPECT_TRUE(g.ads().isAuto);
  ChallengeManager::instance->isChallenge = true;
  g.frames(1);
  EXPECT_FALSE(g.ads().isAuto);
  g.tap("UIManager.AutoBtn");
  EXPECT_FALSE(g.ads().isAuto);
  EXPECT_EQ(MessageManager::instance->lastKind, 15);
  ChallengeManager::instance->isChallenge = false;

  // Time out: the toggle may switch on, but the routine ends it within a second.
  g.tap("UIManager.AutoBtn");
  while (g.d().adsAutoTouchRemainTime > 0) g.frames(1);
  g.frames(61);
  EXPECT_FALSE(g.ads().isAuto);
  EXPECT_FALSE(toggle->activeSelf());
}

TEST(AdsBuff, CountdownsSurviveARestartOfTheSaveAndStandStillWhileClosed) {
  testsupport::TempDir dir;
  const std::string save = dir.file("save.db").string();
  int remainAtClose = 0;
  double power = 0;
  {
    AdsGame g(true, save);
    power = PlayerManager::instance->playerPowerSum;
    g.watch(2);
    g.frames(5 * 60);
    remainAtClose = g.d().adsX2BuffRemainTime;
    EXPECT_GT(remainAtClose, 10);
    g.app->onQuit();
  }
  {
    AdsGame g(true, save);
    // The first countdown step of the new run may already have taken its second.
    EXPECT_GE(g.d().adsX2BuffRemainTime, remainAtClose - 1);
    EXPECT_LE(g.d().adsX2BuffRemainTime, remainAtClose);
    EXPECT_DOUBLE_EQ(PlayerManager::instance->playerPowerSum, 2 * power);
    g.openPanel();
    const int left = g.d().adsX2BuffRemainTime;
    EXPECT_EQ(g.rowText(2), "0:" + std::string(left < 10 ? "0" : "") + std::to_string(left));
  }
}

// With the package bought, auto touch is the player's for good: on from the
// start, its row reads "permanent" and plays no video, the toggle keeps it.
TEST(AdsBuff, ThePackageKeepsAutoTouchWithoutVideos) {
  testsupport::TempDir dir;
  const std::string save = dir.file("save.db").string();
  {
    AdsGame g(true, save);
    g.d().packageItemLv = 1;
    g.app->onQuit();
  }
  AdsGame g(true, save);
  EXPECT_TRUE(g.ads().isAuto);
  EXPECT_EQ(g.d().adsAutoTouchRemainTime, 20);
  g.openPanel();
  EXPECT_EQ(g.rowText(1), LanguageManager::languageManager->text(142));
  EXPECT_EQ(g.ads().AdsBtnImage[1]->sprite, g.ads().ApplyImage);
  EXPECT_FALSE(g.ads().AutoTouchBtnAdsImage->activeSelf());
  g.game().clearPlayedClips();
  g.tap("AdsBuffManager.AdsBtnImage[1]");
  EXPECT_FALSE(g.app->ads().isShowing());
  EXPECT_EQ(g.clips("BtnNo01Efx"), 1);
  g.frames(25 * 60);
  EXPECT_TRUE(g.ads().isAuto) << "no countdown with the package";
  g.tap("PanelOnOffManager.Xbtn");
  g.tap("UIManager.AutoBtn");
  EXPECT_FALSE(g.ads().isAuto);
  EXPECT_EQ(g.d().adsAutoTouchRemainTime, 0);
  EXPECT_EQ(g.clips("TurnOff"), 1);
  g.tap("UIManager.AutoBtn");
  EXPECT_TRUE(g.ads().isAuto);
  EXPECT_EQ(g.d().adsAutoTouchRemainTime, 20);
}

// The kinds other screens ask for: each completed video is counted and its
// kind cleared; the daily extra reward and the free-draw cool-downs are paid
// here; an unknown kind is neither paid nor counted.
TEST(AdsBuff, EveryKindIsCountedOnceAndTheDailyVideoPaysItsGems) {
  AdsGame g(true);
  g.d().dailyRewardGem = 300;
  struct Case {
    int kind;
    bool counted;
  };
  const Case cases[] = {{5, true}, {7, true}, {8, true}, {9, true}, {10, true}, {11, true}, {12, true}, {0, false}, {13, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    const int sum = g.d().adsSum, gem = g.d().gem;
    g.ads().adsKind = c.kind;
    Implementation::implementation->ShowRewardedVideo();
    g.frames(static_cast<int>(platform::LocalAdService::kVideoSeconds * 60) + 2);
    EXPECT_EQ(g.d().adsSum, sum + (c.counted ? 1 : 0));
    EXPECT_EQ(g.ads().adsKind, 0);
    if (c.kind == 11) {
      EXPECT_EQ(g.d().gem, gem + 300);
      EXPECT_EQ(g.d().adsRewardReceived, 1);
      EXPECT_EQ(MessageManager::instance->lastKind, 33);
    } else {
      EXPECT_EQ(g.d().gem, gem);
    }
    if (c.kind == 10) {
      // The free draws cool down for 10 s in test mode.
      EXPECT_GE(g.d().adsGachaRelicRemainTime, 1);
      EXPECT_LE(g.d().adsGachaRelicRemainTime, 10);
    }
  }
}

}  // namespace
