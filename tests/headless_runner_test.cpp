// The headless runner: scripts, the printed save, errors that leave the save
// untouched, and the save keys a fresh start holds.
#include <gtest/gtest.h>

#include <sstream>

#include "app/game_app.h"
#include "app/headless_runner.h"
#include "app/script.h"
#include "core/save_keys.h"
#include "platform/settings_store.h"
#include "test_support.h"

namespace {

// What one run gave back: the runner's return value and its two streams, kept apart so the dump
// can be parsed without error text in it.
struct RunResult {
  int status = 0;
  std::string out, err;
};

// Writes the script to a file in a temporary directory, points the options at it and runs it. The
// options come by value, so the caller's copy stays as it was and can serve several runs.
RunResult runWith(const std::string& script, app::Options o) {
  testsupport::TempDir dir;
  o.headless = true;
  o.scriptPath = dir.file("run.txt").string();
  testsupport::writeFile(o.scriptPath, script);
  std::ostringstream out, err;
  RunResult r;
  r.status = app::runHeadless(o, out, err);
  r.out = out.str();
  r.err = err.str();
  return r;
}

// Splits each line at its first tab, so a value may hold further tabs. Lines without a tab are
// skipped, and a repeated key keeps its last value.
std::map<std::string, std::string> parseDump(const std::string& out) {
  std::map<std::string, std::string> m;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) {
    auto tab = line.find('\t');
    if (tab != std::string::npos) m[line.substr(0, tab)] = line.substr(tab + 1);
  }
  return m;
}

}  // namespace

TEST(HeadlessRunnerTest, PrintsEveryKeySortedWithDefaults) {
  app::Options o;
  o.startMain = true;
  RunResult r = runWith("frames 2\n", o);
  ASSERT_EQ(r.status, 0) << r.err;
  auto dump = parseDump(r.out);
  EXPECT_EQ(dump.size(), core::allSaveKeys().size());
  struct Expect { const char* key; const char* value; };
  for (Expect e : {Expect{"gold", "0"}, {"playerLv", "1"}, {"playerCriticalPowerCost", "100"},
                   {"playerCriticalPower", "1.5"}, {"hairSumE", "1"}, {"hairSumD", "0"}, {"shoseSumWW", "0"},
                   {"dumbbellChallengeLv60", "10"}, {"bj09Lv", "0"}, {"coupon", "empty"}, {"achievePlayTime", "600"}})
    EXPECT_EQ(dump[e.key], e.value) << e.key;
  // Made on the first start: the language and a six-digit user code.
  EXPECT_NE(dump["Language"], "-1");
  // A missing key gives an empty string here, on which std::stoi throws, so the test fails then
  // too.
  int code = std::stoi(dump["userCode"]);
  EXPECT_GE(code, 100000);
  EXPECT_LE(code, 999999);
  // Sorted lines.
  std::istringstream in(r.out);
  // Starts empty, so the first line must not be empty. The strict comparison also refuses two
  // equal lines in a row.
  std::string prev, line;
  while (std::getline(in, line)) {
    EXPECT_LT(prev, line);
    prev = line;
  }
}

TEST(HeadlessRunnerTest, BadScriptsStopWithTheLineAndLeaveTheSaveUntouched) {
  testsupport::TempDir dir;
  app::Options o;
  o.savePath = dir.file("save.db").string();
  o.testMode = true;
  // Puts a known value into the save file that each failing script below is run against.
  ASSERT_EQ(runWith("set gem 77\n", o).status, 0);
  struct Case { const char* script; const char* says; };
  // The first script has a valid line before the bad one: had its "set gem 5" reached the file,
  // the check below would read 5 instead of 77.
  for (Case c : {Case{"set gem 5\ntap NoSuchWidget\n", "line 2"}, {"wait\n", "line 1"}, {"frames -3\n", "line 1"},
                 {"# fine\nkey notakey\n", "line 2"}, {"jump 3\n", "line 1"}, {"set noSuchKey 1\n", "line 1"},
                 {"set gem abc\n", "line 1"}, {"tapat 10\n", "line 1"}}) {
    RunResult r = runWith(c.script, o);
    EXPECT_EQ(r.status, 2) << c.script;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << c.script << " said: " << r.err;
    std::string notice;
    // The file is opened afresh after the run, so this reads what was really stored. The fallback
    // 0 differs from 77, so a lost key fails as well.
    auto store = platform::SqliteStore::open(o.savePath, notice);
    EXPECT_EQ(store->getInt("gem", 0), 77) << c.script;
  }
}

TEST(HeadlessRunnerTest, SetNeedsTestModeAndSameSeedGivesTheSameSave) {
  app::Options o;
  RunResult r = runWith("set gem 5\n", o);
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("--test-mode"), std::string::npos);
  o.testMode = true;
  o.startMain = true;
  o.seed = 99;
  // Both runs get the same seed and script, and their whole printed saves are compared, not just
  // the two keys that were set.
  RunResult a = runWith("set gold 1e302\nset gem 12\nwait 2.5\n", o);
  RunResult b = runWith("set gold 1e302\nset gem 12\nwait 2.5\n", o);
  ASSERT_EQ(a.status, 0) << a.err;
  EXPECT_EQ(a.out, b.out);
  auto dump = parseDump(a.out);
  // The number is printed in the save's own form, not as typed: 1e302 comes back as 1e+302.
  EXPECT_EQ(dump["gold"], "1e+302");
  EXPECT_EQ(dump["gem"], "12");
}

TEST(HeadlessRunnerTest, UserCodeIsMadeOnceAndSurvivesRestarts) {
  testsupport::TempDir dir;
  app::Options o;
  o.savePath = dir.file("save.db").string();
  // Both runs use the same save file, so the second has to find the code that the first one
  // stored.
  RunResult first = runWith("frames 1\n", o);
  RunResult second = runWith("frames 1\n", o);
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(parseDump(first.out)["userCode"], parseDump(second.out)["userCode"]);
  // Two runs that both held 0 would pass the comparison above, so 0 is ruled out separately.
  EXPECT_NE(parseDump(second.out)["userCode"], "0");
}

TEST(ScriptTest, ParsesEveryCommand) {
  app::Script s;
  std::string err;
  ASSERT_TRUE(app::parseScript("tap A\npress B # hold\nrelease B\ntapat 10 20.5\nkey escape\nkeydown a\nkeyup a\n"
                               "wait 0.05\nframes 3\nset coupon HELLO WORLD\n\n   # only a comment\n",
                               s, err))
      << err;
  // Ten commands give ten entries; the blank line and the line with just a comment add none.
  ASSERT_EQ(s.lines.size(), 10u);
  EXPECT_EQ(s.lines[3].number2, 20.5);
  // The value of a set runs to the end of the line, so the space inside it is kept.
  EXPECT_EQ(s.lines[9].value, "HELLO WORLD");
  EXPECT_EQ(s.lines[9].lineNo, 10);
}

TEST(SaveNoticeTest, AnUnreadableSaveIsToldOnScreenAndANewGameStarts) {
  testsupport::TempDir dir;
  const std::string path = dir.file("save.db").string();
  testsupport::writeFile(path, "this is not a save");
  app::Options o;
  o.savePath = path;
  o.offline = true;
  // The game is driven directly here, because the test has to look at objects in the scene.
  app::GameApp game(o);
  game.start();
  game.stepFrame();
  engine::GameObject* text = game.game().find("SaveNotice.Text");
  ASSERT_NE(text, nullptr);
  // Just the fixed start of the new file name is checked; what follows the dash is left open.
  EXPECT_NE(text->text->text.find("save.db.damaged-"), std::string::npos) << text->text->text;
  EXPECT_NE(text->text->text.find("Your save could not be read"), std::string::npos) << text->text->text;
  EXPECT_EQ(game.store().getInt("gem", 0), 0);
  // A tap on the card closes it.
  game.game().pressWidget(*game.game().findWidget("SaveNotice"));
  game.game().releaseWidget(*game.game().findWidget("SaveNotice"));
  // Two frames pass before the lookup, so the card need not be gone in the very frame of the tap.
  game.stepFrame();
  game.stepFrame();
  EXPECT_EQ(game.game().find("SaveNotice"), nullptr);
}

TEST(ScriptTest, OddFilesAndEndlessScriptsAreRefusedWithAMessage) {
  testsupport::TempDir dir;
  app::Script s;
  std::string error;
  struct Case { std::string path; const char* says; };
  // /dev/zero never reaches an end, so a loader that read it to the end would hang instead of
  // failing.
  for (const Case& c : {Case{dir.path().string(), "not a script file"}, {"/dev/zero", "not a script file"},
                        {dir.file("missing.txt").string(), "there is no script"}}) {
    error.clear();
    EXPECT_FALSE(app::loadScript(c.path, s, error)) << c.path;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.path << ": " << error;
  }
  // A byte-order mark and CR LF line ends are fine.
  testsupport::writeFile(dir.file("bom.txt"), "\xEF\xBB\xBFwait 1\r\nframes 2\r\n");
  ASSERT_TRUE(app::loadScript(dir.file("bom.txt").string(), s, error)) << error;
  // Had the byte-order mark stayed in the text, the first word would not be read as wait.
  ASSERT_EQ(s.lines.size(), 2u);
  EXPECT_EQ(s.lines[0].op, app::ScriptLine::Op::Wait);
  // No line, and no run of lines, may keep the runner busy for longer than a day of game time.
  for (const char* text : {"wait 1e7\n", "frames 100000000\n", "wait 50000\nwait 50000\n"}) {
    error.clear();
    EXPECT_FALSE(app::parseScript(text, s, error)) << text;
    EXPECT_FALSE(error.empty());
  }
  // Exactly one day, 24 * 3600 = 86400 seconds, is still accepted.
  EXPECT_TRUE(app::parseScript("wait 86400\n", s, error)) << error;
}

TEST(OptionsTest, WindowSizesAreCappedAndErrorsSayHelpOnce) {
  // Builds an argv as main would get it, with the program name in front. The pointers lead into
  // args, which is held by value and so outlives the call.
  auto parse = [](std::vector<std::string> args, std::string& error) {
    std::vector<char*> argv;
    static std::string prog = "ironarm";
    argv.push_back(prog.data());
    for (auto& a : args) argv.push_back(a.data());
    app::Options o;
    return app::parseOptions(static_cast<int>(argv.size()), argv.data(), o, error);
  };
  std::string error;
  // The cap is inclusive: 4096 passes, and 4097 in one direction is enough to be refused.
  EXPECT_TRUE(parse({"--window", "4096x4096"}, error)) << error;
  EXPECT_FALSE(parse({"--window", "4097x960"}, error));
  EXPECT_FALSE(parse({"--screenshot", "a.png", "--window", "100000x100000"}, error));
  EXPECT_FALSE(parse({"--no-such-thing"}, error));
  EXPECT_EQ(error.find("--help"), std::string::npos) << "main adds the hint once: " << error;
}
