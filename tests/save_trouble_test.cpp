// The save when the disk or another program gets in the way: a full disk, a
// lock held past the busy time-out, a read-only file, a second copy of the
// game, a corrupt page. Each keeps the player's progress or says why, and no
// good save is ever set aside.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <thread>

#include "app/game_app.h"
#include "app/headless_runner.h"
#include "core/save_status.h"
#include "engine/game.h"
#include "failing_vfs.h"
#include "platform/save_backup.h"
#include "platform/settings_store.h"
#include "presentation/save_notice.h"
#include "save_runs.h"
#include "test_support.h"

using platform::SaveOpenReport;
using platform::SaveTrouble;
using platform::SqliteStore;
using testsupport::FailingDisk;
using testsupport::TempDir;

namespace {

namespace fs = std::filesystem;

int setAsideCount(const fs::path& dir) {
  int n = 0;
  for (auto& e : fs::directory_iterator(dir)) n += e.path().filename().string().find(".damaged-") != std::string::npos;
  return n;
}

// Writes a finished save and closes it again on return, which matters because a store that is
// still open makes a second open fail. The ASSERT leaves only this helper, not the calling test.
void makeSave(const std::string& path, int gem) {
  std::string notice;
  auto s = SqliteStore::open(path, notice);
  s->setInt("gem", gem);
  s->setNumberText("gold", 1234.5);
  ASSERT_TRUE(s->checkpoint());
}

// The default of -1 tells a missing key from a stored 0. The store is a temporary and closes at
// the end of the statement, so the next open finds the save free.
int gemIn(const std::string& path) {
  std::string notice;
  return SqliteStore::open(path, notice)->getInt("gem", -1);
}

// Gives an empty string both when the card's text does not exist and when it is hidden, so a test
// can compare with "" to say that no card shows.
std::string cardText(app::GameApp& game) {
  engine::GameObject* t = game.game().find("SaveNotice.Text");
  return t && t->activeInHierarchy() ? t->text->text : std::string();
}

// Runs `argv` in a child process; its stderr lands in `err`.
int runChild(const std::vector<std::string>& argv, std::string& err, const fs::path& errFile) {
  pid_t pid = fork();
  if (pid == 0) {
    freopen(errFile.c_str(), "w", stderr);
    freopen("/dev/null", "w", stdout);
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    // Reached only when execv fails. _exit skips the exit handlers and stdio buffers copied from
    // the parent, and 127 is the shell's usual status for a command that was not found.
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  err = testsupport::readFile(errFile);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(SaveTroubleTest, AFullDiskKeepsTheChangesUntilItWorksAgainAndTheCardSaysSo) {
  TempDir dir;
  const std::string path = dir.file("save.db").string();
  makeSave(path, 5);
  FailingDisk disk;
  std::ostringstream log;
  const app::Options o = testsupport::windowGameOn(path, true);
  {
    app::GameApp game(o);
    game.setLog(&log);
    game.start();
    game.store().setInt("gem", 6);
    ASSERT_TRUE(game.save(false));
    disk.set(FailingDisk::Mode::Full);
    game.store().setInt("gem", 7);
    // A second of game time is enough for the game to try a write by itself; the frame after it
    // brings the card up to date before its text is read.
    game.advance(1.0);
    game.stepFrame();
    EXPECT_FALSE(game.lastWriteOk());
    EXPECT_EQ(core::saveStatus().state, core::SaveState::DiskFull);
    EXPECT_NE(cardText(game).find("disk is full"), std::string::npos) << cardText(game);
    EXPECT_NE(log.str().find("the disk is full"), std::string::npos) << log.str();
    // Play on: more changes pile up; the file still holds what was saved.
    game.store().setInt("gem", 8);
    game.store().setString("coupon", "DURING");
    for (int i = 0; i < 3; ++i) game.advance(1.0);
    disk.set(FailingDisk::Mode::Works);
    for (int i = 0; i < 2; ++i) game.advance(1.0);
    EXPECT_TRUE(game.lastWriteOk());
    EXPECT_EQ(core::saveStatus().state, core::SaveState::WorksAgain);
    game.stepFrame();
    EXPECT_NE(cardText(game).find("Saving works again"), std::string::npos) << cardText(game);
    game.game().stepSeconds(SaveNotice::kWorksAgainSeconds + 0.5);
    EXPECT_EQ(cardText(game), "");
  }
  std::string notice;
  auto s = SqliteStore::open(path, notice);
  // 7 was the value waiting when the write first failed, while 8 and the coupon were set later
  // with the disk still full. Finding them shows that the retry wrote the latest state.
  EXPECT_EQ(s->getInt("gem", 0), 8);
  EXPECT_EQ(s->getString("coupon", ""), "DURING");
  EXPECT_EQ(s->getNumberText("gold", 0), 1234.5);
  EXPECT_EQ(setAsideCount(dir.path()), 0);
}

TEST(SaveTroubleTest, AFinalWriteThatFailsExitsNonZeroAndPrintsNothing) {
  TempDir dir;
  const std::string path = dir.file("save.db").string();
  makeSave(path, 5);
  FailingDisk disk;
  disk.set(FailingDisk::Mode::IoError);
  const testsupport::SaveRun r = testsupport::runOnSave(path, "set gem 9\n");
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("could not be saved"), std::string::npos) << r.err;
  disk.set(FailingDisk::Mode::Works);
  EXPECT_EQ(gemIn(path), 5);
}

TEST(SaveTroubleTest, ALockHeldPastTheBusyTimeOutIsWaitedForAndNeverTakenForDamage) {
  TempDir dir;
  const std::string path = dir.file("save.db").string();
  makeSave(path, 5);
  const std::string before = testsupport::readFile(path);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  // In SQLite's WAL mode an exclusive transaction by itself still lets readers in. The exclusive
  // locking mode keeps them out too, so the open below cannot even read the save.
  ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr), SQLITE_OK);
  SaveOpenReport report;
  EXPECT_EQ(SqliteStore::open(path, report), nullptr);
  EXPECT_EQ(report.trouble, SaveTrouble::Busy) << report.message;
  EXPECT_EQ(setAsideCount(dir.path()), 0);

  // The headless runner waits for the lock to go, then runs on the real save.
  std::thread release([other] {
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    // Under exclusive locking mode a COMMIT keeps the file lock. SQLite lets it go at the next
    // access after the mode is back to NORMAL, which is why a SELECT follows.
    sqlite3_exec(other, "COMMIT; PRAGMA locking_mode=NORMAL; SELECT 1 FROM kv;", nullptr, nullptr, nullptr);
    sqlite3_close(other);
  });
  app::Options o;
  o.headless = true;
  o.savePath = path;
  o.scriptPath = dir.file("run.txt").string();
  testsupport::writeFile(o.scriptPath, "frames 1\n");
  std::ostringstream out, err;
  const int status = app::runHeadless(o, out, err);
  // Destroying a std::thread that is still joinable ends the program, so the thread is joined
  // before the checks.
  release.join();
  EXPECT_EQ(status, 0) << err.str();
  EXPECT_NE(err.str().find("holding the save locked"), std::string::npos) << err.str();
  EXPECT_NE(out.str().find("gem\t5\n"), std::string::npos);
  EXPECT_EQ(setAsideCount(dir.path()), 0);
}

TEST(SaveTroubleTest, ASecondCopyOfTheGameOnTheSameSaveIsRefused) {
  TempDir dir;
  const std::string path = dir.file("save.db").string();
  makeSave(path, 5);
  std::string notice;
  // This store stays open as the first copy of the game until it is reset further down. Its
  // flushed 6 differs from the 5 of makeSave, so the value the second copy loads later shows that
  // it got the first one's progress.
  auto running = SqliteStore::open(path, notice);
  running->setInt("gem", 6);
  ASSERT_TRUE(running->flush());

  SaveOpenReport report;
  EXPECT_EQ(SqliteStore::open(path, report), nullptr);
  EXPECT_EQ(report.trouble, SaveTrouble::InUse);
#ifdef IRONARM_BINARY
  // A real second process: refused with a clear message, the save untouched.
  const std::string script = dir.file("run.txt").string();
  testsupport::writeFile(script, "set gem 99\n");
  std::string err;
  EXPECT_EQ(runChild({IRONARM_BINARY, "--headless", "--test-mode", "--save", path, "--script", script}, err,
                     dir.file("err.txt")),
            2);
  EXPECT_NE(err.find("already running"), std::string::npos) << err;
#endif
  // In the window the card says so and the game waits on an empty scene.
  const app::Options o = testsupport::windowGameOn(path);
  std::ostringstream log;
  {
    app::GameApp game(o);
    game.setLog(&log);
    game.start();
    EXPECT_TRUE(game.saveBlocked());
    game.stepFrame();
    EXPECT_NE(cardText(game).find("already running"), std::string::npos) << cardText(game);
    EXPECT_EQ(game.game().sceneName(), "SaveWait");
    running.reset();  // the first copy quits: the second one starts on the save
    game.advance(app::kSaveRetrySeconds);
    EXPECT_FALSE(game.saveBlocked());
    EXPECT_EQ(game.game().sceneName(), "Title");
    EXPECT_EQ(game.store().getInt("gem", 0), 6);
    // The backup must be finished before the folder is listed, or the count could come out too
    // low.
    game.backups().wait();
    EXPECT_EQ(platform::listBackups(path).size(), 1u);  // the start's backup, made once it could start
  }
  EXPECT_EQ(setAsideCount(dir.path()), 0);
}

TEST(SaveTroubleTest, AReadOnlySaveIsPlayedButNeverWrittenOrSetAside) {
  TempDir dir;
  fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_all | fs::perms::others_all);
  const std::string path = dir.file("save.db").string();
  makeSave(path, 5);
  fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // The owner keeps full rights, so the test can still add other.db below. Other users may list
  // and enter the folder but not create or rename files in it, and setting a save aside needs that
  // right.
  fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
  const std::string damagedPath = dir.file("other.db").string();
  testsupport::writeFile(damagedPath, std::string(4096, 'g'));
  fs::permissions(damagedPath, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const std::string before = testsupport::readFile(path);
  // Root writes anything: the child drops to an ordinary user first.
  pid_t pid = fork();
  if (pid == 0) {
    // The group goes first: once the user id is given up, the process may no longer change its
    // group.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(10);
    // A failed EXPECT in the child would stay in the child's memory, so each check leaves with its
    // own code, 10 to 16, and the parent's comparison with 0 shows which one failed.
    SaveOpenReport report;
    auto s = SqliteStore::open(path, report);
    if (!s) { fprintf(stderr, "%s\n", report.message.c_str()); _exit(11); }
    if (report.trouble != SaveTrouble::ReadOnly) _exit(12);
    if (s->getInt("gem", 0) != 5) _exit(13);
    s->setInt("gem", 6);
    if (s->flush() || s->trouble() != SaveTrouble::ReadOnly) _exit(14);
    s.reset();
    // A damaged file in a folder that cannot be written is left where it is,
    // and the reason says so.
    SaveOpenReport damaged;
    if (SqliteStore::open(damagedPath, damaged) || damaged.trouble != SaveTrouble::ReadOnly) _exit(15);
    if (damaged.message.find("is read-only, so the damaged save cannot be set aside") == std::string::npos) _exit(16);
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(testsupport::readFile(path), before);
  EXPECT_EQ(testsupport::readFile(damagedPath), std::string(4096, 'g'));
  EXPECT_EQ(setAsideCount(dir.path()), 0);
  fs::permissions(dir.path(), fs::perms::owner_all);
}

TEST(SaveTroubleTest, ASaveWithBrokenPagesThatStillOpensIsSetAside) {
  TempDir dir;
  const std::string path = dir.file("save.db").string();
  {
    std::string notice;
    auto s = SqliteStore::open(path, notice);
    // 400 values of 40 characters are 16,000 bytes before any keys, more than the three pages of
    // 4096 bytes (12,288) that the size check below asks for.
    for (int k = 0; k < 400; ++k) s->setString("key" + std::to_string(k), std::string(40, 'a' + k % 26));
    ASSERT_TRUE(s->checkpoint());
  }
  std::string bytes = testsupport::readFile(path);
  ASSERT_GT(bytes.size(), 3 * 4096u);
  // The header of the second page: its cell count and content offset.
  for (size_t i = 4096 + 3; i < 4096 + 8; ++i) bytes[i] = static_cast<char>(bytes[i] ^ 0x5A);
  testsupport::writeFile(path, bytes);
  SaveOpenReport report;
  auto s = SqliteStore::open(path, report);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(report.trouble, SaveTrouble::Damaged) << report.message;
  EXPECT_FALSE(s->hasKey("key1"));
  EXPECT_EQ(setAsideCount(dir.path()), 1);
  EXPECT_EQ(testsupport::readFile(report.keptAside), bytes);
}

// A real full disk: a small memory file system (only where we may mount one).
TEST(SaveTroubleTest, OnARealFullDiskTheGoodSaveStaysAndLaterProgressIsSaved) {
  TempDir dir;
  // Mounting needs privileges, so without them the test is skipped, not failed. The small size
  // lets the filler use up the space quickly.
  if (mount("tmpfs", dir.path().c_str(), "tmpfs", 0, "size=512k") != 0) GTEST_SKIP() << "cannot mount a tmpfs here";
  // The destructor unmounts even when an ASSERT leaves the test early. It runs before the one of
  // dir, which was declared earlier, and MNT_DETACH works even if a file there is still open.
  struct Unmount {
    std::string at;
    ~Unmount() { umount2(at.c_str(), MNT_DETACH); }
  } unmount{dir.path().string()};
  const std::string path = dir.file("save.db").string();
  makeSave(path, 5);
  const fs::path filler = dir.file("filler");
  {
    FILE* f = fopen(filler.c_str(), "wb");
    std::string block(4096, 'x');
    // fwrite may just fill the stdio buffer, so each block is flushed to meet the full disk at
    // once. The loop ends at the first block that does not fit.
    while (fwrite(block.data(), 1, block.size(), f) == block.size() && fflush(f) == 0) {}
    fclose(f);
  }
  {
    SaveOpenReport report;
    auto s = SqliteStore::open(path, report);
    ASSERT_NE(s, nullptr) << report.message;
    EXPECT_EQ(s->getInt("gem", 0), 5);
    // 300 values of 200 characters, 60,000 bytes, need new space that the filler has taken.
    for (int k = 0; k < 300; ++k) s->setString("k" + std::to_string(k), std::string(200, 'z'));
    s->setInt("gem", 6);
    EXPECT_FALSE(s->flush());
    EXPECT_EQ(s->trouble(), SaveTrouble::DiskFull);
    fs::remove(filler);
    s->setInt("gem", 7);
    // One flush has to write the new 7 and also all that the failed one left behind; k299 is
    // looked for below as proof.
    EXPECT_TRUE(s->flush());
    EXPECT_EQ(s->trouble(), SaveTrouble::None);
  }
  std::string notice;
  auto s = SqliteStore::open(path, notice);
  EXPECT_EQ(s->getInt("gem", 0), 7);
  EXPECT_EQ(s->getString("k299", ""), std::string(200, 'z'));
  EXPECT_EQ(setAsideCount(dir.path()), 0);
}

TEST(SaveTroubleTest, UnsoundStoredValuesLoadAsTheirDefaultsWithAReportAndStayUnwritten) {
  TempDir dir;
  const std::string path = dir.file("save.db").string();
  makeSave(path, 5);
  struct Row {
    const char* key;
    int kind;
    const char* sql;  // the stored value, as SQL
    const char* dumped;  // what the run prints for the key (empty: sound, kept)
  };
  // The gem row is 2^40 + 5, whose low 32 bits are 5: cut to an int it would pass for a sound 5,
  // while 0 shows that it was refused. SQLite reads 9e999 as infinity, and the coupon is 2^20
  // characters long. playTime is the largest 32-bit int and must not overflow while the run waits.
  const Row rows[] = {
      {"gold", 3, "'nan'", "0"},
      {"currentExp", 3, "'inf'", "0"},
      {"playerPower", 3, "'-1e20'", "1"},
      {"playerMaxHp", 3, "'-5'", "10"},
      {"gem", 1, "1099511627781", "0"},  // 2^40 + 5
      {"playerLv", 1, "-1", "1"},
      {"currentDumbbell", 1, "1000", "0"},
      {"playerCriticalProbability", 1, "2147483647", "10"},
      {"feverCount", 2, "9e999", "0"},
      {"coupon", 3, "printf('%.*c', 1048576, 'x')", "empty"},
      {"playTime", 1, "2147483647", "2147483647"},  // sound: it stays at the limit
  };
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  for (const Row& r : rows) {
    const char* column = r.kind == 1 ? "ival" : r.kind == 2 ? "fval" : "sval";
    std::string sql = std::string("INSERT OR REPLACE INTO kv (key, kind, ") + column + ") VALUES ('" + r.key + "', " +
                      std::to_string(r.kind) + ", " + r.sql + ")";
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
  }
  sqlite3_close(db);

  const testsupport::SaveRun run = testsupport::runOnSave(path, "wait 3\n");
  ASSERT_EQ(run.status, 0) << run.err;
  for (const Row& r : rows) {
    EXPECT_NE(run.out.find(std::string(r.key) + "\t" + r.dumped + "\n"), std::string::npos) << r.key;
    const size_t told = run.err.find("(" + std::string(r.key) + ":");
    if (std::string(r.key) == "playTime") EXPECT_EQ(told, std::string::npos);
    else EXPECT_NE(told, std::string::npos) << r.key << "\n" << run.err;
  }
  // The bad values are never written back: the file still holds them.
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "SELECT ival FROM kv WHERE key = 'gem'", -1, &st, nullptr);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  // Read as 64 bits, because a 32-bit read would give 5 and hide the difference.
  EXPECT_EQ(sqlite3_column_int64(st, 0), 1099511627781LL);
  sqlite3_finalize(st);
  sqlite3_close(db);
}

TEST(SaveTroubleTest, AScriptThatStopsOnABadLineLeavesTheFileByteForByte) {
  TempDir dir;
  const std::string path = dir.file("save.db").string();
  ASSERT_EQ(testsupport::runOnSave(path, "wait 1\n").status, 0);
  const std::string before = testsupport::readFile(path);
  // Fifty lifts of six frames end with a pickup in flight when the bad line
  // comes: it pays out while the game shuts down, and must not reach the file.
  std::string script = "set gem 40\n";
  for (int i = 0; i < 50; ++i) script += "tap TapArea\nframes 6\n";
  script += "tap NoSuchWidget\n";
  EXPECT_EQ(testsupport::runOnSave(path, script).status, 2);
  EXPECT_EQ(testsupport::readFile(path), before);
  // In WAL mode a commit lands in the -wal file first, so an unchanged main file proves too
  // little. The size is asked for only when the file exists, as file_size throws otherwise.
  EXPECT_FALSE(fs::exists(path + "-wal") && fs::file_size(path + "-wal") > 0);
}
