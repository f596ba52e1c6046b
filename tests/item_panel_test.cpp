// The item and relic panels through their widgets: the tabs, an empty and an
// owned grade slot, the combine and equip buttons' looks, the values with and
// without the big-number units, the relic slots at a level and at the cap,
// the critical relic, and holding combine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_app.h"
#include "core/data_ctrl.h"
#include "items/gacha_manager.h"
#include "items/item_manager.h"
#include "localization/phrases.h"
#include "localization/language_manager.h"
#include "presentation/number_format.h"
#include "presentation/panel_on_off_manager.h"
#include "presentation/ui_manager.h"
#include "headless_game.h"
#include "panels_test_support.h"

namespace {

struct ItemPanelGame {
  ItemPanelGame() : app(testsupport::gameOptions(false)) {
    app.start();
    app.stepFrame();
  }
  app::GameApp app;
  engine::Game& game() { return app.game(); }
  ItemManager& im() { return *ItemManager::instance; }
  void tap(const std::string& name) { panels_test::tap(app, name); }
  void open() { tap("PanelOnOffManager.BottomBtn[3]"); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) app.stepFrame();
  }
  const std::string& text(int n) const { return LanguageManager::languageManager->text(n); }
};

std::string slot(const char* field, int i) { return std::string("ItemManager.") + field + "[" + std::to_string(i) + "]"; }
constexpr engine::Color kGrey{0.5f, 0.5f, 0.5f, 1};

}  // namespace

TEST(ItemPanel, EmptyAndOwnedSlotsAndTheirButtons) {
  ItemPanelGame g;
  ItemManager& im = g.im();
  im.sumKey(0, 1) = 4;  // D
  im.sumKey(0, 3) = 1;  // B
  g.open();
  EXPECT_TRUE(PanelOnOffManager::instance->ItemPanel[0]->activeSelf());
  // Grade C, none held.
  EXPECT_EQ(im.ItemImage[2].picture->color, (engine::Color{0, 0, 0, 1}));
  EXPECT_EQ(im.ItemImage[2].picture->sprite, im.HairSprite[2]);
  EXPECT_EQ(im.ItemBgImage[2]->color, kGrey);
  EXPECT_EQ(im.GradeText[2]->color, kGrey);
  EXPECT_EQ(im.GradeText[2]->text, "C");
  EXPECT_EQ(im.InfoText[2]->text, "?");
  EXPECT_EQ(im.NumText[2]->text, "x 0");
  EXPECT_EQ(im.EquipBtnText[2]->text, g.text(44));
  EXPECT_EQ(im.EquipBtnImage[2]->sprite, im.BtnRed);
  EXPECT_EQ(im.CombineBtnImage[2]->sprite, im.BtnRed);
  EXPECT_EQ(im.CombineBtnText[2]->text, g.text(43));
  // Four of D: still red; the fifth turns it green.
  EXPECT_EQ(im.CombineBtnImage[1]->sprite, im.BtnRed);
  EXPECT_EQ(im.ItemBgImage[1]->color, im.gradeColor[1]);
  EXPECT_EQ(im.EquipBtnImage[1]->sprite, im.BtnBlue);
  // D held four times: 3.6 plus three tenths of it.
  const float d = 3.6f + 3.6f * 3.0f * 0.1f;
  EXPECT_EQ(im.InfoText[1]->text,
            g.text(13) + ", " + g.text(14) + "\nx" + presentation::formatOneDecimal(d) + g.text(25));
  im.sumKey(0, 1) = 5;
  im.ItemSumGet(0);
  g.frames(1);
  EXPECT_EQ(im.CombineBtnImage[1]->sprite, im.BtnGreen);
  EXPECT_EQ(im.NumText[1]->text, "x 5");
  // The worn grade says so on yellow, with better grades owned.
  EXPECT_EQ(im.EquipBtnText[0]->text, g.text(45));
  EXPECT_EQ(im.EquipBtnImage[0]->sprite, im.BtnYellow);
  g.tap(slot("EquipBtnImage", 3));
  EXPECT_EQ(im.currentHair, 3);
  EXPECT_EQ(im.EquipBtnText[3]->text, g.text(45));
  EXPECT_EQ(im.EquipBtnText[0]->text, g.text(44));
  EXPECT_EQ(im.EquipBtnImage[0]->sprite, im.BtnBlue);
}

TEST(ItemPanel, ValuesUnderTenThousandKeepOneDecimalAndLargerOnesTakeTheUnits) {
  ItemPanelGame g;
  ItemManager& im = g.im();
  im.sumKey(0, 6) = 1;  // S
  im.sumKey(0, 7) = 1;  // SS
  im.sumKey(0, 27) = 3;  // WW
  g.open();
  const std::string suffix = g.text(25);
  EXPECT_NE(im.InfoText[6]->text.find("\nx3,237.4" + suffix), std::string::npos) << im.InfoText[6]->text;
  const float ss = im.hairBuff[7];
  ASSERT_GT(ss, 10000.0f);
  const std::string ssText = UIManager::instance->ChangeNumber(presentation::formatWhole(ss));
  EXPECT_EQ(im.hairBuffString.empty(), false);
  EXPECT_NE(im.InfoText[7]->text.find("\nx" + ssText + suffix), std::string::npos) << im.InfoText[7]->text;
  const float ww = im.hairBuff[27] + im.hairBuff[27] * 2.0f * 0.1f;
  EXPECT_EQ(im.hairItemNumBuff[27], ww);
  // The costume tab shows its own line and values; the shoes tab has its own label.
  g.tap(slot("TabBtnImage", 1));
  g.frames(1);
  EXPECT_EQ(im.currentItemKind, 1);
  EXPECT_EQ(im.TabBtnImage[1]->sprite, im.BtnYellow);
  EXPECT_EQ(im.TabBtnImage[0]->sprite, im.BtnWhite);
  EXPECT_EQ(im.InfoText[0]->text, g.text(18) + ", " + g.text(21) + ", " + g.text(15) + "\nx1.0" + suffix);
  EXPECT_EQ(im.InfoText[6]->text, "?");
  // Shoes have no multiplier: an owned shoe shows its effect line and no value.
  g.tap(slot("TabBtnImage", 2));
  g.frames(1);
  EXPECT_EQ(im.InfoText[0]->text, g.text(17) + ", " + g.text(18));
  EXPECT_EQ(im.TabBtnText[2]->text, g.text(274));
  EXPECT_EQ(im.TabBtnText[3]->text, g.text(42));
}

TEST(ItemPanel, RelicSlotsShowLevelChanceAndTheCap) {
  ItemPanelGame g;
  ItemManager& im = g.im();
  DataCtrl& d = *DataCtrl::dataCtrl;
  d.playerLv = 200;
  im.relicLv03 = 150;
  im.relicSum03 = 3;
  im.relicLv07 = 200;  // at the player's level
  im.relicSum07 = 1234;
  im.relicLv09 = 12;
  im.relicSum09 = 1;
  d.playerCriticalProbability = 999;
  g.open();
  g.tap(slot("TabBtnImage", 3));
  g.frames(1);
  EXPECT_FALSE(PanelOnOffManager::instance->ItemPanel[0]->activeSelf());
  EXPECT_TRUE(PanelOnOffManager::instance->ItemPanel[1]->activeSelf());
  EXPECT_EQ(im.RelicLvText[2]->text, "Lv.150");
  EXPECT_EQ(im.RelicRefineBtnText[2]->text, g.text(247) + "\n(45%)");
  EXPECT_EQ(im.RelicRefineBtnImage[2]->sprite, im.BtnBlue);
  EXPECT_EQ(im.RelicInfoText[2]->text, g.text(14) + "\n+1500%");
  EXPECT_EQ(im.RelicNumText[6]->text, "x1,234");
  EXPECT_EQ(im.RelicRefineBtnText[6]->text, g.text(50));
  EXPECT_EQ(im.RelicRefineBtnImage[6]->sprite, im.BtnYellow);
  EXPECT_EQ(im.RelicInfoText[6]->text, g.text(47) + "\n-20.0%");
  EXPECT_EQ(im.RelicInfoText[8]->text, g.text(49) + "\n+12%");
  EXPECT_EQ(im.RelicRefineBtnImage[8]->sprite, im.BtnRed) << "a single copy cannot be refined";
  EXPECT_EQ(im.RelicImage[0]->color, (engine::Color{0, 0, 0, 1}));
  EXPECT_EQ(im.RelicImage[2]->color, engine::Color::white());
  EXPECT_EQ(im.RelicImage[9]->sprite, im.RelicSprite[9]);
  EXPECT_EQ(im.RefineInfoText->text, g.text(46));
  EXPECT_FALSE(im.CriticalRelic[0]->activeSelf());
  d.playerCriticalProbability = 1000;
  g.frames(1);
  EXPECT_TRUE(im.CriticalRelic[0]->activeSelf());
  // The tab stays chosen across closing and opening.
  g.tap("PanelOnOffManager.Xbtn");
  g.open();
  EXPECT_TRUE(PanelOnOffManager::instance->ItemPanel[1]->activeSelf());
}

TEST(ItemPanel, HoldingCombineRepeatsEveryFrameAndThenRefusesUntilReleased) {
  ItemPanelGame g;
  ItemManager& im = g.im();
  im.sumKey(0, 1) = 12;  // D, in the first row of the list
  g.open();
  engine::GameObject& btn = *g.game().findWidget(slot("CombineBtnImage", 1));
  g.game().clearPlayedClips();
  g.game().pressWidget(btn);
  g.frames(30);
  g.game().releaseWidget(btn);
  g.frames(1);
  EXPECT_EQ(im.sumKey(0, 1), 2);
  EXPECT_EQ(im.sumKey(0, 2), 2);
  EXPECT_EQ(im.currentHair, 2);
  const std::vector<std::string>& clips = g.game().playedClips();
  EXPECT_EQ(panels_test::count(clips, "RefineSuccess"), 2);
  // Every held frame after the second combine refused, and so did the click on release.
  EXPECT_GE(panels_test::count(clips, "BtnNo01Efx"), 15);
  const int refusals = panels_test::count(clips, "BtnNo01Efx");
  g.frames(10);
  EXPECT_EQ(panels_test::count(g.game().playedClips(), "BtnNo01Efx"), refusals) << "released: no more";
  EXPECT_EQ(im.NumText[1]->text, "x 2");
  EXPECT_EQ(im.NumText[2]->text, "x 2");
  // A short tap combines once.
  im.sumKey(0, 0) = 10;
  im.ItemSumGet(0);
  g.tap(slot("CombineBtnImage", 0));
  EXPECT_EQ(im.sumKey(0, 0), 5);
  EXPECT_EQ(im.sumKey(0, 1), 3);
}

TEST(ItemPanel, ANewLanguageRewritesTheOpenGridAndTheGachaTexts) {
  ItemPanelGame g;
  ItemManager& im = g.im();
  DataCtrl::dataCtrl->Language = 1;  // English
  LanguageManager::languageManager->LocalizeChanged();
  g.open();
  const std::string english = im.InfoText[0]->text;
  EXPECT_EQ(english, g.text(13) + ", " + g.text(14) + "\n" + phrases::multiplierLabel("1.0"));
  DataCtrl::dataCtrl->Language = 4;  // Russian
  LanguageManager::languageManager->LocalizeChanged();
  g.frames(1);
  EXPECT_NE(im.InfoText[0]->text, english);
  // Russian says how many times in words: no "x" before the value.
  EXPECT_EQ(im.InfoText[0]->text, g.text(13) + ", " + g.text(14) + "\n" + phrases::multiplierLabel("1.0", 25));
  EXPECT_EQ(im.EquipBtnText[0]->text, g.text(45));
  EXPECT_EQ(im.TabBtnText[0]->text, g.text(40));
  EXPECT_EQ(im.CombineAllBtnText->text, g.text(43));
  const GachaManager& gm = *GachaManager::instance;
  EXPECT_EQ(gm.AdsInfoText[3]->text, g.text(54));
  EXPECT_EQ(gm.Gacha55InfoText[0]->text, g.text(57));
  EXPECT_EQ(gm.Gacha55PriceText[3]->text, "x2,500");
  EXPECT_EQ(gm.result[2].OkBtnText->text, g.text(60));
}
