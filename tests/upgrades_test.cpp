// Stat upgrades through the panel's buttons: prices and what a purchase
// raises, the refusals, the chance caps and the hand-over to the
// super-critical chance, the gem slot, the discount relic, the lock covers,
// the maxed look and hold-to-repeat.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/game_app.h"
#include "core/data_ctrl.h"
#include "core/player_manager.h"
#include "engine/game.h"
#include "items/item_manager.h"
#include "localization/language_manager.h"
#include "presentation/message_manager.h"
#include "presentation/number_format.h"
#include "presentation/panel_on_off_manager.h"
#include "upgrades/upgrade_manager.h"
#include "panels_test_support.h"


namespace {

// Plays the upgrade panel through its buttons and compares stored stats, levels, prices, row texts
// and messages with exact expected values. Slots 0 to 6 index the buttons, the texts and the
// lookup helpers alike; slot 5 is paid in gems, the others in gold. Each test builds its own game
// with the panel already open, sets gold, gems or stats directly in DataCtrl, and then taps. Where
// a check reads a button colour or row text after such a change, a frame is stepped first so that
// the panel can redraw.
std::string btn(int slot) { return "UpgradeManager.BtnImage[" + std::to_string(slot) + "]"; }

struct UpgradeGame {
  // The panel is opened before the frame is stepped, so the rows are up to date when a test
  // starts.
  UpgradeGame() : app(panels_test::options()) {
    panels_test::start(app);
    PanelOnOffManager::instance->PanelOnOff(PanelOnOffManager::kUpgrade);
    app.stepFrame();
  }
  app::GameApp app;
  engine::Game& game() { return app.game(); }
  UpgradeManager& um() { return *UpgradeManager::instance; }
  DataCtrl& d() { return *DataCtrl::dataCtrl; }
  void tap(int slot) { panels_test::tap(app, btn(slot)); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) app.stepFrame();
  }
  int messages() const { return MessageManager::instance->shownCount; }
  int lastMessage() const { return MessageManager::instance->lastKind; }
  const std::string& text(int n) const { return LanguageManager::languageManager->text(n); }
  // The wording of an amount depends on the language, so expected texts are built with the one
  // currently set.
  std::string amount(double x) const { return presentation::amountText(x, d_language()); }
  int d_language() const { return DataCtrl::dataCtrl->Language; }
};

// What a purchase of a slot raises: the stored stat, level and base price.
double statOf(DataCtrl& d, int slot) {
  switch (slot) {
    case 0: return d.playerPower;
    case 1: return d.playerCriticalPower;
    case 2: return d.playerCriticalProbability;
    case 3: return d.playerMaxHp;
    case 4: return d.playerRestoreHp;
    case 5: return d.playerSuperCriticalPower;
    default: return d.playerSuperCriticalProbability;
  }
}
int levelOf(DataCtrl& d, int slot) {
  // Listed in slot order, so slot must be 0 to 6. The array is filled anew on each call and shows
  // the levels of that moment.
  const int lv[7] = {d.playerPowerLv, d.playerCriticalPowerLv, d.playerCriticalProbabilityLv, d.playerMaxHpLv,
                     d.playerRestoreHpLv, d.playerSuperCriticalPowerLv, d.playerSuperCriticalProbabilityLv};
  return lv[slot];
}
double baseCostOf(DataCtrl& d, int slot) {
  // Slot 5 has no gold price, hence the 0 that keeps slot 6 in its place.
  const double c[7] = {d.playerPowerCost, d.playerCriticalPowerCost, d.playerCriticalProbabilityCost,
                       d.playerMaxHpCost, d.playerRestoreHpCost, 0, d.playerSuperCriticalProbabilityCost};
  return c[slot];
}

TEST(Upgrades, ExactlyTheShownPriceBuysAndOneUnitLessIsRefused) {
  struct Case {
    int slot;
    double startCost, stepAfter, factor;
  };
  // The factors are 1.03f and 1.07f widened to double; 1.03 written as a double differs in the
  // last digits and would fail the exact comparisons. The step of slot 1 is likewise computed in
  // float first. Slot 5 is absent because it costs gems.
  const Case cases[] = {
      {0, 10, 1, 1.0299999713897705},  {1, 100, static_cast<double>(1.5f + 0.01f) - 1.5, 1.0299999713897705},
      {2, 100, 1, 1.0700000524520874}, {3, 10, 10, 1.0299999713897705},
      {4, 10, 1, 1.0299999713897705},  {6, 10, 1, 1.0700000524520874},
  };
  for (const Case& c : cases) {
    // A fresh game per case keeps every slot at level 1 and at its starting price.
    UpgradeGame g;
    if (c.slot == 6) {  // the super-critical rows are covered until the critical chance is certain
      g.d().playerCriticalProbability = 1000;
      g.frames(1);
    }
    const double price = g.um().upgradeCost[c.slot];
    EXPECT_EQ(price, c.startCost) << "slot " << c.slot;
    EXPECT_EQ(g.um().BtnText[c.slot]->text, g.amount(price));
    const double stat = statOf(g.d(), c.slot);

    // One unit short, for example 9 gold against a price of 10: the button turns red, and the tap
    // brings message 1 without touching gold or level.
    g.d().gold = price - 1;
    g.frames(1);
    EXPECT_EQ(g.um().BtnImage[c.slot]->sprite, g.um().BtnRed);
    const int before = g.messages();
    g.tap(c.slot);
    EXPECT_EQ(g.messages(), before + 1);
    EXPECT_EQ(g.lastMessage(), 1);
    EXPECT_EQ(g.d().gold, price - 1) << "a refusal changes nothing";
    EXPECT_EQ(levelOf(g.d(), c.slot), 1);

    // Gold equal to the price is enough, and the purchase leaves exactly 0.
    g.d().gold = price;
    g.frames(1);
    EXPECT_EQ(g.um().BtnImage[c.slot]->sprite, g.um().BtnWhite);
    g.game().clearPlayedClips();
    g.tap(c.slot);
    EXPECT_EQ(g.d().gold, 0.0) << "slot " << c.slot;
    EXPECT_EQ(levelOf(g.d(), c.slot), 2);
    EXPECT_NEAR(statOf(g.d(), c.slot) - stat, c.stepAfter, 1e-6);
    EXPECT_EQ(baseCostOf(g.d(), c.slot), c.startCost * c.factor);
    EXPECT_EQ(g.um().upgradeCost[c.slot], c.startCost * c.factor);
    EXPECT_EQ(panels_test::count(g.game().playedClips(), "UpgradeEfx"), 1);
  }
}

TEST(Upgrades, PowerPurchaseRaisesThePlayerStatsAndTheRowRedraws) {
  UpgradeGame g;
  // Far above the first price of 10, so the purchase cannot be refused.
  g.d().gold = 1000;
  const double before = PlayerManager::instance->playerPowerSum;
  g.tap(0);
  g.frames(1);
  EXPECT_GT(PlayerManager::instance->playerPowerSum, before);
  EXPECT_EQ(g.um().NameText[0]->text, g.text(13) + " Lv.2");
  EXPECT_EQ(g.um().InfoText01[0]->text, g.text(209));
  EXPECT_EQ(g.um().InfoText02[0]->text, g.amount(PlayerManager::instance->playerPowerSum) + " -> " +
                                            g.amount(PlayerManager::instance->powerNextLvSum));
  // Rows 4 and 1 were not bought, so they still show their first step. The critical multiplier is
  // written as a percentage: 1.5 gives 150%, and 1.51 gives 151%.
  EXPECT_EQ(g.um().InfoText02[4]->text, "+1/" + g.text(22) + " -> +2/" + g.text(22));
  EXPECT_EQ(g.um().InfoText02[1]->text, "150% -> 151%");
}

TEST(Upgrades, CriticalChanceStopsAt1000AndHandsItsPriceToTheSuperCriticalChance) {
  UpgradeGame g;
  // The chance counts in tenths of a percent: 999 reads 99.9%, and one more step reaches 1000,
  // which is certain.
  g.d().playerCriticalProbability = 999;
  g.d().playerCriticalProbabilityCost = 5000;
  g.d().gold = 1e9;
  g.frames(1);
  EXPECT_EQ(g.um().InfoText02[2]->text, "99.9% -> 100.0%");
  EXPECT_TRUE(g.um().LcokImage[0]->activeSelf());

  g.tap(2);
  EXPECT_EQ(g.d().playerCriticalProbability, 1000);
  // The price still rises on the last purchase, from 5000 to about 5350, and the super-critical
  // chance takes over that raised price in place of its own 10.
  const double raised = 5000 * 1.0700000524520874;
  EXPECT_EQ(g.d().playerCriticalProbabilityCost, raised);
  EXPECT_EQ(g.d().playerSuperCriticalProbabilityCost, raised);
  // Certain criticals are folded into power at once.
  EXPECT_EQ(PlayerManager::instance->criticalAddedPowerSum, static_cast<double>(1.5f));

  const double gold = g.d().gold;
  // Gold is plentiful here, so the refusal comes from the cap: message 28, not the message 1 of
  // missing gold.
  g.tap(2);
  EXPECT_EQ(g.lastMessage(), 28);
  EXPECT_EQ(g.d().gold, gold);
  EXPECT_EQ(g.d().playerCriticalProbability, 1000);

  // The maxed look, and the super-critical rows uncovered.
  g.frames(1);
  EXPECT_EQ(g.um().InfoText02[2]->text, "100%");
  EXPECT_EQ(g.um().BtnText[2]->text, g.text(216));
  EXPECT_EQ(g.um().BtnImage[2]->sprite, g.um().BtnYellow);
  EXPECT_FALSE(g.um().LcokImage[0]->activeSelf());
  EXPECT_FALSE(g.um().LcokImage[1]->activeSelf());
  EXPECT_EQ(g.um().upgradeCost[6], raised);

  // The super-critical chance stops the same way.
  g.d().playerSuperCriticalProbability = 999;
  g.tap(6);
  EXPECT_EQ(g.d().playerSuperCriticalProbability, 1000);
  g.tap(6);
  EXPECT_EQ(g.lastMessage(), 28);
  g.frames(1);
  EXPECT_EQ(g.um().BtnText[6]->text, g.text(216));
  EXPECT_EQ(g.um().InfoText02[6]->text, "100%");
}

TEST(Upgrades, SuperCriticalRowsAreCoveredAndTheCoverTakesTheTap) {
  UpgradeGame g;
  // Enough gems and gold for both slots, so money cannot be the reason that the taps fail.
  g.d().gem = 100;
  g.d().gold = 1e9;
  g.frames(1);
  for (int k = 0; k < 2; ++k) {
    EXPECT_TRUE(g.um().LcokImage[k]->activeSelf());
    EXPECT_EQ(g.um().LockFrameText[k]->text, g.text(28));
  }
  engine::GameObject& gemBtn = panels_test::widget(g.app, btn(5));
  // Asks directly which widget lies on top at the centre of the button, which ties the failed taps
  // below to the cover.
  EXPECT_EQ(g.game().hitTest(gemBtn.canvasRect().center()), g.um().LcokImage[0]);
  g.tap(5);
  g.tap(6);
  EXPECT_EQ(g.d().gem, 100);
  EXPECT_EQ(g.d().playerSuperCriticalPowerLv, 1);
  EXPECT_EQ(g.d().playerSuperCriticalProbabilityLv, 1);
}

TEST(Upgrades, GemSlotAlwaysCostsTenGems) {
  UpgradeGame g;
  g.d().playerCriticalProbability = 1000;
  g.d().gem = 25;
  g.d().gold = 0;
  g.frames(1);
  EXPECT_EQ(g.um().BtnText[5]->text, "10");
  EXPECT_EQ(g.um().BtnImage[5]->sprite, g.um().BtnWhite);
  // Two purchases take 25 gems to 5 and the level from 1 to 3.
  g.tap(5);
  g.tap(5);
  EXPECT_EQ(g.d().gem, 5);
  EXPECT_EQ(g.d().playerSuperCriticalPowerLv, 3);
  // Added in float one step at a time, because the comparison is exact and the rounding has to
  // match.
  EXPECT_EQ(g.d().playerSuperCriticalPower, 1.5f + 0.01f + 0.01f);
  // The price array holds 0 for this slot, so the 10 on the button does not come from there.
  EXPECT_EQ(g.um().upgradeCost[5], 0.0);
  g.frames(1);
  EXPECT_EQ(g.um().BtnText[5]->text, "10");
  EXPECT_EQ(g.um().BtnImage[5]->sprite, g.um().BtnRed);
  // 5 gems are too few for a third purchase; the refusal is message 2, where missing gold gives
  // message 1.
  g.tap(5);
  EXPECT_EQ(g.lastMessage(), 2);
  EXPECT_EQ(g.d().gem, 5);
  EXPECT_EQ(g.d().gold, 0.0) << "gold is never touched";
}

TEST(Upgrades, DiscountRelicLowersEveryShownGoldPrice) {
  UpgradeGame g;
  ItemManager::instance->relicLv08 = 100;  // x0.9
  // Has to run before relicBuff is read below, since setting the level alone does not work out the
  // discount.
  PlayerManager::instance->AbilitySumUpdate();
  // The prices follow when the panel opens again.
  PanelOnOffManager::instance->PanelOnOff(PanelOnOffManager::kUpgrade);
  // The panel was open from the constructor, so the first call closed it and this one opens it
  // again.
  PanelOnOffManager::instance->PanelOnOff(PanelOnOffManager::kUpgrade);
  g.frames(1);
  // Read back instead of written as 0.9, so the exact price checks use the same float the game
  // uses. A base price of 100 becomes about 90.
  const float discount = ItemManager::instance->relicBuff[7];
  ASSERT_LT(discount, 1.0f);
  const double base[7] = {10, 100, 100, 10, 10, 0, 10};
  for (int i : {0, 1, 2, 3, 4, 6}) {
    EXPECT_EQ(g.um().upgradeCost[i], base[i] * static_cast<double>(discount)) << "slot " << i;
    EXPECT_EQ(g.um().BtnText[i]->text, g.amount(base[i] * discount));
  }
  // White as soon as the gold reaches the discounted price.
  g.d().gold = g.um().upgradeCost[1];
  g.frames(1);
  EXPECT_EQ(g.um().BtnImage[1]->sprite, g.um().BtnWhite);
  g.tap(1);
  EXPECT_EQ(g.d().playerCriticalPowerLv, 2);
  EXPECT_EQ(g.d().gold, 0.0);
}

TEST(Upgrades, HoldingAButtonRepeatsFromAFifthOfASecond) {
  UpgradeGame g;
  // So much gold that the price, growing with each repeat, never causes a refusal.
  g.d().gold = 1e300;
  engine::GameObject& b = panels_test::widget(g.app, btn(3));

  // Shorter than the delay: one purchase, on release.
  g.game().pressWidget(b);
  // 0.2 s is 12 frames, so 11 frames end just before the repeat would begin.
  g.frames(11);
  g.game().releaseWidget(b);
  g.frames(30);
  EXPECT_EQ(g.d().playerMaxHpLv, 2);

  // One second: once per frame from 0.2 s, plus the click.
  g.game().pressWidget(b);
  // 60 frames less the 12 of the delay give about 48 purchases; the tolerance of 1 covers the
  // frame on which the delay runs out and the click.
  g.frames(60);
  g.game().releaseWidget(b);
  g.frames(1);
  const int bought = g.d().playerMaxHpLv - 2;
  EXPECT_NEAR(bought, 48, 1);
  // Longer than the 12-frame delay, so a repeat that survived the release would show up here.
  g.frames(30);
  EXPECT_EQ(g.d().playerMaxHpLv - 2, bought) << "release stops the repeat";
  // The purchase of the first press counts too: with 48 bought in the second, max HP is 10 + 10 x
  // 49 = 500.
  EXPECT_EQ(g.d().playerMaxHp, 10.0 + 10.0 * (bought + 1));
}

TEST(Upgrades, HeldRefusalRepeatsItsMessageAndClosingThePanelStopsTheRepeat) {
  UpgradeGame g;
  g.d().gold = 0;
  engine::GameObject& b = panels_test::widget(g.app, btn(0));
  g.game().pressWidget(b);
  g.frames(13);  // the delay has passed
  const int before = g.messages();
  // One refusal per frame: 10 frames bring exactly 10 messages.
  g.frames(10);
  EXPECT_EQ(g.messages(), before + 10);
  EXPECT_EQ(g.lastMessage(), 1);

  // A held button buys nothing while its panel is closed.
  g.d().gold = 1e9;
  // Closed before another frame runs; with the gold just granted, a held button on an open panel
  // would buy on the next frame.
  PanelOnOffManager::instance->AllPanelOff();
  g.frames(10);
  EXPECT_EQ(g.d().playerPowerLv, 1);
  g.game().releaseWidget(b);
  g.frames(1);
}

TEST(Upgrades, TextsFollowTheLanguage) {
  UpgradeGame g;
  g.d().Language = 1;  // English
  LanguageManager::languageManager->LocalizeChanged();
  g.frames(1);
  EXPECT_EQ(g.um().UpgradeName[1], g.text(16));
  EXPECT_EQ(g.um().UpgradeName[6], g.text(30));
  // A copy, because the row's text is overwritten when the language changes below.
  const std::string english = g.um().NameText[0]->text;
  g.d().Language = 0;  // Korean
  LanguageManager::languageManager->LocalizeChanged();
  g.frames(1);
  // text() looks up the current language, so the same number now yields the Korean name.
  EXPECT_EQ(g.um().UpgradeName[0], g.text(13));
  EXPECT_EQ(g.um().NameText[0]->text, g.text(13) + " Lv.1");
  EXPECT_NE(g.um().NameText[0]->text, english);
  EXPECT_EQ(g.um().LockFrameText[0]->text, g.text(28));
  EXPECT_EQ(g.um().InfoText01[3]->text, g.text(212));
}

}  // namespace
