// The HUD and open panels shorten several amounts every frame; these measure
// one amount text of the sizes the game reaches.
#include "presentation/number_format.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// language 1 letters, 0 Korean, 2 Japanese
void BM_ChangeNumber20Digits(benchmark::State& state) {
  // Built once outside the loop, so the timing leaves out making the input.
  const std::string number = "12345678901234567890";
  const int language = static_cast<int>(state.range(0));
  for (auto _ : state) {
    // A fresh string each pass, so its construction and destruction are part of the time.
    std::string text = presentation::ChangeNumber(number, language);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_ChangeNumber20Digits)->Arg(1)->Arg(0)->Arg(2);

// A label redrawn every frame into the same string.
void BM_ChangeNumber20DigitsReused(benchmark::State& state) {
  const std::string number = "12345678901234567890";
  const int language = static_cast<int>(state.range(0));
  // Declared outside the loop so that its capacity can carry over from pass to pass.
  std::string text;
  for (auto _ : state) {
    presentation::ChangeNumber(number, language, text);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_ChangeNumber20DigitsReused)->Arg(1)->Arg(0);

void BM_ChangeNumber212Digits(benchmark::State& state) {
  // Parentheses matter: count, then character. Braces would be read as a list of characters.
  const std::string number(212, '9');
  for (auto _ : state) {
    std::string text = presentation::ChangeNumber(number, 0);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_ChangeNumber212Digits);

// Past the largest unit: the power-of-ten form.
void BM_ChangeNumber309Digits(benchmark::State& state) {
  // 309 nines exceed the largest double (about 1.8e308), so this amount can only be passed as
  // text.
  const std::string number(309, '9');
  std::string text;
  for (auto _ : state) {
    presentation::ChangeNumber(number, 1, text);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_ChangeNumber309Digits);

void BM_FormatWholeLargeDouble(benchmark::State& state) {
  double value = 1.3393857589828342e302;
  for (auto _ : state) {
    // Makes the compiler treat value as possibly changed, so it can't fold the constant or move
    // the formatting out of the loop.
    benchmark::DoNotOptimize(value);
    std::string text = presentation::formatWhole(value);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_FormatWholeLargeDouble);

void BM_FormatWhole20DigitDouble(benchmark::State& state) {
  // Above 2^53 a double no longer holds every integer: this literal is stored as
  // 12345678901234567168.
  double value = 12345678901234567890.0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(value);
    std::string text = presentation::formatWhole(value);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_FormatWhole20DigitDouble);

void BM_FormatOneDecimal(benchmark::State& state) {
  double value = 1234.56;
  for (auto _ : state) {
    benchmark::DoNotOptimize(value);
    std::string text = presentation::formatOneDecimal(value);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_FormatOneDecimal);

// What a HUD label costs: pattern and short form together.
void BM_AmountText(benchmark::State& state) {
  // Arg 0 takes the 20-digit value, Arg 1 the one with 303 digits; both match the formatWhole
  // inputs above, so the times can be compared.
  double value = state.range(0) == 0 ? 12345678901234567890.0 : 1.3393857589828342e302;
  for (auto _ : state) {
    benchmark::DoNotOptimize(value);
    std::string text = presentation::amountText(value, 1);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_AmountText)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
