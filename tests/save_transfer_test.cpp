// Export and import of the save: a round trip gives the same game, and every
// kind of bad file is refused with its reason and the save left unchanged.
#include <gtest/gtest.h>

#include <sstream>

#include "app/game_app.h"
#include "app/headless_runner.h"
#include "app/save_transfer.h"
#include "platform/save_backup.h"
#include "platform/settings_store.h"
#include "save_runs.h"
#include "test_support.h"

using testsupport::TempDir;

namespace {

// What one export or import returned, with its two streams kept apart so that a test can search
// the error text alone. The tests below expect status 0 for success and 2 for a refused file.
struct CommandResult {
  int status;
  std::string out, err;
};

// Runs the export or the import command inside the test process. Both branches of the conditional
// are strings of the same Options object, so it yields the member itself and the assignment fills
// exactly one of the two paths.
CommandResult command(bool exporting, const std::string& save, const std::string& file) {
  app::Options o;
  o.savePath = save;
  (exporting ? o.exportSavePath : o.importSavePath) = file;
  std::ostringstream out, err;
  const int status = exporting ? app::exportSaveCommand(o, out, err) : app::importSaveCommand(o, out, err);
  return {status, out.str(), err.str()};
}

// Returns what a run on the save printed, which the tests compare as the state of the game. The
// default script plays no frames. A bad status is recorded with EXPECT because ASSERT can only
// return from a void function.
std::string dump(const std::string& save, const std::string& script = "frames 0\n") {
  const testsupport::SaveRun r = testsupport::runOnSave(save, script);
  EXPECT_EQ(r.status, 0) << r.err;
  return r.out;
}

// Swaps `from` for `to` in an export and puts a fresh checksum on it, so
// only the value is wrong.
std::string edited(std::string text, const std::string& from, const std::string& to) {
  // If `from` is not in the text, find gives npos and replace throws std::out_of_range, so a case
  // that does not match the export format fails loudly instead of importing an unedited file.
  text.replace(text.find(from), from.size(), to);
  // The checksum is taken over all that stands before its own line, so the old line has to be gone
  // first.
  text.erase(text.rfind("checksum\t"));
  return text + "checksum\tfnv1a64\t" + app::saveTextChecksum(text) + "\n";
}

}  // namespace

TEST(SaveTransferTest, ExportThenImportOnAFreshFolderGivesTheSameGame) {
  TempDir a, b;
  const std::string saveA = a.file("save.db").string();
  // The coupon holds a real tab and one backslash, two characters that the tab-separated export
  // has to escape.
  const std::string played =
      dump(saveA, "set gem 42\nset gold 1.25e300\nset coupon SPRING\tSALE\\x\nset playerCriticalPower 2.75\nframes 1\n");
  const std::string file = a.file("export.txt").string();
  CommandResult e = command(true, saveA, file);
  ASSERT_EQ(e.status, 0) << e.err;
  const std::string text = testsupport::readFile(file);
  EXPECT_EQ(text.rfind("ironarm-save\t1\n", 0), 0u);
  EXPECT_NE(text.find("coupon\tstring\tSPRING\\tSALE\\\\x\n"), std::string::npos);

  const std::string saveB = b.file("save.db").string();
  CommandResult i = command(false, saveB, file);
  ASSERT_EQ(i.status, 0) << i.err;
  EXPECT_EQ(dump(saveB), dump(saveA));
  // Two equal dumps could both lack the value, so the gem count is looked for as well.
  EXPECT_NE(dump(saveA).find("gem\t42\n"), std::string::npos);
  EXPECT_NE(played.find("gold\t1.25e+300\n"), std::string::npos);
  // The game the import replaced was backed up first.
  EXPECT_FALSE(platform::listBackups(saveB).empty());
}

TEST(SaveTransferTest, BadFilesAreRefusedWithTheirReasonAndTheSaveStaysAsItWas) {
  TempDir dir;
  const std::string save = dir.file("save.db").string();
  dump(save, "set gem 42\n");
  const std::string file = dir.file("export.txt").string();
  ASSERT_EQ(command(true, save, file).status, 0);
  const std::string good = testsupport::readFile(file);
  std::string changed = good;
  // Ten characters are replaced by ten and the checksum line stays, so the layout is still right
  // and the checksum alone gives the change away.
  changed.replace(changed.find("gem\tint\t42"), 10, "gem\tint\t99");
  std::string binary = good;
  // The first line, ironarm-save, a tab, 1 and a newline, takes 15 bytes, so byte 20 puts the zero
  // byte after an intact header.
  binary[20] = '\0';
  struct Case {
    const char* what;
    std::string text;
    const char* says;
  };
  const Case cases[] = {
      {"a changed value, the old checksum", changed, "checksum does not match"},
      {"cut short", good.substr(0, good.size() / 2), "cut short"},
      {"an unknown key", edited(good, "gem\tint\t42\n", "gem\tint\t42\ngemz\tint\t1\n"), "unknown key \"gemz\""},
      {"negative gold", edited(good, "gold\tdouble\t0\n", "gold\tdouble\t-5\n"), "\"gold\" cannot hold that value"},
      {"a level out of range", edited(good, "playerLv\tint\t1\n", "playerLv\tint\t5000\n"), "\"playerLv\""},
      {"a grade past the table", edited(good, "currentHair\tint\t0\n", "currentHair\tint\t28\n"), "\"currentHair\""},
      {"a wrong kind", edited(good, "gem\tint\t42\n", "gem\tdouble\t42\n"), "\"gem\" is int, not double"},
      {"nan", edited(good, "gold\tdouble\t0\n", "gold\tdouble\tnan\n"), "\"gold\""},
      {"a newer format", edited(good, "ironarm-save\t1\n", "ironarm-save\t2\n"), "newer version of the game"},
      {"a binary file", binary, "not a text file"},
      {"another file", "hello\nworld\n", "not a save exported by this game"},
  };
  const std::string before = testsupport::readFile(save);
  for (const Case& c : cases) {
    testsupport::writeFile(file, c.text);
    CommandResult r = command(false, save, file);
    EXPECT_EQ(r.status, 2) << c.what;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << c.what << ": " << r.err;
    EXPECT_NE(r.err.find("the save was not changed"), std::string::npos) << c.what;
    EXPECT_EQ(testsupport::readFile(save), before) << c.what;
  }
  CommandResult dirRun = command(false, save, dir.path().string());
  EXPECT_EQ(dirRun.status, 2);
  EXPECT_NE(dirRun.err.find("not a file"), std::string::npos) << dirRun.err;
}

TEST(SaveTransferTest, TheRunningGameImportsThroughItsOwnStoreAndStartsAgainAtTheTitle) {
  TempDir dir;
  const std::string save = dir.file("save.db").string();
  dump(save, "set gem 5\n");
  platform::MemoryStore other;
  other.setInt("gem", 42);
  const std::string text = app::exportSaveText(other);

  const app::Options o = testsupport::windowGameOn(save, true);
  {
    app::GameApp game(o);
    game.start();
    // importSave returns the reason for a refusal, or an empty string when the import worked. The
    // cut text must leave the running store at 5.
    EXPECT_NE(game.importSave(text.substr(0, 100)), "");
    EXPECT_EQ(game.store().getInt("gem", 0), 5);
    EXPECT_EQ(game.importSave(text), "");
    EXPECT_EQ(game.store().getInt("gem", 0), 42);
    EXPECT_EQ(game.game().sceneName(), "Title");
    // The game it replaced is the newest backup.
    std::string notice;
    auto backup = platform::SqliteStore::open(platform::listBackups(save).front(), notice);
    EXPECT_EQ(backup->getInt("gem", 0), 5);
    backup->stopWriting();
  }
  // The game is closed by now, so a new run shows that the import also reached the file and not
  // just the store in memory.
  EXPECT_NE(dump(save).find("gem\t42\n"), std::string::npos);
}
