// The economy tables the game builds at start-up, checked to the last bit
// against their telling values: the level table, dumbbells, opponents, the BJ
// roster, the grade multipliers, plus test mode and the dumbbell-challenge levels.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>

#include "app/game_app.h"
#include "challenges/bj_challenge_manager.h"
#include "challenges/challenge_manager.h"
#include "challenges/opponent_data.h"
#include "core/data_ctrl.h"
#include "core/game_manager.h"
#include "core/player_manager.h"
#include "dumbbells/dumbbell_manager.h"
#include "items/item_manager.h"
#include "localization/language_manager.h"
#include "platform/settings_store.h"
#include "presentation/audio_manager.h"
#include "presentation/message_manager.h"
#include "scenes/core_managers.h"
#include "scenes/main_scene.h"
#include "headless_game.h"

namespace {

// The real game with the main scene up.
struct CoreGame {
  // The managers are reached through static instance pointers, so a test builds its CoreGame
  // before it reads any of them.
  explicit CoreGame(bool testMode = false, const std::string& savePath = {})
      : app(testsupport::gameOptions(testMode, savePath)) {
    app.start();
  }
  app::GameApp app;
};

// Compares floats by their stored pattern, so a result one rounding step away fails and prints as
// a whole number.
uint32_t bits(float f) { return std::bit_cast<uint32_t>(f); }
// Goes through the language manager's static pointer, so it needs a started CoreGame.
const std::string& text(int n) { return LanguageManager::languageManager->text(n); }

}  // namespace

// From entry 1 on the table follows 50 x 2^(n-1): entry 10 is 50 x 512 = 25600, and entry 999 is
// 50 x 2^998, about 1.34e302. A double ends near 1.8e308, so the last entry still fits, but a
// larger base or factor could turn the top levels into infinity.
TEST(CoreTables, LevelTableDoublesFromFiftyAndStaysFinite) {
  CoreGame g;
  const auto& lv = GameManager::instance->lvExp;
  // ASSERT rather than EXPECT: a shorter table ends the test here instead of letting lv[999] read
  // past the end.
  ASSERT_EQ(lv.size(), 1000u);
  EXPECT_EQ(lv[0], 0.0);
  EXPECT_EQ(lv[1], 50.0);
  EXPECT_EQ(lv[2], 100.0);
  EXPECT_EQ(lv[10], 25600.0);
  EXPECT_EQ(lv[999], 1.3393857589828342e+302);
  EXPECT_TRUE(std::isfinite(lv[999]));
}

// Gauge, gold and experience start at 5, 10 and 10 and grow by 2.7, 3 and 3.2 per row. The factors
// 2.7 and 3.2 are floats widened to double, which is where the odd tails come from: 5 x 2.7f is
// 13.500000238418579, not 13.5. Factors written as doubles would fail these rows.
TEST(CoreTables, DumbbellRowsFollowTheSinglePrecisionFactors) {
  CoreGame g;
  const DumbbellManager& dm = *DumbbellManager::instance;
  ASSERT_EQ(dm.dumbbellLimit, 60);
  ASSERT_EQ(dm.dumbbellMaxHp.size(), 60u);
  struct Row { int k; double gauge, gold, exp; const char* kg; };
  const Row rows[] = {
      {0, 5.0, 10.0, 10.0, "1 kg"},
      {1, 13.500000238418579, 30.0, 32.00000047683716, "3 kg"},
      {2, 36.45000128746034, 90.0, 102.40000305175784, "5 kg"},
      {10, 102945.58422816712, 590490.0, 1125900.0746147954, "200 kg"},
      {59, 1.4106931003886901e+26, 1.413038609173873e+29, 6.365743022603582e+30, "1000,000,000 kt"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE("dumbbell " + std::to_string(r.k));
    // EXPECT_EQ on doubles is exact equality with no tolerance, so the order and precision of the
    // multiplications count as well as the result.
    EXPECT_EQ(dm.dumbbellMaxHp[r.k], r.gauge);
    EXPECT_EQ(dm.dumbbellGoldReward[r.k], r.gold);
    EXPECT_EQ(dm.dumbbellExpReward[r.k], r.exp);
    EXPECT_EQ(dm.dumbbellKg[r.k], r.kg);
  }
  // Weights are texts of their own, not formatted numbers: row 39 groups its digits as 1,000 while
  // row 59 reads 1000,000,000.
  EXPECT_EQ(dm.dumbbellKg[13], "1 t");
  EXPECT_EQ(dm.dumbbellKg[39], "1,000 kt");
}

TEST(CoreTables, OpponentsDeriveFromTheDumbbellOfTheirIndex) {
  CoreGame g;
  const OpponentData& od = *OpponentData::instance;
  const DumbbellManager& dm = *DumbbellManager::instance;
  ASSERT_EQ(od.opponentLimit, 60);
  ASSERT_EQ(od.opponentPower.size(), 60u);
  // Ties the two tables together row by row: power is the dumbbell's gauge, and both rewards are
  // twenty times the dumbbell's, so row 0 pays 10 x 20 = 200.
  for (int k = 0; k < 60; ++k) {
    SCOPED_TRACE("opponent " + std::to_string(k));
    EXPECT_EQ(od.opponentPower[k], dm.dumbbellMaxHp[k]);
    EXPECT_EQ(od.oppoenentGoldReward[k], dm.dumbbellGoldReward[k] * 20);
    EXPECT_EQ(od.opponentExpReward[k], dm.dumbbellExpReward[k] * 20);
    EXPECT_EQ(od.opponentCriticalProbability[k], 100.0f);
  }
  struct Row { int k; double power, gold, exp; };
  // Fixed figures beside the loop above, which would still pass if both tables drifted by the same
  // amount.
  const Row rows[] = {
      {0, 5.0, 200.0, 200.0},
      {1, 13.500000238418579, 600.0, 640.0000095367432},
      {10, 102945.58422816712, 11809800.0, 22518001.492295906},
      {59, 1.4106931003886901e+26, 2.826077218347746e+30, 1.2731486045207164e+32},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE("opponent " + std::to_string(r.k));
    EXPECT_EQ(od.opponentPower[r.k], r.power);
    EXPECT_EQ(od.oppoenentGoldReward[r.k], r.gold);
    EXPECT_EQ(od.opponentExpReward[r.k], r.exp);
  }
  // 4 + slot x 0.4 formed in floats: slot 9 is 7.6000004, one step above the float 7.6.
  const uint32_t slotBits[10] = {0x40800000, 0x408ccccd, 0x4099999a, 0x40a66666, 0x40b33333,
                                 0x40c00000, 0x40cccccd, 0x40d9999a, 0x40e66666, 0x40f33334};
  // Critical power depends on the slot within a group of ten, so opponents 9, 19 and 59 are all
  // held against slotBits[9].
  for (int k = 0; k < 60; ++k) EXPECT_EQ(bits(od.opponentCriticalPower[k]), slotBits[k % 10]) << "opponent " << k;
  EXPECT_EQ(od.opponentCriticalPower[10], 4.0f);
  // Strength keeps rising across the boundary of a group, although critical power has just dropped
  // back to 4.
  EXPECT_GT(od.opponentPower[10], od.opponentPower[9]);
}

TEST(CoreTables, OpponentAndStageNamesAndColoursComeFromTheirTables) {
  CoreGame g;
  const OpponentData& od = *OpponentData::instance;
  // Without these two checks, lookups that yield empty texts on both sides would let the name
  // comparisons below pass.
  ASSERT_FALSE(text(133).empty());
  ASSERT_FALSE(text(289).empty());
  // The names lie in two separate runs of texts: 84 to 133 for opponents 0 to 49, then 289 to 298
  // for 50 to 59. Opponent 50 is therefore not text 134. The stage names split the same way, with
  // 83 for stage 4 and 288 for stage 5.
  EXPECT_EQ(od.opponentName[0], text(84));
  EXPECT_EQ(od.opponentName[49], text(133));
  EXPECT_EQ(od.opponentName[50], text(289));
  EXPECT_EQ(od.opponentName[59], text(298));
  ASSERT_EQ(od.name.size(), 6u);
  EXPECT_EQ(od.name[4], text(83));
  EXPECT_EQ(od.name[5], text(288));
  // The outer parentheses are needed because the macro would otherwise split its arguments at the
  // commas inside the braces.
  EXPECT_EQ(od.stageColor[1], (engine::Color{1.0f, 165 / 255.0f, 170 / 255.0f, 1.0f}));
  EXPECT_EQ(od.stageColor[5], (engine::Color{80 / 255.0f, 80 / 255.0f, 80 / 255.0f, 1.0f}));
  for (int s = 0; s < 6; ++s) EXPECT_EQ(od.ChallengeStageColor[s], od.stageColor[s]);
  EXPECT_EQ(od.OpponentSkinColor[15], (engine::Color{20 / 255.0f, 20 / 255.0f, 22 / 255.0f, 1.0f}));
  EXPECT_EQ(od.OpponentSkinColor[59], (engine::Color{1.0f, 216 / 255.0f, 78 / 255.0f, 1.0f}));
}

// The first power equals that of opponent 10, and BJ i then multiplies the one before by 10 + i:
// 102945.58 x 11 = 1132401.43, that x 12 = 13588817.12, up to x 18 for the last. A change to the
// dumbbell gauge factor moves this whole list.
TEST(CoreTables, BjRosterStartsAtTheFirstOpponentOfStageOne) {
  CoreGame g;
  const BJChallengeManager& bj = *BJChallengeManager::instance;
  ASSERT_EQ(bj.bjLimit, 9);
  ASSERT_EQ(bj.gradeCount, 7);
  const double power[9] = {102945.58422816712, 1132401.4265098383, 13588817.118118059,
                           176654622.53553477, 2473164715.4974866, 37097470732.462296,
                           593559531719.3967,  10090512039229.744, 181629216706135.4};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(bj.bjPower[i], power[i]) << "BJ " << i;
  // Seven rewards, as many as gradeCount, rising by 100 gems a grade.
  EXPECT_EQ(bj.bjGemReward, (std::vector<int>{100, 200, 300, 400, 500, 600, 700}));
  EXPECT_EQ(bj.bjCriticalPower, 5.0f);
  EXPECT_EQ(bj.bjCriticalProbability, 150.0f);
  EXPECT_EQ(bj.GradeName[0], "");
  EXPECT_EQ(bj.GradeName[1], text(258) + " ");
  EXPECT_EQ(bj.GradeName[5], text(262) + " ");
  EXPECT_EQ(bj.GradeName[6], text(287) + " ");
  EXPECT_EQ(bj.bjName[0], text(265));
  EXPECT_EQ(bj.bjName[8], text(273));
  EXPECT_EQ(bj.BjSkinColor[7], (engine::Color{246 / 255.0f, 37 / 255.0f, 35 / 255.0f, 1.0f}));
  EXPECT_EQ(bj.BjGradeColor[6], (engine::Color{86 / 255.0f, 1.0f, 127 / 255.0f, 1.0f}));
}

TEST(CoreTables, BjLevelsGoThroughTheirKeys) {
  CoreGame g;
  BJChallengeManager& bj = *BJChallengeManager::instance;
  bj.bj03Lv = 4;
  bj.bj09Lv = 7;
  // Copies the numbered fields into the list, with key number n landing at index n - 1: bj03Lv
  // goes to index 2 and bj09Lv to index 8.
  bj.GetBjLv();
  EXPECT_EQ(bj.bjLv, (std::vector<int>{0, 0, 4, 0, 0, 0, 0, 0, 7}));
  bj.bjLv[0] = 2;
  // The other direction, from the list to the store. The default of -1 in the reads below tells a
  // missing key from a stored level 0.
  bj.SetBjLv();
  EXPECT_EQ(g.app.store().getInt("bj01Lv", -1), 2);
  EXPECT_EQ(g.app.store().getInt("bj09Lv", -1), 7);
}

// Grade g multiplies the grade before by 3.5 + g x 0.1: 3.6, then 3.6 x 3.7 = 13.32, then 13.32 x
// 3.8 = 50.616. Rounding to float carries from step to step, so the bit patterns hold for this way
// of forming them.
TEST(CoreTables, GradeMultipliersAreFormedInSinglePrecision) {
  CoreGame g;
  const ItemManager& im = *ItemManager::instance;
  ASSERT_EQ(im.hairBuff.size(), 28u);
  struct Row { int grade; uint32_t bits; double approx; };
  const Row rows[] = {
      {0, 0x3f800000, 1.0},        {1, 0x40666666, 3.6},       {2, 0x41551eb8, 13.32},
      {3, 0x424a76c8, 50.616},     {4, 0x43456703, 197.40},    {6, 0x454a5663, 3237.4},
      {10, 0x498d50b9, 1.1577e6},  {27, 0x5e290fad, 3.0455e18},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE("grade " + std::to_string(r.grade));
    EXPECT_EQ(bits(im.hairBuff[r.grade]), r.bits);
    // A readable cross-check of the bit pattern, with a tolerance of one part in ten thousand
    // because the decimals are rounded.
    EXPECT_NEAR(im.hairBuff[r.grade], r.approx, r.approx * 1e-4);
  }
  EXPECT_EQ(im.costumeBuff, im.hairBuff);
  for (float f : im.shoseBuff) EXPECT_EQ(f, 0.0f);
  EXPECT_EQ(im.ItemGrade[5], "AA");
  EXPECT_EQ(im.ItemGrade[27], "WW");
  // Grades and level colours have different indices: grades 3 to 27 are spread over colours 0 to
  // 12, so neighbouring grades can share one.
  EXPECT_EQ(im.gradeColor[3], im.lvColor[0]);
  EXPECT_EQ(im.gradeColor[4], im.lvColor[1]);
  EXPECT_EQ(im.gradeColor[9], im.lvColor[3]);
  EXPECT_EQ(im.gradeColor[27], im.lvColor[12]);
  EXPECT_EQ(im.lvColor[6], (engine::Color{0.7882353f, 0.52156866f, 0.9607843f, 1.0f}));
}

TEST(CoreTables, FreshSaveStatsAreTheLevelMultiplier) {
  CoreGame g;
  const PlayerManager& pm = *PlayerManager::instance;
  EXPECT_EQ(pm.playerMaxLv, 1000);
  // This is 1.01 rounded to float and widened. One hundredth per level fits both this value and
  // the 11 at level 1000.
  EXPECT_EQ(pm.playerLvBuff, 1.0099999904632568);
  EXPECT_EQ(pm.playerPowerSum, pm.playerLvBuff);
  EXPECT_EQ(pm.playerMaxHpSum, 10 * pm.playerLvBuff);
  EXPECT_EQ(pm.playerRestoreHpSum, pm.playerLvBuff);
  EXPECT_EQ(pm.criticalAddedPowerSum, 1.0);
  EXPECT_EQ(pm.feverBuffSum, 1.0);
  EXPECT_EQ(pm.goldBuffSum, 1.0);
  EXPECT_EQ(pm.expBuffSum, 1.0);
  EXPECT_EQ(pm.gemToGoldPow, 1.0);
  // The rewards of dumbbell 0, 10 and 10, with both multipliers still at 1.
  EXPECT_EQ(pm.goldRewardSum, 10.0);
  EXPECT_EQ(pm.expRewardSum, 10.0);
  // The next-level figures raise the base, 1 to 2 and 10 to 20, but keep the present level
  // multiplier.
  EXPECT_EQ(pm.powerNextLvSum, 2 * pm.playerLvBuff);
  EXPECT_EQ(pm.hpNextLvSum, 20 * pm.playerLvBuff);
  EXPECT_EQ(pm.restoreHpNextLvSum, 2 * pm.playerLvBuff);
  // The cap level multiplies by exactly 11.
  DataCtrl::dataCtrl->playerLv = 1000;
  // The sums are stored results, so they are formed anew after the level is written.
  PlayerManager::instance->AbilitySumUpdate();
  EXPECT_EQ(PlayerManager::instance->playerLvBuff, 11.0);
}

TEST(CoreTables, EquippingADumbbellChangesTheRewardsAtOnce) {
  CoreGame g;
  DumbbellManager& dm = *DumbbellManager::instance;
  // Drops the clips played so far, so the list at the end holds just the three equip calls.
  g.app.game().clearPlayedClips();
  dm.EquipDumbbellBtn(0);  // already equipped
  EXPECT_EQ(DataCtrl::dataCtrl->currentDumbbell, 0);
  dm.EquipDumbbellBtn(2);
  EXPECT_EQ(DataCtrl::dataCtrl->currentDumbbell, 2);
  EXPECT_EQ(PlayerManager::instance->goldRewardSum, 90.0);
  EXPECT_EQ(PlayerManager::instance->expRewardSum, 102.40000305175784);
  // Rows run from 0 to 59, so 60 is the first index past the end. It is refused with the same clip
  // as the dumbbell already in hand.
  dm.EquipDumbbellBtn(60);  // no such row
  EXPECT_EQ(DataCtrl::dataCtrl->currentDumbbell, 2);
  EXPECT_EQ(g.app.game().playedClips(), (std::vector<std::string>{"BtnNo01Efx", "SelectEfx", "BtnNo01Efx"}));
}

TEST(CoreTables, TestModeShortensTheChallengeCoolDown) {
  for (bool testMode : {false, true}) {
    // Built inside the loop, so one game is gone before the next starts and the instance pointers
    // below belong to the present one.
    CoreGame g(testMode);
    EXPECT_EQ(GameManager::instance->isTest, testMode);
    EXPECT_EQ(ChallengeManager::instance->challengeCoolTimeMax, testMode ? 5 : 60);
  }
}

TEST(CoreTables, DumbbellChallengeLevelsMirrorTheirKeys) {
  CoreGame g;
  ChallengeManager& cm = *ChallengeManager::instance;
  ASSERT_EQ(cm.dumbbellChallengeLv.size(), 60u);
  for (int lv : cm.dumbbellChallengeLv) EXPECT_EQ(lv, 10);
  cm.dumbbellChallengeLv[0] = 30;
  cm.dumbbellChallengeLv[59] = 101;
  // Writes the list to keys that count from 01, so index 0 goes to dumbbellChallengeLv01 and index
  // 59 to dumbbellChallengeLv60. Untouched rows are written too, as key 02 shows.
  cm.SetDumbbellChallengeLv();
  EXPECT_EQ(g.app.store().getInt("dumbbellChallengeLv01", 0), 30);
  EXPECT_EQ(g.app.store().getInt("dumbbellChallengeLv60", 0), 101);
  EXPECT_EQ(g.app.store().getInt("dumbbellChallengeLv02", 0), 10);
  DataCtrl::dataCtrl->dumbbellChallengeLv30 = 50;
  cm.GetDumbbellChallengeLv();
  EXPECT_EQ(cm.dumbbellChallengeLv[29], 50);
}

TEST(CoreTables, OpponentFigureShowsTheStageOpponentOrTheBjAfterThem) {
  CoreGame g;
  PlayerManager& pm = *PlayerManager::instance;
  engine::GameObject& figure = g.app.game().createObject("OpponentProbe");
  engine::SkinnedSprite& body = figure.createChild("Body").addSkinnedSprite();
  engine::SkinnedSprite& arm = figure.createChild("Arm").addSkinnedSprite();
  // Puts two probe sprites in place of the figure's parts, so the test can see that each part gets
  // the same frame.
  pm.OpponentSprite = {&body, &arm};
  pm.OpponentSkinImage = &figure.addSpriteRenderer();
  ChallengeManager& cm = *ChallengeManager::instance;

  pm.OpponentSpriteUpdate();  // training: nothing changes
  EXPECT_EQ(body.frame, 0);
  EXPECT_EQ(pm.OpponentSkinImage->color, engine::Color::white());

  cm.isChallenge = true;
  cm.currentOpponent = 15;
  pm.OpponentSpriteUpdate();
  EXPECT_EQ(body.frame, 15);
  EXPECT_EQ(arm.frame, 15);
  EXPECT_EQ(pm.OpponentSkinImage->color, OpponentData::instance->OpponentSkinColor[15]);

  // One flag is cleared before the other is set, so the BJ branch alone decides the figure.
  cm.isChallenge = false;
  cm.isBjChallenge = true;
  cm.currentOpponent = 7;
  pm.OpponentSpriteUpdate();
  // BJ frames follow the sixty opponents on the sheet, so BJ 7 is frame 60 + 7 = 67, while the
  // skin colour is looked up with plain 7.
  EXPECT_EQ(body.frame, 67);
  EXPECT_EQ(arm.frame, 67);
  EXPECT_EQ(pm.OpponentSkinImage->color, BJChallengeManager::instance->BjSkinColor[7]);
}
