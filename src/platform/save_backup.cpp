/*
 * Keeps dated copies of an SQLite save in the save's own directory. writeBackup() clears
 * leftovers, copies into a ".partial" file, syncs it, renames it and only then deletes the oldest
 * copies, so a name without ".partial" belongs to a finished copy. Listing and pruning take their
 * order from the time stamp in the name, not from file times. The two string results read opposite
 * ways: writeBackup() returns an empty string on failure, checkSaveFile() returns one when the
 * file is good.
 */
#include "platform/save_backup.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "platform/settings_store.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

const char kInfix[] = ".backup-";
const char kPartial[] = ".partial";

// UTC to the millisecond, so names sort in the order they were made.
std::string utcStamp() {
  const auto now = std::chrono::system_clock::now();
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  const std::time_t t = static_cast<std::time_t>(ms / 1000);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[40];
  // Fixed widths with leading zeros make text order the same as time order, as in
  // 20250307T140509.042Z.
  std::snprintf(buf, sizeof buf, "%04d%02d%02dT%02d%02d%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms % 1000));
  return buf;
}

bool syncFile(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = fsync(fd) == 0;
  close(fd);
  return ok;
}

// Closes its handle on every way out of a scope. sqlite3_open_v2 can leave a handle behind even
// when it fails, and that one needs closing too.
struct Connection {
  sqlite3* db = nullptr;
  ~Connection() {
    if (db) sqlite3_close(db);
  }
};

// What a backup cut short (a kill, a full disk) left behind.
void removePartials(const std::string& savePath) {
  const fs::path save(savePath);
  const std::string prefix = save.filename().string() + kInfix;
  std::error_code ec;
  const fs::path dir = save.parent_path().empty() ? fs::path(".") : save.parent_path();
  // Collected first and deleted after the loop, so the directory does not change while it is being
  // read.
  std::vector<fs::path> doomed;
  for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // Looks for ".partial" anywhere after the prefix matches, not just at the end, so a journal
    // left beside a partial copy goes as well.
    if (name.rfind(prefix, 0) == 0 && name.find(kPartial) != std::string::npos) doomed.push_back(it->path());
  }
  for (const fs::path& p : doomed) fs::remove(p, ec);
}

}  // namespace

// Newest first, which the pruning in writeBackup() depends on. A directory that cannot be read
// gives an empty list.
std::vector<std::string> listBackups(const std::string& savePath) {
  std::vector<std::string> out;
  const fs::path save(savePath);
  const std::string prefix = save.filename().string() + kInfix;
  std::error_code ec;
  const fs::path dir = save.parent_path().empty() ? fs::path(".") : save.parent_path();
  for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.rfind(prefix, 0) != 0 || name.find(kPartial) != std::string::npos) continue;
    if (name.ends_with("-wal") || name.ends_with("-shm")) continue;
    out.push_back(it->path().string());
  }
  std::sort(out.begin(), out.end(), std::greater<>());
  return out;
}

std::string backupTimeText(const std::string& backupPath) {
  const auto at = backupPath.rfind(kInfix);
  // sizeof counts the closing zero, hence the - 1. Searching from the end skips an infix that
  // occurs in a directory name.
  const std::string s = at == std::string::npos ? std::string() : backupPath.substr(at + sizeof kInfix - 1);
  if (s.size() < 15) return s;
  // Position 8 is the "T" and is left out: 20250307T140509.042Z becomes 2025-03-07 14:05:09 UTC. A
  // stamp too short to cut up was returned unchanged above.
  return s.substr(0, 4) + "-" + s.substr(4, 2) + "-" + s.substr(6, 2) + " " + s.substr(9, 2) + ":" + s.substr(11, 2) +
         ":" + s.substr(13, 2) + " UTC";
}

std::string writeBackup(const std::string& savePath, std::string& error) {
  removePartials(savePath);
  std::string target = savePath + kInfix + utcStamp();
  std::error_code ec;
  // Two backups in the same millisecond would share a name; the second gets a fresh stamp and
  // "-2", which sorts after the plain name.
  for (int n = 2; fs::exists(target, ec); ++n) target = savePath + kInfix + utcStamp() + "-" + std::to_string(n);
  const std::string partial = target + kPartial;
  {
    // The inner scope closes both databases before the file is synced and renamed.
    Connection src, dst;
    if (sqlite3_open_v2(savePath.c_str(), &src.db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK ||
        sqlite3_open_v2(partial.c_str(), &dst.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
      error = "cannot open the save or its backup: " + std::string(src.db ? sqlite3_errmsg(src.db) : "out of memory");
      fs::remove(partial, ec);
      return {};
    }
    // Lets the copy wait up to 200 ms for a lock held by the game instead of failing at once.
    sqlite3_busy_timeout(src.db, 200);
    // The copy is one read of the save, so it is consistent even while the
    // game writes; the copy's own journal is a plain one (no -wal beside it).
    sqlite3_backup* b = sqlite3_backup_init(dst.db, "main", src.db, "main");
    int rc = b ? sqlite3_backup_step(b, -1) : sqlite3_errcode(dst.db);
    if (b) sqlite3_backup_finish(b);
    if (rc == SQLITE_DONE) rc = sqlite3_exec(dst.db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
      error = std::string("the backup failed: ") + sqlite3_errstr(rc);
      sqlite3_close(dst.db);
      // Already closed by hand so the file can be removed; without the null the destructor would
      // close it a second time.
      dst.db = nullptr;
      fs::remove(partial, ec);
      return {};
    }
  }
  if (!syncFile(partial)) {
    error = "the backup could not be written to the disk";
    fs::remove(partial, ec);
    return {};
  }
  // Within one directory the rename replaces the name in one step, so listBackups() never shows a
  // half-written copy.
  fs::rename(partial, target, ec);
  if (ec) {
    error = "the backup could not be put in place: " + ec.message();
    fs::remove(partial, ec);
    return {};
  }
  const std::vector<std::string> all = listBackups(savePath);
  // Reached only once the new copy is in place, so a failed backup costs no older one.
  for (size_t i = kBackupsKept; i < all.size(); ++i) fs::remove(all[i], ec);
  return target;
}

std::string checkSaveFile(const std::string& path) {
  Connection c;
  // Read as it stands: never a -wal or -shm made beside a backup.
  const std::string uri = "file:" + path + "?immutable=1";
  // These characters have a meaning in a URI and would make SQLite open a different path.
  if (path.find_first_of("?#%") != std::string::npos) return "its name cannot be read";
  if (sqlite3_open_v2(uri.c_str(), &c.db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK)
    return "it cannot be opened";
  // Fetches the first column of the first row as text. A NULL becomes an empty string, while a
  // query without a row ends in SQLITE_DONE and counts as a failure.
  auto one = [&](const char* sql, std::string& text) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(c.db, sql, -1, &st, nullptr);
    if (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW) {
      auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      text = t ? t : "";
      rc = SQLITE_OK;
    }
    sqlite3_finalize(st);
    return rc == SQLITE_OK;
  };
  std::string appId, version, check, rows;
  // Opening does not read the file yet, so one that is not a database is first noticed here.
  if (!one("PRAGMA application_id", appId) || !one("PRAGMA user_version", version)) return "it is not a database";
  // Checked before the version, which means nothing in another program's database.
  if (appId != std::to_string(kSaveApplicationId)) return "it is not a save of this game";
  if (std::stoll(version.empty() ? "0" : version) > kSaveSchemaVersion) return "it is from a newer version of the game";
  if (!one("PRAGMA quick_check(1)", check) || check != "ok") return "it is damaged";
  // Naming the columns makes the query fail if the table or one of them is missing, which
  // quick_check does not notice.
  if (!one("SELECT count(*) FROM (SELECT key, kind, ival, fval, sval FROM kv)", rows)) return "its values cannot be read";
  return {};
}

}  // namespace platform
