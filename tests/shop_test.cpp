// The gem shop through the real game: the three offers follow the stage
// reached, the buttons show what the gems afford, and a trade pays what the
// panel showed.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/game_app.h"
#include "core/data_ctrl.h"
#include "core/player_manager.h"
#include "dumbbells/dumbbell_manager.h"
#include "engine/game.h"
#include "localization/phrases.h"
#include "presentation/message_manager.h"
#include "presentation/panel_on_off_manager.h"
#include "shop/shop_manager.h"
#include "headless_game.h"

namespace {

// A started game with one frame played, so the managers behind the singletons are ready before a
// test uses them.
struct ShopGame {
  ShopGame() : app(testsupport::gameOptions(true)) {
    app.start();
    app.stepFrame();
  }
  app::GameApp app;
  DataCtrl& d() { return *DataCtrl::dataCtrl; }
  ShopManager& sm() { return *ShopManager::instance; }
  // Press and release make one tap, and the frame after them lets the panels show the result. A
  // missing widget leaves this helper but not the test.
  void tap(const std::string& name) {
    engine::GameObject* w = app.game().findWidget(name);
    ASSERT_NE(w, nullptr) << name;
    app.game().pressWidget(*w);
    app.game().releaseWidget(*w);
    app.stepFrame();
  }
  void open() {
    tap("PanelOnOffManager.ShopPanelOpen");
    ASSERT_TRUE(PanelOnOffManager::instance->isShown(PanelOnOffManager::kShop));
  }
  // The texts of the three offers sit at 6 to 8 of the list, so offer 2 is entry 8.
  std::string offer(int i) { return sm().ItemInfoText[6 + i]->text; }
  bool affordable(int i) { return sm().GemToGoldBtnImage[i]->sprite == sm().OnImage; }
};

TEST(Shop, OffersAtTheFirstStageAreAThousandSevenThousandAndFifteenThousandGold) {
  ShopGame g;
  // The expected labels rest on these two values: 10 x 100 x 1 gives the 1,000 gold of the first
  // offer, and 10 x 1500 x 1 the 15,000 of the third.
  ASSERT_DOUBLE_EQ(DumbbellManager::instance->dumbbellGoldReward[0], 10);
  ASSERT_DOUBLE_EQ(PlayerManager::instance->gemToGoldPow, 1);
  g.open();
  EXPECT_EQ(g.offer(0), phrases::goldAmountLabel("1,000"));
  EXPECT_EQ(g.offer(1), phrases::goldAmountLabel("7,000"));
  // The label counts in units of 10,000 marked A, so 15,000 reads as 1A and 5,000.
  EXPECT_EQ(g.offer(2), phrases::goldAmountLabel("1A 5,000"));
  EXPECT_EQ(g.offer(2), "1A 5,000 Gold");
  EXPECT_EQ(g.sm().PurchaseBtnText[6]->text, "100");
  EXPECT_EQ(g.sm().PurchaseBtnText[7]->text, "700");
  EXPECT_EQ(g.sm().PurchaseBtnText[8]->text, "1,500");
}

TEST(Shop, NinetyNineGemsBuyNothingAndAHundredBuyTheFirstOffer) {
  ShopGame g;
  g.open();
  g.d().gem = 99;
  // The gems are set directly in the data, so a frame has to pass before the buttons follow.
  g.app.stepFrame();
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_FALSE(g.affordable(i));
    g.tap("ShopManager.GemToGoldBtnImage[" + std::to_string(i) + "]");
    // Kind 2 is the message a refused tap leaves here; the completed trade below leaves kind 13.
    EXPECT_EQ(MessageManager::instance->lastKind, 2);
    EXPECT_EQ(g.d().gem, 99);
    EXPECT_DOUBLE_EQ(g.d().gold, 0);
  }
  g.d().gem = 100;
  g.app.stepFrame();
  EXPECT_TRUE(g.affordable(0));
  EXPECT_FALSE(g.affordable(1));
  EXPECT_FALSE(g.affordable(2));
  g.tap("ShopManager.GemToGoldBtnImage[0]");
  EXPECT_EQ(MessageManager::instance->lastKind, 13);
  EXPECT_EQ(g.d().gem, 0);
  EXPECT_DOUBLE_EQ(g.d().gold, 1000);
  EXPECT_NE(MessageManager::instance->MessageText->text.find("1,000"), std::string::npos);
  // The trade used up the gems, so the button must be off again after the one frame that tap
  // plays.
  EXPECT_FALSE(g.affordable(0));
}

TEST(Shop, EveryStageClearedKeepsTheLastDumbbellAsTheBase) {
  ShopGame g;
  const auto& rewards = DumbbellManager::instance->dumbbellGoldReward;
  const int n = static_cast<int>(rewards.size());
  g.open();
  // Stage n uses the reward at n - 1. At n + 1 the same rule would read one past the end of the
  // list, so the base has to stay at the last entry.
  g.d().challengeLv = n;  // the last stage still to win
  g.app.stepFrame();
  EXPECT_DOUBLE_EQ(g.sm().purchasedGold100, rewards[n - 1] * 100 * PlayerManager::instance->gemToGoldPow);
  g.d().challengeLv = n + 1;  // all cleared
  g.app.stepFrame();
  EXPECT_DOUBLE_EQ(g.sm().purchasedGold100, rewards[n - 1] * 100 * PlayerManager::instance->gemToGoldPow);
  EXPECT_DOUBLE_EQ(g.sm().purchasedGold1000, rewards[n - 1] * 1500 * PlayerManager::instance->gemToGoldPow);
  g.d().gem = 1000;
  const double gold = g.d().gold;
  g.tap("ShopManager.GemToGoldBtnImage[2]");
  EXPECT_DOUBLE_EQ(g.d().gold, gold + g.sm().purchasedGold1000);
  EXPECT_EQ(g.d().gem, 0);
}

}  // namespace
