// The reward screens drawn off-screen from the real game: the daily reward
// panel, the achievements panel and the floating reward, in English and
// Korean. Checked on the pixels that tell the state (today's glowing cell, a
// taken day's veil, the icon over the gym); with IRONARM_RENDER_DIR set the
// images are kept there to be looked at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "frontend/screenshot.h"
#include "localization/language_manager.h"
#include "platform/net_time.h"
#include "presentation/panel_on_off_manager.h"
#include "rewards/daily_reward_manager.h"
#include "rewards/random_reward_manager.h"
#include "rewards_game.h"

namespace {

using rewards_test::RewardsGame;

struct Shot {
  frontend::OffscreenCanvas canvas{static_cast<int>(engine::kCanvasWidth), static_cast<int>(engine::kCanvasHeight)};
  void take(RewardsGame& g, const std::string& name) {
    ASSERT_TRUE(canvas.ok()) << canvas.error();
    canvas.setIncremental(false);
    canvas.draw(g.game());
    if (const char* dir = std::getenv("IRONARM_RENDER_DIR")) {
      std::string error;
      EXPECT_TRUE(canvas.savePng((std::filesystem::path(dir) / (name + ".png")).string(), error)) << error;
    }
  }
  // The pixel at the centre of a widget, offset by (dx, dy).
  SDL_Color at(RewardsGame& g, const std::string& widget, float dx = 0, float dy = 0) {
    const engine::Rect r = g.game().find(widget)->canvasRect();
    return canvas.pixel(static_cast<int>(r.x + r.w / 2 + dx), static_cast<int>(r.y + r.h / 2 + dy));
  }
};

bool yellowish(SDL_Color c) { return c.r > 200 && c.g > 160 && c.b < 120; }
bool whitish(SDL_Color c) { return c.r > 200 && c.g > 200 && c.b > 200; }

class RewardScreens : public ::testing::TestWithParam<int> {};

TEST_P(RewardScreens, DailyPanelAchievementsAndTheFloatingIcon) {
  RewardsGame g;
  g.d().Language = GetParam();
  LanguageManager::languageManager->LocalizeChanged();
  g.frames(1);
  const std::string lang = "_" + std::to_string(GetParam());
  Shot shot;

  // Day 3 of the cycle is today; days 1 and 2 are taken.
  g.d().playTime = 100;
  g.d().attendanceDay = 3;
  g.time().setUnixTime(platform::unixSecondsFromUtc(2026, 12, 24, 3, 0, 0));
  g.tap("DailyRewardManager.DailyRewardPanelOnOff");
  g.frames(2);
  ASSERT_TRUE(DailyRewardManager::instance->isPanelShown());
  shot.take(g, "daily" + lang);
  EXPECT_TRUE(yellowish(shot.at(g, "DailyRewardManager.DayBtn[3]", 0, -100))) << "today's cell glows";
  EXPECT_TRUE(whitish(shot.at(g, "DailyRewardManager.DayBtn[4]", 0, -100)));
  EXPECT_FALSE(whitish(shot.at(g, "DailyRewardManager.DayBtn[1]", 0, -100))) << "a taken day is veiled";
  g.tap("DailyRewardManager.DayBtn[3]");
  g.frames(2);
  shot.take(g, "daily_claimed" + lang);
  EXPECT_FALSE(whitish(shot.at(g, "DailyRewardManager.DayBtn[3]", 0, -100)));
  g.tap("DailyRewardManager.DailyRewardPanel.CloseBtn");

  g.d().playerLv = 7;
  g.d().refineSum = 25;
  g.tap("PanelOnOffManager.PanelBtn[8]");
  g.frames(2);
  shot.take(g, "achievements" + lang);
  g.tap("PanelOnOffManager.Xbtn");

  RandomRewardManager::instance->RandomRewardImage->sprite = RandomRewardManager::instance->Gold;
  RandomRewardManager::instance->RandomRewardObj->setActive(true);
  g.frames(2);
  shot.take(g, "floating" + lang);
  const SDL_Color icon = shot.at(g, "RandomRewardManager.RandomRewardObj", 0, -60);
  EXPECT_TRUE(icon.r > 200 && icon.g < 150) << "the gold bag's balloon shows over the gym";
  g.tap("RandomRewardManager.RandomRewardObj");
  g.frames(2);
  shot.take(g, "random_panel" + lang);
}

INSTANTIATE_TEST_SUITE_P(EnglishAndKorean, RewardScreens, ::testing::Values(1, 0));

}  // namespace
