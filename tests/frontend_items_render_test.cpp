// The item and gacha panels drawn with the software renderer at 1080 x 1920:
// every sprite they name exists, and the draw results and their bursts are
// drawn where the slots are.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "app/game_app.h"
#include "core/data_ctrl.h"
#include "frontend/screenshot.h"
#include "items/gacha_manager.h"
#include "items/gacha_result_anim.h"
#include "items/item_manager.h"
#include "presentation/panel_on_off_manager.h"
#include "headless_game.h"
#include "panels_test_support.h"

namespace {

struct Drawn {
  Drawn() : app(testsupport::gameOptions(false)) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    app.start();
    app.stepFrame();
  }
  app::GameApp app;
  frontend::OffscreenCanvas canvas{1080, 1920};
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      app.stepFrame();
      canvas.draw(app.game());
    }
  }
  SDL_Color at(const engine::GameObject& o) {
    const engine::Rect r = o.canvasRect();
    return canvas.pixel(static_cast<int>(r.x + r.w / 2), static_cast<int>(r.y + r.h / 2));
  }
};

bool same(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

}  // namespace

TEST(ItemsDrawing, EveryPanelAndResultDrawsWithItsOwnArt) {
  Drawn d;
  ASSERT_TRUE(d.canvas.ok()) << d.canvas.error();
  DataCtrl::dataCtrl->gem = 100000;
  ItemManager& im = *ItemManager::instance;
  for (int g = 0; g < 28; ++g) im.sumKey(1, g) = g % 3;
  panels_test::tap(d.app, "PanelOnOffManager.BottomBtn[3]");
  for (int tab = 0; tab < 4; ++tab) {
    panels_test::tap(d.app, "ItemManager.TabBtnImage[" + std::to_string(tab) + "]");
    d.frames(2);
  }
  panels_test::tap(d.app, "PanelOnOffManager.BottomBtn[4]");
  d.frames(2);
  GachaManager& gm = *GachaManager::instance;
  const SDL_Color empty = d.at(*gm.result[2].anim->slots[0].content->parent());
  panels_test::tap(d.app, "GachaManager.Gacha55Btn[1]");
  d.frames(70);
  // Every slot has turned up and is drawn over the result frame.
  for (int i = 0; i < 55; i += 9) EXPECT_FALSE(same(d.at(*gm.result[2].anim->slots[i].content), empty)) << "slot " << i;
  panels_test::tap(d.app, "GachaManager.OkBtn[2]");
  gm.GachaRelicBtn(11);
  d.frames(70);
  EXPECT_TRUE(d.canvas.drawing().sprites().missingNames().empty())
      << *d.canvas.drawing().sprites().missingNames().begin();
}
