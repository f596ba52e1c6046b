// The floating random reward and the alert dots in the real game: the icon's
// counted seconds and coin toss, the offer and its five-fold video payment,
// and the dots that follow the save ten times a second.
#include <gtest/gtest.h>

#include <string>

#include "challenges/challenge_manager.h"
#include "core/player_manager.h"
#include "dumbbells/dumbbell_manager.h"
#include "presentation/number_format.h"
#include "presentation/ui_manager.h"
#include "rewards/random_reward_manager.h"
#include "shop/shop_manager.h"
#include "rewards_game.h"

namespace {

using rewards_test::RewardsGame;
RandomRewardManager& rm() { return *RandomRewardManager::instance; }
constexpr const char* kIcon = "RandomRewardManager.RandomRewardObj";
constexpr int kFramesPerSecond = 60;

// Seconds (of play with nothing in the way) until the icon comes up; -1 if not within `limit`.
int secondsUntilIcon(RewardsGame& g, int limit) {
  for (int s = 1; s <= limit; ++s) {
    g.frames(kFramesPerSecond);
    if (g.visible(kIcon)) return s;
  }
  return -1;
}

TEST(RandomReward, IconComesUpOnlyOnA180SecondBoundaryAndAChallengeTakesItAway) {
  RewardsGame g;
  const int s = secondsUntilIcon(g, 180 * 12);
  ASSERT_GT(s, 0) << "a fair coin comes up within twelve tosses";
  EXPECT_EQ(s % 180, 0) << "icons come up only when the count reaches 180";
  EXPECT_EQ(rm().randomRewardSpawnTime, 0);
  EXPECT_EQ(rm().RandomRewardImage->sprite, rm().kind == RandomRewardManager::kGold ? rm().Gold : rm().Gem);

  // While it floats the count stands still.
  g.frames(5 * kFramesPerSecond);
  EXPECT_EQ(rm().randomRewardSpawnTime, 0);
  // A challenge that starts takes it away, and no second counts meanwhile.
  ChallengeManager::instance->isDumbbellChallenge = true;
  g.frames(1);
  EXPECT_FALSE(g.visible(kIcon));
  g.frames(5 * kFramesPerSecond);
  EXPECT_EQ(rm().randomRewardSpawnTime, 0);
  ChallengeManager::instance->isDumbbellChallenge = false;
  g.frames(3 * kFramesPerSecond);
  EXPECT_EQ(rm().randomRewardSpawnTime, 3) << "counting resumes after the challenge";
}

TEST(RandomReward, GoldOfferPaysFiveFoldAfterTheVideoAndShowsIt) {
  RewardsGame g;
  g.d().challengeLv = 4;
  PlayerManager::instance->AbilitySumUpdate();
  rm().kind = RandomRewardManager::kGold;
  rm().RandomRewardObj->setActive(true);
  g.tap(kIcon);
  ASSERT_TRUE(g.visible("RandomRewardManager.RandomRewardPanel"));
  EXPECT_FALSE(g.visible(kIcon));
  // 10 to 20 % of what 100 gems buy in the shop.
  ShopManager::instance->UpdateShopPanelText();
  const double hundred = ShopManager::instance->purchasedGold100;
  ASSERT_GT(hundred, 0);
  const double a = rm().randomGoldReward / (hundred / 100);
  EXPECT_GE(a, 10);
  EXPECT_LE(a, 20);
  EXPECT_DOUBLE_EQ(a, std::round(a));
  EXPECT_EQ(rm().randomGemReward, 0);

  // While the panel is open nothing counts.
  g.frames(4 * kFramesPerSecond);
  EXPECT_EQ(rm().randomRewardSpawnTime, 0);

  const double offer = rm().randomGoldReward, gold = g.d().gold;
  rm().Result(5);  // what the ad manager calls once the kind-12 video is watched
  EXPECT_DOUBLE_EQ(g.d().gold, gold + offer * 5);
  EXPECT_EQ(UIManager::instance->GoldAddAmountText->text,
            "+" + UIManager::instance->ChangeNumber(presentation::formatWhole(offer * 5)));
  EXPECT_EQ(g.mm().lastKind, 35);
  EXPECT_FALSE(g.visible("RandomRewardManager.RandomRewardPanel"));
  EXPECT_EQ(rm().randomGoldReward, 0);
  // A second report of the same video finds no offer and opens none.
  rm().Result(5);
  EXPECT_DOUBLE_EQ(g.d().gold, gold + offer * 5);
  EXPECT_FALSE(g.visible("RandomRewardManager.RandomRewardPanel"));
}

TEST(RandomReward, GemOfferTakenOnceWithTheButton) {
  RewardsGame g;
  rm().kind = RandomRewardManager::kGem;
  rm().RandomRewardObj->setActive(true);
  g.tap(kIcon);
  const int a = rm().randomGemReward;
  EXPECT_GE(a, 10);
  EXPECT_LE(a, 20);
  EXPECT_EQ(rm().RandomRewardInfoText->text, g.text(66) + " " + std::to_string(a) + g.text(27));
  g.tap("RandomRewardManager.OkBtn");
  EXPECT_EQ(g.d().gem, a);
  EXPECT_EQ(g.mm().lastKind, 36);
  EXPECT_FALSE(g.visible("RandomRewardManager.RandomRewardPanel"));
}

TEST(AlertDots, FollowTheSaveAndVanishWithinATenthOfASecondOfAChallenge) {
  RewardsGame g;
  struct Case {
    const char* what;
    int currentDumbbell, dumbbellLv;
    double gold;
    int critical, gem, playerLv;
    bool upgrade, dumbbell, achieve;
  };
  const int last = DumbbellManager::instance->dumbbellLimit - 1;
  const Case cases[] = {
      {"fresh", 0, 1, 0, 10, 0, 1, false, false, false},
      {"dumbbell 4 open with 3 held", 3, 5, 0, 10, 0, 1, false, true, false},
      {"nothing newer than 3", 3, 4, 0, 10, 0, 1, false, false, false},
      {"the last one held", last, last + 2, 0, 10, 0, 1, false, false, false},
      {"power affordable", 0, 1, 10, 10, 0, 1, true, false, false},
      {"certain critical, gems for the super slot", 0, 1, 0, 1000, 10, 1, true, false, false},
      {"level goal reached", 0, 1, 0, 10, 0, 2, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g.d().currentDumbbell = c.currentDumbbell;
    g.d().dumbbellchallengeLv = c.dumbbellLv;
    g.d().gold = c.gold;
    g.d().playerCriticalProbability = c.critical;
    g.d().gem = c.gem;
    g.d().playerLv = c.playerLv;
    g.frames(6);
    EXPECT_EQ(g.visible("CallIconManager.CallIconUpgrade"), c.upgrade);
    EXPECT_EQ(g.visible("CallIconManager.CallIconDumbbell"), c.dumbbell);
    EXPECT_EQ(g.visible("CallIconManager.CallIconAchieve"), c.achieve);
  }
  g.d().gold = 1e9;
  g.d().dumbbellchallengeLv = 5;
  g.d().currentDumbbell = 3;
  g.frames(6);
  ASSERT_TRUE(g.visible("CallIconManager.CallIconUpgrade") && g.visible("CallIconManager.CallIconDumbbell") &&
              g.visible("CallIconManager.CallIconAchieve"));
  ChallengeManager::instance->isChallenge = true;
  g.frames(6);
  EXPECT_FALSE(g.visible("CallIconManager.CallIconUpgrade"));
  EXPECT_FALSE(g.visible("CallIconManager.CallIconDumbbell"));
  EXPECT_FALSE(g.visible("CallIconManager.CallIconAchieve"));
}

}  // namespace
