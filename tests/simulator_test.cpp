// The progression simulator on the real game: a short run is a replay (same
// seed, same rows), a player who never spends leaves every upgrade where it
// started, and a policy file is read strictly.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/game_app.h"
#include "app/sim_plot.h"
#include "app/sim_policy.h"
#include "app/simulator.h"
#include "core/data_ctrl.h"
#include "test_support.h"

namespace {

// Reads the bytes unchanged, so counting newlines and comparing two runs is exact. A file that
// cannot be opened comes back as an empty string.
std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

app::SimOptions shortRun(const std::filesystem::path& dir, double minutes) {
  app::SimOptions o;
  o.hours = minutes / 60;
  // Both runs of the replay test share this seed; only their output folders differ.
  o.seed = 7;
  o.outDir = dir.string();
  o.progressBar = false;
  return o;
}

}  // namespace

TEST(Simulator, TenGameMinutesAreAReplayWithARowAMinuteAndCharts) {
  testsupport::TempDir tmp;
  std::ostringstream out, err;
  ASSERT_EQ(app::runSimulation(shortRun(tmp.path() / "a", 10), out, err), 0) << err.str();
  ASSERT_EQ(app::runSimulation(shortRun(tmp.path() / "b", 10), out, err), 0) << err.str();
  const std::string a = slurp(tmp.path() / "a" / "progress.csv");
  EXPECT_EQ(a, slurp(tmp.path() / "b" / "progress.csv"));
  // A header and minutes 0 to 10.
  EXPECT_EQ(std::count(a.begin(), a.end(), '\n'), 12);
  // A search limited to position 0 is a starts-with test, so more columns may follow these four.
  EXPECT_EQ(a.rfind("minute,hours,level,gold", 0), 0u);
  // The player trained: taps were made, and the level or the gold moved on.
  const std::string last = a.substr(a.rfind('\n', a.size() - 2) + 1);
  // The search for the previous newline starts at size - 2 to step over the final one, so last is
  // the closing row with its newline still on. That is why its last column is compared with "0\n".
  EXPECT_NE(last.substr(last.rfind(',') + 1), "0\n");
  const std::string png = slurp(tmp.path() / "a" / "progress.png");
  // The PNG signature has its letters in bytes 1 to 3, after one non-text byte.
  EXPECT_EQ(png.substr(1, 3), "PNG");
  EXPECT_NE(slurp(tmp.path() / "a" / "progress.svg").find("<polyline"), std::string::npos);
}

TEST(Simulator, APlayerWhoNeverSpendsLeavesEveryUpgradeAtLevelOne) {
  testsupport::TempDir tmp;
  const auto policy = tmp.path() / "miser.txt";
  // The unnamed stream closes at the end of the statement, so the policy is on disk before the run
  // opens it.
  std::ofstream(policy) << "# keeps every coin\nspend_gold no\ngacha no\nequip_newest no\n";
  app::SimOptions o = shortRun(tmp.path() / "out", 5);
  o.policyPath = policy.string();
  double gold = 0;
  int levels[7] = {};
  // The levels and gold are copied out inside the callback; the checks below run after
  // runSimulation has returned and use only the copies.
  o.onFinish = [&](app::GameApp&) {
    const DataCtrl& d = *DataCtrl::dataCtrl;
    gold = d.gold;
    const int lv[7] = {d.playerPowerLv, d.playerCriticalPowerLv, d.playerCriticalProbabilityLv, d.playerMaxHpLv,
                       d.playerRestoreHpLv, d.playerSuperCriticalPowerLv, d.playerSuperCriticalProbabilityLv};
    std::copy(std::begin(lv), std::end(lv), levels);
  };
  std::ostringstream out, err;
  ASSERT_EQ(app::runSimulation(o, out, err), 0) << err.str();
  EXPECT_GT(gold, 10);  // enough for the first power upgrade, never spent
  for (int lv : levels) EXPECT_EQ(lv, 1);
}

TEST(Simulator, ASpendingPlayerBuysUpgrades) {
  testsupport::TempDir tmp;
  int powerLv = 0;
  app::SimOptions o = shortRun(tmp.path() / "out", 5);
  // No policy path is set, so the buying happens without a file asking for it.
  o.onFinish = [&](app::GameApp&) { powerLv = DataCtrl::dataCtrl->playerPowerLv; };
  std::ostringstream out, err;
  ASSERT_EQ(app::runSimulation(o, out, err), 0) << err.str();
  EXPECT_GT(powerLv, 1);
}

TEST(SimPolicy, BadLinesAreRefusedWithTheirLineNumber) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"taps_per_second 5\nspeed 3\n", "line 2: unknown setting \"speed\""},
      {"\n\ntaps_per_second lots\n", "line 3: taps_per_second wants a number from 0 to 60"},
      {"taps_per_second 61\n", "line 1: taps_per_second wants a number from 0 to 60"},
      {"gacha maybe\n", "line 1: gacha wants yes or no"},
      {"upgrades 0 9\n", "line 1: upgrades wants \"cheapest\" or upgrade slots 0 to 6"},
      {"gacha_reserve_gems 2.5\n", "line 1: gacha_reserve_gems wants a whole number of gems"},
  };
  for (const Case& c : cases) {
    app::SimPolicy p;
    std::string error;
    EXPECT_FALSE(app::parsePolicy(c.text, p, error)) << c.text;
    // Only the start of the message is compared, so it may go on after the expected text.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
  }
  app::SimPolicy p;
  std::string error;
  ASSERT_TRUE(app::parsePolicy("upgrades 0 3 4  # power first\ngacha no\ntaps_per_second 2.5\n", p, error)) << error;
  EXPECT_FALSE(p.cheapestFirst);
  EXPECT_EQ(p.upgradeOrder, (std::vector<int>{0, 3, 4}));
  EXPECT_FALSE(p.gacha);
  EXPECT_DOUBLE_EQ(p.tapsPerSecond, 2.5);
  // The written form reads back as the same policy.
  app::SimPolicy again;
  // The second policy starts from the defaults, so the settings changed above have to travel
  // through the text.
  ASSERT_TRUE(app::parsePolicy(app::policyText(p), again, error)) << error;
  EXPECT_EQ(app::policyText(again), app::policyText(p));
}
