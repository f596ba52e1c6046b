// The figure at rest in the real gym: it breathes every frame, and with the
// battery saver on it holds still until it does something else.
#include <gtest/gtest.h>

#include "app/game_app.h"
#include "core/data_ctrl.h"
#include "engine/game.h"
#include "headless_game.h"

namespace {

// How often the upper body moved over one second (60 logic frames) at rest.
int bodyMovesInASecond(bool saver) {
  app::GameApp app(testsupport::gameOptions(false));
  app.start();
  for (int i = 0; i < 30; ++i) app.stepFrame();
  DataCtrl::dataCtrl->frameCap = saver ? 1 : 0;
  engine::GameObject* body = app.game().find("UpperBody");
  EXPECT_NE(body, nullptr);
  if (!body) return -1;
  app.stepFrame();
  int moves = 0;
  float last = body->localPosition.y;
  for (int i = 0; i < 60; ++i) {
    app.stepFrame();
    moves += body->localPosition.y != last;
    last = body->localPosition.y;
  }
  return moves;
}

}  // namespace

TEST(FigureIdleTest, WithTheSaverTheFigureHoldsStillAtRest) {
  EXPECT_GE(bodyMovesInASecond(false), 55);
  EXPECT_EQ(bodyMovesInASecond(true), 0);
}
