/*
 * Runs the game for a number of game-hours with a simulated player and records how far it gets.
 * simulateFromArgs() reads the command line and calls runSimulation(), which steps the app until
 * the gym is up and then alternates SimPlayer::play() with a look at the frame counter. When a
 * game-minute has passed, sample() fills a Row that goes to the CSV and is kept for chart(). The
 * run ends at its frame count or once `broken` holds a reason; charts and summary are written
 * either way.
 */
#include "app/simulator.h"

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "app/game_app.h"
#include "app/sim_player.h"
#include "app/sim_plot.h"
#include "app/sim_policy.h"
#include "core/data_ctrl.h"
#include "core/player_manager.h"
#include "core/save_keys.h"
#include "engine/game.h"
#include "platform/settings_store.h"

namespace app {

namespace {

constexpr int kFramesPerMinute = 60 * engine::kFramesPerSecond;
// Memory may grow while the first panels and texts come up; after that it stays flat.
constexpr double kMemoryGrowthLimitMb = 64;

double residentMb() {
  std::ifstream statm("/proc/self/statm");
  // The second field of statm is the number of resident pages: 25600 pages of 4096 bytes make 100
  // MB. If it can't be read the result is 0, which turns off the growth check in runSimulation().
  long pages = 0, resident = 0;
  if (!(statm >> pages >> resident)) return 0;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// A stored number the game never makes: not finite, or below zero where only
// counts, levels, prices and amounts live. Empty when all are sound.
std::string unsoundValue(const platform::SettingsStore& store) {
  for (const core::SaveKey& k : core::allSaveKeys()) {
    const std::string text = core::currentValueText(store, k);
    if (k.kind == core::SaveKey::Kind::String) continue;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (!std::isfinite(v)) return k.key + " is " + text;
    // Keys are picked by name, so a new save key gets the below-zero test just when it fits one of
    // these names or patterns.
    const bool countLike = k.key == "gold" || k.key == "gem" || k.key == "currentExp" || k.key == "playTime" ||
                           k.key.ends_with("Lv") || k.key.find("Sum") != std::string::npos ||
                           k.key.ends_with("Cost") || k.key.ends_with("RemainTime");
    if (countLike && v < 0) return k.key + " is " + text;
  }
  return {};
}

struct Row {
  double hours = 0;
  int level = 0;
  double gold = 0, power = 0;
  int gems = 0, stage = 0, dumbbell = 0, dumbbellChallenge = 0, bj = 0, bjGrades = 0;
  int hairGachaLv = 0, costumeGachaLv = 0, shoesGachaLv = 0, relicLevels = 0, playTime = 0;
  long long taps = 0;
};

int intKey(const platform::SettingsStore& store, const std::string& key) {
  const core::SaveKey* k = core::findSaveKey(key);
  // An unknown key counts as 0, so it adds nothing to the sums in sample().
  return k ? std::atoi(core::currentValueText(store, *k).c_str()) : 0;
}

Row sample(GameApp& app, const SimPlayer& player, double hours) {
  Row r;
  // Dereferenced without a test: runSimulation() makes sure it exists before the first sample. A
  // missing PlayerManager, in contrast, is allowed for below and gives power 0.
  const DataCtrl& d = *DataCtrl::dataCtrl;
  const platform::SettingsStore& s = app.store();
  r.hours = hours;
  r.level = d.playerLv;
  r.gold = d.gold;
  r.gems = d.gem;
  r.power = PlayerManager::instance ? PlayerManager::instance->playerPowerSum : 0;
  r.stage = d.challengeLv;
  r.dumbbell = d.currentDumbbell;
  r.dumbbellChallenge = d.dumbbellchallengeLv;
  r.bj = d.bjChallengeLv;
  for (int i = 1; i <= 9; ++i) r.bjGrades += intKey(s, "bj0" + std::to_string(i) + "Lv");
  r.hairGachaLv = d.hairGachaLv;
  r.costumeGachaLv = d.costumeGachaLv;
  r.shoesGachaLv = d.shoseGachaLv;
  for (int i = 1; i <= 10; ++i) {
    // These keys run from relicLv01 to relicLv10, so the number is padded to two digits.
    char key[16];
    std::snprintf(key, sizeof key, "relicLv%02d", i);
    r.relicLevels += intKey(s, key);
  }
  r.playTime = d.playTime;
  r.taps = player.taps();
  return r;
}

// The order of these 17 columns has to match the format and the arguments in writeRow().
const char* kCsvHeader =
    "minute,hours,level,gold,gems,power,stage,dumbbell,dumbbell_challenge,bj,bj_grades,hair_gacha_lv,"
    "costume_gacha_lv,shoes_gacha_lv,relic_levels,play_time,taps\n";

void writeRow(std::ostream& csv, long long minute, const Row& r) {
  char buf[512];
  std::snprintf(buf, sizeof buf, "%lld,%.4f,%d,%.6g,%d,%.6g,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%lld\n", minute, r.hours,
                r.level, r.gold, r.gems, r.power, r.stage, r.dumbbell, r.dumbbellChallenge, r.bj, r.bjGrades,
                r.hairGachaLv, r.costumeGachaLv, r.shoesGachaLv, r.relicLevels, r.playTime, r.taps);
  csv << buf;
}

Plot chart(const std::vector<Row>& rows, double hours) {
  Plot p;
  std::ostringstream title;
  title << "Iron Arm progression, " << hours << " game-hours";
  p.title = title.str();
  p.xLabel = "game-hours";
  PlotPanel level{"Player level", false, {{"level", 0x3CCB6C, {}}}};
  PlotPanel money{"Gold and gems", true, {{"gold", 0xE0A800, {}}, {"gems", 0x1EA7D8, {}}}};
  PlotPanel power{"Power per tap", true, {{"power", 0xE5484D, {}}}};
  PlotPanel ladder{"Stage, dumbbell and BJ", false, {{"stage", 0x3D8BFF, {}}, {"dumbbell", 0x8A5CF6, {}}, {"bj grades", 0xFF7A1A, {}}}};
  PlotPanel items{"Gacha and relics",
                  false,
                  {{"relic levels", 0x6B7280, {}}, {"hair gacha lv", 0xE5484D, {}}, {"costume gacha lv", 0x3CCB6C, {}},
                   {"shoes gacha lv", 0x1EA7D8, {}}}};
  for (const Row& r : rows) {
    p.x.push_back(r.hours);
    level.series[0].y.push_back(r.level);
    money.series[0].y.push_back(r.gold);
    money.series[1].y.push_back(r.gems);
    power.series[0].y.push_back(r.power);
    // One less than the stored stage is the number of stages won, so a stage of 1 plots as 0.
    ladder.series[0].y.push_back(r.stage - 1);
    ladder.series[1].y.push_back(r.dumbbell);
    ladder.series[2].y.push_back(r.bjGrades);
    items.series[0].y.push_back(r.relicLevels);
    items.series[1].y.push_back(r.hairGachaLv);
    items.series[2].y.push_back(r.costumeGachaLv);
    items.series[3].y.push_back(r.shoesGachaLv);
  }
  // Marks at the foot of the progress panel: stage wins, dumbbells, BJ grades.
  for (size_t i = 1; i < rows.size(); ++i) {
    // Panel 3 is `ladder` by its place in p.panels below, so reordering that list means changing
    // these numbers. A stage going from 3 to 4 between two rows gives "stage 3 won"; a rise of
    // several between two rows still gives a single mark.
    if (rows[i].stage > rows[i - 1].stage) p.marks.push_back({rows[i].hours, 3, 0x3D8BFF, "stage " + std::to_string(rows[i].stage - 1) + " won"});
    if (rows[i].dumbbell > rows[i - 1].dumbbell) p.marks.push_back({rows[i].hours, 3, 0x8A5CF6, "dumbbell " + std::to_string(rows[i].dumbbell)});
    if (rows[i].bjGrades > rows[i - 1].bjGrades) p.marks.push_back({rows[i].hours, 3, 0xFF7A1A, "BJ grade " + std::to_string(rows[i].bjGrades)});
  }
  p.panels = {level, money, power, ladder, items};
  return p;
}

void progressBar(std::ostream& err, double done, double rate, bool tty) {
  // `done` runs from 0 to 1. At 0.25 `filled` is 10: the precision prints ten of the 40 hashes and
  // the padded empty string adds 30 spaces.
  const int width = 40, filled = static_cast<int>(done * width);
  char buf[160];
  std::snprintf(buf, sizeof buf, "%s[%.*s%*s] %5.1f%%  %.0f frames/s", tty ? "\r" : "", filled,
                "########################################", width - filled, "", done * 100, rate);
  err << buf << (tty ? "" : "\n") << std::flush;
}

}  // namespace

// Returns 0 after a full run, 1 when the gym doesn't come up or the run breaks off, and 2 when the
// policy, the hours or the output folder can't be used.
int runSimulation(const SimOptions& options, std::ostream& out, std::ostream& err) {
  SimPolicy policy;
  std::string error;
  if (!options.policyPath.empty() && !loadPolicy(options.policyPath, policy, error)) {
    err << "ironarm: " << error << "\n";
    return 2;
  }
  if (!(options.hours > 0) || options.hours > 10000) {
    err << "ironarm: --simulate wants game-hours from a minute to 10000\n";
    return 2;
  }
  std::error_code ec;
  std::filesystem::create_directories(options.outDir, ec);
  // Opened before the game starts, so an unusable folder is reported at once and not after a long
  // run.
  std::ofstream csv(std::filesystem::path(options.outDir) / "progress.csv", std::ios::binary);
  if (!csv) {
    err << "ironarm: cannot write into " << options.outDir << "\n";
    return 2;
  }

  Options o;
  o.seed = options.seed;
  o.memoryStore = true;
  o.offline = true;
  o.autoFlush = false;
  o.startMain = true;
  GameApp app(o);
  app.start();
  // The title hands over to the gym after its own delay.
  for (int i = 0; i < 10 * engine::kFramesPerSecond && app.game().sceneName() != "Main"; ++i) app.stepFrame();
  // The wait above gives up after ten game seconds. DataCtrl is tested too, since sample() relies
  // on it.
  if (app.game().sceneName() != "Main" || !DataCtrl::dataCtrl) {
    err << "ironarm: the gym did not come up\n";
    return 1;
  }

  SimPlayer player(app, policy);
  const long long totalFrames = static_cast<long long>(std::llround(options.hours * 3600 * engine::kFramesPerSecond));
  // Frames spent on the title are left out of the played time.
  const long long startFrame = app.game().frame();
  const bool tty = options.progressBar && isatty(STDERR_FILENO);
  const auto wallStart = std::chrono::steady_clock::now();
  std::vector<Row> rows;
  csv << kCsvHeader;
  rows.push_back(sample(app, player, 0));
  writeRow(csv, 0, rows.back());
  double baselineMb = 0;
  std::string broken;
  long long nextMinute = kFramesPerMinute;
  int shownPercent = -1;
  while (broken.empty()) {
    const long long played = app.game().frame() - startFrame;
    if (played >= totalFrames) break;
    if (played >= nextMinute) {
      const long long minute = played / kFramesPerMinute;
      // play() may use many frames, so the next minute follows from the frame count. If a call
      // begins in minute 4 and ends in minute 6, one row is written for 6 and the next is due at
      // 7.
      nextMinute = (minute + 1) * kFramesPerMinute;
      rows.push_back(sample(app, player, static_cast<double>(played) / (3600.0 * engine::kFramesPerSecond)));
      writeRow(csv, minute, rows.back());
      if (std::string bad = unsoundValue(app.store()); !bad.empty()) broken = "a stored number went wrong: " + bad;
      if (minute == 10) baselineMb = residentMb();
      // Compares with the reading from minute 10 at every tenth minute that gets a row. A baseline
      // of 0 means there is nothing to compare with.
      if (minute > 10 && minute % 10 == 0 && baselineMb > 0 && residentMb() > baselineMb + kMemoryGrowthLimitMb) {
        char buf[120];
        std::snprintf(buf, sizeof buf, "memory grew from %.0f MB to %.0f MB", baselineMb, residentMb());
        broken = buf;
      }
      // Tenths of a percent, despite the name: halfway gives 500. A terminal bar is redrawn at
      // each change seen here; other output gets a line when the value is a multiple of 100, so at
      // most one per tenth of the run.
      const int percent = static_cast<int>(1000 * played / totalFrames);
      if (options.progressBar && percent != shownPercent && (tty || percent % 100 == 0)) {
        shownPercent = percent;
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        progressBar(err, static_cast<double>(played) / totalFrames, wall > 0 ? played / wall : 0, tty);
      }
    }
    // play() is called once more after this before the loop condition ends the run.
    if (!player.stuck().empty()) broken = "a refusal loop: " + player.stuck();
    player.play();
  }
  const long long played = app.game().frame() - startFrame;
  // The loop breaks before it samples the frame that completes the run, so in a one-hour run
  // minute 60 gets its row here. A broken run keeps the rows it has.
  if (broken.empty() && played >= nextMinute) {  // the row of the run's last minute
    rows.push_back(sample(app, player, static_cast<double>(played) / (3600.0 * engine::kFramesPerSecond)));
    writeRow(csv, played / kFramesPerMinute, rows.back());
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  if (tty) err << "\n";
  // Closed here so that the file is complete by the time onFinish is called.
  csv.close();

  // Drawn for a broken run too, with the rows up to the failure.
  const Plot plot = chart(rows, options.hours);
  std::ofstream(std::filesystem::path(options.outDir) / "progress.svg", std::ios::binary) << plotSvg(plot);
  const std::vector<uint8_t> png = plotPng(plot);
  std::ofstream(std::filesystem::path(options.outDir) / "progress.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));

  if (options.onFinish) options.onFinish(app);
  // Levels and taps come from the last row, so they may be older than the played time printed
  // beside them.
  const Row& last = rows.back();
  char summary[400];
  std::snprintf(summary, sizeof summary,
                "%.2f game-hours in %.1f s (%.0f frames/s): level %d, stage %d, dumbbell %d, BJ grades %d, "
                "%lld taps; wrote %s/progress.csv, .svg and .png\n",
                static_cast<double>(played) / (3600.0 * engine::kFramesPerSecond), wall, wall > 0 ? played / wall : 0,
                last.level, last.stage - 1, last.dumbbell, last.bjGrades, last.taps, options.outDir.c_str());
  out << summary;
  if (!broken.empty()) {
    err << "ironarm: the simulation stopped: " << broken << "\n";
    return 1;
  }
  return 0;
}

}  // namespace app

namespace app {

bool simulateFromArgs(int argc, char** argv, int& exitCode, std::ostream& out, std::ostream& err) {
  bool asked = false;
  for (int i = 1; i < argc; ++i) asked = asked || std::string(argv[i]) == "--simulate";
  // False tells the caller that no simulation was asked for; exitCode is left alone.
  if (!asked) return false;
  SimOptions o;
  exitCode = 2;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool hasValue = i + 1 < argc;
    // Wants the whole of the next argument to be a finite number. It doesn't move i; the branches
    // below do that once they accept the value.
    auto number = [&](double& v) {
      char* end = nullptr;
      v = hasValue ? std::strtod(argv[i + 1], &end) : 0;
      return hasValue && end && *end == '\0' && std::isfinite(v);
    };
    double v = 0;
    // A value that fails its test falls through to the last branch, so --seed 1.5 is reported with
    // its value and the help. Negative seeds are refused before the cast, as the seed is unsigned.
    // If an option is repeated, the last value counts.
    if (a == "--simulate" && number(v)) o.hours = v, ++i;
    else if (a == "--seed" && number(v) && v >= 0 && v == std::floor(v)) o.seed = static_cast<uint64_t>(v), ++i;
    else if (a == "--policy" && hasValue) o.policyPath = argv[++i];
    else if (a == "--out" && hasValue) o.outDir = argv[++i];
    else {
      err << "ironarm: " << a << (hasValue ? " " + std::string(argv[i + 1]) : std::string()) << ": not an argument of --simulate\n"
          << simulateHelp();
      return true;
    }
  }
  exitCode = runSimulation(o, out, err);
  return true;
}

const char* simulateHelp() {
  return "  --simulate HOURS [--policy FILE] [--seed N] [--out DIR]\n"
         "      play HOURS game-hours headless with a simulated player, as fast as the machine runs;\n"
         "      writes DIR/progress.csv (a row per game-minute) and progress.svg / .png (default DIR: sim-out)\n";
}

}  // namespace app
