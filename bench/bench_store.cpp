// Stored values and flushes, and idle frames of the engine.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "core/save_keys.h"
#include "core/stored_value.h"
#include "engine/game.h"
#include "platform/settings_store.h"
#include "test_support.h"

namespace {

// Installs a memory store as the global save store for one benchmark. Declare it before any stored
// value, which then reads and writes through it. The destructor body runs before the member is
// destroyed, so the global pointer is cleared while the store still exists.
struct StoreScope {
  platform::MemoryStore store;
  StoreScope() { core::setSaveStore(&store); }
  ~StoreScope() { core::setSaveStore(nullptr); }
};

void BM_StoredDoubleGetSet(benchmark::State& state) {
  StoreScope s;
  core::StoredDouble gold("gold", 0);
  gold = 12345.678;
  for (auto _ : state) {
    // The addition reads the stored value and writes it back; the cast on the next line is one
    // more read.
    gold += 1.5;
    benchmark::DoNotOptimize(static_cast<double>(gold));
  }
  state.SetLabel("one read-modify-write = a get and a set");
}
BENCHMARK(BM_StoredDoubleGetSet);

void BM_StoredDoubleGet(benchmark::State& state) {
  StoreScope s;
  core::StoredDouble gold("playerCriticalProbabilityCost", 0);
  gold = 1.3e302;
  for (auto _ : state) benchmark::DoNotOptimize(static_cast<double>(gold));
}
BENCHMARK(BM_StoredDoubleGet);

void BM_StoredDoubleSet(benchmark::State& state) {
  StoreScope s;
  core::StoredDouble gold("playerCriticalProbabilityCost", 0);
  double v = 12345.678;
  for (auto _ : state) {
    gold = v;
    // Moving v on makes each pass store a different number, so no set repeats the value already
    // held.
    v += 1.25;
  }
}
BENCHMARK(BM_StoredDoubleSet);

void BM_StoredIntGet(benchmark::State& state) {
  StoreScope s;
  core::StoredInt lv("playerSuperCriticalProbabilityLv", 1);
  lv = 3;
  for (auto _ : state) benchmark::DoNotOptimize(static_cast<int>(lv));
}
BENCHMARK(BM_StoredIntGet);

void BM_FlushEveryKey(benchmark::State& state) {
  testsupport::TempDir dir;
  std::string notice;
  auto store = platform::SqliteStore::open(dir.file("save.db").string(), notice);
  int n = 0;
  for (auto _ : state) {
    ++n;
    // The text changes from one pass to the next, so each flush has new values for the keys: pass
    // 1 writes "1", pass 999 writes "999" and pass 1000 writes "0".
    for (const core::SaveKey& k : core::allSaveKeys()) core::setValueFromText(*store, k, std::to_string(n % 1000));
    store->flush();
  }
  state.SetLabel(std::to_string(core::allSaveKeys().size()) + " keys per flush");
}
BENCHMARK(BM_FlushEveryKey)->Unit(benchmark::kMillisecond);

// A save holding every key, as a long game leaves it.
std::string fullSave(const testsupport::TempDir& dir) {
  const std::string path = dir.file("save.db").string();
  std::string notice;
  auto store = platform::SqliteStore::open(path, notice);
  for (const core::SaveKey& k : core::allSaveKeys()) core::setValueFromText(*store, k, "7");
  // The store is closed when this function returns, so the callers can open the same path again.
  store->checkpoint();
  return path;
}

// Budget: the integrity check at open under 20 ms for a full save.
void BM_QuickCheckOfAFullSave(benchmark::State& state) {
  testsupport::TempDir dir;
  const std::string path = fullSave(dir);
  std::string notice;
  auto store = platform::SqliteStore::open(path, notice);
  for (auto _ : state) {
    sqlite3_stmt* st = nullptr;
    // The argument 1 makes SQLite stop at the first problem it finds. Preparing and finalizing the
    // statement are inside the timed loop too.
    sqlite3_prepare_v2(store->connection(), "PRAGMA quick_check(1)", -1, &st, nullptr);
    benchmark::DoNotOptimize(sqlite3_step(st));
    sqlite3_finalize(st);
  }
  state.SetLabel("budget 20 ms");
}
BENCHMARK(BM_QuickCheckOfAFullSave)->Unit(benchmark::kMillisecond);

// The whole open: lock, checks, quick check and loading every key.
void BM_OpenAFullSave(benchmark::State& state) {
  testsupport::TempDir dir;
  const std::string path = fullSave(dir);
  for (auto _ : state) {
    std::string notice;
    auto store = platform::SqliteStore::open(path, notice);
    benchmark::DoNotOptimize(store->keys().size());
    // The store is destroyed at the end of each pass, so closing it counts in the time and the
    // next pass can open the file again.
    store->stopWriting();
  }
}
BENCHMARK(BM_OpenAFullSave)->Unit(benchmark::kMillisecond);

struct Idle : engine::Behaviour {
  int n = 0;
  void update() override { ++n; }
};

void BM_TenThousandIdleFrames(benchmark::State& state) {
  for (auto _ : state) {
    // The game is built anew in each pass, so one iteration is construction, one scene load with
    // 40 images and 10 behaviours, and 10000 steps.
    engine::Game game(1);
    game.registerScene("Idle", [](engine::Game& g) {
      engine::GameObject& canvas = g.createCanvas("Canvas", 0);
      for (int i = 0; i < 40; ++i) canvas.createChild("W" + std::to_string(i)).addImage();
      for (int i = 0; i < 10; ++i) g.createObject("M" + std::to_string(i)).addBehaviour<Idle>();
    });
    game.loadScene("Idle");
    for (int f = 0; f < 10000; ++f) game.step();
    benchmark::DoNotOptimize(game.frame());
  }
}
BENCHMARK(BM_TenThousandIdleFrames)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
