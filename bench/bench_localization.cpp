// A language change rebuilds the whole text list by looking every key up
// again (budget: well under 5 ms, so the switch shows in the same frame).
#include <benchmark/benchmark.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "localization/lang_table.h"

namespace {

const std::string& shippedSheet() {
  static const std::string text = [] {
    std::ifstream in(std::filesystem::path(IRONARM_ASSET_DIR) / "localization" / "lang.tsv", std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }();
  return text;
}

const localization::LangTable& shippedTable() {
  static const localization::LangTable table = [] {
    localization::LangTable t;
    if (auto err = t.setLangList(shippedSheet())) throw std::runtime_error(err->message);
    return t;
  }();
  return table;
}

// The language switch as the game runs it: every key of the table looked up
// again for the new language.
void BM_LocalizeChangedWholeTable(benchmark::State& state) {
  const localization::LangTable& table = shippedTable();
  std::vector<std::string> str;
  int language = 0;
  for (auto _ : state) {
    table.buildStr(language, str);
    benchmark::DoNotOptimize(str.data());
    language = (language + 1) % static_cast<int>(localization::kLanguageCount);
  }
  state.counters["texts"] = static_cast<double>(table.textCount());
}
BENCHMARK(BM_LocalizeChangedWholeTable)->Unit(benchmark::kMicrosecond);

// The same rebuild done the plain way, scanning the key column and
// lower-casing both sides for every comparison, for scale.
void BM_LocalizeChangedLinearScan(benchmark::State& state) {
  const localization::LangTable& table = shippedTable();
  const auto& keys = table.originalStr();
  std::vector<std::string> str(keys.size());
  int language = 0;
  for (auto _ : state) {
    const auto& column = table.langs()[static_cast<std::size_t>(language)].value;
    for (std::size_t k = 0; k < keys.size(); ++k) {
      const std::string want = localization::lowerKey(keys[k]);
      for (std::size_t r = 0; r < keys.size(); ++r) {
        if (localization::lowerKey(keys[r]) == want) {
          str[k] = column[r];
          break;
        }
      }
    }
    benchmark::DoNotOptimize(str.data());
    language = (language + 1) % static_cast<int>(localization::kLanguageCount);
  }
}
BENCHMARK(BM_LocalizeChangedLinearScan)->Unit(benchmark::kMicrosecond);

// Scene start: the shipped sheet imported from its text.
void BM_SetLangListShippedSheet(benchmark::State& state) {
  const std::string& text = shippedSheet();
  for (auto _ : state) {
    localization::LangTable table;
    auto err = table.setLangList(text);
    benchmark::DoNotOptimize(err);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_SetLangListShippedSheet)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
