// The dumbbell panel: sixty rows in a scroll view with weights as written,
// figures that include the multipliers, equip buttons, and lock overlays that
// take the tap until the dumbbell is won.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_app.h"
#include "core/data_ctrl.h"
#include "core/player_manager.h"
#include "dumbbells/dumbbell_manager.h"
#include "dumbbells/dumbbell_panel.h"
#include "engine/game.h"
#include "items/item_manager.h"
#include "localization/language_manager.h"
#include "presentation/number_format.h"
#include "presentation/panel_on_off_manager.h"
#include "panels_test_support.h"


namespace {

// Builds the name under which a row's widget is found, such as DumbbellManager.EquipBtnImage[3];
// rows count from 0.
std::string field(const char* name, int i) { return std::string("DumbbellManager.") + name + "[" + std::to_string(i) + "]"; }

struct DumbbellGame {
  DumbbellGame() : app(panels_test::options()) {
    panels_test::start(app);
    open();
  }
  // Opening the panel refreshes every row.
  void open() {
    PanelOnOffManager& pm = *PanelOnOffManager::instance;
    // A panel already up is closed first, so every call goes through a real opening. Tests change
    // the stored values and then call this to see them drawn.
    if (pm.isShown(PanelOnOffManager::kDumbbell)) pm.AllPanelOff();
    pm.PanelOnOff(PanelOnOffManager::kDumbbell);
    app.stepFrame();
  }
  app::GameApp app;
  engine::Game& game() { return app.game(); }
  DumbbellPanel& dp() { return *DumbbellPanel::instance; }
  DumbbellManager& dm() { return *DumbbellManager::instance; }
  DataCtrl& d() { return *DataCtrl::dataCtrl; }
  const std::string& text(int n) const { return LanguageManager::languageManager->text(n); }
  // Formats expected amounts with the game's own formatter and current language, so the tests
  // compare figures rather than a fixed notation.
  std::string amount(double x) const { return presentation::amountText(x, DataCtrl::dataCtrl->Language); }
  // Returns the object that receives a tap at the widget's centre, which is not the widget itself
  // when something covers it.
  engine::GameObject* hitAtCentreOf(const std::string& name) {
    return game().hitTest(panels_test::widget(app, name).canvasRect().center());
  }
};

TEST(DumbbellPanel, FreshSaveShowsSixtyRowsWithOnlyTheFirstFree) {
  DumbbellGame g;
  ASSERT_EQ(g.dp().DumbbellFrame.size(), 60u);
  PlayerManager& pm = *PlayerManager::instance;
  // Compares each row with the tables and multipliers it is drawn from. Row 0 is equipped and
  // unlocked on a fresh save, so it differs from the others in caption, button sprite and lock.
  for (int i = 0; i < 60; ++i) {
    EXPECT_TRUE(g.dp().DumbbellFrame[i]->activeSelf());
    EXPECT_EQ(g.dp().HpInfoText[i]->text, g.dm().dumbbellKg[i]);
    EXPECT_EQ(g.dp().GoldInfoText[i]->text, g.amount(g.dm().dumbbellGoldReward[i] * pm.goldBuffSum)) << i;
    EXPECT_EQ(g.dp().ExpInfoText[i]->text, g.amount(g.dm().dumbbellExpReward[i] * pm.expBuffSum)) << i;
    EXPECT_EQ(g.dp().EquipBtnText[i]->text, g.text(i == 0 ? 32 : 31));
    EXPECT_EQ(g.dp().EquipBtnImage[i]->sprite, i == 0 ? g.dp().BtnYellow : g.dp().BtnWhite);
    EXPECT_EQ(g.dp().LockFrame[i]->activeSelf(), i != 0);
    EXPECT_EQ(g.dp().LockText[i]->text, g.text(33));
  }
  // Weights exactly as written, grouping included.
  EXPECT_EQ(g.dp().HpInfoText[0]->text, "1 kg");
  EXPECT_EQ(g.dp().HpInfoText[13]->text, "1 t");
  EXPECT_EQ(g.dp().HpInfoText[39]->text, "1,000 kt");
  EXPECT_EQ(g.dp().HpInfoText[59]->text, "1000,000,000 kt");
  EXPECT_EQ(g.dp().GoldInfoText[0]->text, "10");
  // The table holds 32.00000047683716 here; the float tail must not reach the screen.
  EXPECT_EQ(g.dp().ExpInfoText[1]->text, "32");
}

TEST(DumbbellPanel, FiguresIncludeTheGoldAndExperienceMultipliers) {
  DumbbellGame g;
  // A tenth per relic level fits both cases: ten levels add 1.0 to the multiplier, five levels add
  // 0.5.
  ItemManager::instance->relicLv05 = 10;  // gold x2
  ItemManager::instance->relicLv06 = 5;   // experience x1.5
  // The multipliers have to be formed before the panel is opened again, because the rows are drawn
  // from the sums.
  PlayerManager::instance->AbilitySumUpdate();
  g.open();
  EXPECT_EQ(g.dp().GoldInfoText[0]->text, "20");
  EXPECT_EQ(g.dp().ExpInfoText[0]->text, "15");
  // Uses the sum itself instead of a literal 2, so that a rounded multiplier gives the same text
  // on both sides.
  EXPECT_EQ(g.dp().GoldInfoText[10]->text, g.amount(590490.0 * PlayerManager::instance->goldBuffSum));
}

TEST(DumbbellPanel, EquippingTheEquippedDumbbellOnlyPlaysTheRefusal) {
  DumbbellGame g;
  const double gold = PlayerManager::instance->goldRewardSum;
  g.game().clearPlayedClips();
  panels_test::tap(g.app, field("EquipBtnImage", 0));
  // The list must match as a whole, so a select sound beside the refusal would fail too.
  EXPECT_EQ(g.game().playedClips(), std::vector<std::string>{"BtnNo01Efx"});
  EXPECT_EQ(g.d().currentDumbbell, 0);
  EXPECT_EQ(PlayerManager::instance->goldRewardSum, gold);
  EXPECT_EQ(g.dp().EquipBtnText[0]->text, g.text(32));
}

TEST(DumbbellPanel, LockedRowTakesTheTapUntilTheDumbbellIsWon) {
  DumbbellGame g;
  // The lock frame lies over the button and is hit in its place.
  EXPECT_EQ(g.hitAtCentreOf(field("EquipBtnImage", 1)), g.dp().LockFrame[1]);
  g.game().clearPlayedClips();
  panels_test::tap(g.app, field("EquipBtnImage", 1));
  EXPECT_EQ(g.d().currentDumbbell, 0);
  // Not even the refusal clip plays, which shows that the tap never reached the equip button.
  EXPECT_TRUE(g.game().playedClips().empty());

  // Won the first dumbbell challenge: the second dumbbell is free.
  g.d().dumbbellchallengeLv = 2;
  g.open();
  // A row is free while its index is below the stored count: with 2, rows 0 and 1 are open and row
  // 2 is still locked.
  EXPECT_FALSE(g.dp().LockFrame[1]->activeSelf());
  EXPECT_TRUE(g.dp().LockFrame[2]->activeSelf());
  const double goldBefore = PlayerManager::instance->goldRewardSum;
  panels_test::tap(g.app, field("EquipBtnImage", 1));
  EXPECT_EQ(g.d().currentDumbbell, 1);
  // The clips were last cleared before the panel was opened again, so this counts the one clip
  // instead of comparing the whole list.
  EXPECT_EQ(panels_test::count(g.game().playedClips(), "SelectEfx"), 1);
  // Row 1 pays 30 gold where row 0 pays 10, with the same multiplier on both.
  EXPECT_EQ(PlayerManager::instance->goldRewardSum, goldBefore * 3) << "rewards follow the dumbbell at once";
  // The buttons redraw at once.
  EXPECT_EQ(g.dp().EquipBtnText[1]->text, g.text(32));
  EXPECT_EQ(g.dp().EquipBtnImage[1]->sprite, g.dp().BtnYellow);
  EXPECT_EQ(g.dp().EquipBtnText[0]->text, g.text(31));
  EXPECT_EQ(g.dp().EquipBtnImage[0]->sprite, g.dp().BtnWhite);
}

TEST(DumbbellPanel, EveryDumbbellWonFreesAllRowsWithTheComingSoonCaption) {
  DumbbellGame g;
  // The count starts at 1 and grows by one with each newly won dumbbell, so 61 means that all
  // sixty are won.
  g.d().dumbbellchallengeLv = 61;
  g.open();
  for (int i = 0; i < 60; ++i) {
    EXPECT_FALSE(g.dp().LockFrame[i]->activeSelf()) << i;
    EXPECT_EQ(g.dp().LockText[i]->text, g.text(217));
  }
}

TEST(DumbbellPanel, TheListScrollsAndADragNeverEquips) {
  DumbbellGame g;
  g.d().dumbbellchallengeLv = 61;
  g.open();
  engine::GameObject& list = *g.dp().ScrollView;
  // The last row lies outside the list's window: a tap there reaches something else.
  engine::GameObject& last = panels_test::widget(g.app, field("EquipBtnImage", 59));
  // canvasRect still gives the row's place when it is scrolled out of sight, but the hit test does
  // not find the button there.
  EXPECT_NE(g.game().hitTest(last.canvasRect().center()), &last);

  // Drag upwards starting on an equip button: the list moves, nothing is equipped.
  const engine::Vec2 start = panels_test::widget(g.app, field("EquipBtnImage", 3)).canvasRect().center();
  engine::Input& in = g.game().input();
  // Press, moves and release are fed one per frame, so the game sees a drag in progress and not a
  // single jump.
  in.queuePointer({engine::PointerEvent::Kind::Down, 0, start});
  g.app.stepFrame();
  for (int k = 1; k <= 10; ++k) {
    // The y axis points down, so smaller values move the finger up: ten steps of 60 make 600 in
    // all.
    in.queuePointer({engine::PointerEvent::Kind::Move, 0, {start.x, start.y - 60.0f * k}});
    g.app.stepFrame();
  }
  in.queuePointer({engine::PointerEvent::Kind::Up, 0, {start.x, start.y - 600}});
  g.app.stepFrame();
  // Asks for more than 500 of the 600 travelled, so the list need not follow the finger to the
  // last unit.
  EXPECT_GT(list.scrollView->scrollY, 500);
  EXPECT_EQ(g.d().currentDumbbell, 0);

  // Scrolled to the end, the last row's button equips the heaviest dumbbell.
  g.dp().ScrollToRow(59);
  // The tap goes to the button's centre, so the row has to be scrolled into the window before it
  // can land.
  panels_test::tap(g.app, field("EquipBtnImage", 59));
  EXPECT_EQ(g.d().currentDumbbell, 59);
}

TEST(DumbbellPanel, IconsGrowHeavierAlongAllSixty) {
  DumbbellGame g;
  struct Look {
    int plates = 0;
    float plateArea = 0, barWidth = 0;
    engine::Color color;
  };
  // Measures an icon from its child images: the bar's width, the number and summed area of the
  // plates on both sides, and the colour of the last plate visited.
  auto look = [&g](int i) {
    Look l;
    for (auto& c : g.dp().DumbbellImage[i]->children()) {
      if (c->image && c->image->sprite == "DumbbellBar") l.barWidth = c->size.x;
      // Matches on the start of the sprite name, so plates with different endings all count.
      if (c->image && c->image->sprite.rfind("Plate", 0) == 0) {
        ++l.plates;
        l.plateArea += c->size.x * c->size.y;
        l.color = c->image->color;
      }
    }
    return l;
  };
  // Even the lightest carries a plate a side, the heaviest three big ones.
  EXPECT_EQ(look(0).plates, 2);
  EXPECT_EQ(look(59).plates, 6);
  for (int i = 1; i < 60; ++i) {
    const Look a = look(i - 1), b = look(i);
    // The plate count may stay level between neighbours, but bar width and plate area must grow at
    // every step.
    EXPECT_GE(b.plates, a.plates) << i;
    EXPECT_GT(b.barWidth, a.barWidth) << i;
    EXPECT_GT(b.plateArea, a.plateArea) << i;
    // Rows 10, 20, 30, 40 and 50 open a new tier and are compared with the last row of the tier
    // before. Colours within a tier are not checked.
    if (i % 10 == 0) {
      EXPECT_NE(b.color, a.color) << "a new tier, a new colour: " << i;
    }
  }
  EXPECT_GT(look(59).plateArea, 8 * look(0).plateArea);
}

}  // namespace
