// The daily reward on network time: the real game against chronyd and a
// faulty server of our own on 127.0.0.1, and against scripted answers for the
// dates a test must choose (the day change at 15:00 UTC, month and year ends).
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "localization/phrases.h"
#include "loopback_ntp.h"
#include "platform/net_time.h"
#include "presentation/audio_manager.h"
#include "rewards/daily_reward_manager.h"
#include "rewards/u_time_fun.h"
#include "rewards_game.h"
#include "challenges/challenge_manager.h"

namespace {

using rewards_test::RewardsGame;
constexpr const char* kPanel = "DailyRewardManager.DailyRewardPanel";
constexpr const char* kHudBtn = "DailyRewardManager.DailyRewardPanelOnOff";
// The panel covers the HUD: its own close button toggles it off.
constexpr const char* kCloseBtn = "DailyRewardManager.DailyRewardPanel.CloseBtn";

std::string dayBtn(int num) { return "DailyRewardManager.DayBtn[" + std::to_string(num) + "]"; }
DailyRewardManager& dm() { return *DailyRewardManager::instance; }

// Today in UTC+9 by this machine's clock, which chronyd serves.
platform::UtcDateTime koreaNow() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return platform::utcFromUnixSeconds(std::chrono::duration_cast<std::chrono::seconds>(now).count() + 9 * 3600);
}

// Opens the panel through the HUD button with the time server answering `utc`.
void openAt(RewardsGame& g, std::int64_t utc) {
  g.time().setUnixTime(utc);
  if (g.visible(kPanel)) g.tap(kCloseBtn);
  g.tap(kHudBtn);
  ASSERT_TRUE(g.until([] { return dm().isPanelShown(); }, std::chrono::milliseconds(500)));
}

TEST(DailyRewardChrony, FreshSaveOpensByItselfAndClaimsDayOneOnTheServersDate) {
  testsupport::ChronyServer chrony;
  RewardsGame g(rewards_test::withTimeServer(chrony.address()));
  // The first start asks by itself; the server's answer opens the panel.
  ASSERT_TRUE(g.until([] { return dm().isPanelShown(); })) << "the first run opens the daily reward";
  const platform::UtcDateTime today = koreaNow();
  EXPECT_EQ(UTimeFun::uTimeFun->month, today.month);
  EXPECT_EQ(UTimeFun::uTimeFun->day, today.day);
  EXPECT_EQ(g.d().rewardReceived, 0);
  g.frames(1);
  EXPECT_EQ(dm().DayText[0]->text, phrases::dayLabel(1));
  EXPECT_FALSE(g.visible("DailyRewardManager.AdsBtn")) << "no video before the claim";

  // Only day 1 claims on a fresh save; another day is refused with the sound alone.
  const int refusals = g.played(AudioManager::instance->BtnNo01Efx), shown = g.mm().shownCount;
  g.tap(dayBtn(2));
  EXPECT_EQ(g.played(AudioManager::instance->BtnNo01Efx), refusals + 1);
  EXPECT_EQ(g.mm().shownCount, shown);
  EXPECT_EQ(g.d().gem, 0);

  g.tap(dayBtn(1));
  EXPECT_EQ(g.d().gem, 100);
  EXPECT_EQ(g.mm().lastKind, 19);
  EXPECT_EQ(g.mm().MessageText->text, phrases::dayClaimedLine(1));
  EXPECT_EQ(g.d().attendanceDay, 2);
  EXPECT_EQ(g.d().dayCheck, today.day);
  EXPECT_EQ(g.d().monthCheck, today.month);
  g.frames(1);
  EXPECT_TRUE(g.visible("DailyRewardManager.CheckImage[0]"));
  EXPECT_FALSE(g.visible("DailyRewardManager.CheckImage[1]"));
  EXPECT_TRUE(g.visible("DailyRewardManager.AdsBtn"));

  // Closing and opening again reads the time again: the same date keeps the claim.
  g.tap(kCloseBtn);
  EXPECT_FALSE(dm().isPanelShown());
  g.tap(kHudBtn);
  EXPECT_EQ(g.mm().lastKind, 17) << "the player is told the time is being checked";
  ASSERT_TRUE(g.until([] { return dm().isPanelShown(); }));
  EXPECT_EQ(g.d().rewardReceived, 1);
  g.tap(dayBtn(2));
  EXPECT_EQ(g.mm().lastKind, 20);
  EXPECT_EQ(g.d().gem, 100);
}

TEST(DailyRewardFaultyServer, NoAnswerOrARefusalShowsMessage18AndStoresNothing) {
  for (auto answer : {testsupport::FakeTimeServer::Answer::KissOfDeath, testsupport::FakeTimeServer::Answer::Silent}) {
    testsupport::FakeTimeServer server(answer);
    RewardsGame g(rewards_test::withTimeServer(server.address()));
    g.d().playTime = 100;  // not the first run
    g.d().dayCheck = 3;
    g.d().monthCheck = 7;
    g.d().rewardReceived = 1;
    g.d().adsRewardReceived = 1;
    g.tap(kHudBtn);
    ASSERT_TRUE(g.until([&] { return g.mm().lastKind == 18; }, std::chrono::seconds(10)));
    EXPECT_GE(server.requests(), 1);
    EXPECT_FALSE(dm().isPanelShown());
    EXPECT_EQ(g.d().rewardReceived, 1);
    EXPECT_EQ(g.d().adsRewardReceived, 1);
    EXPECT_EQ(g.d().dayCheck, 3);
    EXPECT_EQ(g.d().monthCheck, 7);
  }
}

TEST(DailyReward, TenClaimsOnTenDatesPayTheCycleAndTheTenthUsesButtonZero) {
  RewardsGame g;
  const int expected[10] = {100, 200, 200, 300, 500, 100, 200, 300, 300, 1000};
  const std::int64_t first = platform::unixSecondsFromUtc(2026, 12, 20, 3, 0, 0);
  for (int k = 0; k < 10; ++k) {
    openAt(g, first + k * 86400);
    const int num = (k + 1) % 10;
    // Every other button refuses; today's pays its day.
    g.tap(dayBtn((num + 3) % 10));
    const int gem = g.d().gem;
    g.tap(dayBtn(num));
    EXPECT_EQ(g.d().gem - gem, expected[k]) << "day " << k + 1;
    EXPECT_EQ(g.d().dailyRewardGem, expected[k]);
    EXPECT_EQ(g.mm().MessageText->text, phrases::dayClaimedLine(k + 1));
  }
  EXPECT_EQ(g.d().gem, 3200);
  EXPECT_EQ(g.d().attendanceDay, 11);
  // The next cycle: days 11 to 20, none taken yet.
  openAt(g, first + 10 * 86400);
  g.frames(1);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(dm().DayText[i]->text, phrases::dayLabel(11 + i));
    EXPECT_FALSE(g.visible("DailyRewardManager.CheckImage[" + std::to_string(i) + "]"));
  }
  g.tap(dayBtn(1));
  EXPECT_EQ(g.d().gem, 3300) << "day 11 pays as day 1";
}

TEST(DailyReward, TheDayChangesAt15UtcAcrossMonthAndYearEnds) {
  struct Case {
    int y, mo, d, h, mi;   // UTC
    int month, day;        // expected in UTC+9
    bool newDate;          // than one second earlier
  };
  const Case cases[] = {
      {2026, 12, 24, 14, 59, 12, 24, false}, {2026, 12, 24, 15, 0, 12, 25, true}, {2027, 1, 31, 15, 0, 2, 1, true},
      {2028, 2, 28, 15, 0, 2, 29, true},     {2026, 12, 31, 15, 0, 1, 1, true},   {2026, 6, 30, 23, 30, 7, 1, false},
  };
  RewardsGame g;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.y) + "-" + std::to_string(c.mo) + "-" + std::to_string(c.d) + " " + std::to_string(c.h));
    const std::int64_t t = platform::unixSecondsFromUtc(c.y, c.mo, c.d, c.h, c.mi, 0);
    // A claim one second before: the same UTC+9 date keeps it, a new one clears it.
    openAt(g, t - 1);
    const int beforeMonth = UTimeFun::uTimeFun->month, beforeDay = UTimeFun::uTimeFun->day;
    g.d().rewardReceived = 0;
    g.tap(dayBtn(g.d().attendanceDay % 10));
    ASSERT_EQ(g.d().rewardReceived, 1);
    g.d().adsRewardReceived = 1;
    openAt(g, t);
    EXPECT_EQ(UTimeFun::uTimeFun->month, c.month);
    EXPECT_EQ(UTimeFun::uTimeFun->day, c.day);
    const bool newDate = beforeMonth != c.month || beforeDay != c.day;
    EXPECT_EQ(newDate, c.newDate);
    EXPECT_EQ(g.d().rewardReceived, newDate ? 0 : 1);
    EXPECT_EQ(g.d().adsRewardReceived, newDate ? 0 : 1);
  }
}

TEST(DailyReward, VideoMarkAndRefusalsDuringChallengesAndAfterTheVideo) {
  RewardsGame g;
  const std::int64_t t = platform::unixSecondsFromUtc(2026, 12, 24, 1, 0, 0);
  openAt(g, t);
  g.tap(dayBtn(1));
  g.frames(1);
  ASSERT_TRUE(g.visible("DailyRewardManager.AdsBtn"));
  EXPECT_FALSE(g.visible("DailyRewardManager.AdsCheckImage"));
  // The video was watched (the ad manager's grant): the mark shows and a second one is refused.
  g.d().adsRewardReceived = 1;
  g.frames(1);
  EXPECT_TRUE(g.visible("DailyRewardManager.AdsCheckImage"));
  const int refusals = g.played(AudioManager::instance->BtnNo01Efx);
  g.tap("DailyRewardManager.AdsBtn");
  EXPECT_EQ(g.played(AudioManager::instance->BtnNo01Efx), refusals + 1);
  g.tap(kCloseBtn);
  EXPECT_FALSE(dm().isPanelShown());

  // No reading while a stage or dumbbell challenge runs.
  for (bool* flag : {&ChallengeManager::instance->isChallenge, &ChallengeManager::instance->isDumbbellChallenge}) {
    *flag = true;
    const int asks = g.time().timeRequests() + g.time().connectionChecks();
    g.tap(kHudBtn);
    EXPECT_EQ(g.mm().lastKind, 15);
    g.frames(3);
    EXPECT_EQ(g.time().timeRequests() + g.time().connectionChecks(), asks);
    EXPECT_FALSE(dm().isPanelShown());
    *flag = false;
  }
  // A failed read: message 18, the panel stays closed.
  g.time().setFailure("no route");
  g.tap(kHudBtn);
  g.frames(3);
  EXPECT_EQ(g.mm().lastKind, 18);
  EXPECT_FALSE(dm().isPanelShown());
}

}  // namespace

namespace {

TEST(DailyReward, AReadStillOnItsWayWhenTheSceneGoesIsDropped) {
  RewardsGame g;
  g.d().playTime = 100;
  g.time().setUnixTime(platform::unixSecondsFromUtc(2026, 12, 24, 3, 0, 0));
  g.time().setDelayPolls(30);
  g.tap(kHudBtn);
  ASSERT_EQ(UTimeFun::uTimeFun->pendingReads(), 1);
  g.game().loadScene("Main");
  g.frames(90);
  EXPECT_EQ(g.time().pending(), 0u);
  EXPECT_FALSE(dm().isPanelShown()) << "the answer of the old scene opens nothing in the new one";
  EXPECT_EQ(g.d().dayCheck, 0);
}

}  // namespace
