// The SQLite side of the settings store: the file format, opening with the
// damaged-file rule, and flushing changed keys in one transaction.
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <stdexcept>

#include "platform/save_backup.h"
#include "platform/settings_store.h"

namespace platform {

namespace fs = std::filesystem;

struct SqliteStore::Db {
  sqlite3* db = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* remove = nullptr;
  ~Db() {
    sqlite3_finalize(upsert);
    sqlite3_finalize(remove);
    if (db) sqlite3_close(db);
  }
};

// The lock that keeps a second copy of the game off this save: flock on the
// file itself, held as long as the store is open. It is independent of
// SQLite's own record locks, so other tools can still read the file.
struct SqliteStore::Lock {
  int fd = -1;
  ~Lock() { release(); }
  void release() {
    if (fd >= 0) close(fd);
    fd = -1;
  }
};

const char* describe(SaveTrouble t) {
  switch (t) {
    case SaveTrouble::None: return "no trouble";
    case SaveTrouble::Damaged: return "the file is damaged";
    case SaveTrouble::DiskFull: return "the disk is full";
    case SaveTrouble::ReadOnly: return "the save cannot be written (read-only)";
    case SaveTrouble::Busy: return "another program is holding the save locked";
    case SaveTrouble::IoError: return "the disk reported an error";
    case SaveTrouble::InUse: return "the game is already running with this save";
  }
  return "unknown trouble";
}

namespace {

// What an SQLite result code means for the save. Only a file that is not a
// database, or a corrupt one, is damage; everything else is the disk or
// another process, and the file is left where it is.
SaveTrouble classify(int rc) {
  switch (rc & 0xff) {
    case SQLITE_OK:
    case SQLITE_DONE:
    case SQLITE_ROW: return SaveTrouble::None;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
    case SQLITE_SCHEMA:
    case SQLITE_ERROR:  // e.g. our table missing from a file marked as ours
    case SQLITE_MISMATCH: return SaveTrouble::Damaged;
    case SQLITE_FULL: return SaveTrouble::DiskFull;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH: return SaveTrouble::ReadOnly;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return SaveTrouble::Busy;
    default: return SaveTrouble::IoError;  // IOERR, CANTOPEN, NOMEM, ...
  }
}

// As above, with what the system said for a failed read or write: a full disk
// often shows as an I/O error on the shared-memory file.
SaveTrouble classify(sqlite3* db, int rc) {
  SaveTrouble t = classify(rc);
  if (t != SaveTrouble::IoError || !db) return t;
  switch (sqlite3_system_errno(db)) {
    case ENOSPC:
    case EDQUOT: return SaveTrouble::DiskFull;
    case EROFS:
    case EACCES:
    case EPERM: return SaveTrouble::ReadOnly;
    default: return t;
  }
}

int exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// One integer a query answers; the SQLite result code in `rc`.
int queryInt(sqlite3* db, const char* sql, int& rc) {
  sqlite3_stmt* st = nullptr;
  int v = 0;
  rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
      v = sqlite3_column_int(st, 0);
      rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
      rc = SQLITE_ERROR;
    } else {
      rc = sqlite3_extended_errcode(db);
    }
  }
  sqlite3_finalize(st);
  return v;
}

std::string timeStamp() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

std::string folderOf(const std::string& path) {
  fs::path parent = fs::path(path).parent_path();
  return parent.empty() ? std::string(".") : parent.string();
}

// Moves the file (and its -wal/-shm companions) to a name that is not taken.
// Empty with `why` set when the folder does not let us.
std::string setAside(const std::string& path, std::string& why) {
  std::string base = path + ".damaged-" + timeStamp();
  std::string target = base;
  std::error_code ec;
  for (int n = 2; fs::exists(target, ec); ++n) target = base + "-" + std::to_string(n);
  fs::rename(path, target, ec);
  if (ec) {
    why = ec == std::errc::read_only_file_system || ec == std::errc::permission_denied
              ? "the folder " + folderOf(path) + " is read-only, so the damaged save cannot be set aside"
              : "the damaged save could not be set aside: " + ec.message();
    return {};
  }
  for (const char* suffix : {"-wal", "-shm"}) {
    if (fs::exists(path + suffix, ec)) fs::rename(path + suffix, target + suffix, ec);
  }
  return target;
}

// Why this file is not a save we can use: Damaged with a reason, another
// trouble with the SQLite code, or None. `fresh` is set for an empty file.
SaveTrouble checkOurs(sqlite3* db, bool& fresh, std::string& why) {
  int rc = SQLITE_OK;
  const int appId = queryInt(db, "PRAGMA application_id", rc);
  int version = 0, tables = 0;
  if (rc == SQLITE_OK) version = queryInt(db, "PRAGMA user_version", rc);
  if (rc == SQLITE_OK) tables = queryInt(db, "SELECT count(*) FROM sqlite_master", rc);
  if (rc != SQLITE_OK) {
    SaveTrouble t = classify(rc);
    why = t == SaveTrouble::Damaged ? "it is not a database" : sqlite3_errstr(rc);
    return t;
  }
  fresh = appId == 0 && version == 0 && tables == 0;
  if (fresh) return SaveTrouble::None;
  why = appId != kSaveApplicationId        ? "it belongs to another program"
        : version > kSaveSchemaVersion     ? "it was written by a newer version of the game"
                                           : "";
  if (!why.empty()) return SaveTrouble::Damaged;
  // A readable file can still hold broken pages: the quick check reads every
  // page once (a few milliseconds for a full save).
  sqlite3_stmt* st = nullptr;
  std::string answer;
  rc = sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &st, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(st);
  if (rc == SQLITE_ROW) {
    auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    answer = t ? t : "";
    rc = SQLITE_OK;
  } else {
    rc = sqlite3_extended_errcode(db);
    if (rc == SQLITE_OK) rc = SQLITE_CORRUPT;  // the check answered nothing
  }
  sqlite3_finalize(st);
  if (rc != SQLITE_OK) {
    SaveTrouble t = classify(rc);
    why = t == SaveTrouble::Damaged ? "it is damaged" : sqlite3_errstr(rc);
    return t;
  }
  if (answer != "ok") {
    why = "it is damaged (" + answer.substr(0, 120) + ")";
    return SaveTrouble::Damaged;
  }
  return SaveTrouble::None;
}

// Takes the game's lock on the save file, creating an empty file when there
// is none. InUse when another copy holds it; ReadOnly when no file can be made.
SaveTrouble takeLock(const std::string& path, int& fd, std::string& why) {
  fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    const int e = errno;
    why = (e == EACCES || e == EROFS || e == EPERM) ? "the folder " + folderOf(path) + " cannot be written"
          : e == ENOSPC                            ? "the disk is full"
                                                   : std::string(std::strerror(e));
    return e == ENOSPC ? SaveTrouble::DiskFull
           : (e == EACCES || e == EROFS || e == EPERM) ? SaveTrouble::ReadOnly
                                                       : SaveTrouble::IoError;
  }
  while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    const int e = errno;
    close(fd);
    fd = -1;
    if (e == EWOULDBLOCK) {
      why = "another copy of the game is running with this save";
      return SaveTrouble::InUse;
    }
    why = std::string("the save could not be locked: ") + std::strerror(e);
    return SaveTrouble::IoError;
  }
  return SaveTrouble::None;
}

bool writable(const std::string& path) { return access(path.c_str(), W_OK) == 0; }

// Whether commits wait in the write-ahead log for the main file.
bool hasPendingLog(const std::string& path) {
  std::error_code ec;
  auto size = fs::file_size(path + "-wal", ec);
  return !ec && size > 0;
}

// The path as a file: URI (only the characters a URI gives a meaning).
std::string uriPath(const std::string& path) {
  std::string out;
  for (char c : path) {
    if (c == '?' || c == '#' || c == '%') {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", static_cast<unsigned char>(c));
      out += buf;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

sqlite3* SqliteStore::connection() const { return db_->db; }

std::unique_ptr<SqliteStore> SqliteStore::open(const std::string& path, std::string& notice) {
  SaveOpenReport report;
  auto store = open(path, report);
  if (!store) throw std::runtime_error(report.message);
  notice = report.message;
  return store;
}

// One try at opening and loading the save on a locked file. None with the
// store loaded, or the trouble with `why`.
SaveTrouble SqliteStore::attempt(OpenMode mode, std::vector<std::string>& unsound, std::string& why) {
  auto db = std::make_unique<Db>();
  const bool exclusive = mode == OpenMode::Exclusive;
  // A read-only file in a read-only folder cannot get the log's companion
  // files; with no log waiting to be folded in, it is read as it stands.
  int rc = mode == OpenMode::ReadOnlyAsItIs
               ? sqlite3_open_v2(("file:" + uriPath(path_) + "?immutable=1").c_str(), &db->db,
                                 SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr)
               : sqlite3_open_v2(path_.c_str(), &db->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    why = sqlite3_errstr(rc);
    SaveTrouble t = classify(db->db, rc);
    return t == SaveTrouble::Damaged ? SaveTrouble::IoError : t;
  }
  sqlite3_extended_result_codes(db->db, 1);
  sqlite3_busy_timeout(db->db, kOpenBusyMs);
  // Without the shared-memory index (which a full disk or a read-only folder
  // cannot hold) the log's index lives in our memory; the game's own lock
  // keeps every other copy away anyway.
  if (exclusive) exec(db->db, "PRAGMA locking_mode=EXCLUSIVE");
  bool fresh = false;
  SaveTrouble t = checkOurs(db->db, fresh, why);
  if (t != SaveTrouble::None) return t == SaveTrouble::IoError ? classify(db->db, sqlite3_extended_errcode(db->db)) : t;
  if (fresh) {
    // A fresh file gets our schema. An existing save is only read here, so a
    // full disk or a read-only file still lets the game load it.
    for (std::string sql : {std::string("PRAGMA journal_mode=WAL"),
                            std::string("CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, kind INTEGER "
                                        "NOT NULL, ival INTEGER, fval REAL, sval TEXT) WITHOUT ROWID"),
                            "PRAGMA application_id=" + std::to_string(kSaveApplicationId),
                            "PRAGMA user_version=" + std::to_string(kSaveSchemaVersion)}) {
      if (exec(db->db, sql.c_str()) != SQLITE_OK) {
        why = sqlite3_errmsg(db->db);
        t = classify(db->db, sqlite3_extended_errcode(db->db));
        return t == SaveTrouble::Damaged ? SaveTrouble::IoError : t;
      }
    }
  } else {
    exec(db->db, "PRAGMA journal_mode=WAL");  // already so for every save we wrote
  }
  exec(db->db, "PRAGMA synchronous=NORMAL");
  sqlite3_prepare_v2(db->db, "INSERT OR REPLACE INTO kv (key, kind, ival, fval, sval) VALUES (?1, ?2, ?3, ?4, ?5)", -1,
                     &db->upsert, nullptr);
  sqlite3_prepare_v2(db->db, "DELETE FROM kv WHERE key = ?1", -1, &db->remove, nullptr);
  db_ = std::move(db);
  rc = loadAll(&unsound);
  if (rc == SQLITE_DONE && db_->upsert && db_->remove) {
    sqlite3_busy_timeout(db_->db, kFlushBusyMs);
    return SaveTrouble::None;
  }
  if (rc == SQLITE_DONE) rc = sqlite3_extended_errcode(db_->db);
  t = classify(db_->db, rc);
  why = t == SaveTrouble::Damaged ? "it is damaged" : sqlite3_errstr(rc);
  db_.reset();
  values_.clear();
  unsound.clear();
  return t;
}

std::unique_ptr<SqliteStore> SqliteStore::open(const std::string& path, SaveOpenReport& report) {
  report = SaveOpenReport{};
  std::error_code ec;
  fs::path parent = fs::path(path).parent_path();
  if (!parent.empty()) fs::create_directories(parent, ec);

  std::unique_ptr<SqliteStore> store(new SqliteStore());
  store->path_ = path;
  store->lock_ = std::make_unique<Lock>();
  auto refuse = [&](SaveTrouble t, const std::string& why) -> std::unique_ptr<SqliteStore> {
    report.trouble = t;
    report.message = t == SaveTrouble::InUse
                         ? "the game is already running with the save " + path + "; close it first"
                         : "the save " + path + " cannot be used now: " + describe(t) + " (" + why +
                               "); it was left as it is";
    return nullptr;
  };
  for (int round = 0; round < 2; ++round) {
    std::string why;
    if (SaveTrouble t = takeLock(path, store->lock_->fd, why); t != SaveTrouble::None) return refuse(t, why);
    SaveTrouble t = store->attempt(OpenMode::Shared, report.unsoundValues, why);
    if (t == SaveTrouble::DiskFull || t == SaveTrouble::ReadOnly || t == SaveTrouble::IoError)
      t = store->attempt(OpenMode::Exclusive, report.unsoundValues, why);
    if (t != SaveTrouble::None && t != SaveTrouble::Damaged && !writable(path) && !hasPendingLog(path))
      t = store->attempt(OpenMode::ReadOnlyAsItIs, report.unsoundValues, why);
    if (t == SaveTrouble::None) {
      store->keptAside_ = report.keptAside;
      if (sqlite3_db_readonly(store->db_->db, "main") == 1 || !writable(path)) {
        report.trouble = SaveTrouble::ReadOnly;
        report.message = "the save " + path + " is read-only: the game runs, but nothing is saved";
      }
      return store;
    }
    if (t != SaveTrouble::Damaged) return refuse(t, why);
    if (round == 1) break;
    store->lock_->release();
    std::string cannot;
    std::string aside = setAside(path, cannot);
    if (aside.empty()) return refuse(SaveTrouble::ReadOnly, "it could not be read: " + why + ", and " + cannot);
    report.keptAside = aside;
    report.trouble = SaveTrouble::Damaged;
    for (const std::string& backup : listBackups(path)) {
      if (!checkSaveFile(backup).empty()) continue;
      if (fs::copy_file(backup, path, ec) && !ec) {
        report.restoredFrom = backup;
        break;
      }
      fs::remove(path, ec);
    }
    report.message = "Your save file could not be read (" + why + "). It was kept as " + aside +
                     (report.restoredFrom.empty() ? " and a new game has started."
                                                  : " and the game was restored from the backup of " +
                                                        backupTimeText(report.restoredFrom) + ".");
  }
  return refuse(SaveTrouble::IoError, "a new save cannot be made there");
}

SqliteStore::~SqliteStore() {
  if (db_ && !stopped_) checkpoint();
}

bool SqliteStore::fail(int rc) {
  trouble_ = classify(db_->db, rc);
  if (trouble_ == SaveTrouble::None) trouble_ = SaveTrouble::IoError;
  return false;
}

bool SqliteStore::flush() {
  if (stopped_) return true;
  if (!hasPendingChanges()) {
    if (trouble_ != SaveTrouble::None && trouble_ != SaveTrouble::ReadOnly) trouble_ = SaveTrouble::None;
    return trouble_ == SaveTrouble::None;
  }
  sqlite3* db = db_->db;
  int rc = exec(db, "BEGIN IMMEDIATE");
  if (rc != SQLITE_OK) return fail(sqlite3_extended_errcode(db));
  if (cleared_) rc = exec(db, "DELETE FROM kv");
  for (auto& k : deleted_) {
    if (rc != SQLITE_OK) break;
    sqlite3_reset(db_->remove);
    sqlite3_bind_text(db_->remove, 1, k.data(), static_cast<int>(k.size()), SQLITE_STATIC);
    rc = sqlite3_step(db_->remove) == SQLITE_DONE ? SQLITE_OK : sqlite3_extended_errcode(db);
  }
  for (auto& [k, v] : values_) {
    if (rc != SQLITE_OK) break;
    if (!v.dirty && !cleared_) continue;
    sqlite3_stmt* st = db_->upsert;
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    sqlite3_bind_text(st, 1, k.data(), static_cast<int>(k.size()), SQLITE_STATIC);
    sqlite3_bind_int(st, 2, static_cast<int>(v.kind));
    switch (v.kind) {
      case StoreValue::Kind::Int: sqlite3_bind_int(st, 3, v.i); break;
      case StoreValue::Kind::Float: sqlite3_bind_double(st, 4, v.f); break;
      case StoreValue::Kind::String: {
        const std::string& text = v.text();
        sqlite3_bind_text(st, 5, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
        break;
      }
    }
    rc = sqlite3_step(st) == SQLITE_DONE ? SQLITE_OK : sqlite3_extended_errcode(db);
  }
  if (rc == SQLITE_OK) rc = exec(db, "COMMIT") == SQLITE_OK ? SQLITE_OK : sqlite3_extended_errcode(db);
  if (rc == SQLITE_OK) {
    clearDirty();
    trouble_ = SaveTrouble::None;
    return true;
  }
  // The changes stay pending for the next try.
  if (!sqlite3_get_autocommit(db)) exec(db, "ROLLBACK");
  return fail(rc);
}

bool SqliteStore::checkpoint() {
  if (stopped_) return true;
  if (!flush()) return false;
  const int rc = sqlite3_wal_checkpoint_v2(db_->db, nullptr, SQLITE_CHECKPOINT_FULL, nullptr, nullptr);
  // A reader (a backup under way) can hold the fold back; the commits are
  // safe in the log all the same, and the next checkpoint folds them.
  if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) return true;
  return rc == SQLITE_OK ? true : fail(rc);
}

}  // namespace platform

namespace platform {

// Reloads what the file holds, so the pending changes are gone from memory too.
void SqliteStore::abandonChanges() { loadAll(nullptr); }

// Reads every row; SQLITE_DONE when the whole table was read. A value no game
// writes (an int beyond 32 bits, a float that is not finite or not a float)
// is left out and named in `unsound`, so its key reads as the default; the
// file keeps it until the game writes that key.
int SqliteStore::loadAll(std::vector<std::string>* unsound) {
  values_.clear();
  clearDirty();
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db_->db, "SELECT key, kind, ival, fval, sval FROM kv", -1, &st, nullptr);
  if (rc != SQLITE_OK) return sqlite3_extended_errcode(db_->db);
  auto reject = [&](const char* key, const std::string& why) {
    if (unsound) unsound->push_back(std::string(key) + ": " + why);
  };
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    auto* k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    if (!k) continue;
    StoreValue v;
    const int kind = sqlite3_column_int(st, 1);
    if (kind == 1) {
      const sqlite3_int64 n = sqlite3_column_int64(st, 2);
      if (sqlite3_column_type(st, 2) != SQLITE_INTEGER || n < INT_MIN || n > INT_MAX) {
        reject(k, "not a 32-bit whole number");
        continue;
      }
      v.kind = StoreValue::Kind::Int;
      v.i = static_cast<int>(n);
    } else if (kind == 2) {
      const double d = sqlite3_column_double(st, 3);
      if (sqlite3_column_type(st, 3) == SQLITE_NULL || !std::isfinite(d) || std::fabs(d) > FLT_MAX) {
        reject(k, "not a finite 32-bit number");
        continue;
      }
      v.kind = StoreValue::Kind::Float;
      v.f = static_cast<float>(d);
    } else if (kind == 3) {
      v.kind = StoreValue::Kind::String;
      auto* s = reinterpret_cast<const char*>(sqlite3_column_text(st, 4));
      v.setText(s ? std::string_view(s, static_cast<size_t>(sqlite3_column_bytes(st, 4))) : std::string_view());
    } else {
      continue;  // a kind we do not know: the key reads as its default
    }
    values_[k] = std::move(v);
  }
  if (rc != SQLITE_DONE) rc = sqlite3_extended_errcode(db_->db);
  sqlite3_finalize(st);
  return rc;
}

}  // namespace platform

namespace platform {
SqliteStore::SqliteStore() = default;
}  // namespace platform
