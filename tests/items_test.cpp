// The inventory: equipping, combining five into one, combine all, relic
// refining with its threshold and level cap, the alert icons, the count
// multipliers, and everything read back from a real SQLite save.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_app.h"
#include "core/data_ctrl.h"
#include "core/player_manager.h"
#include "engine/random.h"
#include "items/item_manager.h"
#include "platform/settings_store.h"
#include "presentation/audio_manager.h"
#include "presentation/message_manager.h"
#include "scenes/core_managers.h"
#include "scenes/main_scene.h"
#include "headless_game.h"
#include "test_support.h"

namespace {

// The real game with the main scene up.
struct CoreGame {
  explicit CoreGame(bool testMode = false, const std::string& savePath = {})
      : app(testsupport::gameOptions(testMode, savePath)) {
    // The fixture steps no frame itself, so the tests below call the managers directly and read
    // their state straight after each call.
    app.start();
  }
  app::GameApp app;
};

// These shortcuts go through the manager singletons, so a CoreGame has to be started before they
// are used.
ItemManager& items() { return *ItemManager::instance; }
DataCtrl& data() { return *DataCtrl::dataCtrl; }
int messages() { return MessageManager::instance->shownCount; }
int count(int kind, int grade) { return items().sumKey(kind, grade); }
// Assigns through the reference that sumKey returns. It does not refresh the working copy; a test
// that depends on that copy calls ItemSumGet afterwards.
void setCount(int kind, int grade, int n) { items().sumKey(kind, grade) = n; }

// Draws from the game's random source until its next 1..100 roll lies in
// [lo, hi], so the next refine attempt rolls a known number.
int alignNextRoll(engine::Game& game, int lo, int hi) {
  for (int i = 0; i < 100000; ++i) {
    // The roll is tried on a copy, so a match leaves the game's own source still about to give it.
    // If the coming rolls are 12 and 50 and 50 is wanted, 12 is drawn away and 50 stays next.
    engine::Random peek = game.random();
    const int r = peek.range(1, 101);
    if (r >= lo && r <= hi) return r;
    // Must draw with the same bounds as the peek, or the real source would drift away from the
    // rolls just inspected.
    game.random().range(1, 101);
  }
  // Marks the test failed but does not stop it; the returned 0 lies outside the 1..100 rolls.
  ADD_FAILURE() << "no roll in [" << lo << ", " << hi << "]";
  return 0;
}

}  // namespace

TEST(Items, NewPlayerHoldsOneEOfEachWearableAndNeutralRelics) {
  CoreGame g;
  for (int kind = 0; kind < 3; ++kind)
    for (int grade = 0; grade < 28; ++grade) EXPECT_EQ(count(kind, grade), grade == 0 ? 1 : 0);
  // Index 8 has no base of 1: it is 0.01 per level, so its neutral value at level 0 is 0 where the
  // others have 1.
  EXPECT_EQ(items().relicBuff, (std::vector<float>{1, 1, 1, 1, 1, 1, 1, 1, 0, 1}));
  EXPECT_EQ(items().hairNumBuff, 1.0f);
  EXPECT_EQ(items().currentHair, 0);
  EXPECT_EQ(items().isCallIconItemOn, (std::array<bool, 3>{false, false, false}));
}

TEST(Items, RelicMultipliersFollowTheStoredLevels) {
  CoreGame g;
  items().relicLv01 = 3;
  items().relicLv07 = 250;
  items().relicLv09 = 40;
  // The levels were written straight into the fields, so the multipliers have to be derived again
  // before they are read.
  items().UpdateRelicBuff();
  EXPECT_EQ(items().relicBuff[0], 1.0f + 0.1f * 3.0f);
  // Widening to double pins the exact float result. The same sum done in double would come out
  // nearer 1.3 and fail here.
  EXPECT_EQ(static_cast<double>(items().relicBuff[0]), 1.2999999523162842);
  EXPECT_EQ(items().relicBuff[6], 1.0f - 0.001f * 250.0f);
  EXPECT_EQ(items().relicBuff[8], 0.01f * 40.0f);
  EXPECT_EQ(items().relicBuff[9], 1.0f);
}

TEST(Items, CombineMakesOneOfTheNextGradeFromFive) {
  // A nextAfter of -1 skips the next-grade check, as no grade follows 27; message 0 expects no
  // message, and a null sound leaves the clips unchecked.
  struct Case { int grade, held, heldAfter, nextAfter; int message; const char* sound; };
  const Case cases[] = {
      {0, 5, 0, 1, 0, "RefineSuccess"},
      {0, 4, 4, 0, 0, "BtnNo01Efx"},
      {0, 12, 7, 1, 0, "RefineSuccess"},
      {26, 5, 0, 1, 0, "RefineSuccess"},  // W makes WW
      {27, 9, 9, -1, 9, nullptr},          // nothing above WW
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("grade " + std::to_string(c.grade) + " holding " + std::to_string(c.held));
    CoreGame g;
    items().currentItemKind = 1;
    setCount(1, c.grade, c.held);
    items().ItemSumGet(1);
    g.app.game().clearPlayedClips();
    const int shown = messages();
    // One call combines once at most: 12 held leaves 7 and one of the next grade, not 2 and two.
    items().CombineItem(c.grade);
    EXPECT_EQ(count(1, c.grade), c.heldAfter);
    if (c.nextAfter >= 0) {
      EXPECT_EQ(count(1, c.grade + 1), c.nextAfter);
    }
    EXPECT_EQ(messages() - shown, c.message ? 1 : 0);
    if (c.message) {
      EXPECT_EQ(MessageManager::instance->lastKind, c.message);
    }
    if (c.sound) {
      EXPECT_EQ(g.app.game().playedClips(), std::vector<std::string>{c.sound});
    }
    // Combining up equips the new grade; a refusal equips nothing.
    EXPECT_EQ(items().currentCostume, c.nextAfter > 0 ? c.grade + 1 : 0);
    EXPECT_EQ(count(0, 0), 1) << "hair is untouched";
  }
}

TEST(Items, CombineActsOnTheShownKindEvenWithoutAReload) {
  CoreGame g;
  setCount(0, 0, 7);
  setCount(1, 0, 5);
  items().currentItemKind = 0;
  items().ItemSumGet(0);
  // The tab moves to costumes, but the working copy still holds the hair counts.
  items().currentItemKind = 1;
  // The stored costume count must decide here. Spending from the stale hair copy would start at 7
  // and leave 2 instead of 0.
  items().CombineItem(0);
  EXPECT_EQ(count(1, 0), 0);
  EXPECT_EQ(count(1, 1), 1);
  EXPECT_EQ(count(0, 0), 7);
  EXPECT_EQ(count(0, 1), 0);
}

TEST(Items, CombineAllWalksTheGradesUpwards) {
  CoreGame g;
  engine::GameObject& figure = g.app.game().createObject("HairProbe");
  // Gives the manager a sprite the test owns, so the frame set by the combine pass can be read
  // back below.
  PlayerManager::instance->HairSprite = &figure.addSkinnedSprite();
  setCount(0, 0, 25);
  items().currentItemKind = 0;
  const int shown = messages();
  const double powerBefore = PlayerManager::instance->playerPowerSum;
  items().CombineAllBtn();
  EXPECT_EQ(count(0, 0), 0);
  EXPECT_EQ(count(0, 1), 0);
  EXPECT_EQ(count(0, 2), 1);
  EXPECT_EQ(messages() - shown, 6);  // five E into D, then one D into C
  EXPECT_EQ(MessageManager::instance->lastKind, 10);
  EXPECT_EQ(items().currentHair, 2);
  // The figure wears what the pass equipped, and the stats follow it.
  EXPECT_EQ(PlayerManager::instance->HairSprite->frame, 2);
  // The power before was taken in grade 0 hair, and the single grade 2 item adds no count bonus,
  // so hairBuff[2] is the whole change.
  EXPECT_EQ(PlayerManager::instance->playerPowerSum, powerBefore * static_cast<double>(items().hairBuff[2]));
  EXPECT_EQ(data().refineSum, 0) << "wearables are not refines";
}

TEST(Items, CombineAllNeverLowersTheEquippedGrade) {
  CoreGame g;
  setCount(0, 0, 5);
  setCount(0, 2, 1);
  // Grade 2 is worn first, so the grade 1 item made from the five must not replace it.
  items().currentHair = 2;
  items().currentItemKind = 0;
  items().CombineAllBtn();
  EXPECT_EQ(count(0, 1), 1);
  EXPECT_EQ(items().currentHair, 2);
  // Top-grade items stay as they are.
  setCount(0, 27, 10);
  items().CombineAllBtn();
  EXPECT_EQ(count(0, 27), 10);
}

TEST(Items, RelicCombineAllStopsAtThePlayersLevel) {
  // The rolls decide how many refines succeed, so several seeds are run and the checks hold for
  // whichever way a run ends: level 3 reached, or one copy left.
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    CoreGame g;
    g.app.game().random().setSeed(seed);
    data().playerLv = 3;
    items().relicSum01 = 5;
    items().relicLv01 = 1;
    items().relicSum02 = 1;  // a single copy is kept
    items().currentItemKind = 3;
    const int shown = messages();
    items().CombineAllBtn();
    const int sum = items().relicSum01, lv = items().relicLv01;
    // An attempt costs one copy whether it succeeds or fails, so the copies gone equal the
    // attempts made, four at most.
    const int attempts = 5 - sum;
    EXPECT_TRUE(lv == 3 || sum == 1) << "level " << lv << ", copies " << sum;
    EXPECT_LE(lv, 3);
    EXPECT_GE(sum, 1);
    EXPECT_EQ(data().refineSum, attempts);
    EXPECT_EQ(messages() - shown, attempts);
    EXPECT_EQ(items().relicSum02, 1);
    EXPECT_EQ(items().relicLv02, 0);
    EXPECT_EQ(items().relicBuff[0], 1.0f + 0.1f * static_cast<float>(lv));
  }
}

TEST(Items, RefineThresholdDropsByFiveEveryHundredLevels) {
  // The threshold is 50 less 5 for each full hundred levels, and a roll at or below it succeeds:
  // level 99 still has 50, level 100 has 45, and level 950 has 50 - 45 = 5.
  struct Case { int level, lo, hi; bool success; };
  const Case cases[] = {
      {0, 50, 50, true},    // the threshold itself succeeds
      {0, 51, 51, false},
      {99, 46, 50, true},
      {100, 46, 50, false},
      {100, 45, 45, true},
      {950, 5, 5, true},
      {950, 6, 6, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + ", roll " + std::to_string(c.lo) + ".." + std::to_string(c.hi));
    CoreGame g;
    // Keeps the player above every level in the table, so the level cap cannot refuse the attempt.
    data().playerLv = 1000;
    items().relicSum05 = 3;
    items().relicLv05 = c.level;
    // Has to come right before the refine; another draw in between would use up the prepared roll.
    alignNextRoll(g.app.game(), c.lo, c.hi);
    items().RefineRelicBtn(4);
    // The copy is spent on a failure as well as on a success.
    EXPECT_EQ(items().relicSum05, 2);
    EXPECT_EQ(items().relicLv05, c.level + (c.success ? 1 : 0));
    EXPECT_EQ(MessageManager::instance->lastKind, c.success ? 25 : 26);
    EXPECT_EQ(data().refineSum, 1);
    // A success shows in the gold multiplier at once.
    EXPECT_EQ(PlayerManager::instance->goldBuffSum,
              c.success ? static_cast<double>(1.0f + 0.1f * static_cast<float>(c.level + 1)) : 1.0);
  }
}

TEST(Items, RefineKeepsOneCopyAndNeverOutgrowsThePlayer) {
  CoreGame g;
  data().playerLv = 5;
  items().relicSum03 = 2;
  items().relicLv03 = 1;
  items().RefineRelicBtn(2);
  EXPECT_EQ(items().relicSum03, 1);
  EXPECT_EQ(data().refineSum, 1);
  g.app.game().clearPlayedClips();
  items().RefineRelicBtn(2);
  EXPECT_EQ(items().relicSum03, 1);
  EXPECT_EQ(data().refineSum, 1);
  EXPECT_EQ(g.app.game().playedClips(), std::vector<std::string>{"BtnNo01Efx"});
  // At the player's level: message 28, nothing spent.
  items().relicSum03 = 9;
  // Nine copies rule out the single-copy refusal, so the level alone stops this attempt.
  items().relicLv03 = 5;
  items().RefineRelicBtn(2);
  EXPECT_EQ(MessageManager::instance->lastKind, 28);
  EXPECT_EQ(items().relicSum03, 9);
  EXPECT_EQ(data().refineSum, 1);
}

TEST(Items, EquipNeedsOneHeldAndLightsTheAlertOnlyForBetterGrades) {
  CoreGame g;
  items().currentItemKind = 0;
  setCount(0, 3, 1);
  // Writing a count does not update the alert by itself, so the check is run by hand; grade 3 held
  // over grade 0 worn lights it.
  items().ItemCallIconCheck();
  EXPECT_TRUE(items().isCallIconItemOn[0]);
  EXPECT_FALSE(items().isCallIconItemOn[1]);
  g.app.game().clearPlayedClips();
  items().EquipItem(5);  // none held
  EXPECT_EQ(items().currentHair, 0);
  items().EquipItem(3);
  EXPECT_EQ(items().currentHair, 3);
  // Equipping the best held grade clears the alert with no separate check call.
  EXPECT_FALSE(items().isCallIconItemOn[0]);
  EXPECT_EQ(g.app.game().playedClips(), (std::vector<std::string>{"BtnNo01Efx", "SelectEfx"}));
  // Hair drives power and maximum HP.
  const PlayerManager& pm = *PlayerManager::instance;
  EXPECT_EQ(pm.playerPowerSum, pm.playerLvBuff * static_cast<double>(items().hairBuff[3]));
  // Restore HP stays at the plain level factor, since hair has no part in it.
  EXPECT_EQ(pm.playerRestoreHpSum, pm.playerLvBuff);
  // Shoes never light their alert.
  setCount(2, 9, 1);
  items().ItemCallIconCheck();
  EXPECT_FALSE(items().isCallIconItemOn[2]);
}

TEST(Items, HoldingSeveralOfTheEquippedGradeRaisesTheCountMultiplier) {
  struct Case { int held; float buff; };
  // The multiplier is 1 plus 0.1 for each copy beyond the first: 3 held gives 1.2 and 11 gives
  // 2.0. Holding none stays at 1.0 and does not fall to 0.9.
  for (Case c : {Case{0, 1.0f}, Case{1, 1.0f}, Case{3, 1.2f}, Case{11, 2.0f}}) {
    CoreGame g;
    setCount(1, 0, c.held);
    PlayerManager::instance->AbilitySumUpdate();
    EXPECT_EQ(items().costumeNumBuff, c.buff) << c.held << " held";
    EXPECT_EQ(PlayerManager::instance->goldBuffSum, static_cast<double>(c.buff));
    EXPECT_EQ(items().hairNumBuff, 1.0f);
  }
}

TEST(Items, TheCollectionReadsBackFromTheSaveAfterARestart) {
  // Declared ahead of both games so that it is destroyed after them and the save's folder outlives
  // their use of it.
  testsupport::TempDir dir;
  const std::string save = dir.file("save.db").string();
  double power = 0, restore = 0;
  int relicLv = 0, refines = 0;
  {
    CoreGame g(false, save);
    setCount(0, 0, 30);
    items().currentItemKind = 0;
    items().CombineAllBtn();  // 30 E: 6 D, then 1 C and 1 D left
    setCount(1, 4, 3);
    items().currentItemKind = 1;
    items().ItemSumGet(1);
    items().EquipItem(4);
    data().playerLv = 50;
    items().relicSum06 = 8;
    items().currentItemKind = 3;
    // Eight copies allow seven attempts, too few to climb from level 0 to the cap of 50, so the
    // pass ends at one copy whatever the rolls. The level reached does depend on them and is
    // recorded, not fixed.
    items().CombineAllBtn();
    relicLv = items().relicLv06;
    refines = data().refineSum;
    power = PlayerManager::instance->playerPowerSum;
    restore = PlayerManager::instance->playerRestoreHpSum;
    // Quitting and leaving the block ends the first game before the second opens the same save.
    g.app.onQuit();
  }
  CoreGame again(false, save);
  EXPECT_EQ(count(0, 0), 0);
  EXPECT_EQ(count(0, 1), 1);
  EXPECT_EQ(count(0, 2), 1);
  EXPECT_EQ(items().currentHair, 2);
  EXPECT_EQ(count(1, 4), 3);
  EXPECT_EQ(items().currentCostume, 4);
  EXPECT_EQ(items().relicSum06, 1);
  EXPECT_EQ(items().relicLv06, relicLv);
  EXPECT_EQ(data().refineSum, refines);
  EXPECT_EQ(refines, 7);
  EXPECT_EQ(PlayerManager::instance->playerPowerSum, power);
  EXPECT_EQ(PlayerManager::instance->playerRestoreHpSum, restore);
  // Three costumes of the worn grade are held, so the count multiplier is 1 + 0.1 * 2, worked out
  // again from the loaded counts.
  EXPECT_EQ(items().costumeNumBuff, 1.2f);
}
