// Draws: prices and refusals, the gacha level and its table, the grade roll
// checked against its table on a seeded run, relic draws, video draws and
// their cool-downs, the result lock, repeat and auto mode, driven through the
// gacha panel's widgets of the real game and read back from a real save.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "core/data_ctrl.h"
#include "engine/random.h"
#include "items/gacha_manager.h"
#include "platform/ad_service.h"
#include "items/gacha_particle_manager.h"
#include "items/gacha_result_anim.h"
#include "items/item_manager.h"
#include "localization/language_manager.h"
#include "presentation/message_manager.h"
#include "presentation/panel_on_off_manager.h"
#include "headless_game.h"
#include "panels_test_support.h"
#include "test_support.h"

namespace {

// A whole headless game, started and stepped one frame, so that widgets and managers can be used
// as soon as it is built. The accessors look the managers up through their static instance
// pointers on each call, so they belong to whichever game is running; the tests therefore end one
// game's scope before they build the next.
struct GachaGame {
  explicit GachaGame(bool testMode = false, const std::string& save = {})
      : app(testsupport::gameOptions(testMode, save)) {
    app.start();
    app.stepFrame();
  }
  app::GameApp app;
  engine::Game& game() { return app.game(); }
  GachaManager& gm() { return *GachaManager::instance; }
  DataCtrl& data() { return *DataCtrl::dataCtrl; }
  void tap(const std::string& name) { panels_test::tap(app, name); }
  void openPanel() { tap("PanelOnOffManager.BottomBtn[4]"); }
  // Steps whole frames at 60 a second instead of waiting on real time. The added half rounds to
  // the nearest frame: 1.3 gives 78 steps even if the product lands a hair below 78, where plain
  // truncation would give 77.
  void seconds(double s) {
    for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) app.stepFrame();
  }
  int messages() const { return MessageManager::instance->shownCount; }
  // A copy of the 28 grade counts of one column, taken before and after a draw to see what it
  // added. Kind 0 is hair, 1 costumes and 2 shoes.
  std::array<int, 28> counts(int kind) {
    std::array<int, 28> c{};
    for (int g = 0; g < 28; ++g) c[g] = ItemManager::instance->sumKey(kind, g);
    return c;
  }
  bool resultShown() const { return GachaManager::instance->GachaResultPanel->activeSelf(); }
};

// Builds the name of a column's widget: col("Gacha1Btn", 0) gives "GachaManager.Gacha1Btn[0]".
std::string col(const char* field, int k) { return std::string("GachaManager.") + field + "[" + std::to_string(k) + "]"; }

// The grade table: a roll of 1..1000 up to each bound gives the offset below it.
int offsetByTable(int r) {
  // The bounds are cumulative, so the gaps between them are the chances per thousand: 470, 330,
  // 120, 60, 15, 4 and 1. A roll of 470 gives offset -1, 471 gives 0 and 1000 gives 5. The odds
  // panel test expects the same shares as percentages.
  static constexpr int kBound[7] = {470, 800, 920, 980, 995, 999, 1000};
  for (int k = 0; k < 7; ++k)
    if (r <= kBound[k]) return k - 1;
  return 5;
}

// What a batch of `n` wearable draws at `level` will give, replaying the game's random source.
std::array<int, 28> expectedBatch(engine::Game& game, int level, int n) {
  // Rolls on a copy, so the game's own source stays where it was and the real draw meets the same
  // numbers. This holds only if nothing else takes a random number in between, so call it right
  // before the draw, with no frame stepped after it.
  engine::Random peek = game.random();
  std::array<int, 28> c{};
  // Level 1 with offset -1 lands on index 0, and level 22 with offset 5 on index 27, the last of
  // the 28 grades.
  for (int i = 0; i < n; ++i) ++c[level + offsetByTable(peek.range(1, 1001))];
  return c;
}

std::array<int, 28> added(const std::array<int, 28>& before, const std::array<int, 28>& after) {
  std::array<int, 28> d{};
  for (int g = 0; g < 28; ++g) d[g] = after[g] - before[g];
  return d;
}

}  // namespace

// Two checks in one: each batch must equal the replayed rolls exactly, and the total must fit the
// table. Over 40 batches of 55, 2200 draws, the share of E has a standard deviation of about
// 0.011, so the 0.035 allowed is a little over three of them.
TEST(Gacha, LevelOneGivesEToSAndEAboutFortySevenPercentAsTheTableSays) {
  GachaGame g;
  g.data().gem = 1000000;
  std::array<int, 28> total{};
  int draws = 0;
  for (int batch = 0; batch < 40; ++batch) {
    // Without this reset the sixth batch would bring the sum to 330, past the 300 that level 2
    // needs, and later batches could no longer give an E.
    g.data().hairGachaSum = 0;  // stay at level 1
    g.data().hairGachaLv = 1;
    const auto before = g.counts(0);
    const auto expected = expectedBatch(g.game(), 1, 55);
    g.gm().GachaHairBtn(55);
    const auto got = added(before, g.counts(0));
    ASSERT_EQ(got, expected) << "batch " << batch;
    for (int k = 0; k < 28; ++k) total[k] += got[k];
    draws += 55;
    // Lets the result lock of 1.2 seconds run out before the next batch.
    g.seconds(1.3);
  }
  for (int k = 7; k < 28; ++k) EXPECT_EQ(total[k], 0) << "grade " << k << " above S at level 1";
  const double eShare = static_cast<double>(total[0]) / draws;
  EXPECT_NEAR(eShare, 0.47, 0.035) << total[0] << " of " << draws;
  // The three best grades of level 1 share 20 rolls in a thousand, so about 44 of the 2200 draws
  // should fall here.
  EXPECT_GT(total[6] + total[5] + total[4], 0);
}

TEST(Gacha, TheLevelFollowsPaidDrawsAndABatchRollsAtTheLevelItStartedAt) {
  GachaGame g;
  struct Case { int draws, level; };
  // The pairs stand on both sides of a threshold, such as 299 and 300 or 37999 and 38000. The last
  // case shows that the level stays at 22 however many draws follow.
  for (Case c : {Case{0, 1}, Case{299, 1}, Case{300, 2}, Case{999, 2}, Case{1000, 3}, Case{2000, 4}, Case{4000, 5},
                 Case{6000, 6}, Case{37999, 21}, Case{38000, 22}, Case{900000, 22}})
    EXPECT_EQ(g.gm().levelFor(c.draws), c.level) << c.draws << " draws";

  g.data().gem = 100000;
  g.openPanel();
  // Two short of level 2: the first single draw must leave the level alone at 299, and the second
  // must raise it at exactly 300.
  g.data().hairGachaSum = 298;
  g.tap(col("Gacha1Btn", 0));
  EXPECT_EQ(g.data().hairGachaSum, 299);
  EXPECT_EQ(g.data().hairGachaLv, 1);
  g.seconds(1.3);
  g.tap("GachaManager.ReBtnImage[0]");  // the columns are under the result now
  EXPECT_EQ(g.data().hairGachaSum, 300);
  EXPECT_EQ(g.data().hairGachaLv, 2);
  // The next batch rolls at level 2: D to SS, never an E.
  g.seconds(1.3);
  auto before = g.counts(0);
  auto expected = expectedBatch(g.game(), 2, 11);
  // ReBtn is given only a size; the draws are expected in the hair column, the one drawn from just
  // before.
  g.gm().ReBtn(11);
  EXPECT_EQ(added(before, g.counts(0)), expected);
  EXPECT_EQ(expected[0], 0);

  // A 55-draw started at 250 rolls at level 1 throughout and leaves level 2.
  g.seconds(1.3);
  // The fiftieth of these draws reaches 300, so the last five would roll at level 2 if the level
  // were read again for each draw. The sum and level are checked only after the batch: 250 + 55 =
  // 305.
  g.data().hairGachaSum = 250;
  g.data().hairGachaLv = 1;
  before = g.counts(0);
  expected = expectedBatch(g.game(), 1, 55);
  g.gm().ReBtn(55);
  EXPECT_EQ(added(before, g.counts(0)), expected);
  EXPECT_EQ(g.data().hairGachaSum, 305);
  EXPECT_EQ(g.data().hairGachaLv, 2);
}

TEST(Gacha, TestModeStepsTheLevelsEveryHundredAndTwentyAndCoolsVideosForTenSeconds) {
  {
    GachaGame live;
    EXPECT_EQ(live.gm().adsGachaMaxCoolTime, 600);
  }
  GachaGame g(true);
  EXPECT_EQ(g.gm().adsGachaMaxCoolTime, 10);
  // The thresholds run 0, 120, 240 up to 2520. Hence the draw below that takes the sum from 119 to
  // 120 gives level 2, 239 draws are still level 2, and 2520 reaches level 22.
  for (int k = 0; k < 22; ++k) EXPECT_EQ(g.gm().gachaLvSum[k], 120 * k);
  g.data().gem = 100;
  g.data().shoseGachaSum = 119;
  g.gm().GachaShoseBtn(1);
  EXPECT_EQ(g.data().shoseGachaLv, 2);
  EXPECT_EQ(g.gm().levelFor(239), 2);
  EXPECT_EQ(g.gm().levelFor(2520), 22);
}

TEST(Gacha, PaidDrawsCostTheirPriceOrAreRefusedWithTheirMessage) {
  // A message of 0 means the draw goes through; otherwise it is the kind of message expected, and
  // the cost is 0 because a refusal must take no gems. Kinds 0 to 2 are refused with message 2,
  // relics (kind 3) with message 9. Eleven draws cost as much as ten, and 55 as much as fifty.
  struct Case { const char* button; int kind, size, gems, cost, message; };
  const Case cases[] = {
      {"Gacha1Btn", 0, 1, 9, 0, 2},         {"Gacha1Btn", 0, 1, 10, 10, 0},
      {"Gacha55Btn", 0, 55, 500, 500, 0},   {"Gacha11Btn", 1, 11, 100, 100, 0},
      {"Gacha55Btn", 2, 55, 499, 0, 2},     {"Gacha1Btn", 3, 1, 49, 0, 9},
      {"Gacha11Btn", 3, 11, 500, 500, 0},   {"Gacha55Btn", 3, 55, 2500, 2500, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " of column " + std::to_string(c.kind) + " with " + std::to_string(c.gems));
    GachaGame g;
    g.openPanel();
    g.data().gem = c.gems;
    // Held by reference, so the check after the tap reads the new count and not the one from
    // before the draw.
    core::StoredInt& counter = *GachaManager::drawCounter(c.kind);
    const int shown = g.messages();
    g.tap(col(c.button, c.kind));
    EXPECT_EQ(g.data().gem, c.gems - c.cost);
    EXPECT_EQ(counter, c.message ? 0 : c.size);
    EXPECT_EQ(g.resultShown(), c.message == 0);
    EXPECT_EQ(g.messages() - shown, c.message ? 1 : 0);
    if (c.message) {
      EXPECT_EQ(MessageManager::instance->lastKind, c.message);
    } else {
      // The result panel of that size, with every slot filled.
      const GachaManager::ResultPanel& rp = g.gm().result[c.size == 1 ? 0 : c.size == 11 ? 1 : 2];
      EXPECT_TRUE(rp.panel->activeSelf());
      for (int i = 0; i < c.size; ++i) EXPECT_FALSE(rp.ResultImage[i].picture->sprite.empty()) << "slot " << i;
    }
  }
}

TEST(Gacha, ResultSlotsShowTheGradeAndBurstOnlyWhereTheyBeatWhatIsWorn) {
  GachaGame g;
  g.openPanel();
  g.data().gem = 1000;
  ItemManager& im = *ItemManager::instance;
  // Wearing grade 1 sets the mark to beat: a slot with grade 1 again must not burst, only grade 2
  // and up. One copy is put in the counts as well, so the worn item is also owned.
  im.currentHair = 1;  // D worn
  im.sumKey(0, 1) = 1;
  g.game().clearPlayedClips();
  g.tap(col("Gacha11Btn", 0));
  const GachaManager::ResultPanel& rp = g.gm().result[1];
  int better = 0;
  for (int i = 0; i < 11; ++i) {
    // Works back from the letter shown to the grade's index, so the colour, picture and burst are
    // checked against what the player reads. At level 1 the index must be below 7.
    const std::string& letter = rp.ResultGradeText[i]->text;
    int grade = 0;
    while (grade < 28 && im.ItemGrade[grade] != letter) ++grade;
    ASSERT_LT(grade, 7);
    EXPECT_EQ(rp.Particle[i]->isParticle, grade > 1) << "slot " << i;
    EXPECT_EQ(rp.BgImage[i]->color, im.gradeColor[grade]);
    EXPECT_EQ(rp.ResultImage[i].picture->sprite, im.HairSprite[grade]);
    better += grade > 1;
  }
  EXPECT_EQ(im.currentHair, 1) << "draws are never equipped";
  // The slots turn up one after another; each better one bursts, with the result sound.
  g.seconds(1.2);
  for (int i = 0; i < 11; ++i) EXPECT_TRUE(rp.anim->slots[i].content->activeSelf());
  EXPECT_EQ(panels_test::count(g.game().playedClips(), "GachaRoll"), 1) << "rolled once, with the first slot";
  EXPECT_GE(panels_test::count(g.game().playedClips(), "GachaResult"), 1);
  int bursts = 0;
  // Each burst is a child of this holder, so their number must equal the slots counted as better
  // above.
  for (auto& c : g.game().find("GachaManager.Gacha11Bursts")->children()) bursts += c->name == "GachaBurst";
  EXPECT_EQ(bursts, better);
}

TEST(Gacha, RelicsDrawEvenlyWithTheSuperCriticalOneOnlyOnceCriticalsAreCertain) {
  GachaGame g;
  g.data().gem = 10000000;
  ItemManager& im = *ItemManager::instance;
  // Relic 3 starts with two copies at level 7. This shows that further copies do not reset a
  // level, and it is why the total expected below is 2 + 8 * 55 = 442.
  im.relicLv04 = 7;
  im.relicSum04 = 2;
  // One short of the 1000 at which the tenth relic joins the draw, so this half covers the highest
  // value that still leaves it out.
  g.data().playerCriticalProbability = 999;
  for (int batch = 0; batch < 8; ++batch) {
    g.gm().GachaRelicBtn(55);
    g.seconds(1.3);
  }
  EXPECT_EQ(g.gm().relicGachaLimit, 9);
  im.ItemSumGet(3);
  int total = 0;
  for (int i = 0; i < 9; ++i) {
    total += im.relicSum[i];
    EXPECT_GT(im.relicSum[i], 0) << "relic " << i;
    // The first copy brings a relic to level 1; later ones leave the level alone.
    EXPECT_EQ(im.relicLv[i], i == 3 ? 7 : 1) << "relic " << i;
  }
  EXPECT_EQ(im.relicSum[9], 0);
  EXPECT_EQ(im.relicLv[9], 0);
  EXPECT_EQ(total, 2 + 8 * 55);
  EXPECT_EQ(g.data().gachaRelicSum, 8 * 55);
  EXPECT_EQ(g.data().gem, 10000000 - 8 * 2500);
  // The new relics count at once.
  EXPECT_EQ(im.relicBuff[0], 1.1f);

  g.data().playerCriticalProbability = 1000;
  // With ten relics drawn evenly, 220 draws should bring about 22 of the tenth, so finding none
  // would mean it was never in the draw.
  for (int batch = 0; batch < 4; ++batch) {
    g.gm().GachaRelicBtn(55);
    g.seconds(1.3);
  }
  EXPECT_EQ(g.gm().relicGachaLimit, 10);
  EXPECT_GT(static_cast<int>(im.relicSum10), 0);
  EXPECT_EQ(im.relicLv10, 1);
}

TEST(Gacha, AVideoDrawIsFreeCountsNothingAndItsButtonCountsDown) {
  GachaGame g;
  g.openPanel();
  g.data().gem = 3;
  const auto before = g.counts(1);
  g.tap(col("AdsBtn", 1));
  // The video plays to its end; its grant sets the countdown, then draws once.
  while (g.app.ads().isShowing()) g.app.stepFrame();
  // Summed over all grades, since the one item drawn may be of any grade that level 1 allows.
  int gained = 0;
  for (int k = 0; k < 28; ++k) gained += g.counts(1)[k] - before[k];
  EXPECT_EQ(gained, 1);
  EXPECT_EQ(g.data().gem, 3);
  EXPECT_EQ(g.data().costumeGachaSum, 0);
  EXPECT_EQ(g.data().costumeGachaLv, 1);
  EXPECT_TRUE(g.gm().result[0].panel->activeSelf());

  g.app.stepFrame();
  EXPECT_EQ(g.gm().AdsBtnText[1]->text, "10:00");
  EXPECT_FALSE(g.gm().GachaAdsImageObj[1]->activeSelf());
  EXPECT_EQ(g.gm().AdsBtnImage[1]->sprite, g.gm().OffImage);
  EXPECT_EQ(g.gm().AdsBtnImage[0]->sprite, g.gm().OnImage);
  g.seconds(1.0);
  EXPECT_EQ(g.gm().AdsBtnText[1]->text, "9:59");
  // From 9:59 to 9:05, which also checks that seconds below ten keep their leading zero.
  g.seconds(54.0);
  EXPECT_EQ(g.gm().AdsBtnText[1]->text, "9:05");
  // Still cooling: only the refusal sound.
  g.seconds(1.0);
  // The result has to be closed first, as its panel covers the columns. The clips are cleared
  // after that, so the closing sound does not count as part of the refusal.
  g.tap("GachaManager.OkBtn[0]");
  g.game().clearPlayedClips();
  g.tap(col("AdsBtn", 1));
  EXPECT_EQ(g.game().playedClips(), std::vector<std::string>{"BtnNo01Efx"});
  // Skips the rest of the ten minutes; the next one-second step takes the countdown to 0 and
  // brings the button back.
  g.data().adsGachaCostumeRemainTime = 1;
  g.seconds(1.1);
  EXPECT_EQ(g.data().adsGachaCostumeRemainTime, 0);
  EXPECT_TRUE(g.gm().GachaAdsImageObj[1]->activeSelf());
  EXPECT_EQ(g.gm().AdsBtnText[1]->text, "");
}

TEST(Gacha, AutoModeRepeatsEveryOnePointTwoSecondsUntilTheGemsRunOut) {
  GachaGame g;
  g.openPanel();
  // Enough for two draws at 10 gems: 25, 15, 5. The third attempt is refused with one message and
  // must end the chain, or the messages would go on growing in the three seconds that follow.
  g.data().gem = 25;
  g.gm().GachaAutoBtn();
  g.tap(col("Gacha1Btn", 0));
  EXPECT_EQ(g.data().gem, 15);
  EXPECT_TRUE(g.gm().AutoGachaCheckImage[0]->activeSelf());
  const int shown = g.messages();
  g.seconds(1.2);
  EXPECT_EQ(g.data().gem, 5);
  EXPECT_EQ(g.messages(), shown);
  g.seconds(1.2);
  EXPECT_EQ(g.data().gem, 5);
  EXPECT_EQ(g.messages() - shown, 1);
  EXPECT_EQ(MessageManager::instance->lastKind, 2);
  g.seconds(3);
  EXPECT_EQ(g.messages() - shown, 1) << "the chain has stopped";
  EXPECT_EQ(g.data().hairGachaSum, 2);
}

TEST(Gacha, AResultIsLockedForItsFirstOnePointTwoSeconds) {
  GachaGame g;
  g.openPanel();
  g.data().gem = 1000;
  g.tap(col("Gacha11Btn", 2));
  EXPECT_EQ(g.data().gem, 900);
  // Repeat does nothing yet; closing is refused and switches auto off.
  g.gm().isGachaAuto = true;
  g.tap("GachaManager.ReBtnImage[1]");
  EXPECT_EQ(g.data().gem, 900);
  g.game().clearPlayedClips();
  g.tap("GachaManager.OkBtn[1]");
  EXPECT_TRUE(g.resultShown());
  EXPECT_FALSE(g.gm().isGachaAuto);
  EXPECT_EQ(g.game().playedClips(), std::vector<std::string>{"BtnNo01Efx"});
  // The result frame takes the taps meant for the columns under it.
  const engine::Rect r = g.game().find(col("Gacha1Btn", 0))->canvasRect();
  // The same point is tested twice: while the result is open it must hit the result panel, and
  // after closing the button beneath it.
  const engine::Vec2 centre{r.x + r.w / 2, r.y + r.h / 2};
  EXPECT_EQ(g.game().hitTest(centre), g.gm().GachaResultPanel);
  g.seconds(1.2);
  EXPECT_EQ(g.gm().result[1].ReBtnText->text, "x100");
  EXPECT_EQ(g.gm().result[1].ReBtnImage->sprite, g.gm().OnImage);
  g.tap("GachaManager.ReBtnImage[1]");
  EXPECT_EQ(g.data().gem, 800);
  EXPECT_EQ(g.data().shoseGachaSum, 22);
  g.seconds(1.2);
  g.game().clearPlayedClips();
  g.tap("GachaManager.OkBtn[1]");
  EXPECT_FALSE(g.resultShown());
  EXPECT_FALSE(g.gm().LvSliderObj->activeSelf());
  EXPECT_EQ(g.game().playedClips(), std::vector<std::string>{"PanelOnEfx"});
  EXPECT_EQ(g.game().hitTest(centre), g.game().find(col("Gacha1Btn", 0)));
}

TEST(Gacha, TheOddsPanelListsTheSevenGradesOfTheLevelBestFirst) {
  GachaGame g;
  g.openPanel();
  g.data().costumeGachaLv = 3;
  // Level 3 runs from 1000 to 2000 draws, so the slider spans 1000 and stands at 1500 - 1000 =
  // 500. Its grades are indices 2 to 8, listed from R down to C.
  g.data().costumeGachaSum = 1500;
  g.tap(col("ProbabilityBtn", 1));
  const std::string& t78 = LanguageManager::languageManager->text(78);
  EXPECT_EQ(g.gm().ProbabilityInfoText01->text,
            t78 + "\n\nR: 0.1%\nSS: 0.4%\nS: 1.5%\nAA: 6%\nA: 12%\nB: 33%\nC: 47%\n");
  EXPECT_EQ(g.gm().ProbabilityInfoText02->text, LanguageManager::languageManager->text(58));
  // The dimmed panel under the odds takes the taps meant for the buttons around them.
  const engine::Rect r = g.game().find(col("ProbabilityBtn", 0))->canvasRect();
  EXPECT_EQ(g.game().hitTest({r.x + r.w / 2, r.y + r.h / 2}), g.gm().GachaProbabilityPanel);
  EXPECT_TRUE(g.gm().LvSliderObj->activeSelf());
  EXPECT_EQ(g.gm().LvCurrentText->text, "Lv.3");
  EXPECT_EQ(g.gm().LvNextText->text, "Lv.4");
  EXPECT_EQ(g.gm().LvSlider->maxValue, 1000.0f);
  EXPECT_EQ(g.gm().LvSlider->value, 500.0f);
  g.tap("GachaManager.ProbabilityOkBtn");
  EXPECT_FALSE(g.gm().GachaProbabilityPanel->activeSelf());
  EXPECT_FALSE(g.gm().LvSliderObj->activeSelf());
  // The shoes column and its odds have names of their own.
  EXPECT_EQ(g.gm().GachaNameText[2]->text, LanguageManager::languageManager->text(275) + " Lv.1");
  g.tap(col("ProbabilityBtn", 2));
  // A search that may match only at position 0 tests how the text begins, leaving the odds after
  // the title unchecked.
  EXPECT_EQ(g.gm().ProbabilityInfoText01->text.rfind(LanguageManager::languageManager->text(276) + "\n\n", 0), 0u);
}

TEST(Gacha, DrawsAndCoolDownsReadBackFromTheSave) {
  testsupport::TempDir dir;
  const std::string save = dir.file("save.db").string();
  std::array<int, 28> hair{};
  int relicCoolDown = 0;
  {
    GachaGame g(false, save);
    g.openPanel();
    g.data().gem = 600;
    g.tap(col("Gacha55Btn", 0));
    g.data().adsGachaRelicRemainTime = 600;
    g.seconds(3);
    // Read before quitting, while the managers of this game still exist; the scope then ends so
    // that the second game opens the same save alone.
    hair = g.counts(0);
    relicCoolDown = g.data().adsGachaRelicRemainTime;
    g.app.onQuit();
  }
  GachaGame again(false, save);
  EXPECT_EQ(again.data().gem, 100);
  EXPECT_EQ(again.data().hairGachaSum, 55);
  EXPECT_EQ(again.counts(0), hair);
  // Shows that the countdown did run in the first game, so the comparison below is not simply with
  // the 600 set by hand.
  EXPECT_LT(relicCoolDown, 600);
  // The countdown resumes where it stood (its first step runs as the scene starts).
  EXPECT_EQ(again.data().adsGachaRelicRemainTime, relicCoolDown - 1);
}
