// The local rewarded-video service: a full-screen overlay with a countdown and
// a close button, each request reported exactly once at a frame boundary.
#include <gtest/gtest.h>

#include "app/game_app.h"
#include "platform/ad_service.h"

namespace {

struct AdFixture : ::testing::Test {
  std::unique_ptr<app::GameApp> app;
  std::vector<bool> reports;
  void SetUp() override {
    app::Options o;
    o.memoryStore = true;
    o.offline = true;
    o.startMain = true;
    app = std::make_unique<app::GameApp>(o);
    app->start();
  }
  void request() {
    app->ads().showRewardedVideo([this](bool done) { reports.push_back(done); });
  }
  void seconds(double s) {
    for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) app->stepFrame();
  }
};

}  // namespace

TEST_F(AdFixture, ClosingEarlyReportsNotCompletedOnce) {
  request();
  EXPECT_TRUE(app->ads().isShowing());
  seconds(2);
  engine::GameObject* close = app->game().findWidget("AdOverlay.CloseBtn");
  ASSERT_NE(close, nullptr);
  app->game().pressWidget(*close);
  app->game().releaseWidget(*close);
  app->stepFrame();
  EXPECT_TRUE(reports.empty());  // delivered at the next frame boundary, not inside the click
  seconds(10);
  EXPECT_EQ(reports, std::vector<bool>{false});
  EXPECT_FALSE(app->ads().isShowing());
  EXPECT_EQ(app->game().findWidget("AdOverlay.CloseBtn"), nullptr);
}

TEST_F(AdFixture, CountdownRunOutReportsCompletedOnceAndOverlayTakesTaps) {
  request();
  // The overlay covers the game: a tap anywhere lands on it.
  engine::GameObject* hit = app->game().hitTest({540, 960});
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->name, "AdOverlay");
  seconds(4.9);
  EXPECT_TRUE(reports.empty());
  EXPECT_EQ(app->game().find("AdOverlay.Countdown")->text->text, "1");
  seconds(0.2);
  seconds(6);
  EXPECT_EQ(reports, std::vector<bool>{true});
}

TEST_F(AdFixture, SecondRequestWhileOneShowsIsRefusedCleanly) {
  request();
  EXPECT_FALSE(app->ads().showRewardedVideo([this](bool done) { reports.push_back(done); }));
  app->stepFrame();
  EXPECT_EQ(reports, std::vector<bool>{false});  // the refused one
  seconds(6);
  EXPECT_EQ(reports, (std::vector<bool>{false, true}));  // the first still ran to the end
}

TEST_F(AdFixture, BannerReservesTheBottomStripAndSurvivesSceneChanges) {
  app->ads().showBanner();
  engine::GameObject* banner = app->game().find("AdBanner");
  ASSERT_NE(banner, nullptr);
  engine::Rect r = banner->canvasRect();
  EXPECT_EQ(r.y, 1700);
  EXPECT_EQ(r.h, 220);
  app->game().loadScene("Main");
  EXPECT_NE(app->game().find("AdBanner"), nullptr);
}
