#include "app/game_app.h"

#include <cmath>
#include <iostream>

#include "app/asset_paths.h"
#include "platform/ad_service.h"
#include "platform/device.h"
#include "platform/http_client.h"
#include "platform/net_time.h"
#include "core/app_services.h"
#include "core/stored_value.h"
#include "localization/language_manager.h"
#include "platform/settings_store.h"
#include "scenes/main_scene.h"
#include "scenes/title_scene.h"

namespace app {

GameApp::GameApp(Options options) : options_(std::move(options)), game_(options_.seed) {}

GameApp::~GameApp() {
  // Scenes go before the store and services they use.
  game_.onSceneLoaded = nullptr;
  core::appServices() = core::AppServices{};
  ads_.reset();
  if (core::hasSaveStore() && &core::saveStore() == store_.get()) {
    while (!game_.roots().empty()) game_.destroy(game_.roots().back().get());
    core::setSaveStore(nullptr);
  }
}

void GameApp::start() {
  if (options_.memoryStore) {
    store_ = std::make_unique<platform::MemoryStore>();
  } else {
    std::string path = options_.savePath.empty() ? defaultSavePath() : options_.savePath;
    auto sqlite = platform::SqliteStore::open(path, saveNotice_);
    keptAside_ = sqlite->keptAsidePath();
    store_ = std::move(sqlite);
    if (!saveNotice_.empty()) std::cerr << "ironarm: " << saveNotice_ << "\n";
  }
  core::setSaveStore(store_.get());

  localization::LangTable table;
  const std::string sheet = assetDir() + "/localization/lang.tsv";
  if (auto err = table.loadFile(sheet))
    std::cerr << "ironarm: the text table " << sheet << " could not be read (line " << err->line << ": "
              << err->message << "); texts stay empty\n";
  localization::setShippedTable(std::move(table));

  connectServices();

  registerScenes();
  game_.onSceneLoaded = [this](const std::string&) {
    if (options_.autoFlush) store_->flush();
  };
  game_.loadScene("Title");
  if (options_.startMain) game_.loadScene("Main");
}

void GameApp::registerScenes() {
  game_.registerScene("Title", [](engine::Game& g) { scenes::buildTitleScene(g); });
  const bool testMode = options_.testMode;
  game_.registerScene("Main", [testMode](engine::Game& g) { scenes::buildMainScene(g, testMode); });
}

void GameApp::connectServices() {
  if (options_.offline) {
    http_ = std::make_unique<platform::ScriptedHttpClient>();
    netTime_ = std::make_unique<platform::ScriptedNetTimeClient>();
    device_ = std::make_unique<platform::FakeDevice>();
  } else {
    http_ = std::make_unique<platform::CurlHttpClient>();
    netTime_ = std::make_unique<platform::SntpClient>(options_.addresses.timeServer);
    device_ = std::make_unique<platform::SystemDevice>();
  }
  ads_ = std::make_unique<platform::LocalAdService>(game_);
  ads_->initialize();

  // Everything the managers may ask of the outside world goes through here.
  auto& services = core::appServices();
  services = core::AppServices{};
  services.http = http_.get();
  services.netTime = netTime_.get();
  services.ads = ads_.get();
  services.addresses = &options_.addresses;
  services.pendingNotice = saveNotice_;
  services.pendingKeptAs = keptAside_;
  platform::Device* device = device_.get();
  services.systemLanguage = [device] { return device->systemLanguageIndex(); };
  services.version = [device] { return device->appVersion(); };
  services.keepAwake = [device](bool on) { device->setKeepAwake(on); };
  services.openUrl = [device](const std::string& url) { device->openUrl(url); };
  services.quit = [this] { requestQuit(); };
}

void GameApp::pollServices(double realSeconds) {
  http_->poll();
  netTime_->poll();
  ads_->poll(realSeconds);
}

void GameApp::stepFrame() {
  pollServices(engine::kTickSeconds);
  game_.step();
}

void GameApp::advance(double realSeconds) {
  if (!(realSeconds > 0)) return;
  frameDebt_ += realSeconds * engine::kFramesPerSecond;
  int frames = static_cast<int>(std::floor(frameDebt_ + 1e-6));
  if (frames > kMaxFramesPerAdvance) {
    frames = kMaxFramesPerAdvance;
    frameDebt_ = frames;  // a stall is dropped, not caught up
  }
  frameDebt_ -= frames;
  for (int i = 0; i < frames && !quit_; ++i) stepFrame();
  sinceFlush_ += realSeconds;
  if (options_.autoFlush && sinceFlush_ >= 1.0) {
    sinceFlush_ = 0;
    store_->flush();
  }
}

void GameApp::onHidden() {
  if (store_) store_->checkpoint();
}

void GameApp::onShown() {}

void GameApp::onQuit() {
  quit_ = true;
  if (store_) store_->checkpoint();
}

bool GameApp::quitRequested() const { return quit_ || (device_ && device_->quitRequested()); }
void GameApp::requestQuit() { quit_ = true; }

}  // namespace app
