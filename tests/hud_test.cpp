// The HUD of the gym: amounts through the number formatting, the bars, the
// add-amount texts, the fever blink, the challenge and ad-buff buttons, the
// captions after a language change, the message table and the music; and the
// training screen drawn off-screen at rest, mid-lift, in fever and in gold mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "challenges/challenge_manager.h"
#include "core/data_ctrl.h"
#include "core/game_manager.h"
#include "core/player_manager.h"
#include "dumbbells/dumbbell_manager.h"
#include "engine/game.h"
#include "items/item_manager.h"
#include "localization/language_manager.h"
#include "localization/phrases.h"
#include "presentation/audio_manager.h"
#include "presentation/message_manager.h"
#include "presentation/number_format.h"
#include "presentation/ui_manager.h"
#include "training/click_screen.h"
#include "training/gold_mode_manager.h"
#include "training/player_controller.h"
#include "training/reward_spawn_move.h"

#if __has_include(<SDL.h>)
#include "frontend/screenshot.h"
// Set only where the SDL header is found. Without it the drawing tests at the end drop out and the
// rest of the HUD tests still build.
#define HUD_TEST_CAN_DRAW 1
#endif

namespace training_test {  // training_test.cpp
// These must match the definitions in training_test.cpp and stay outside the unnamed namespace. A
// changed parameter list there shows up only when linking.
app::Options options();
void start(app::GameApp& app);
void noCriticals();
std::vector<RewardSpawnMove*> pickups();
}  // namespace training_test

namespace {

// Starts a whole game and fixes the language to 1. LocalizeChanged has to follow the assignment,
// because captions are rewritten by that call and not by the field, and the frame after it lets
// the HUD take over the values. The accessors below go through static instance pointers, so a test
// should hold one Hud at a time.
struct Hud {
  Hud() : app(training_test::options()) {
    training_test::start(app);
    training_test::noCriticals();
    DataCtrl::dataCtrl->Language = 1;
    LanguageManager::languageManager->LocalizeChanged();
    app.stepFrame();
  }
  app::GameApp app;
  engine::Game& game() { return app.game(); }
  DataCtrl& d() { return *DataCtrl::dataCtrl; }
  UIManager& ui() { return *UIManager::instance; }
  PlayerManager& pm() { return *PlayerManager::instance; }
  PlayerController& pc() { return *PlayerController::instance; }
  MessageManager& mm() { return *MessageManager::instance; }
  AudioManager& audio() { return *AudioManager::instance; }
  const std::string& text(int n) { return LanguageManager::languageManager->text(n); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) app.stepFrame();
  }
  // Press and release fall in the same frame, so this is a tap and not a hold; the step afterwards
  // lets the game act on it.
  void tapArea() {
    game().pressWidget(*game().findWidget("TapArea"));
    game().releaseWidget(*game().findWidget("TapArea"));
    app.stepFrame();
  }
  // True when the next tap will count: the power of the last click is used up, the player is
  // neither exhausted nor lowering the arm, and the gauge has caught up with its target. A tap
  // before that would make the number of counted taps unpredictable.
  bool ready() {
    return ClickScreen::instance->clickPow <= 0 && !pc().isExhausted && !pc().isTrainingReset &&
           pc().currentTrainingGage >= pc().trainingDestiGage;
  }
  void countedTap() {
    // The frame limit keeps a gauge that never gets ready from hanging the run. The tap is then
    // made anyway and the test's own checks fail.
    for (int i = 0; i < 6000 && !ready(); ++i) app.stepFrame();
    tapArea();
  }
  // One whole lift from a lowered arm.
  void lift() {
    while (pc().isTrainingReset) app.stepFrame();
    // isTrainingReset turning true marks the end of the lift. Until then the loop taps whenever a
    // tap counts and otherwise lets a frame pass. Since ready() is false while the player is
    // exhausted, tests raise the HP before calling this.
    while (!pc().isTrainingReset) {
      if (ready()) tapArea();
      else app.stepFrame();
    }
  }
  // Uses the same formatter as the HUD, so a comparison with it shows only that the HUD formats
  // the right value. The literal strings in the tests pin the format itself.
  std::string amount(double v) { return presentation::amountText(v, d().Language); }
};

TEST(Hud, AmountsGoThroughTheNumberFormattingInTheCurrentLanguage) {
  Hud h;
  EXPECT_EQ(h.ui().LvText->text, "Lv.1");
  // Digits are grouped in fours and the two highest groups are shown: 1|2345|6789 becomes "1B
  // 2,345A" and the 6789 is dropped, while 1|2345 keeps all its digits as "1A 2,345".
  h.d().gold = 123456789;
  h.d().gem = 12345;
  h.frames(1);
  EXPECT_EQ(h.ui().GoldText->text, "1B 2,345A");
  EXPECT_EQ(h.ui().GemText->text, "1A 2,345");
  EXPECT_EQ(h.ui().GemSubText->text, "") << "the second gem text is off by default";
  h.d().isGemTextSub = 1;
  h.frames(1);
  EXPECT_EQ(h.ui().GemSubText->text, "1A 2,345");
  // HP: current / maximum, each written whole and shortened.
  EXPECT_EQ(h.ui().PlayerHpSldierText->text, h.amount(h.d().playerCurrentHp) + " / " + h.amount(h.pm().playerMaxHpSum));
  EXPECT_EQ(h.ui().PlayerHpSldierText->text, "10 / 10");

  struct Case {
    int language;
    const char* gold;
  } cases[] = {{0, "1억 2,345만"}, {2, "1億 2,345満"}, {3, "1億 2,345満"}, {4, "1B 2,345A"}};
  for (const Case& c : cases) {
    // Only the field is changed, without LocalizeChanged: amounts must pick up the new units on
    // the next frame by themselves.
    h.d().Language = c.language;
    h.frames(1);
    EXPECT_EQ(h.ui().GoldText->text, c.gold) << c.language;
    EXPECT_EQ(h.ui().ChangeNumber("10000"), presentation::ChangeNumber("10000", c.language));
    // Compared by address, so the HUD has to point at the shared unit table and not hold a copy.
    EXPECT_EQ(h.ui().unit, &presentation::unitListFor(c.language));
  }
}

TEST(Hud, ThePlusAmountPopsAtOneAndAHalfShrinksInFiveFramesAndClearsAfterASecond) {
  Hud h;
  // Plenty of HP keeps the player from tiring during lift(). AbilitySumUpdate must run before the
  // next line, which fills the current HP from the sum it works out.
  h.d().playerMaxHp = 1e6;
  h.pm().AbilitySumUpdate();
  h.d().playerCurrentHp = h.pm().playerMaxHpSum;
  h.lift();
  // Wait for the gold pickup to land.
  const double gold = h.d().gold;
  // Gold is paid when the pickup lands, some frames after the lift, so the loop stops on the very
  // frame the amount changes.
  int frames = 0;
  while (h.d().gold == gold && frames++ < 1200) h.app.stepFrame();
  ASSERT_GT(h.d().gold, gold);
  EXPECT_EQ(h.ui().GoldAddAmountText->text, "+" + h.amount(h.pm().goldRewardSum));
  EXPECT_EQ(h.ui().GoldAddAmountText->text, "+10");
  engine::GameObject& pop = *h.ui().GoldAddAmountTextTransform;
  // Shrinking from 1.5 to 1 in five frames takes about 0.1 a frame, so 1.3 leaves room for a step
  // already taken on this frame.
  EXPECT_GT(pop.localScale.x, 1.3f);
  h.frames(5);
  EXPECT_LE(pop.localScale.x, 1.0f + 1e-5f);
  const float settled = pop.localScale.x;
  h.frames(3);
  EXPECT_EQ(pop.localScale.x, settled) << "no shrinking below 1";
  // 5 + 3 + 55 = 63 frames since the gold came in, just over a second at 60 frames a second.
  h.frames(55);
  EXPECT_EQ(h.ui().GoldAddAmountText->text, "") << "cleared one second after the last gold";
}

TEST(Hud, TheExperienceBarScalesItsRangeFromLevelOneHundredTwenty) {
  Hud h;
  // The float constant is widened to double on purpose: 1e-30f is not exactly 1e-30, and the
  // expected range should carry the same rounding.
  const double scale = static_cast<double>(1e-30f);
  for (int lv : {119, 120}) {
    h.d().playerLv = lv;
    // lvExp is indexed by the current level and holds what that level needs for the next, so a
    // quarter of it must fill a quarter of the bar.
    h.d().currentExp = GameManager::instance->lvExp[lv] / 4;
    h.ui().SliderSetting();
    h.frames(1);
    SCOPED_TRACE(lv);
    const double k = lv >= 120 ? scale : 1.0;
    EXPECT_FLOAT_EQ(h.ui().ExpSlider->maxValue, static_cast<float>(GameManager::instance->lvExp[lv] * k));
    EXPECT_NEAR(h.ui().ExpSlider->normalized(), 0.25f, 1e-4) << "the fill fraction is the same either way";
  }
  EXPECT_EQ(h.ui().LvText->text, "Lv.120");
  h.d().playerLv = 1000;
  h.frames(1);
  EXPECT_EQ(h.ui().LvText->text, "Lv.1000(Max)");
  // At the cap there is no next level, so the bar keeps the requirement of level 999.
  EXPECT_FLOAT_EQ(h.ui().ExpSlider->maxValue, static_cast<float>(GameManager::instance->lvExp[999] * scale));
}

TEST(Hud, TheBarsFillByTheStoredFractionAtEveryLevelAndAnyHp) {
  Hud h;
  // This is the image that gets drawn, checked apart from the slider's own range. Scaling by 1e-30
  // stretches a float's limit of about 3.4e38 only to requirements of about 3.4e68, so the fill
  // has to come from the stored doubles.
  const engine::Image& expFill = *h.game().find("ExpSliderFill")->image;
  // Past level 223 the bar's float range overflows even scaled; the fill does not.
  for (int lv : {119, 120, 224, 500, 999}) {
    h.d().playerLv = lv;
    h.d().currentExp = GameManager::instance->lvExp[lv] * 0.37;
    h.frames(1);
    EXPECT_NEAR(expFill.fillAmount, 0.37f, 1e-6) << "level " << lv;
  }
  h.d().playerLv = 1000;
  h.d().currentExp = GameManager::instance->lvExp[999] * 0.5;
  h.frames(1);
  EXPECT_NEAR(expFill.fillAmount, 0.5f, 1e-6) << "at the cap, against the last level's requirement";

  // An HP beyond the float range: the bar still shows the share left.
  h.d().playerMaxHp = 1e300;
  h.pm().AbilitySumUpdate();
  // Makes sure the HP really is beyond the largest float; otherwise the check below would prove
  // nothing.
  ASSERT_GT(h.pm().playerMaxHpSum, 3.4e38);
  h.d().playerCurrentHp = h.pm().playerMaxHpSum * 0.6;
  h.frames(1);
  EXPECT_NEAR(h.ui().HpSliderFillColor->fillAmount, 0.6f, 1e-4);
  // Exhausted, the bar turns a red far from its usual one.
  h.pc().isExhausted = true;
  h.frames(1);
  const engine::Color a = h.ui().HpSliderFillColor->color, b = h.ui().HpSliderOriginalColor;
  // The channel differences are added up, so the sum can reach 3 and a slight change of shade
  // stays below 0.6.
  EXPECT_GT(std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b), 0.6f);
}

TEST(Hud, ALevelUpPopsTheFigureAndBurstsOnItThenLeavesItAsItWas) {
  Hud h;
  engine::GameObject& figure = *h.pc().PlayerTrasform;
  // A copy, not a reference: the end of the test compares against the scale from before the
  // level-up.
  const engine::Vec2 rest = figure.localScale;
  // Exactly the requirement and no more, so reaching it must be enough to level up.
  h.d().currentExp = GameManager::instance->lvExp[1];
  float top = 0;
  bool burst = false;
  // The peak frame is not known beforehand, so the largest scale over 20 frames is kept, measured
  // against the resting scale because that need not be 1.
  for (int i = 0; i < 20; ++i) {
    h.frames(1);
    top = std::max(top, figure.localScale.x / rest.x);
    // Looked up again on each frame and checked for null, since the star may not exist until the
    // burst begins.
    const engine::GameObject* star = h.game().find("LevelUpStar0");
    burst = burst || (star && star->activeInHierarchy());
  }
  EXPECT_EQ(h.d().playerLv, 2);
  EXPECT_GT(top, 1.08f) << "the figure swells visibly";
  EXPECT_TRUE(burst);
  h.frames(40);
  EXPECT_EQ(figure.localScale, rest);
  EXPECT_FALSE(h.game().find("LevelUpStar0")->activeInHierarchy());
}

TEST(Hud, FeverBlinksTheGaugeAndHpBarEveryStepAndRestsAfterwards) {
  Hud h;
  // The gauge is full at 200, so a single counted tap starts the fever.
  h.d().feverCount = 199;
  h.game().clearPlayedClips();
  h.countedTap();
  ASSERT_TRUE(h.ui().isFever);
  EXPECT_EQ(h.audio().BGMSource->clip, "FeverBGM");
  // The first step of the routine only waits; then the colours flip every 0.05 s.
  std::vector<engine::Color> seen, hp;
  std::vector<std::string> flames;
  for (int i = 0; i < 4; ++i) {
    // Three frames make one blink step of 0.05 s, so each pass of the loop samples one step: fever
    // colour, white, fever colour, white. Four steps take the count from 200 to 196.
    h.frames(3);
    seen.push_back(h.ui().FeverSliderFill->color);
    hp.push_back(h.ui().HpSliderFillColor->color);
    flames.push_back(h.ui().FeverImage->sprite);
  }
  EXPECT_EQ(seen[0], h.ui().feverColor);
  EXPECT_EQ(seen[1], engine::Color::white());
  EXPECT_EQ(seen[2], h.ui().feverColor);
  EXPECT_EQ(hp[0], h.ui().HpSliderOriginalColor) << "the HP bar blinks with it";
  EXPECT_EQ(hp[1], engine::Color::white());
  EXPECT_EQ(flames[0], "FeverEffect01");
  EXPECT_EQ(flames[1], "FeverEffect02");
  EXPECT_FLOAT_EQ(h.d().feverCount, 196) << "one point per step";
  // One more frame lets the slider take over the count just checked.
  h.frames(1);
  EXPECT_FLOAT_EQ(h.ui().FeverSlider->value, 196);
  EXPECT_NEAR(h.ui().FeverSliderFill->fillAmount, 196.0f / 200, 1e-5);
  // 200 steps of three frames cover a complete fever, so the 196 points left run out with a little
  // to spare.
  h.frames(200 * 3);
  EXPECT_FALSE(h.ui().isFever);
  EXPECT_EQ(h.ui().FeverSliderFill->color, UIManager::kFeverRestColor);
  EXPECT_FALSE(h.ui().FeverEffectObj->activeSelf());
  EXPECT_EQ(h.audio().BGMSource->clip, "MainBGM");
}

TEST(Hud, MusicReturnsToWhatStillRunsWhenFeverOrGoldModeEnds) {
  Hud h;
  // Gold mode first, fever inside it: the fever's end goes back to gold-mode music.
  h.d().goldModeCount = 300;
  GoldModeManager::instance->GoldModeBtn();
  ASSERT_TRUE(GoldModeManager::instance->isGoldMode);
  EXPECT_EQ(h.audio().BGMSource->clip, "GoldModeBGM");
  h.d().feverCount = 199;
  h.countedTap();
  ASSERT_TRUE(h.ui().isFever);
  EXPECT_EQ(h.audio().BGMSource->clip, "FeverBGM");
  // The fever (about 10 s) ends inside the gold mode (about 13 s).
  for (int i = 0; i < 900 && h.ui().isFever; ++i) h.app.stepFrame();
  // Guards the order the test depends on: the fever has to end first, or the music check after it
  // would say nothing about returning to gold mode.
  ASSERT_TRUE(GoldModeManager::instance->isGoldMode);
  EXPECT_EQ(h.audio().BGMSource->clip, "GoldModeBGM");
  for (int i = 0; i < 900 && GoldModeManager::instance->isGoldMode; ++i) h.app.stepFrame();
  EXPECT_EQ(h.audio().BGMSource->clip, "MainBGM");

  // Gold mode ending inside a fever leaves the fever music on.
  h.d().feverCount = 199;
  h.countedTap();
  ASSERT_TRUE(h.ui().isFever);
  h.d().goldModeCount = 2;
  GoldModeManager::instance->isGoldMode = false;
  h.d().goldModeCount = 300;
  GoldModeManager::instance->GoldModeBtn();
  EXPECT_EQ(h.audio().BGMSource->clip, "FeverBGM") << "fever music keeps playing as gold mode starts";
  // Cutting the gauge to its last point ends gold mode within six frames, long before the fever is
  // over.
  h.d().goldModeCount = 1;
  h.frames(6);
  EXPECT_FALSE(GoldModeManager::instance->isGoldMode);
  EXPECT_EQ(h.audio().BGMSource->clip, "FeverBGM");
}

TEST(Hud, TheGoldModeButtonLightsUpWhenFullAndFillsWithTheGauge) {
  Hud h;
  engine::Image& btn = *GoldModeManager::instance->GoldModeBtnImage;
  h.d().goldModeCount = 150;
  h.frames(1);
  EXPECT_EQ(btn.color, GoldModeManager::kChargingGrey);
  EXPECT_FLOAT_EQ(btn.fillAmount, 0.5f);
  // The count of messages shown is noted so that the half-full press can be proved to bring up no
  // message either.
  const int shown = h.mm().shownCount;
  GoldModeManager::instance->GoldModeBtn();
  EXPECT_FALSE(GoldModeManager::instance->isGoldMode) << "a half gauge does nothing";
  EXPECT_EQ(h.mm().shownCount, shown);
  h.d().goldModeCount = 300;
  h.frames(1);
  EXPECT_EQ(btn.color, engine::Color::white());
  EXPECT_FLOAT_EQ(btn.fillAmount, 1);
}

TEST(Hud, ChallengeButtonsShowTheirCoolDownOrTheirCaption) {
  Hud h;
  // Three different values, so a button reading another one's timer would show the wrong number or
  // caption.
  h.d().challengeCoolTimeRemain = 5;
  h.d().bjChallengeCoolTimeRemain = 0;
  h.d().dumbbellchallengeCoolTimeRemain = 12;
  h.frames(1);
  EXPECT_EQ(h.ui().ChallengeBtnText->text, "5" + h.text(22));
  EXPECT_EQ(h.ui().ChallengeBtnImage->color, UIManager::kCoolDownGrey);
  EXPECT_EQ(h.ui().BjChallengeBtnText->text, h.text(263)) << "a cool-down of 0 is ready";
  EXPECT_EQ(h.ui().BjChallengeBtnImage->color, engine::Color::white());
  EXPECT_EQ(h.ui().DumbbellChallengeBtnText->text, "12" + h.text(22));
  h.d().challengeCoolTimeRemain = 0;
  h.d().dumbbellchallengeCoolTimeRemain = 0;
  h.frames(1);
  EXPECT_EQ(h.ui().ChallengeBtnText->text, h.text(7));
  EXPECT_EQ(h.ui().ChallengeBtnImage->sprite, h.ui().ChallengeBtnSprite);
  // Follows the HUD's own choice: the first entry of the list, or 0 when the list is empty.
  const int level = ChallengeManager::instance->dumbbellChallengeLv.empty() ? 0 : ChallengeManager::instance->dumbbellChallengeLv[0];
  EXPECT_EQ(h.ui().DumbbellChallengeBtnText->text, "x" + std::to_string(level) + " " + h.text(6));
  // While a challenge runs, the same button becomes the way to give up, with another caption and
  // sprite.
  ChallengeManager::instance->isChallenge = true;
  h.frames(1);
  EXPECT_EQ(h.ui().ChallengeBtnText->text, h.text(12));
  EXPECT_EQ(h.ui().ChallengeBtnImage->sprite, h.ui().GiveUpSprite);
  ChallengeManager::instance->isChallenge = false;
}

TEST(Hud, AdBuffButtonsShowWhileTheirTimeRunsWithTheRemainingFill) {
  Hud h;
  EXPECT_FALSE(h.ui().AutoBtn->activeSelf());
  EXPECT_FALSE(h.ui().AdsBuffx2Btn->activeSelf());
  // Only one timer is started, so the gold and experience button staying hidden shows that each
  // button follows its own.
  h.d().adsX2BuffRemainTime = 30;
  h.frames(1);
  EXPECT_TRUE(h.ui().AdsBuffx2Btn->activeSelf());
  EXPECT_FALSE(h.ui().AdsGoldExpBtn->activeSelf());
  // No auto time is set here; the package level alone must bring the button up, in its own colour.
  h.d().packageItemLv = 1;
  h.frames(1);
  EXPECT_TRUE(h.ui().AutoBtn->activeSelf()) << "a package keeps auto touch on";
  EXPECT_EQ(h.ui().AutoBtnSlider->color, UIManager::kAutoPackageColor);
}

TEST(Hud, HudButtonsTakeTheirOwnTapsAndTheTapAreaTheRest) {
  Hud h;
  engine::GameObject& gold = *h.game().findWidget("GoldModeManager.GoldModeBtnImage");
  // Compared by pointer, so the button itself has to be the topmost thing at its centre that takes
  // taps.
  EXPECT_EQ(h.game().hitTest(gold.canvasRect().center()), &gold);
  EXPECT_EQ(h.game().hitTest({540, 900})->name, "TapArea");
  EXPECT_EQ(h.game().hitTest({540, 100})->name, "TapArea") << "the counters take no taps";
  // A counted training tap adds to the fever gauge, so an unchanged count shows that the press did
  // not reach the tap area.
  const float fever = h.d().feverCount;
  h.game().pressWidget(gold);
  h.game().releaseWidget(gold);
  h.frames(1);
  EXPECT_FLOAT_EQ(h.d().feverCount, fever) << "pressing a HUD button is no training tap";
  // Every side button of a fresh game is on screen and takes its own tap.
  for (const char* name : {"UIManager.ChallengeBtnImage", "UIManager.DumbbellChallengeBtnImage", "UIManager.BjChallengeBtnImage",
                           "DailyRewardManager.DailyRewardPanelOnOff", "OptionManager.OptionPanelOnOff",
                           "PanelOnOffManager.ShopPanelOpen", "PanelOnOffManager.PanelBtn[7]", "PanelOnOffManager.PanelBtn[8]"}) {
    engine::GameObject* w = h.game().findWidget(name);
    ASSERT_NE(w, nullptr) << name;
    // Fails when another tap-taking widget covers the centre of the button, even though the button
    // itself exists.
    EXPECT_EQ(h.game().hitTest(w->canvasRect().center()), w) << name;
  }
}

TEST(Hud, CaptionsFollowTheLanguage) {
  Hud h;
  // Stops the test before index 5 is read from a shorter list; the next check does the same for an
  // unset entry.
  ASSERT_EQ(h.ui().BtnText.size(), 6u);
  ASSERT_NE(h.ui().BtnText[5], nullptr);
  for (int lang : {1, 0, 2, 6}) {
    h.d().Language = lang;
    LanguageManager::languageManager->LocalizeChanged();
    // No frame is stepped after LocalizeChanged, so the caption has to be rewritten within the
    // call.
    EXPECT_EQ(h.ui().BtnText[5]->text, h.text(5)) << lang;
    // The comparison above would also hold if both texts were empty, so a phrase missing from a
    // language needs this check of its own.
    EXPECT_FALSE(h.ui().BtnText[5]->text.empty());
  }
}

TEST(Hud, MessagesTakeTheirTextColourAndSoundFromTheTable) {
  Hud h;
  // A source keeps the name of its last clip, so this tells both which sound was chosen and on
  // which channel it went.
  auto clipOn = [&](engine::AudioSource* s) { return s->clip; };
  h.d().isEfx = 1;

  h.mm().MessageOn(8);
  EXPECT_EQ(h.mm().MessageText->text, h.text(174) + " Lv.1 " + h.text(175));
  EXPECT_EQ(h.mm().MessageText->color, MessageManager::kYellow);
  EXPECT_EQ(clipOn(h.audio().MessageSource), "LevelUp");
  h.mm().MessageOn(25);
  EXPECT_EQ(h.mm().MessageText->color, MessageManager::kGreen);
  EXPECT_EQ(clipOn(h.audio().EfxSound), "RefineSuccess");
  h.mm().MessageOn(26);
  EXPECT_EQ(h.mm().MessageText->color, MessageManager::kRed);
  EXPECT_EQ(clipOn(h.audio().EfxSound), "RefineFail");
  // Comes right after a red message, so white here shows that the colour is set anew and not left
  // over.
  h.mm().MessageOn(1);
  EXPECT_EQ(h.mm().MessageText->color, engine::Color::white()) << "the next message is white again";
  EXPECT_EQ(h.mm().MessageText->text, h.text(167));
  EXPECT_EQ(clipOn(h.audio().MessageSource), "BtnNo01Efx");

  // An item kind outside 0..3 keeps the text but still plays and pops.
  ItemManager::instance->currentItemKind = 7;
  // Clears the list so that it can be compared as a whole: exactly one clip, nothing extra.
  h.game().clearPlayedClips();
  const int shown = h.mm().shownCount;
  h.mm().MessageOn(10);
  EXPECT_EQ(h.mm().MessageText->text, h.text(167));
  EXPECT_EQ(h.game().playedClips(), std::vector<std::string>{"RefineSuccess"});
  EXPECT_EQ(h.mm().shownCount, shown + 1);
  ItemManager::instance->currentItemKind = 0;

  // Message 17 is silent; a kind without a row keeps the old text, in white and silent.
  h.game().clearPlayedClips();
  h.mm().MessageOn(17);
  EXPECT_EQ(h.mm().MessageText->text, h.text(183));
  // Puts a known yellow text in place first, so that message 16 keeping the text and turning it
  // white can both be seen.
  h.mm().MessageOn(8);
  h.game().clearPlayedClips();
  h.mm().MessageOn(16);
  EXPECT_EQ(h.mm().MessageText->text, h.text(174) + " Lv.1 " + h.text(175));
  EXPECT_EQ(h.mm().MessageText->color, engine::Color::white());
  EXPECT_TRUE(h.game().playedClips().empty());

  // The day just rewarded, the user code.
  h.d().attendanceDay = 2;
  h.mm().MessageOn(19);
  EXPECT_EQ(h.mm().MessageText->text, phrases::dayClaimedLine(1));
  h.mm().MessageOn(38);
  // The stored code is cut to a whole number before it is written out, so no decimals appear.
  EXPECT_EQ(h.mm().MessageText->text, std::to_string(static_cast<int>(h.d().userCode)));

  // With effects off nothing plays on an effect channel, while the music goes on.
  h.d().isEfx = 0;
  h.game().clearPlayedClips();
  h.mm().MessageOn(1);
  h.mm().MessageOn(5);
  EXPECT_TRUE(h.game().playedClips().empty());
  // Music is played with effects still off, and it alone must appear in the list.
  h.audio().SwitchMusic(h.audio().FeverBGM);
  EXPECT_EQ(h.game().playedClips(), std::vector<std::string>{"FeverBGM"});
}

TEST(Hud, ThePopUpAppearsOnEveryMessageAndFadesOut) {
  Hud h;
  engine::GameObject& panel = *h.game().find("MessagePanel");
  EXPECT_FALSE(panel.activeSelf());
  h.mm().MessageOn(15);
  h.frames(3);
  EXPECT_TRUE(panel.activeSelf());
  h.frames(60);
  EXPECT_TRUE(panel.activeSelf());
  EXPECT_FLOAT_EQ(h.mm().MessageText->color.a, 1);
  // A new message restarts the animation.
  h.mm().MessageOn(1);
  // By now 163 frames have passed since the first message but only 100 since the second. A pop-up
  // lives about 120 frames, so it is still up only if the second message restarted it.
  h.frames(100);
  EXPECT_TRUE(panel.activeSelf()) << "restarted, not ending with the first";
  h.frames(60);
  EXPECT_FALSE(panel.activeSelf()) << "gone about two seconds after the last message";
}

TEST(Hud, LevellingUpShowsMessageEightAndTheNewLevel) {
  Hud h;
  h.d().playerMaxHp = 1e6;
  h.pm().AbilitySumUpdate();
  h.d().playerCurrentHp = h.pm().playerMaxHpSum;
  // 50 experience for level 2: five lifts of 10.
  for (int i = 0; i < 5; ++i) h.lift();
  // Experience, like gold, arrives with its pickup, so the last lift's share may still be flying
  // when the lifts are done.
  for (int i = 0; i < 1200 && h.d().playerLv == 1; ++i) h.app.stepFrame();
  EXPECT_EQ(h.d().playerLv, 2);
  h.frames(1);
  EXPECT_EQ(h.ui().LvText->text, "Lv.2");
  EXPECT_EQ(h.mm().MessageText->text, h.text(174) + " Lv.2 " + h.text(175));
  // The bar's range has already moved on to what level 2 needs.
  EXPECT_FLOAT_EQ(h.ui().ExpSlider->maxValue, 100.0f);
}

#ifdef HUD_TEST_CAN_DRAW

// The training screen drawn as the player sees it.
struct Drawn : Hud {
  // Made after the Hud base has started the game and destroyed before it. Its 1080 x 1920 pixels
  // match the HUD's canvas coordinates, so rectangles from the game can be used as pixel positions
  // without scaling.
  std::unique_ptr<frontend::OffscreenCanvas> out;
  Drawn() {
    out = std::make_unique<frontend::OffscreenCanvas>(1080, 1920);
  }
  void draw(const char* name) {
    // A failed ASSERT leaves only this function, not the test that called it, and it needs the
    // function to return void.
    ASSERT_TRUE(out->ok()) << out->error();
    out->draw(game());
    // Set IRONARM_SHOTS to a folder to keep the pictures.
    if (const char* dir = std::getenv("IRONARM_SHOTS")) {
      std::string err;
      out->savePng(std::string(dir) + "/" + name + ".png", err);
    }
  }
  SDL_Color at(engine::Vec2 p) { return out->pixel(static_cast<int>(p.x), static_cast<int>(p.y)); }
  // Canvas pixel of a world point with the training camera.
  static engine::Vec2 toCanvas(engine::Vec2 w) { return {540 + w.x * 1920 / 14.0f, 960 - w.y * 1920 / 14.0f}; }
  // Adds up the three colour channels, giving 0 to 765, and leaves alpha out.
  static int diff(SDL_Color a, SDL_Color b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }
  // Share of sampled pixels in a box that differ between two draws.
  double changed(const std::vector<SDL_Color>& a, const std::vector<SDL_Color>& b) {
    size_t n = 0;
    // Differences of up to 30 count as equal, so faint shading does not matter. b is read by the
    // index of a, so both must be grabbed from boxes of the same size.
    for (size_t i = 0; i < a.size(); ++i) n += diff(a[i], b[i]) > 30;
    return a.empty() ? 0 : static_cast<double>(n) / a.size();
  }
  std::vector<SDL_Color> grab(engine::Rect r) {
    std::vector<SDL_Color> px;
    // Every fourth pixel each way is enough and keeps the comparison cheap: a box of 600 by 950
    // gives 150 x 238 = 35700 samples.
    for (int y = static_cast<int>(r.y); y < r.y + r.h; y += 4)
      for (int x = static_cast<int>(r.x); x < r.x + r.w; x += 4) px.push_back(out->pixel(x, y));
    return px;
  }
};

TEST(HudDrawing, TheTrainingScreenAtRestMidLiftInFeverAndInGoldMode) {
  Drawn s;
  s.frames(10);
  s.draw("training_rest");
  // The text after the check is built only on failure, so begin() is not read from an empty set.
  EXPECT_TRUE(s.out->drawing().sprites().missingNames().empty())
      << "missing art: " << *s.out->drawing().sprites().missingNames().begin();
  // The HP bar's fill is the HP colour; the gold figure is written.
  const engine::Rect hp = s.ui().HpSliderFillColor->fillAmount > 0 ? s.game().find("UIManager.HpSliderFillColor")->canvasRect()
                                                                      : engine::Rect{};
  const SDL_Color hpPx = s.at({hp.x + hp.w / 6, hp.y + hp.h / 3});
  EXPECT_GT(hpPx.r, 180);
  EXPECT_LT(hpPx.g, 140);
  const engine::Rect figureBox{250, 500, 600, 950};
  const auto rest = s.grab(figureBox);

  // Mid-lift: the arm is up, two pickups fly.
  s.d().playerMaxHp = 1e6;
  s.pm().AbilitySumUpdate();
  s.d().playerCurrentHp = s.pm().playerMaxHpSum;
  s.lift();
  // Long enough for both pickups to be under way, short enough that neither has landed.
  s.frames(8);
  s.draw("training_lift");
  auto flying = training_test::pickups();
  ASSERT_EQ(flying.size(), 2u);
  for (auto* p : flying) {
    // toCanvas puts 14 world units on the 1920 pixels of height, about 137 pixels a unit from the
    // centre, with y turned over: world (1, 2) falls near (677, 686). No frame is stepped since
    // the draw, so the positions are those in the picture.
    const engine::Vec2 c = Drawn::toCanvas(p->gameObject().worldPosition());
    const SDL_Color px = s.at(c);
    SCOPED_TRACE(p->kind);
    if (p->kind == RewardSpawnMove::kGold) {
      EXPECT_GT(px.r, 200) << "a gold coin where the gold pickup is";
      EXPECT_GT(px.g, 120);
      EXPECT_LT(px.b, 160);
    } else {
      EXPECT_GT(px.g, px.r) << "a green orb where the experience pickup is";
    }
  }

  // Fever: the aura glows around the figure.
  s.frames(300);
  s.d().feverCount = 199;
  s.countedTap();
  ASSERT_TRUE(s.ui().isFever);
  s.frames(6);
  s.draw("training_fever");
  // Compared with the same box at rest; at least a twentieth of its samples must have changed.
  EXPECT_GT(s.changed(rest, s.grab(figureBox)), 0.05) << "the fever look changes the figure's surroundings";

  // A message over it all.
  s.mm().MessageOn(8);
  s.frames(20);
  s.draw("training_message");
  const engine::Rect box = s.game().find("MessagePanel")->canvasRect();
  // The middle of the top edge, six pixels in, lies on the rim and well above the text.
  const SDL_Color rim = s.at({box.x + box.w / 2, box.y + 6});
  EXPECT_GT(rim.r, 180) << "the pop-up's gold rim";

  // Gold mode: the gold dumbbell is in the hand.
  for (int i = 0; i < 900 && s.ui().isFever; ++i) s.app.stepFrame();
  s.d().goldModeCount = 300;
  GoldModeManager::instance->GoldModeBtn();
  s.frames(2);
  s.draw("training_gold");
  // Along the bar through the fist (it turns with the forearm).
  const engine::Vec2 grip = Drawn::toCanvas(s.pc().SpawnRewardHandPos->worldPosition());
  // Degrees to radians. In the loop below the sine is subtracted because canvas y runs downwards
  // while the angle is measured with y up.
  const float turn = s.game().find("DumbbellManager.Dumbbell")->worldRotation() * 3.14159265f / 180;
  int goldish = 0;
  // 41 points along 320 pixels centred on the grip. Only five need to be gold, since the fist
  // hides part of the bar.
  for (int r = -160; r <= 160; r += 8) {
    const SDL_Color c = s.at({grip.x + r * std::cos(turn), grip.y - r * std::sin(turn)});
    goldish += c.r > 200 && c.g > 150 && c.b < 130;
  }
  EXPECT_GT(goldish, 4) << "gold across the bar at the hand";
}

TEST(HudDrawing, EachOfTheTwentyEightGradesLooksDifferent) {
  Drawn s;
  ItemManager& items = *ItemManager::instance;
  const engine::Rect figure{140, 560, 560, 880};
  std::vector<std::vector<SDL_Color>> looks;
  for (int g = 0; g < 28; ++g) {
    items.currentHair = g;
    items.currentCostume = g;
    // The two fields only record the grade; this call puts the matching sprites on the figure
    // before the frames are drawn.
    s.pm().PlayerSpriteUpdate();
    s.frames(2);
    s.draw(("grade_" + std::to_string(g)).c_str());
    looks.push_back(s.grab(figure));
  }
  // All pictures are kept so that each pair is compared once, 28 x 27 / 2 = 378 pairs, and not
  // just neighbouring grades. A pair counts as different when more than 1% of the samples changed.
  for (int a = 0; a < 28; ++a)
    for (int b = a + 1; b < 28; ++b)
      EXPECT_GT(s.changed(looks[a], looks[b]), 0.01) << "grades " << a << " and " << b << " look the same";
}

#endif

}  // namespace
