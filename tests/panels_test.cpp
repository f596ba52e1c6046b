// The panel switcher (one panel at a time, the bottom bar's highlight, the
// silent first close-all, the refusal during any challenge), the player
// information panel and the exit confirmation, driven through the widgets.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "challenges/challenge_manager.h"
#include "core/data_ctrl.h"
#include "core/player_manager.h"
#include "engine/game.h"
#include "items/item_manager.h"
#include "localization/language_manager.h"
#include "presentation/audio_manager.h"
#include "presentation/exit_panel.h"
#include "presentation/message_manager.h"
#include "presentation/my_info_manager.h"
#include "presentation/panel_on_off_manager.h"
#include "presentation/ui_manager.h"
#include "scenes/core_managers.h"
#include "scenes/main_scene.h"
#include "scenes/panels.h"
#include "headless_game.h"
#include "panels_test_support.h"

// Shared with the upgrade and dumbbell panel tests.
namespace panels_test {

app::Options options() { return testsupport::gameOptions(true); }

// The main scene as the game builds it, one frame in.
void start(app::GameApp& app) {
  app.start();
  app.stepFrame();
}

// Throws instead of returning null, so a missing or inactive widget ends the test with its name in
// the message and callers can use the reference without a check.
engine::GameObject& widget(app::GameApp& app, const std::string& name) {
  engine::GameObject* w = app.game().findWidget(name);
  if (!w) throw std::runtime_error("no active widget " + name);
  return *w;
}

// Finds the widget afresh on each call and does not use the reference after the frame, since the
// press may close the panel it belongs to. Press and release fall before the same step, which
// makes one click.
void tap(app::GameApp& app, const std::string& name) {
  engine::GameObject& w = widget(app, name);
  app.game().pressWidget(w);
  app.game().releaseWidget(w);
  app.stepFrame();
}

int count(const std::vector<std::string>& clips, const std::string& clip) {
  return static_cast<int>(std::count(clips.begin(), clips.end(), clip));
}

}  // namespace panels_test

namespace {

using panels_test::count;
using panels_test::tap;

// Starts the game in its constructor, so a test begins with the main scene one frame old. The
// managers are reached through their static instances, which exist only once the game has started.
struct PanelsGame {
  PanelsGame() : app(panels_test::options()) { panels_test::start(app); }
  app::GameApp app;
  engine::Game& game() { return app.game(); }
  PanelOnOffManager& pm() { return *PanelOnOffManager::instance; }
  void tap(const std::string& name) { panels_test::tap(app, name); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) app.stepFrame();
  }
  // A running total, so tests note it before an action and compare afterwards.
  int messages() const { return MessageManager::instance->shownCount; }
  const std::string& text(int n) const { return LanguageManager::languageManager->text(n); }
  // Splits the text at its line breaks. The last piece is added after the loop, so seven lines
  // mean six breaks, and an empty text gives one empty line, not an empty list.
  std::vector<std::string> infoLines() const {
    std::vector<std::string> lines;
    std::string s = MyInfoManager::instance->InfoText->text, line;
    for (char c : s) {
      if (c == '\n') {
        lines.push_back(line);
        line.clear();
      } else {
        line += c;
      }
    }
    lines.push_back(line);
    return lines;
  }
  // Lists the open panels in rising order. Comparing the result with {1} therefore checks both
  // that panel 1 is open and that the others are closed.
  std::vector<int> shownPanels() {
    std::vector<int> shown;
    for (int i = 0; i < PanelOnOffManager::kPanelCount; ++i)
      if (pm().isShown(i)) shown.push_back(i);
    return shown;
  }
};

std::string bottom(int i) { return "PanelOnOffManager.BottomBtn[" + std::to_string(i) + "]"; }

TEST(Panels, SceneStartsWithEveryPanelClosedSilentlyAndOnlyBuiltPanelsOnTheBar) {
  PanelsGame g;
  EXPECT_TRUE(g.shownPanels().empty());
  EXPECT_FALSE(g.pm().PanelImage->activeSelf());
  EXPECT_FALSE(g.pm().Xbtn->activeSelf());
  EXPECT_FALSE(g.pm().isStart);
  EXPECT_EQ(count(g.game().playedClips(), "PanelOnEfx"), 0);  // the first close-all is silent
  for (size_t i = 0; i < g.pm().BottomBtn.size(); ++i) {
    // An empty slot in the panel table means that no screen has built that panel, and its button
    // must then not be found as a widget.
    const bool built = g.pm().Panel[i] != nullptr;
    EXPECT_EQ(g.game().findWidget(bottom(static_cast<int>(i))) != nullptr, built) << "bottom button " << i;
    EXPECT_EQ(g.pm().BottomBtn[i]->sprite, g.pm().WhiteImage);
  }
  // Keeps the loop above from passing on an empty bar, where no panel and no button would also
  // agree.
  EXPECT_NE(g.game().findWidget(bottom(2)), nullptr);
}

TEST(Panels, BottomButtonTogglesItsPanelWithOneSoundAndSwitchesInOnePress) {
  PanelsGame g;
  g.tap(bottom(1));
  EXPECT_EQ(g.shownPanels(), std::vector<int>{1});
  EXPECT_TRUE(g.pm().PanelImage->activeSelf());
  EXPECT_TRUE(g.pm().Xbtn->activeSelf());
  // The highlight has to sit on the pressed button alone, so the whole bar is checked.
  for (size_t i = 0; i < g.pm().BottomBtn.size(); ++i)
    EXPECT_EQ(g.pm().BottomBtn[i]->sprite, i == 1 ? g.pm().SelectImage : g.pm().WhiteImage);

  // Another panel's button switches at once.
  g.tap(bottom(2));
  EXPECT_EQ(g.shownPanels(), std::vector<int>{2});
  EXPECT_EQ(g.pm().BottomBtn[2]->sprite, g.pm().SelectImage);
  EXPECT_EQ(g.pm().BottomBtn[1]->sprite, g.pm().WhiteImage);

  // The open panel's own button closes it, with exactly one panel sound.
  g.game().clearPlayedClips();
  g.tap(bottom(2));
  EXPECT_TRUE(g.shownPanels().empty());
  EXPECT_FALSE(g.pm().PanelImage->activeSelf());
  EXPECT_EQ(g.pm().BottomBtn[2]->sprite, g.pm().WhiteImage);
  EXPECT_EQ(count(g.game().playedClips(), "PanelOnEfx"), 1);
  // Together with the count above, this shows that the panel sound is the only clip: the press
  // adds no click of its own.
  EXPECT_EQ(g.game().playedClips().size(), 1u);

  // The close button closes whatever is open.
  g.tap(bottom(0));
  g.tap("PanelOnOffManager.Xbtn");
  EXPECT_TRUE(g.shownPanels().empty());
  EXPECT_EQ(g.game().findWidget("PanelOnOffManager.Xbtn"), nullptr);
}

// Each mode gets a new game, so just one of the three challenge flags is set at a time.
TEST(Panels, EveryPanelButtonIsRefusedDuringAnyChallenge) {
  for (int mode = 0; mode < 3; ++mode) {
    PanelsGame g;
    // Panel 0 is opened before the flag is set, because the same press would be refused
    // afterwards.
    g.tap(bottom(0));
    // The conditional below picks one of the manager's three flags as an lvalue, so the assignment
    // writes into the manager itself: mode 1 sets isBjChallenge.
    ChallengeManager& cm = *ChallengeManager::instance;
    (mode == 0 ? cm.isChallenge : mode == 1 ? cm.isBjChallenge : cm.isDumbbellChallenge) = true;
    // Button 0 belongs to the open panel and would normally close it; buttons 1 and 2 would
    // switch. All three must leave panel 0 open.
    for (int i = 0; i < 3; ++i) {
      const int before = g.messages();
      g.tap(bottom(i));
      EXPECT_EQ(g.messages(), before + 1) << "mode " << mode << " button " << i;
      EXPECT_EQ(MessageManager::instance->lastKind, 15);
      EXPECT_EQ(g.shownPanels(), std::vector<int>{0}) << "nothing changes";
    }
    // Panels the other screens open go through the same check.
    g.pm().PanelOnOff(PanelOnOffManager::kChallenge);
    EXPECT_EQ(MessageManager::instance->lastKind, 15);
    EXPECT_EQ(g.shownPanels(), std::vector<int>{0});

    // The shop button only gives the refusal sound.
    const int before = g.messages();
    g.game().clearPlayedClips();
    g.pm().ShopPanelOpen();
    // Unlike the bottom buttons, the shop button raises no message, so the total stays the same.
    EXPECT_EQ(g.messages(), before);
    EXPECT_EQ(g.game().playedClips(), std::vector<std::string>{"BtnNo01Efx"});
  }
}

TEST(Panels, ShopButtonNeverClosesTheShopAndAPanelWithoutBottomButtonOpensUnhighlighted) {
  PanelsGame g;
  // Stand-ins for panels other screens build, reached through the same table.
  engine::GameObject& shop = g.game().canvas()->createChild("ShopPanel");
  engine::GameObject& challenge = g.game().canvas()->createChild("ChallengePanel");
  // Both start hidden, since isShown() would otherwise count them as open before the first press.
  shop.setActive(false);
  challenge.setActive(false);
  g.pm().Panel[PanelOnOffManager::kShop] = &shop;
  g.pm().Panel[PanelOnOffManager::kChallenge] = &challenge;
  int opened = 0;
  // The step stored for a panel runs when that panel opens; the counter shows that it ran once.
  g.pm().openingStep[PanelOnOffManager::kChallenge] = [&opened] { ++opened; };

  g.pm().ShopPanelOpen();
  // Slot 5 is kShop, and slot 6 further down is kChallenge.
  EXPECT_EQ(g.shownPanels(), std::vector<int>{5});
  g.game().clearPlayedClips();
  // A bottom button would close its own panel on a second press. Here the shop stays open and the
  // refusal sound is all that happens.
  g.pm().ShopPanelOpen();
  EXPECT_EQ(g.shownPanels(), std::vector<int>{5});
  EXPECT_EQ(g.game().playedClips(), std::vector<std::string>{"BtnNo01Efx"});

  g.pm().PanelOnOff(PanelOnOffManager::kChallenge);
  EXPECT_EQ(g.shownPanels(), std::vector<int>{6});
  EXPECT_EQ(opened, 1);
  // The challenge panel has no button on the bar, so opening it must leave every button white.
  for (engine::Image* b : g.pm().BottomBtn) EXPECT_EQ(b->sprite, g.pm().WhiteImage);
}

TEST(Panels, PlayerInformationAtAFreshStart) {
  PanelsGame g;
  g.tap(bottom(0));
  // One more frame after the panel opens, so its text has been written before it is read.
  g.frames(1);
  const std::vector<std::string> lines = g.infoLines();
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0], g.text(13) + ": 1");
  EXPECT_EQ(lines[1], g.text(14) + ": 10");
  EXPECT_EQ(lines[2], g.text(15) + ": +1/" + g.text(22));
  EXPECT_EQ(lines[3], g.text(16) + ": 150%");
  EXPECT_EQ(lines[4], g.text(17) + ": 1.0%");
  EXPECT_EQ(lines[5], g.text(21) + ": 100%");
  EXPECT_EQ(lines[6], g.text(20) + ": 100%");
  MyInfoManager& mi = *MyInfoManager::instance;
  // This marker stays off until the critical chance is full; the next test switches it on.
  EXPECT_FALSE(mi.LockedRelic[0]->activeSelf());
  // Grade E hair and costume in their grade colour; every relic unowned.
  EXPECT_EQ(mi.ItemBgImag[0]->color, ItemManager::instance->gradeColor[0]);
  EXPECT_EQ(mi.ItemGradeText[0]->text, "E");
  EXPECT_EQ(mi.ItemGradeText[1]->text, "E");
  ASSERT_EQ(mi.RelicBgImage.size(), 10u);
  for (int i = 0; i < 10; ++i) {
    // An unowned relic has a grey background and a sprite tinted black, which leaves only its
    // outline. The sprite itself must still be set, as checked below.
    EXPECT_EQ(mi.RelicBgImage[i]->color, (engine::Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(mi.RelicImage[i]->color, engine::Color::black());
    EXPECT_EQ(mi.RelicLvText[i]->text, "Lv.0");
    EXPECT_FALSE(mi.RelicImage[i]->sprite.empty());
  }
}

TEST(Panels, PlayerInformationSwitchesToTheSuperCriticalTierAndShowsEquipsAndRelics) {
  PanelsGame g;
  DataCtrl& d = *DataCtrl::dataCtrl;
  ItemManager& im = *ItemManager::instance;
  // Worked values for the lines below: 150% x 1.2 = 180% for the super-critical multiplier, and
  // 150% x 1.1 = 165% for the critical one.
  im.relicLv10 = 2;  // super-critical multiplier x1.2
  im.relicLv02 = 1;  // critical multiplier x1.1
  im.hairSumA = 1;
  im.currentHair = 4;  // A
  im.currentCostume = 6;  // S
  // Chances are kept in tenths of a percent: 500 is shown as 50.0% and 1000 as 100.0%.
  d.playerCriticalProbability = 500;
  // The fields above were set directly, so the sums that depend on them are brought up to date
  // before the panel is opened.
  PlayerManager::instance->AbilitySumUpdate();
  g.tap(bottom(0));
  g.frames(1);
  MyInfoManager& mi = *MyInfoManager::instance;
  EXPECT_EQ(g.infoLines()[3], g.text(16) + ": 165%");
  EXPECT_EQ(g.infoLines()[4], g.text(17) + ": 50.0%");

  d.playerCriticalProbability = 1000;
  g.frames(1);
  EXPECT_TRUE(mi.LockedRelic[0]->activeSelf());
  EXPECT_EQ(g.infoLines()[3], g.text(29) + ": 180%");
  EXPECT_EQ(g.infoLines()[4], g.text(30) + ": 1.0%");

  // Both certain: the super-critical multiplier is listed without its relic.
  d.playerSuperCriticalProbability = 1000;
  g.frames(1);
  // 150% and not 180%: with both chances at 1000 the x1.2 of the relic is left out of this line.
  EXPECT_EQ(g.infoLines()[3], g.text(29) + ": 150%");
  EXPECT_EQ(g.infoLines()[4], g.text(30) + ": 100.0%");

  EXPECT_EQ(mi.ItemBgImag[0]->color, im.gradeColor[4]);
  EXPECT_EQ(mi.ItemBgImag[1]->color, im.gradeColor[6]);
  EXPECT_EQ(mi.ItemImage[0]->sprite, im.HairSprite[4]);
  EXPECT_EQ(mi.ItemImage[1]->sprite, im.CostumeSprite[6]);
  EXPECT_EQ(mi.ItemGradeText[0]->text, "A");
  EXPECT_EQ(mi.ItemGradeText[1]->text, "S");
  // The lists count from 0 and the relic fields from 1, so relicLv10 appears at index 9. Relic 1,
  // at index 0, is still unowned.
  EXPECT_EQ(mi.RelicLvText[9]->text, "Lv.2");
  EXPECT_EQ(mi.RelicBgImage[9]->color, engine::Color::white());
  EXPECT_EQ(mi.RelicImage[9]->color, engine::Color::white());
  EXPECT_EQ(mi.RelicLvText[0]->text, "Lv.0");
}

TEST(Panels, AMessageHidesNeitherThePressThatRaisedItNorTheOpenPanelsHead) {
  PanelsGame g;
  // Without gold the upgrade press further down must be refused, which raises message 1.
  DataCtrl::dataCtrl->gold = 0;
  // Reads the rectangle anew on each call, because the message can stand somewhere else each time.
  auto popup = [&g] { return g.game().find("MessagePanel")->canvasRect(); };
  // Rectangles that only touch have an intersection of zero width or height and do not count as
  // overlapping.
  auto overlaps = [](engine::Rect a, engine::Rect b) { return a.intersect(b).w > 0 && a.intersect(b).h > 0; };
  // An upgrade refused for want of gold: the button pressed, the title and the first row stay in view.
  g.tap(bottom(1));
  g.tap("UpgradeManager.BtnImage[0]");
  ASSERT_EQ(MessageManager::instance->lastKind, 1);
  // Gives the message 20 frames before its place is measured.
  g.frames(20);
  for (const char* kept : {"UpgradeManager.BtnImage[0]", "PanelOnOffManager.Panel[1].Title", "UpgradeManager.Row[0]"})
    EXPECT_FALSE(overlaps(popup(), g.game().find(kept)->canvasRect())) << kept;

  // Pressed low on the open panel, or high in the gym: the message goes elsewhere.
  struct Case {
    bool panelOpen;
    engine::Vec2 press;
  };
  // Positions grow downwards: y 1350 is low on the open panel, y 400 is high in the gym.
  const Case cases[] = {{true, {540, 1350}}, {true, {540, 1000}}, {false, {540, 400}}, {false, {540, 900}}};
  for (const Case& c : cases) {
    // The bottom button toggles, so it is pressed only when the panel's state differs from what
    // the case needs. The upgrade panel is still open from above, so the first press comes with
    // the third case.
    if (c.panelOpen != g.pm().isShown(PanelOnOffManager::kUpgrade)) g.tap(bottom(1));
    g.game().tapAt(c.press);
    g.frames(1);
    // Raised directly after the tap, so that the message has to find its place from that last
    // press.
    MessageManager::instance->MessageOn(15);
    g.frames(20);
    const engine::Rect r = popup();
    EXPECT_FALSE(r.contains(c.press)) << c.press.x << ", " << c.press.y;
    if (c.panelOpen) {
      EXPECT_FALSE(overlaps(r, g.game().find("UpgradeManager.Row[0]")->canvasRect())) << c.press.y;
    }
  }
}

TEST(Panels, BackKeyOpensTheExitConfirmationAndASecondPressQuits) {
  PanelsGame g;
  g.tap(bottom(1));
  // Key down and key up each get a frame of their own, so every call counts as one complete press.
  auto backKey = [&g] {
    g.game().input().queueKey({true, "escape"});
    g.frames(1);
    g.game().input().queueKey({false, "escape"});
    g.frames(1);
  };
  backKey();
  ExitPanelManager& ep = *ExitPanelManager::instance;
  EXPECT_TRUE(g.shownPanels().empty()) << "the open panel closes first";
  EXPECT_FALSE(ep.isShown()) << "and only then is quitting asked about";
  backKey();
  EXPECT_TRUE(ep.isShown());
  EXPECT_EQ(ep.ExitText[0]->text, g.text(228));
  EXPECT_EQ(ep.ExitText[1]->text, g.text(229));
  EXPECT_EQ(ep.ExitText[2]->text, g.text(230));
  EXPECT_FALSE(g.app.quitRequested());
  // The confirmation covers the bottom bar: its buttons cannot be reached.
  engine::GameObject& bar = *g.pm().bottomBtnObjects[0];
  // Asks what lies under the centre of the first bottom button: it must be something other than
  // the button.
  EXPECT_NE(g.game().hitTest(bar.canvasRect().center()), &bar);
  // The third press in all: the first closed the panel, the second asked, and this one confirms.
  backKey();
  EXPECT_TRUE(g.app.quitRequested());
}

TEST(Panels, ExitConfirmationButtons) {
  PanelsGame g;
  ExitPanelManager& ep = *ExitPanelManager::instance;
  g.game().clearPlayedClips();
  // Called on the manager directly, so the options panel need not be open.
  ep.ExitPanelBtn();
  EXPECT_TRUE(ep.isShown());
  g.tap("OptionManager.CancleExit");
  EXPECT_FALSE(ep.isShown());
  // One sound for opening the confirmation and one for cancelling it.
  EXPECT_EQ(count(g.game().playedClips(), "PanelOnEfx"), 2);
  EXPECT_FALSE(g.app.quitRequested());
  ep.ExitPanelBtn();
  g.tap("OptionManager.ExitBtn");
  EXPECT_TRUE(g.app.quitRequested());
}

}  // namespace
