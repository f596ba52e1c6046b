// Screens that hold at every size of number and in every language. Drawn
// with the game's own font (the off-screen canvas's fonts measure the labels):
// the widest amounts a player reaches keep every HUD text inside its plate and
// every bottom caption inside its button, in all ten languages; lock covers
// hide the rows under them.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/data_ctrl.h"
#include "core/player_manager.h"
#include "engine/game.h"
#include "engine/text_metrics.h"
#include "frontend/screenshot.h"
#include "localization/language_manager.h"
#include "panels_test_support.h"
#include "presentation/ui_manager.h"
#include "upgrades/upgrade_manager.h"

namespace {

using engine::GameObject;
using engine::Rect;

struct Screen {
  std::unique_ptr<frontend::OffscreenCanvas> out = std::make_unique<frontend::OffscreenCanvas>(1080, 1920);
  app::GameApp app{panels_test::options()};
  Screen() { panels_test::start(app); }
  engine::Game& game() { return app.game(); }
  DataCtrl& d() { return *DataCtrl::dataCtrl; }
  GameObject& find(const std::string& name) {
    GameObject* o = game().find(name);
    if (!o) throw std::runtime_error("no object " + name);
    return *o;
  }
  void language(int lang) {
    d().Language = lang;
    LanguageManager::languageManager->LocalizeChanged();
    app.stepFrame();
  }
  void draw(const std::string& name) {
    ASSERT_TRUE(out->ok()) << out->error();
    out->draw(game());
    // Set IRONARM_SHOTS to a folder to keep the pictures.
    if (const char* dir = std::getenv("IRONARM_SHOTS")) {
      std::string err;
      out->savePng(std::string(dir) + "/" + name + ".png", err);
    }
  }
  std::vector<SDL_Color> grab(Rect r) {
    std::vector<SDL_Color> px;
    for (int y = static_cast<int>(r.y); y < r.y + r.h; ++y)
      for (int x = static_cast<int>(r.x); x < r.x + r.w; ++x) px.push_back(out->pixel(x, y));
    return px;
  }
};

// Where a one-line label's glyphs go, as the front end lays them out: its
// width at the size it is drawn at (plus the outline), aligned in its box,
// one line of glyphs high round the box's middle.
Rect inkBox(const GameObject& o) {
  const engine::Text& t = *o.text;
  engine::TextMeasurer& m = engine::textMeasurer();
  const float size = t.drawnFontSize();
  const float w = m.lineWidth(t.text, size, t.bold) + 2 * t.outline;
  const float h = m.lineHeight(size);
  const Rect box = o.canvasRect();
  const float x = t.align == engine::HAlign::Left    ? box.x
                  : t.align == engine::HAlign::Right ? box.x + box.w - w
                                                     : box.x + (box.w - w) / 2;
  return {x, box.y + (box.h - h) / 2, w, h};
}

bool inside(const Rect& in, const Rect& out) {
  return in.x >= out.x - 0.5f && in.y >= out.y - 0.5f && in.x + in.w <= out.x + out.w + 0.5f &&
         in.y + in.h <= out.y + out.h + 0.5f;
}

std::string describe(const Rect& r) {
  return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.w) + " x " +
         std::to_string(r.h) + ")";
}

void expectInside(Screen& s, const std::string& label, const std::string& pill, const std::string& context) {
  const GameObject& o = s.find(label);
  const Rect ink = inkBox(o), holder = s.find(pill).canvasRect();
  EXPECT_TRUE(inside(ink, holder)) << context << ": " << label << " \"" << o.text->text << "\" at "
                                   << o.text->drawnFontSize() << " px: " << describe(ink) << " outside "
                                   << describe(holder);
  EXPECT_GE(o.text->drawnFontSize(), std::min(o.text->fontSize, o.text->minFontSize)) << context << ": " << label;
}

}  // namespace

TEST(ScreenFit, TheWidestAmountsStayInsideTheirPlatesAndCaptionsInsideTheirButtonsInEveryLanguage) {
  Screen s;
  ASSERT_TRUE(s.out->ok()) << s.out->error();
  // Gold with both shown groups all nines at every unit (the widest text each
  // unit gives), then past the largest unit; gems up to the largest int.
  std::vector<double> golds{9999, 99999999};
  for (int k = 2; k <= 52; k += 5) golds.push_back(std::pow(10.0, 4 * k + 4) * (1 - 1e-9));
  golds.push_back(std::pow(10.0, 212) * (1 - 1e-9));
  golds.push_back(DBL_MAX);
  const int gems[] = {99999999, 2147483647};
  s.d().playerLv = PlayerManager::instance->playerMaxLv;
  for (int lang = 0; lang < 10; ++lang) {
    s.language(lang);
    for (size_t i = 0; i < golds.size(); ++i) {
      s.d().gold = golds[i];
      s.d().gem = gems[i % 2];
      s.d().playerMaxHp = golds[i] / 10;
      PlayerManager::instance->AbilitySumUpdate();
      s.d().playerCurrentHp = PlayerManager::instance->playerMaxHpSum;
      s.app.stepFrame();
      const std::string context = "language " + std::to_string(lang) + ", gold " + s.find("UIManager.GoldText").text->text;
      expectInside(s, "UIManager.LvText", "UIManager.LvPlate", context);
      expectInside(s, "UIManager.GoldText", "UIManager.GoldPlate", context);
      expectInside(s, "UIManager.GemText", "UIManager.GemPlate", context);
      expectInside(s, "UIManager.PlayerHpSldierText", "UIManager.PlayerHpSlider", context);
    }
    // The buttons on the bar (a panel still to come has its button hidden).
    for (int b = 0; b < 5; ++b) {
      const std::string button = "PanelOnOffManager.BottomBtn[" + std::to_string(b) + "]";
      if (s.find(button).activeInHierarchy())
        expectInside(s, "UIManager.BtnText[" + std::to_string(b) + "]", button, "language " + std::to_string(lang));
    }
    if (lang == 4) s.draw("fit_hud_ru");
  }
}

TEST(ScreenFit, LockCoversHideTheRowsUnderThemWhateverTheyWrite) {
  Screen s;
  ASSERT_TRUE(s.out->ok()) << s.out->error();
  struct Cover {
    int panel;
    std::string cover, hidden;  // the cover and a label of the row under it
  };
  const Cover covers[] = {
      {1, "UpgradeManager.LcokImage[0]", "UpgradeManager.NameText[5]"},
      {1, "UpgradeManager.LcokImage[1]", "UpgradeManager.InfoText02[6]"},
      {2, "DumbbellManager.LockFrame[1]", "DumbbellManager.HpInfoText[1]"},
  };
  for (int lang : {5, 9}) {  // Spanish and Portuguese write the longest rows
    s.language(lang);
    for (const Cover& c : covers) {
      panels_test::tap(s.app, "PanelOnOffManager.BottomBtn[" + std::to_string(c.panel) + "]");
      s.app.stepFrame();
      s.out->setIncremental(false);
      s.draw("fit_lock_" + std::to_string(lang) + "_" + std::to_string(c.panel));
      const Rect r = s.find(c.cover).canvasRect();
      ASSERT_TRUE(s.find(c.cover).activeInHierarchy()) << c.cover;
      const auto before = s.grab(r);
      // Write something long and bright under the cover: none of it may show.
      engine::Text& hidden = *s.find(c.hidden).text;
      const std::string kept = hidden.text;
      hidden.text = "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW";
      hidden.color = engine::Color::white();
      s.game().fitTexts();
      s.draw("fit_lock_under");
      const auto after = s.grab(r);
      size_t differ = 0;
      for (size_t i = 0; i < before.size(); ++i)
        differ += before[i].r != after[i].r || before[i].g != after[i].g || before[i].b != after[i].b;
      EXPECT_EQ(differ, 0u) << c.cover << " in language " << lang << " lets the row under it show through";
      hidden.text = kept;
      panels_test::tap(s.app, "PanelOnOffManager.Xbtn");
    }
  }
}
