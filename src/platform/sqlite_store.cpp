// The SQLite side of the settings store: the file format, opening with the
// damaged-file rule, and flushing changed keys in one transaction.
#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <stdexcept>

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

namespace {

bool exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

int pragmaInt(sqlite3* db, const char* sql, bool& ok) {
  sqlite3_stmt* st = nullptr;
  int v = 0;
  ok = sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW;
  if (ok) v = sqlite3_column_int(st, 0);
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

// Moves the file (and its -wal/-shm companions) to a name that is not taken.
std::string setAside(const std::string& path) {
  std::string base = path + ".damaged-" + timeStamp();
  std::string target = base;
  for (int n = 2; fs::exists(target); ++n) target = base + "-" + std::to_string(n);
  std::error_code ec;
  fs::rename(path, target, ec);
  if (ec) throw std::runtime_error("cannot move the unreadable save " + path + " aside: " + ec.message());
  for (const char* suffix : {"-wal", "-shm"}) {
    if (fs::exists(path + suffix)) fs::rename(path + suffix, target + suffix, ec);
  }
  return target;
}

// Why this file is not a save we can use, or empty when it is.
std::string checkOurs(sqlite3* db) {
  bool ok = false;
  int appId = pragmaInt(db, "PRAGMA application_id", ok);
  if (!ok) return "it is not a database";
  int version = pragmaInt(db, "PRAGMA user_version", ok);
  if (!ok) return "it is not a database";
  int tables = pragmaInt(db, "SELECT count(*) FROM sqlite_master", ok);
  if (!ok) return "it is not a database";
  if (appId == 0 && version == 0 && tables == 0) return {};  // empty: a fresh file
  if (appId != kSaveApplicationId) return "it belongs to another program";
  if (version > kSaveSchemaVersion) return "it was written by a newer version of the game";
  return {};
}

}  // namespace

std::unique_ptr<SqliteStore> SqliteStore::open(const std::string& path, std::string& notice) {
  notice.clear();
  std::error_code ec;
  fs::path parent = fs::path(path).parent_path();
  if (!parent.empty()) fs::create_directories(parent, ec);

  std::unique_ptr<SqliteStore> store(new SqliteStore());
  store->path_ = path;
  for (int attempt = 0; attempt < 2; ++attempt) {
    auto db = std::make_unique<Db>();
    if (sqlite3_open_v2(path.c_str(), &db->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
      throw std::runtime_error("cannot open the save " + path + ": " + (db->db ? sqlite3_errmsg(db->db) : "out of memory"));
    sqlite3_busy_timeout(db->db, 2000);
    std::string why = checkOurs(db->db);
    if (why.empty()) {
      bool ready = exec(db->db, "PRAGMA journal_mode=WAL") && exec(db->db, "PRAGMA synchronous=NORMAL") &&
                   exec(db->db,
                        "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL,"
                        " ival INTEGER, fval REAL, sval TEXT) WITHOUT ROWID") &&
                   exec(db->db, ("PRAGMA application_id=" + std::to_string(kSaveApplicationId)).c_str()) &&
                   exec(db->db, ("PRAGMA user_version=" + std::to_string(kSaveSchemaVersion)).c_str());
      if (ready &&
          sqlite3_prepare_v2(db->db, "INSERT OR REPLACE INTO kv (key, kind, ival, fval, sval) VALUES (?1, ?2, ?3, ?4, ?5)",
                             -1, &db->upsert, nullptr) == SQLITE_OK &&
          sqlite3_prepare_v2(db->db, "DELETE FROM kv WHERE key = ?1", -1, &db->remove, nullptr) == SQLITE_OK) {
        store->db_ = std::move(db);
        if (store->loadAll()) return store;
        db = std::move(store->db_);
      }
      why = "it is damaged";
      store->values_.clear();
    }
    if (attempt == 1) break;
    db.reset();  // close before moving the file
    std::string aside = setAside(path);
    store->keptAside_ = aside;
    notice = "Your save file could not be read (" + why + "). It was kept as " + aside + " and a new game has started.";
  }
  throw std::runtime_error("cannot create a save at " + path);
}

SqliteStore::~SqliteStore() {
  if (db_) checkpoint();
}

bool SqliteStore::flush() {
  if (!hasPendingChanges()) return true;
  sqlite3* db = db_->db;
  if (!exec(db, "BEGIN IMMEDIATE")) return false;
  bool ok = true;
  if (cleared_) ok = exec(db, "DELETE FROM kv");
  for (auto& k : deleted_) {
    if (!ok) break;
    sqlite3_reset(db_->remove);
    sqlite3_bind_text(db_->remove, 1, k.data(), static_cast<int>(k.size()), SQLITE_STATIC);
    ok = sqlite3_step(db_->remove) == SQLITE_DONE;
  }
  for (auto& [k, v] : values_) {
    if (!ok) break;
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
    ok = sqlite3_step(st) == SQLITE_DONE;
  }
  if (ok && exec(db, "COMMIT")) {
    clearDirty();
    return true;
  }
  exec(db, "ROLLBACK");
  return false;
}

bool SqliteStore::checkpoint() {
  bool ok = flush();
  return sqlite3_wal_checkpoint_v2(db_->db, nullptr, SQLITE_CHECKPOINT_FULL, nullptr, nullptr) == SQLITE_OK && ok;
}

}  // namespace platform

namespace platform {

// Reloads what the file holds, so the pending changes are gone from memory too.
void SqliteStore::abandonChanges() { loadAll(); }

bool SqliteStore::loadAll() {
  values_.clear();
  clearDirty();
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db_->db, "SELECT key, kind, ival, fval, sval FROM kv", -1, &st, nullptr) != SQLITE_OK) return false;
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    auto* k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    if (!k) continue;
    StoreValue v;
    int kind = sqlite3_column_int(st, 1);
    if (kind == 1) { v.kind = StoreValue::Kind::Int; v.i = sqlite3_column_int(st, 2); }
    else if (kind == 2) { v.kind = StoreValue::Kind::Float; v.f = static_cast<float>(sqlite3_column_double(st, 3)); }
    else if (kind == 3) {
      v.kind = StoreValue::Kind::String;
      auto* s = reinterpret_cast<const char*>(sqlite3_column_text(st, 4));
      v.setText(s ? std::string_view(s, static_cast<size_t>(sqlite3_column_bytes(st, 4))) : std::string_view());
    } else {
      continue;  // a kind we do not know: the key reads as its default
    }
    values_[k] = std::move(v);
  }
  sqlite3_finalize(st);
  return rc == SQLITE_DONE;
}

}  // namespace platform
