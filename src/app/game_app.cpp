/*
 * Ties the engine to the save file, the outside services and the clock. start opens the store,
 * loads the texts, installs the global store and services, and only then loads scenes, because
 * scene code reads both. If the save cannot be opened, blocked_ keeps the game on an empty scene
 * with a placeholder store, and advance retries until retryOpenSave succeeds. After that, advance
 * turns real time into logic frames and drives the periodic backups and flushes. Save troubles
 * pass through noteSaveState, which updates the shared save state, the log and the card.
 */
#include "app/game_app.h"

#include <cmath>
#include <filesystem>
#include <iostream>

#include "app/asset_paths.h"
#include "app/save_file_io.h"
#include "app/save_transfer.h"
#include "platform/ad_service.h"
#include "platform/device.h"
#include "platform/http_client.h"
#include "platform/net_time.h"
#include "core/app_services.h"
#include "core/save_ranges.h"
#include "core/save_status.h"
#include "core/stored_value.h"
#include "presentation/save_notice.h"
#include "localization/language_manager.h"
#include "platform/save_backup.h"
#include "platform/settings_store.h"
#include "scenes/main_scene.h"
#include "scenes/title_scene.h"

namespace app {

GameApp::GameApp(Options options) : options_(std::move(options)), game_(options_.seed) {}

GameApp::~GameApp() {
  // Scenes go before the store and services they use.
  game_.onSceneLoaded = nullptr;
  // The service callbacks capture this object and its device, so they are cleared before either
  // goes away.
  core::appServices() = core::AppServices{};
  ads_.reset();
  // The global store may by now belong to another game; only when it is still this one's are the
  // scenes destroyed here and the pointer cleared.
  if (core::hasSaveStore() && &core::saveStore() == store_.get()) {
    while (!game_.roots().empty()) game_.destroy(game_.roots().back().get());
    core::setSaveStore(nullptr);
  }
}

// Returns at once when a store exists, so it may be called ahead of start, which calls it again.
void GameApp::openStore() {
  if (store_) return;
  if (!log_) log_ = &std::cerr;
  core::setSaveState(core::SaveState::Ok);
  if (options_.memoryStore) {
    store_ = std::make_unique<platform::MemoryStore>();
  } else if (!openSave()) {
    // Nothing of the save is known yet: the game waits on an empty scene with
    // the card telling why, and no new game can be written over the old one.
    blocked_ = true;
    store_ = std::make_unique<platform::MemoryStore>();
  }
}

void GameApp::start() {
  openStore();
  localization::LangTable table;
  const std::string sheet = assetDir() + "/localization/lang.tsv";
  if (auto err = table.loadFile(sheet))
    *log_ << "ironarm: the text table " << sheet << " could not be read (line " << err->line << ": " << err->message
          << "); texts stay empty\n";
  localization::setShippedTable(std::move(table));

  // Must come before any scene is loaded, since stored values go through this global pointer.
  core::setSaveStore(store_.get());
  connectServices();
  registerScenes();
  // Each scene change is a save point of its own, besides the one-second flush in advance.
  game_.onSceneLoaded = [this](const std::string& scene) {
    if (options_.autoFlush && scene != "SaveWait") save(false);
  };
  if (blocked_) {
    game_.loadScene("SaveWait");
    SaveNotice::show(game_);
    return;
  }
  loadFirstScene();
}

// Title is loaded even when the game goes straight on to Main. A trouble noted by openSave before
// the first scene could not show its card then, so it is shown here.
void GameApp::loadFirstScene() {
  game_.loadScene("Title");
  if (options_.startMain) game_.loadScene("Main");
  if (core::saveStatus().state != core::SaveState::Ok) SaveNotice::show(game_);
}

// True means the save is usable, including when it was never blocked. On failure nothing changes
// but the noted state, and advance calls again later.
bool GameApp::retryOpenSave() {
  if (!blocked_) return true;
  if (!openSave()) return false;
  blocked_ = false;
  // openSave has replaced the placeholder store, so the global pointer must name the new one
  // before the first scenes are built.
  core::setSaveStore(store_.get());
  loadFirstScene();
  return true;
}

// Returns false only when no store could be opened. A save that is damaged, restored from a backup
// or read-only still gives a store, so the game runs on it and the state tells the player.
bool GameApp::openSave() {
  using core::SaveState;
  using platform::SaveTrouble;
  const std::string path = options_.savePath.empty() ? defaultSavePath() : options_.savePath;
  savePath_ = path;
  platform::SaveOpenReport report;
  auto sqlite = platform::SqliteStore::open(path, report);
  for (const std::string& line : report.unsoundValues)
    *log_ << "ironarm: the save holds a value no game writes (" << line << "); it reads as its default\n";
  if (!sqlite) {
    // Troubles without a state of their own fall through to Retrying.
    const SaveState state = report.trouble == SaveTrouble::Busy       ? SaveState::Waiting
                            : report.trouble == SaveTrouble::InUse    ? SaveState::InUse
                            : report.trouble == SaveTrouble::DiskFull ? SaveState::DiskFull
                            : report.trouble == SaveTrouble::ReadOnly ? SaveState::ReadOnly
                                                                      : SaveState::Retrying;
    saveProblem_ = report.message;
    noteSaveState(static_cast<int>(state), {}, report.message);
    return false;
  }
  // Runs before the store is handed to the game, so no scene reads a value that this check drops.
  for (const std::string& line : core::dropUnsoundValues(*sqlite))
    *log_ << "ironarm: the save holds a value no game writes (" << line << "); it reads as its default\n";
  // The raw pointer keeps access to trouble(), which save needs, after ownership moves to store_.
  // Elsewhere a null sqlite_ means that the game runs on a memory store.
  sqlite_ = sqlite.get();
  store_ = std::move(sqlite);
  saveProblem_.clear();
  // A damaged save has two outcomes: with a backup restored, the card's detail is that backup's
  // time; without one, it is where the damaged file was kept.
  if (report.trouble == SaveTrouble::Damaged && !report.restoredFrom.empty()) {
    saveNotice_ = report.message;
    noteSaveState(static_cast<int>(SaveState::Restored), platform::backupTimeText(report.restoredFrom), report.message);
  } else if (report.trouble == SaveTrouble::Damaged) {
    saveNotice_ = report.message;
    noteSaveState(static_cast<int>(SaveState::Damaged), report.keptAside, report.message);
  } else if (report.trouble == SaveTrouble::ReadOnly) {
    saveProblem_ = report.message;
    noteSaveState(static_cast<int>(SaveState::ReadOnly), {}, report.message);
  } else {
    noteSaveState(static_cast<int>(SaveState::Ok), {}, blocked_ ? "the save could be opened now" : "");
    // A good save that holds a game is copied aside at every start (also
    // one that could only be opened after a wait).
    if (!store_->keys().empty()) {
      // Restarts the interval, so the next periodic backup comes a full kBackupEverySeconds after
      // this one.
      sinceBackup_ = 0;
      backups_.start(savePath_);
    }
  }
  return true;
}

// False when there is no file to copy, when writing has stopped, or when the previous backup is
// still running.
bool GameApp::startBackup() {
  if (!sqlite_ || stopped_ || blocked_) return false;
  sinceBackup_ = 0;
  return backups_.start(savePath_);
}

// Tells the log once per change, and puts the card up when there is
// something the player should know.
void GameApp::noteSaveState(int stateNumber, const std::string& detail, const std::string& logLine) {
  const auto state = static_cast<core::SaveState>(stateNumber);
  if (!core::setSaveState(state, detail)) return;
  if (!logLine.empty()) *log_ << "ironarm: " << logLine << "\n";
  // Before the first scene load there is nothing to put the card on; start or loadFirstScene shows
  // it later.
  if (state != core::SaveState::Ok && game_.sceneLoads() > 0) SaveNotice::show(game_);
}

// Writes pending values and turns the result into a save state. True can also mean there was
// nothing to do: no store, writing stopped, or the save still blocked.
bool GameApp::save(bool checkpoint) {
  using core::SaveState;
  using platform::SaveTrouble;
  if (!store_ || stopped_ || blocked_) return true;
  const bool ok = checkpoint ? store_->checkpoint() : store_->flush();
  lastWriteOk_ = ok;
  if (!sqlite_) return ok;
  const SaveState now = core::saveStatus().state;
  if (ok) {
    // A successful write ends a temporary trouble and reports it once, as the state then becomes
    // WorksAgain. A save found read-only at open has saveProblem_ set, so a successful call does
    // not announce a recovery.
    if (now == SaveState::DiskFull || now == SaveState::Retrying || now == SaveState::Waiting ||
        (now == SaveState::ReadOnly && saveProblem_.empty())) {
      saveProblem_.clear();
      noteSaveState(static_cast<int>(SaveState::WorksAgain), {}, "saving works again");
    }
    return true;
  }
  const SaveTrouble t = sqlite_->trouble();
  const SaveState state = t == SaveTrouble::DiskFull   ? SaveState::DiskFull
                          : t == SaveTrouble::ReadOnly ? SaveState::ReadOnly
                          : t == SaveTrouble::Busy     ? SaveState::Waiting
                                                       : SaveState::Retrying;
  if (state == SaveState::ReadOnly && now == SaveState::ReadOnly) return false;  // told at open
  saveProblem_ = std::string("the game could not be saved (") + platform::describe(t) + "); it tries again every second";
  noteSaveState(static_cast<int>(state), {}, saveProblem_);
  return false;
}

// Returns the reason for a refusal, or an empty string on success. The text is checked in full
// before the current save is touched.
std::string GameApp::importSave(const std::string& exportedText) {
  if (blocked_ || stopped_) return "the save cannot be used now";
  SaveImage image;
  if (std::string why = checkSaveText(exportedText, image); !why.empty()) return why;
  backups_.wait();  // one backup at a time
  // An empty path tells replaceSave that there is no file behind the store.
  if (std::string why = replaceSave(*store_, image, sqlite_ ? savePath_ : std::string()); !why.empty()) return why;
  // Reloading the title rebuilds the scene on the imported values.
  game_.loadScene("Title");
  return {};
}

// The text is filled in even when the file cannot be written; then error is set and path stays
// empty.
core::AppServices::SaveExport GameApp::exportSave() {
  core::AppServices::SaveExport out;
  out.text = exportSaveText(*store_);
  if (!sqlite_) return out;  // nothing on the disk to put it next to
  const std::string path = (std::filesystem::path(savePath_).parent_path() / kExportFileName).string();
  if (std::string why = writeWholeFile(path, out.text); !why.empty()) out.error = why;
  else out.path = path;
  return out;
}

void GameApp::dropSaveFile(const std::string& path) {
  core::AppServices::DroppedSave dropped;
  // Set for a failed read as well, so whoever takes the drop learns of the error.
  dropped.pending = true;
  if (std::string why = readSmallFile(path, kMaxSaveTextBytes, dropped.text); !why.empty()) {
    dropped.text.clear();
    dropped.error = why;
  }
  core::appServices().droppedSave = std::move(dropped);
}

// The flag also makes save, startBackup and importSave do nothing from here on.
void GameApp::stopWriting() {
  stopped_ = true;
  if (store_) store_->stopWriting();
}

void GameApp::registerScenes() {
  game_.registerScene("Title", [](engine::Game& g) { scenes::buildTitleScene(g); });
  // Where the game waits while its save cannot be opened: only the save card.
  game_.registerScene("SaveWait", [](engine::Game&) {});
  // Copied into a local so that the scene builder does not have to capture this.
  const bool testMode = options_.testMode;
  game_.registerScene("Main", [testMode](engine::Game& g) { scenes::buildMainScene(g, testMode); });
}

void GameApp::connectServices() {
  if (options_.offline) {
    http_ = std::make_unique<platform::ScriptedHttpClient>();
    netTime_ = std::make_unique<platform::ScriptedNetTimeClient>();
    device_ = std::make_unique<platform::FakeDevice>();
  } else {
    http_ = platform::makeHttpClient();
    netTime_ = platform::makeNetTimeClient(options_.addresses.timeServer);
    device_ = std::make_unique<platform::SystemDevice>();
  }
  // The local ad service is used online and offline alike; it holds the game, so the destructor
  // resets it before the scenes go.
  ads_ = std::make_unique<platform::LocalAdService>(game_);
  ads_->initialize();

  // Everything the managers may ask of the outside world goes through here.
  auto& services = core::appServices();
  services = core::AppServices{};
  services.http = http_.get();
  services.netTime = netTime_.get();
  services.ads = ads_.get();
  // Points into this object's own options, so it is valid only while the game lives.
  services.addresses = &options_.addresses;
  platform::Device* device = device_.get();
  services.systemLanguage = [device] { return device->systemLanguageIndex(); };
  services.version = [device] { return device->appVersion(); };
  services.keepAwake = [device](bool on) { device->setKeepAwake(on); };
  services.openUrl = [device](const std::string& url) { device->openUrl(url); };
  services.quit = [this] { requestQuit(); };
  services.exportSave = [this] { return exportSave(); };
  services.importSave = [this](const std::string& text) { return importSave(text); };
  services.checkSave = [](const std::string& text) {
    SaveImage image;
    return checkSaveText(text, image);
  };
}

void GameApp::pollServices(double realSeconds) {
  http_->poll();
  netTime_->poll();
  ads_->poll(realSeconds);
}

// Services are polled first, so an answer that has arrived is there for the same frame's logic.
// They get the fixed tick, not wall time, which keeps a stepped run repeatable.
void GameApp::stepFrame() {
  pollServices(engine::kTickSeconds);
  game_.step();
}

void GameApp::advance(double realSeconds) {
  // Written as a negation so that NaN is turned away along with zero and negative times.
  if (!(realSeconds > 0)) return;
  frameDebt_ += realSeconds * engine::kFramesPerSecond;
  // Whole frames run now and the fraction waits: a debt of 2.4 gives 2 frames and leaves 0.4. The
  // small tolerance lets a debt of 0.9999999, left by rounding, count as one frame.
  int frames = static_cast<int>(std::floor(frameDebt_ + 1e-6));
  if (frames > kMaxFramesPerAdvance) {
    frames = kMaxFramesPerAdvance;
    frameDebt_ = frames;  // a stall is dropped, not caught up
  }
  frameDebt_ -= frames;
  // A quit requested inside a frame stops the rest of the batch.
  for (int i = 0; i < frames && !quit_; ++i) stepFrame();
  // While blocked, only the retry timer runs; backups and flushes wait until a real save is open.
  if (blocked_) {
    sinceRetry_ += realSeconds;
    if (sinceRetry_ >= kSaveRetrySeconds) {
      sinceRetry_ = 0;
      retryOpenSave();
    }
    return;
  }
  // The result is taken on every call, so later failures are discarded and not left waiting.
  if (auto failed = backups_.takeResult(); failed && !failed->empty() && !backupFailureTold_) {
    backupFailureTold_ = true;  // told once; the game goes on without it
    *log_ << "ironarm: the save could not be backed up (" << *failed << "); the game goes on\n";
  }
  sinceBackup_ += realSeconds;
  if (sinceBackup_ >= kBackupEverySeconds) startBackup();
  // A failed write keeps its changes pending, so this is also the retry.
  sinceFlush_ += realSeconds;
  if (options_.autoFlush && sinceFlush_ >= 1.0) {
    // Reset before the write, so a failing save is tried once a second and not on every call.
    sinceFlush_ = 0;
    save(false);
  }
}

// A hidden game may not be resumed, so this asks for a checkpoint and not just a flush.
void GameApp::onHidden() { save(true); }

void GameApp::onShown() {}

void GameApp::onQuit() {
  quit_ = true;
  save(true);
}

// The device exists only after start, hence the null check.
bool GameApp::quitRequested() const { return quit_ || (device_ && device_->quitRequested()); }
void GameApp::requestQuit() { quit_ = true; }

}  // namespace app
