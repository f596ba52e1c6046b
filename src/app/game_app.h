#pragma once
// One running game: the engine, the settings store, the platform services and
// the two scenes. The window front end, the headless runner and the
// screenshot tool all drive the game through this class.
#include <iosfwd>
#include <memory>
#include <string>

#include "app/backup_job.h"
#include "app/options.h"
#include "core/app_services.h"
#include "engine/game.h"

namespace platform {
class SettingsStore;
class SqliteStore;
class HttpClient;
class NetTimeClient;
class AdService;
class Device;
}  // namespace platform

namespace app {

class GameApp {
 public:
  explicit GameApp(Options options);
  ~GameApp();
  GameApp(const GameApp&) = delete;
  GameApp& operator=(const GameApp&) = delete;

  // Opens the store (setting aside a damaged file), registers the scenes and
  // loads "Title". With startMain the title's start-up runs and "Main" follows.
  // When the save cannot be opened now (locked, in use by another copy, the
  // disk failing) the game does not start: the save notice says why, and
  // advance() tries again every few seconds (saveBlocked() until it works).
  void start();
  // The store alone, opened as start() opens it (start() then keeps it): what
  // the save holds can be read before the game runs. Sets the save's state.
  void openStore();
  bool saveBlocked() const { return blocked_; }
  // One more try at opening a blocked save; true when the game has started.
  bool retryOpenSave();
  // Why the save is blocked or failing, for the log (empty when all is well).
  const std::string& saveProblem() const { return saveProblem_; }
  // Whether the last write to the save file worked (true without a file).
  bool lastWriteOk() const { return lastWriteOk_; }
  // Flushes (or checkpoints) the store and tells the player when saving
  // starts or stops working. False when the write failed.
  bool save(bool checkpoint);
  // Nothing more reaches the save file, not even at close.
  void stopWriting();
  // The save file's path (empty with an in-memory store).
  const std::string& savePath() const { return savePath_; }
  // Backs the save up off the frame thread (false when one is under way or
  // there is no file); done at start with a good save and once an hour.
  bool startBackup();
  BackupJob& backups() { return backups_; }
  // The "Import save" button: checks an exported save (see save_transfer.h),
  // backs up the current one, replaces it and starts again at the title.
  // Empty when done, else the reason (for text 303); nothing changes then.
  std::string importSave(const std::string& exportedText);
  // The "Export save" button: the save as export text, also written whole to
  // kExportFileName next to the save file (not with an in-memory store).
  core::AppServices::SaveExport exportSave();
  // A file dropped on the window: read (a save export's size at most) and
  // handed to the game, which asks before it imports it.
  void dropSaveFile(const std::string& path);

  engine::Game& game() { return game_; }
  platform::SettingsStore& store() { return *store_; }
  platform::HttpClient& http() { return *http_; }
  platform::NetTimeClient& netTime() { return *netTime_; }
  platform::AdService& ads() { return *ads_; }
  platform::Device& device() { return *device_; }
  const Options& options() const { return options_; }

  // Logic frames for `realSeconds` of real time, capped so that a stall never
  // runs away. Also polls the services and flushes the store once a second.
  void advance(double realSeconds);
  // One logic frame plus the services, for scripts and tests.
  void stepFrame();

  // The window was hidden or the app went to the background / comes back.
  void onHidden();
  void onShown();
  // Flushes and checkpoints the store; after this the process may exit.
  void onQuit();
  bool quitRequested() const;
  void requestQuit();

  // A sentence for the player when the save file had to be set aside (empty otherwise).
  const std::string& saveNotice() const { return saveNotice_; }
  // Where the log lines about the save go (stderr unless a test says otherwise).
  void setLog(std::ostream* log) { log_ = log; }

 private:
  void registerScenes();
  bool openSave();
  void loadFirstScene();
  void noteSaveState(int state, const std::string& detail, const std::string& logLine);
  void pollServices(double realSeconds);
  void connectServices();

  Options options_;
  engine::Game game_;
  std::unique_ptr<platform::SettingsStore> store_;
  std::unique_ptr<platform::HttpClient> http_;
  std::unique_ptr<platform::NetTimeClient> netTime_;
  std::unique_ptr<platform::AdService> ads_;
  std::unique_ptr<platform::Device> device_;
  std::string saveNotice_;
  std::string saveProblem_;
  platform::SqliteStore* sqlite_ = nullptr;  // the store when it is the save file
  std::ostream* log_ = nullptr;
  bool blocked_ = false;
  bool lastWriteOk_ = true;
  bool stopped_ = false;
  double sinceRetry_ = 0;
  double sinceBackup_ = 0;
  bool backupFailureTold_ = false;
  std::string savePath_;
  BackupJob backups_;  // after the store: a running copy ends before it closes
  double sinceFlush_ = 0;
  double frameDebt_ = 0;
  bool quit_ = false;
};

// The export the "Export save" button writes next to the save file.
inline constexpr const char* kExportFileName = "ironarm-save-export.txt";
// Maximum logic frames one advance() runs (a stall never runs away).
inline constexpr int kMaxFramesPerAdvance = 5;
// Real seconds between two tries at opening a blocked save.
inline constexpr double kSaveRetrySeconds = 2.0;
// Real seconds of play between two backups of the save.
inline constexpr double kBackupEverySeconds = 3600.0;

}  // namespace app
