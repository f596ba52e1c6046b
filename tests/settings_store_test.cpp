// The settings store: kinds and defaults, exact doubles, crash safety, and
// files that are not a save of ours.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <random>

#include "core/stored_value.h"
#include "platform/settings_store.h"
#include "test_support.h"

using platform::MemoryStore;
using platform::SqliteStore;
using testsupport::TempDir;

namespace {

// For files that must open without complaint: any notice fails the test that called.
std::unique_ptr<SqliteStore> openStore(const std::string& path) {
  std::string notice;
  auto s = SqliteStore::open(path, notice);
  EXPECT_TRUE(notice.empty()) << notice;
  return s;
}

// Makes `store` the one stored properties use, for one scope.
struct UseStore {
  // Stored properties reach the store through one global pointer. Declare this after the store, so
  // that it is destroyed first and the pointer is cleared while the store still exists.
  explicit UseStore(platform::SettingsStore& s) { core::setSaveStore(&s); }
  ~UseStore() { core::setSaveStore(nullptr); }
};

}  // namespace

TEST(SettingsStoreTest, KindsAndDefaults) {
  TempDir dir;
  MemoryStore mem;
  auto sql = openStore(dir.file("save.db").string());
  // Both stores go through the same steps, since they share one interface and have to behave
  // alike. The casts give the braced list one element type.
  for (platform::SettingsStore* s : {static_cast<platform::SettingsStore*>(&mem), static_cast<platform::SettingsStore*>(sql.get())}) {
    EXPECT_FALSE(s->hasKey("gem"));
    EXPECT_EQ(s->getInt("gem", 7), 7);
    s->setInt("gem", 42);
    s->setFloat("volume", 0.25f);
    s->setString("coupon", "HELLO");
    EXPECT_TRUE(s->hasKey("gem"));
    EXPECT_EQ(s->getInt("gem", 0), 42);
    EXPECT_EQ(s->getFloat("volume", 1), 0.25f);
    EXPECT_EQ(s->getString("coupon", ""), "HELLO");
    // A key written with one kind and read with another gives the default.
    EXPECT_EQ(s->getFloat("gem", -1), -1);
    EXPECT_EQ(s->getString("gem", "d"), "d");
    EXPECT_EQ(s->getInt("volume", 3), 3);
    s->deleteKey("gem");
    EXPECT_EQ(s->getInt("gem", 5), 5);
    s->deleteAll();
    EXPECT_FALSE(s->hasKey("coupon"));
  }
}

TEST(SettingsStoreTest, ValuesSurviveAReopenExactly) {
  TempDir dir;
  const std::string path = dir.file("save.db").string();
  // Values that show a loss when too few digits are written: 0.1 has no exact binary form, 5e-324
  // is the smallest positive double and 1.3e302 lies near the top of the range.
  const double doubles[] = {1e302, 0.1, 13.500000238418579, 0.0, -2.5, 1.3e302, 5e-324};
  {
    auto s = openStore(path);
    UseStore use(*s);
    for (size_t i = 0; i < std::size(doubles); ++i) {
      const std::string key = "d" + std::to_string(i);
      core::StoredDouble d(key.c_str(), 0);
      d = doubles[i];
    }
    s->setInt("i", -123456);
    s->setFloat("f", 1.0299999713897705f);
    s->setString("s", "tab\tand\nnewline 한국어");
    s->setInt("gone", 1);
    s->deleteKey("gone");
    ASSERT_TRUE(s->flush());
  }
  auto s = openStore(path);
  UseStore use(*s);
  for (size_t i = 0; i < std::size(doubles); ++i) {
    std::string key = "d" + std::to_string(i);
    // 99 is not among the values, so a key that was lost cannot pass as one that was kept.
    core::StoredDouble d(key.c_str(), 99);
    EXPECT_EQ(static_cast<double>(d), doubles[i]) << key << " stored as " << s->getString(key, "?");
  }
  EXPECT_EQ(s->getInt("i", 0), -123456);
  EXPECT_EQ(s->getFloat("f", 0), 1.0299999713897705f);
  EXPECT_EQ(s->getString("s", ""), "tab\tand\nnewline 한국어");
  EXPECT_FALSE(s->hasKey("gone"));
}

TEST(SettingsStoreTest, DoubleTextThatIsNotANumberReadsAsTheDefault) {
  MemoryStore s;
  UseStore use(s);
  core::StoredDouble gold("gold", 10);
  // A parser that stops at the first bad character would take 12abc as 12 and 1,5 as 1, and strtod
  // would skip the blank before 3. The whole text has to be a number.
  for (const char* bad : {"", "abc", "12abc", "1,5", " 3"}) {
    s.setString("gold", bad);
    EXPECT_EQ(static_cast<double>(gold), 10) << '"' << bad << '"';
  }
  s.setInt("gold", 5);  // another kind
  EXPECT_EQ(static_cast<double>(gold), 10);
  s.setString("gold", "2.5e3");
  EXPECT_EQ(static_cast<double>(gold), 2500);
}

TEST(SettingsStoreTest, DeleteAllReachesTheDisk) {
  TempDir dir;
  const std::string path = dir.file("save.db").string();
  {
    auto s = openStore(path);
    s->setInt("a", 1);
    // This flush puts a into the file, so deleteAll has to remove a stored row and not just a
    // change still waiting.
    s->flush();
    s->deleteAll();
    s->setInt("b", 2);
    s->flush();
  }
  auto s = openStore(path);
  EXPECT_FALSE(s->hasKey("a"));
  EXPECT_EQ(s->getInt("b", 0), 2);
}

// A writer killed at a random moment leaves a file holding exactly the last
// flushed state (or a later one that was being committed), never a mix.
TEST(SettingsStoreTest, KilledWriterLeavesTheLastFlushedValues) {
  TempDir dir;
  const std::string path = dir.file("save.db").string();
  std::mt19937 rng(12345);
  for (int round = 0; round < 12; ++round) {
    int pipefd[2];
    ASSERT_EQ(pipe(pipefd), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(pipefd[0]);
      std::string notice;
      auto s = SqliteStore::open(path, notice);
      // The rounds share one file, so the counter goes on from the last stored value and keeps
      // rising.
      int start = s->getInt("counter", 0);
      for (int n = start + 1;; ++n) {
        // Every key of one flush carries the same counter.
        s->setInt("counter", n);
        for (int k = 0; k < 40; ++k) s->setString("k" + std::to_string(k), std::to_string(n));
        if (!s->flush()) _exit(3);
        // Sent after the flush, so a number in the pipe has already been committed. If the kill
        // comes between the two calls, the file is one ahead: 7 reported, 8 stored.
        if (write(pipefd[1], &n, sizeof n) != sizeof n) _exit(4);
      }
    }
    // If the parent kept its own write end open, the pipe would never reach its end and the last
    // read would hang.
    close(pipefd[1]);
    // Everything the writer reported, up to the end of the pipe (a signal may
    // interrupt a read; that is not the end).
    std::string reported;
    auto readSome = [&](size_t atLeast) {
      char buf[4096];
      while (reported.size() < atLeast) {
        ssize_t got = read(pipefd[0], buf, sizeof buf);
        if (got > 0) reported.append(buf, static_cast<size_t>(got));
        else if (got == 0 || errno != EINTR) break;
      }
    };
    // Without this wait the kill could come before the writer had flushed anything.
    readSome(sizeof(int));  // the writer is under way
    usleep(std::uniform_int_distribution<int>(0, 30000)(rng));
    kill(pid, SIGKILL);
    readSome(SIZE_MAX);
    close(pipefd[0]);
    int lastFlushed = 0;
    // Takes the last whole number: 10 bytes with a 4-byte int give 10 / 4 = 2, so the copy starts
    // at byte 4. memcpy is used because the bytes need not be aligned for an int. With nothing
    // reported the value stays 0.
    if (reported.size() >= sizeof(int))
      std::memcpy(&lastFlushed, reported.data() + (reported.size() / sizeof(int) - 1) * sizeof(int), sizeof(int));
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself with status " << status;

    // The writer has ended and been waited for, so its hold on the file is gone. openStore also
    // fails on a notice, so a killed writer must not be taken for damage.
    auto s = openStore(path);
    const int counter = s->getInt("counter", 0);
    // Nothing flushed is lost (a commit under way when the kill came may have landed too).
    EXPECT_GE(counter, lastFlushed) << "round " << round;
    for (int k = 0; k < 40; ++k)
      ASSERT_EQ(s->getString("k" + std::to_string(k), "-"), std::to_string(counter)) << "round " << round << " key " << k;
  }
}

TEST(SettingsStoreTest, FilesThatAreNotOurSaveAreSetAside) {
  struct Case {
    const char* what;
    std::function<void(const std::string&)> make;
  };
  const Case cases[] = {
      {"garbage", [](const std::string& p) { testsupport::writeFile(p, std::string(5000, 'x') + "not a database"); }},
      {"another program's database",
       [](const std::string& p) {
         sqlite3* db;
         sqlite3_open(p.c_str(), &db);
         sqlite3_exec(db, "CREATE TABLE photos(id INTEGER); INSERT INTO photos VALUES (1);", nullptr, nullptr, nullptr);
         sqlite3_close(db);
       }},
      {"a newer save",
       [](const std::string& p) {
         // The inner block closes the store before SQLite opens the file directly. The stored gem
         // gives the later hasKey check something to find if the newer save were read after all.
         std::string notice;
         { auto s = SqliteStore::open(p, notice); s->setInt("gem", 5); s->flush(); }
         sqlite3* db;
         sqlite3_open(p.c_str(), &db);
         sqlite3_exec(db, "PRAGMA user_version=99", nullptr, nullptr, nullptr);
         sqlite3_close(db);
       }},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const std::string path = dir.file("save.db").string();
    c.make(path);
    const std::string before = testsupport::readFile(path);
    std::string notice;
    auto s = SqliteStore::open(path, notice);
    EXPECT_FALSE(notice.empty()) << c.what;
    EXPECT_FALSE(s->hasKey("gem")) << c.what;  // a fresh save
    s->setInt("gem", 1);
    EXPECT_TRUE(s->flush()) << c.what;
    // The old file is kept whole under a time-stamped name.
    int kept = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.path())) {
      std::string name = e.path().filename().string();
      // Companion files may be set aside under the same prefix; they are left out so that just the
      // main file is counted.
      if (name.rfind("save.db.damaged-", 0) == 0 && name.find("-wal") == std::string::npos &&
          name.find("-shm") == std::string::npos) {
        ++kept;
        EXPECT_EQ(testsupport::readFile(e.path()), before) << c.what;
        EXPECT_NE(notice.find(name), std::string::npos) << notice;
      }
    }
    EXPECT_EQ(kept, 1) << c.what;
  }
}
