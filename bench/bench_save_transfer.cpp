// A backup of a full save, and its export and import as text.
#include <benchmark/benchmark.h>

#include "app/save_transfer.h"
#include "core/save_keys.h"
#include "platform/save_backup.h"
#include "platform/settings_store.h"
#include "test_support.h"

namespace {

// A save holding every key, as a long game leaves it.
std::unique_ptr<platform::SqliteStore> fullSave(const testsupport::TempDir& dir) {
  std::string notice;
  auto store = platform::SqliteStore::open(dir.file("save.db").string(), notice);
  for (const core::SaveKey& k : core::allSaveKeys()) core::setValueFromText(*store, k, "7");
  store->checkpoint();
  return store;
}

// Budget: under 5 ms (and it runs off the frame thread).
void BM_BackupOfAFullSave(benchmark::State& state) {
  testsupport::TempDir dir;
  auto store = fullSave(dir);
  for (auto _ : state) {
    std::string error;
    benchmark::DoNotOptimize(platform::writeBackup(store->path(), error));
  }
  state.SetLabel("budget 5 ms, " + std::to_string(platform::kBackupsKept) + " kept");
}
BENCHMARK(BM_BackupOfAFullSave)->Unit(benchmark::kMillisecond);

// Budget: under 50 ms.
void BM_ExportAFullSave(benchmark::State& state) {
  testsupport::TempDir dir;
  auto store = fullSave(dir);
  for (auto _ : state) benchmark::DoNotOptimize(app::exportSaveText(*store));
  state.SetLabel("budget 50 ms");
}
BENCHMARK(BM_ExportAFullSave)->Unit(benchmark::kMillisecond);

// Budget: under 50 ms: the check, the backup of the save it replaces, the write.
void BM_ImportAFullSave(benchmark::State& state) {
  testsupport::TempDir dir;
  auto store = fullSave(dir);
  const std::string text = app::exportSaveText(*store);
  for (auto _ : state) {
    app::SaveImage image;
    std::string why = app::checkSaveText(text, image);
    if (why.empty()) why = app::replaceSave(*store, image, store->path());
    if (!why.empty()) state.SkipWithError(why.c_str());
  }
  state.SetLabel("budget 50 ms");
}
BENCHMARK(BM_ImportAFullSave)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
