#pragma once
// The game's key-value settings store: int, float and string values by key.
// Reads are served from memory; writes mark the key and reach the disk on the
// next flush, in one transaction. A key written with one kind and read with
// another reads as the default.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace platform {

struct StoreValue {
  enum class Kind { Int = 1, Float = 2, String = 3 } kind = Kind::Int;
  int i = 0;
  float f = 0;
  bool dirty = false;
  // The string value. A number stored as text keeps the number too, and its
  // text is written out only when someone reads it (or the disk needs it), so
  // the game's many per-frame amount updates cost no formatting.
  const std::string& text() const;
  void setText(std::string_view t);
  void setNumberText(double v);
  // The number the text holds; false when it is not one.
  bool number(double& out) const;

 private:
  mutable std::string s_;
  mutable double d_ = 0;
  mutable bool hasNumber_ = false;   // d_ matches the text
  mutable bool textStale_ = false;   // s_ must be made from d_
  mutable bool parsed_ = false;      // the text was tried as a number already
};

// A number that changes whenever a store's keys are added, removed or
// reloaded. Numbers are never reused, not by another store either, so a place
// kept with the number it was found under is good while the store's number is
// the same (a copied store takes a number of its own).
class KeyLayout {
 public:
  KeyLayout() : n_(next()) {}
  KeyLayout(const KeyLayout&) : n_(next()) {}
  KeyLayout& operator=(const KeyLayout&) { n_ = next(); return *this; }
  void changed() { n_ = next(); }
  std::uint64_t number() const { return n_; }

 private:
  static std::uint64_t next();
  std::uint64_t n_;
};

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;

  bool hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }
  int getInt(std::string_view key, int def) const;
  float getFloat(std::string_view key, float def) const;
  std::string getString(std::string_view key, const std::string& def) const;
  // The stored string without a copy, or nullptr when absent or of another kind.
  const std::string* findString(std::string_view key) const;

  void setInt(std::string_view key, int v);
  void setFloat(std::string_view key, float v);
  void setString(std::string_view key, std::string_view v);
  // A double kept as its shortest round-trip text (the game's amounts).
  void setNumberText(std::string_view key, double v);
  // The number a string value holds; `def` when absent, of another kind or not a number.
  double getNumberText(std::string_view key, double def) const;
  void deleteKey(std::string_view key);
  // Drops the key from memory only: it reads as its default, and the disk
  // keeps what it holds until the key is written again.
  void forget(std::string_view key);
  void deleteAll();

  // Writes every change since the last flush. Returns false (and keeps the
  // changes pending) when the disk refused them.
  virtual bool flush() { clearDirty(); return true; }
  // Flush, then fold the write-ahead log into the main file (pause and quit).
  virtual bool checkpoint() { return flush(); }
  // Forgets every change since the last flush: nothing of it reaches the disk,
  // and the values in memory go back to what was flushed last.
  virtual void abandonChanges() { clearDirty(); }
  // From now on nothing reaches the disk, not even at close (a run that
  // stopped on an error leaves the save exactly as it was).
  virtual void stopWriting() {}
  bool hasPendingChanges() const { return dirtyCount_ > 0 || cleared_ || !deleted_.empty(); }

  // Every key, for the headless runner's print-out and for tools.
  std::vector<std::string> keys() const;
  const StoreValue* find(std::string_view key) const;

  // For properties that keep their key's place in memory between accesses:
  // the value (null when absent), good while layout() reads the same.
  StoreValue* findValue(std::string_view key);
  std::uint64_t layout() const { return layout_.number(); }
  // Marks a value found by findValue as written.
  void markWritten(StoreValue& v) {
    if (!v.dirty) {
      v.dirty = true;
      ++dirtyCount_;
    }
  }

 protected:
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  using Map = std::unordered_map<std::string, StoreValue, Hash, std::equal_to<>>;

  StoreValue& slot(std::string_view key);
  // Also ends every kept place: a reload clears the values, then clears the
  // marks, then adds what it read.
  void clearDirty();

  Map values_;
  size_t dirtyCount_ = 0;
  bool cleared_ = false;  // deleteAll since the last flush
  std::unordered_set<std::string, Hash, std::equal_to<>> deleted_;
  KeyLayout layout_;  // changed by every added or removed key and by clearDirty
};

// Lives only in memory: tests and the headless runner without --save.
class MemoryStore : public SettingsStore {};

// Why the save file cannot be used (or written) right now. Only Damaged means
// the file itself is bad; the others leave it where it is.
enum class SaveTrouble {
  None,
  Damaged,   // not a database of ours, corrupt, or from a newer game
  DiskFull,  // no space left for the write-ahead log or the next commit
  ReadOnly,  // the file or its folder cannot be written
  Busy,      // another program holds a lock on it past the busy time-out
  IoError,   // the disk failed a read or a write
  InUse,     // another copy of the game has this save open
};
const char* describe(SaveTrouble t);

struct SaveOpenReport {
  SaveTrouble trouble = SaveTrouble::None;  // what went wrong, if anything
  std::string message;    // one sentence for the log (empty when all is well)
  std::string keptAside;  // where a damaged file was moved (empty when none was)
  std::string restoredFrom;  // the backup that took a damaged file's place (empty when none did)
  // Values found at load that no game writes (not finite, out of the kind's
  // range): each is left out, so the key reads as its default.
  std::vector<std::string> unsoundValues;
};

// The save file: SQLite in WAL mode, every value loaded at open. The open
// store holds an exclusive lock on the file, so a second copy of the game
// cannot write over this one.
class SqliteStore : public SettingsStore {
 public:
  // Opens or creates the save at `path`. A file that is not a save of ours
  // (garbage, corrupt, another program's database, a newer schema) is moved
  // aside under a time-stamped name; the newest good backup beside it takes
  // its place, or a fresh save starts when there is none. A file that is
  // fine but cannot be used now (disk full, read-only, locked, I/O error, in
  // use by another copy) is left alone. Returns null when the file's values
  // could not be loaded; `report` says why. A store that loaded but cannot be
  // written (read-only, disk full) is returned with report.trouble set.
  static std::unique_ptr<SqliteStore> open(const std::string& path, SaveOpenReport& report);
  // As above, but throws std::runtime_error where the other returns null.
  static std::unique_ptr<SqliteStore> open(const std::string& path, std::string& notice);
  ~SqliteStore() override;

  bool flush() override;
  bool checkpoint() override;
  void abandonChanges() override;
  void stopWriting() override { stopped_ = true; }
  const std::string& path() const { return path_; }
  // Where an unreadable file found at open was moved (empty when none was).
  const std::string& keptAsidePath() const { return keptAside_; }
  // What the last flush or checkpoint ran into (None when it worked).
  SaveTrouble trouble() const { return trouble_; }
  // The SQLite connection, for backups and tools; never null.
  struct sqlite3* connection() const;

 private:
  SqliteStore();
  // How long a statement waits for another program's lock: at open, and
  // at a flush on the frame thread (which then retries a second later).
  static constexpr int kOpenBusyMs = 2000;
  static constexpr int kFlushBusyMs = 100;
  int loadAll(std::vector<std::string>* unsound);
  enum class OpenMode { Shared, Exclusive, ReadOnlyAsItIs };
  SaveTrouble attempt(OpenMode mode, std::vector<std::string>& unsound, std::string& why);
  bool fail(int rc);
  struct Db;
  struct Lock;
  std::unique_ptr<Lock> lock_;  // outlives the connection (members go in reverse order)
  std::unique_ptr<Db> db_;
  std::string path_;
  std::string keptAside_;
  SaveTrouble trouble_ = SaveTrouble::None;
  bool stopped_ = false;
};

// The schema this build writes; a save with a higher one is from a newer game.
inline constexpr int kSaveSchemaVersion = 1;
// Marks the file as ours (SQLite application_id).
inline constexpr int kSaveApplicationId = 0x49524D31;

}  // namespace platform
