// The number texts of the save must not depend on the toolchain: the portable
// code has to give exactly what this desktop's std::to_chars / from_chars give.
#include <gtest/gtest.h>

#include <charconv>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/float_text.h"

namespace {

// Checks the engine's portable number formatting and parsing against the standard library's
// to_chars and from_chars, which serve as the reference. The std helpers produce the expected
// texts, and the inputs are a table of edge values plus random ones from fixed seeds, so each run
// sees the same numbers. Parsing is compared on well-formed and malformed texts, and a last test
// sends the table through both directions.
template <typename F>
std::string stdShortest(F v) {
  char buf[64];
  return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

std::string stdScientific(double v) {
  char buf[64];
  return std::string(buf, std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific).ptr);
}

// The precision of to_chars counts digits after the point, hence one less: 12345.678 with 7
// significant digits gives 1.234568e+04.
std::string stdScientific(double v, int significant) {
  char buf[64];
  return std::string(buf, std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, significant - 1).ptr);
}

// Values a save holds and the edges of the formats: the fixed/scientific
// switch, powers of two (uneven rounding gaps), subnormals, the extremes.
std::vector<double> tableOfDoubles() {
  // Some literals are chosen for how they round: 9007199254740993 is 2^53 + 1, which no double
  // holds, and 2.2250738585072009e-308 is the subnormal just below DBL_MIN.
  std::vector<double> v = {0.0, -0.0, 1, -1, 0.1, 0.2, 0.3, 1.5, 2.5, 100, 1e15, 1e16, 1e17, 123456789012345678.0,
                           1e20, 1e21, 1e22, 1e23, 1.5e300, 1e-5, 1e-4, 1e-3, 0.001234, 1.0 / 3, 2.0 / 3,
                           9007199254740993.0, 4503599627370497.5, 12345.678, 60.0 / 7, 1e100, 5e-324, 1e-310,
                           2.2250738585072014e-308, 2.2250738585072009e-308, DBL_MAX, -DBL_MAX, DBL_MIN,
                           DBL_EPSILON, 3.14159265358979, 299792458, 0.000001, 1234567, 12345678901, 1e7, 1e-7,
                           std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
  // Covers every power of two a double can hold, from the smallest subnormal to the top exponent.
  for (int e = -1074; e <= 1023; ++e) v.push_back(std::ldexp(1.0, e));
  for (int e = -20; e <= 25; ++e) v.push_back(std::pow(10.0, e)), v.push_back(7 * std::pow(10.0, e));
  return v;
}

TEST(FloatText, DoublesReadAsTheDesktopWritesThem) {
  std::vector<double> values = tableOfDoubles();
  std::mt19937_64 rng(20261224);
  for (int i = 0; i < 200000; ++i) {
    // Random bits rather than random numbers spread the values over all exponents, subnormals
    // included. NaN patterns are dropped below.
    const std::uint64_t bits = rng();
    double d;
    std::memcpy(&d, &bits, sizeof d);
    if (!std::isnan(d)) values.push_back(d);
  }
  std::uniform_real_distribution<double> game(0, 1e6);  // coins, seconds, counts
  // Rounds to two decimals, as in 1234.5678 to 1234.57, since short decimals are where a shortest
  // text must not grow extra digits.
  for (int i = 0; i < 50000; ++i) values.push_back(std::round(game(rng) * 100) / 100);
  for (double v : values) {
    ASSERT_EQ(engine::portable::shortestText(v), stdShortest(v)) << v;
    ASSERT_EQ(engine::portable::shortestScientific(v), stdScientific(v)) << v;
    for (int digits : {7, 15}) ASSERT_EQ(engine::scientificText(v, digits), stdScientific(v, digits)) << v;
  }
}

TEST(FloatText, FloatsReadAsTheDesktopWritesThem) {
  std::vector<float> values = {0.0f, -0.0f, 0.1f, 1.0f / 3, 1e-45f, 1.17549435e-38f, FLT_MAX, 16777217.0f, 1e10f,
                               123456.7f, 0.3f, 2.5e-5f};
  for (int e = -149; e <= 127; ++e) values.push_back(std::ldexp(1.0f, e));
  std::mt19937 rng(7);
  for (int i = 0; i < 200000; ++i) {
    const std::uint32_t bits = rng();
    float f;
    std::memcpy(&f, &bits, sizeof f);
    if (!std::isnan(f)) values.push_back(f);
  }
  // Floats need their own overload: 0.1f is "0.1" as a float, but widened to double its shortest
  // text would be 0.10000000149011612.
  for (float v : values) ASSERT_EQ(engine::portable::shortestText(v), stdShortest(v)) << v;
}

TEST(FloatText, TextsReadBackAsFromCharsReadsThem) {
  const char* texts[] = {"0", "-0", "1", "0.1", "1.", ".5", "-.5", "1e5", "1E-5", "1e+5", "12.5e3", "inf", "-inf",
                         "INF", "infinity", "Infinity", "nan", "-nan", "nan(123)", "1e400", "-1e400", "1e-400",
                         "4e-320", "3.4e38", "3.5e38", "1e-46", "2.5e-5", "9007199254740993", "",  "-", "+1", " 1",
                         "1 ", "1e", "1e+", "e5", ".", "-.", "0x10", "1,5", "1.2.3", "infin", "nanx", "nan(",
                         "12abc", "1e5x", "00012", "1_000"};
  for (const char* t : texts) {
    const char* e = t + std::strlen(t);
    // The starting value -42 appears in none of the texts, so it shows whether a rejected text
    // wrote to its output.
    double sd = -42, d = -42;
    auto rd = std::from_chars(t, e, sd);
    // from_chars stops quietly at the first character it can't use, so "12abc" would pass as 12.
    // Requiring the end of the text makes the reference accept whole texts only.
    const bool stdOk = rd.ec == std::errc() && rd.ptr == e;
    EXPECT_EQ(engine::portable::parseNumber(t, d), stdOk) << '"' << t << '"';
    if (stdOk && !std::isnan(sd)) {
      // Comparing bytes tells -0 from 0, which == would treat as equal.
      EXPECT_EQ(std::memcmp(&d, &sd, sizeof d), 0) << t;
    }
    float sf = -42, f = -42;
    auto rf = std::from_chars(t, e, sf);
    // Judged apart from the double, as the ranges differ: 3.5e38 is a valid double but too large
    // for a float.
    const bool stdOkF = rf.ec == std::errc() && rf.ptr == e;
    EXPECT_EQ(engine::portable::parseNumber(t, f), stdOkF) << '"' << t << '"' << " as float";
    if (stdOkF && !std::isnan(sf)) {
      EXPECT_EQ(std::memcmp(&f, &sf, sizeof f), 0) << t;
    }
    if (!stdOk) {
      EXPECT_EQ(d, -42) << "a rejected text leaves the value: " << t;
    }
  }
}

TEST(FloatText, EveryShortestTextReadsBackToItsValue) {
  for (double v : tableOfDoubles()) {
    double back = 0;
    ASSERT_TRUE(engine::portable::parseNumber(engine::portable::shortestText(v), back)) << v;
    // Infinities are in the table too, so their texts must also read back.
    ASSERT_EQ(back, v);
  }
}

}  // namespace
