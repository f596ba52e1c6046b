// Save backups on real files: made at start, rotated, restored from when the
// save is damaged, and whole after a kill in the middle of one.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "app/game_app.h"
#include "app/headless_runner.h"
#include "core/save_status.h"
#include "failing_vfs.h"
#include "platform/save_backup.h"
#include "platform/settings_store.h"
#include "save_runs.h"
#include "test_support.h"

using platform::SqliteStore;
using testsupport::TempDir;

namespace {

namespace fs = std::filesystem;

// One headless run on the save; its printed keys.
std::string run(const std::string& save, const std::string& script, std::string* err = nullptr) {
  const testsupport::SaveRun r = testsupport::runOnSave(save, script);
  EXPECT_EQ(r.status, 0) << r.err;
  if (err) *err = r.err;
  return r.out;
}

int gemOf(const std::string& path) {
  std::string notice;
  auto s = SqliteStore::open(path, notice);
  s->stopWriting();
  return s->getInt("gem", -1);
}

}  // namespace

TEST(SaveBackupTest, EveryStartWithAGoodSaveLeavesABackupAndTheNewestFiveAreKept) {
  TempDir dir;
  const std::string save = dir.file("save.db").string();
  run(save, "set gem 1\n");
  EXPECT_TRUE(platform::listBackups(save).empty());  // a new game has nothing to keep yet
  run(save, "set gem 2\n");
  auto backups = platform::listBackups(save);
  ASSERT_EQ(backups.size(), 1u);
  EXPECT_EQ(platform::checkSaveFile(backups[0]), "");
  EXPECT_EQ(gemOf(backups[0]), 1);  // the game as it was when that start began
  EXPECT_EQ(platform::backupTimeText(backups[0]).size(), std::string("2026-12-24 08:15:30 UTC").size());

  for (int gem = 3; gem <= 9; ++gem) run(save, "set gem " + std::to_string(gem) + "\n");
  backups = platform::listBackups(save);
  ASSERT_EQ(backups.size(), static_cast<size_t>(platform::kBackupsKept));
  // Newest first, the oldest gone.
  for (size_t i = 0; i < backups.size(); ++i) EXPECT_EQ(gemOf(backups[i]), 8 - static_cast<int>(i)) << backups[i];
  for (auto& e : fs::directory_iterator(dir.path()))
    EXPECT_EQ(e.path().filename().string().find("partial"), std::string::npos) << e.path();
}

TEST(SaveBackupTest, ADamagedSaveIsRestoredFromTheNewestGoodBackupAndKeptAside) {
  TempDir dir;
  const std::string save = dir.file("save.db").string();
  for (int gem = 1; gem <= 4; ++gem) run(save, "set gem " + std::to_string(gem) + "\n");
  auto backups = platform::listBackups(save);
  ASSERT_EQ(backups.size(), 3u);  // the games with 3, 2 and 1 gems
  // The newest backup is damaged too: the next one takes the save's place.
  testsupport::writeFile(backups[0], "not a database at all, only text");
  testsupport::writeFile(save, std::string(8192, '\x5a'));
  std::string err;
  const std::string out = run(save, "frames 1\n", &err);
  EXPECT_NE(out.find("gem\t2\n"), std::string::npos) << out;
  EXPECT_NE(err.find("restored from the backup of " + platform::backupTimeText(backups[1])), std::string::npos)
      << err;
  int kept = 0;
  for (auto& e : fs::directory_iterator(dir.path())) {
    const std::string name = e.path().filename().string();
    if (name.find(".damaged-") != std::string::npos && !name.ends_with("-wal") && !name.ends_with("-shm")) {
      ++kept;
      EXPECT_EQ(testsupport::readFile(e.path()), std::string(8192, '\x5a'));
    }
  }
  EXPECT_EQ(kept, 1);

  // On screen: text 284 and the backup's time.
  testsupport::writeFile(save, "garbage again");
  const app::Options o = testsupport::windowGameOn(save);
  app::GameApp game(o);
  std::ostringstream log;
  game.setLog(&log);
  game.start();
  game.stepFrame();
  EXPECT_EQ(core::saveStatus().state, core::SaveState::Restored);
  engine::GameObject* text = game.game().find("SaveNotice.Text");
  ASSERT_NE(text, nullptr);
  EXPECT_NE(text->text->text.find("restored from the backup of"), std::string::npos) << text->text->text;
  EXPECT_NE(text->text->text.find(" UTC"), std::string::npos) << text->text->text;
}

TEST(SaveBackupTest, WithEveryBackupDamagedANewGameStarts) {
  TempDir dir;
  const std::string save = dir.file("save.db").string();
  for (int gem = 1; gem <= 3; ++gem) run(save, "set gem " + std::to_string(gem) + "\n");
  for (const std::string& b : platform::listBackups(save)) {
    std::string bytes = testsupport::readFile(b);
    bytes.resize(bytes.size() / 2);  // cut short
    testsupport::writeFile(b, bytes);
  }
  testsupport::writeFile(save, "garbage");
  std::string err;
  const std::string out = run(save, "frames 1\n", &err);
  EXPECT_NE(out.find("gem\t0\n"), std::string::npos);
  EXPECT_NE(err.find("a new game has started"), std::string::npos) << err;
}

TEST(SaveBackupTest, AKillDuringABackupLeavesTheSaveAndTheOlderBackupsWhole) {
  TempDir dir;
  const std::string save = dir.file("save.db").string();
  {
    std::string notice;
    auto s = SqliteStore::open(save, notice);
    for (int k = 0; k < 3000; ++k) s->setString("filler" + std::to_string(k), std::string(200, 'f'));
    s->setInt("gem", 7);
    ASSERT_TRUE(s->checkpoint());
  }
  std::string error;
  ASSERT_FALSE(platform::writeBackup(save, error).empty()) << error;
  const std::string saveBytes = testsupport::readFile(save);
  for (int round = 0; round < 20; ++round) {
    pid_t pid = fork();
    if (pid == 0) {
      for (;;) {
        std::string e;
        platform::writeBackup(save, e);
      }
    }
    usleep(static_cast<useconds_t>(1000 + round * 700));
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  EXPECT_EQ(testsupport::readFile(save), saveBytes);
  // Every backup in place is whole; what a kill cut short never shows as one.
  // A kill between a new backup and the pruning of the oldest leaves one too
  // many, which the next backup prunes.
  const auto backups = platform::listBackups(save);
  EXPECT_LE(backups.size(), static_cast<size_t>(platform::kBackupsKept) + 1);
  for (const std::string& b : backups) EXPECT_EQ(platform::checkSaveFile(b), "") << b;
  EXPECT_EQ(gemOf(backups.front()), 7);
  ASSERT_FALSE(platform::writeBackup(save, error).empty()) << error;
  EXPECT_LE(platform::listBackups(save).size(), static_cast<size_t>(platform::kBackupsKept));
}

TEST(SaveBackupTest, AnHourOfPlayMakesAnotherBackupAndAFailedOneIsToldOnceWithoutStoppingTheGame) {
  TempDir dir;
  const std::string save = dir.file("save.db").string();
  run(save, "set gem 1\n");
  const app::Options o = testsupport::windowGameOn(save, true);
  std::ostringstream log;
  {
    app::GameApp game(o);
    game.setLog(&log);
    game.start();
    game.backups().wait();
    ASSERT_EQ(platform::listBackups(save).size(), 1u);
    game.store().setInt("gem", 2);
    game.advance(1.0);  // flushed
    game.advance(app::kBackupEverySeconds);
    game.backups().wait();
    const auto backups = platform::listBackups(save);
    ASSERT_EQ(backups.size(), 2u);
    EXPECT_EQ(gemOf(backups[0]), 2);

    // A backup that cannot be written is told once; play and saving go on.
    testsupport::FailingDisk disk;
    disk.set(testsupport::FailingDisk::Mode::IoError);
    for (int i = 0; i < 2; ++i) {
      ASSERT_TRUE(game.startBackup());
      game.backups().wait();
      game.advance(0.1);
    }
    disk.set(testsupport::FailingDisk::Mode::Works);
    game.store().setInt("gem", 3);
    game.advance(1.0);
    EXPECT_TRUE(game.lastWriteOk());
  }
  const std::string told = "could not be backed up";
  const std::string text = log.str();
  ASSERT_NE(text.find(told), std::string::npos) << text;
  EXPECT_EQ(text.find(told, text.find(told) + 1), std::string::npos) << text;
  EXPECT_EQ(gemOf(save), 3);
}
