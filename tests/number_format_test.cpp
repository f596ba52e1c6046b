// Amount texts: the short form with units in all three unit lists, and the
// numeric patterns that produce its input.
#include "presentation/number_format.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

using presentation::amountText;
using presentation::ChangeNumber;
using presentation::formatGrouped;
using presentation::formatOneDecimal;
using presentation::formatWhole;
using presentation::unitListFor;

// The head followed by n zeros.
std::string withZeros(const char* head, std::size_t n) {
  std::string s = head;
  s.append(n, '0');
  return s;
}

struct ShortForm {
  std::string input;
  std::string letters;
  std::string korean;
  std::string cjk;
};

const std::vector<ShortForm>& shortForms() {
  static const std::vector<ShortForm> cases = {
      // The examples every language must reproduce.
      {"0", "0", "0", "0"},
      {"9999", "9,999", "9,999", "9,999"},
      {"10000", "1A", "1만", "1満"},
      {"12345", "1A 2,345", "1만 2,345", "1満 2,345"},
      {"12340000", "1,234A", "1,234만", "1,234満"},
      {"123456789", "1B 2,345A", "1억 2,345만", "1億 2,345満"},
      {"100000500", "1B", "1억", "1億"},
      {"1999999999", "19B 9,999A", "19억 9,999만", "19億 9,999満"},
      // One to four digits keep the plain grouped form.
      {"7", "7", "7", "7"},
      {"999", "999", "999", "999"},
      {"1000", "1,000", "1,000", "1,000"},
      // The lower group loses its leading zeros.
      {"10005", "1A 5", "1만 5", "1満 5"},
      {"10050", "1A 50", "1만 50", "1満 50"},
      {"99999999", "9,999A 9,999", "9,999만 9,999", "9,999満 9,999"},
      // A zero second group hides whatever lies below it.
      {"1200000567", "12B", "12억", "12億"},
      {"50000000000", "500B", "500억", "500億"},
      // Only two groups show; the rest is cut off, never rounded.
      {"12345678901234567890", "1,234D 5,678C", "1,234경 5,678조", "1,234経 5,678兆"},
      {"99999999999", "999B 9,999A", "999억 9,999만", "999億 9,999満"},
      // The first doubled unit, and the largest one at 212 digits.
      {withZeros("5", 108), "5AA", "5달만", "5走満"},
      {withZeros("1", 208), "1ZZ", "1달수", "1走数"},
      {std::string(212, '9'), "9,999ZZ 9,999YY", "9,999달수 9,999달량", "9,999走数 9,999走量"},
  };
  return cases;
}

void expectShortForms(int language, std::string ShortForm::*expected) {
  for (const ShortForm& c : shortForms()) {
    EXPECT_EQ(ChangeNumber(c.input, language), c.*expected)
        << "input " << c.input << " in language " << language;
  }
}

TEST(ChangeNumber, LetterUnitsForEveryOtherLanguage) {
  // English, Russian, Spanish, French, Ukrainian, Vietnamese, Portuguese, and
  // an index no table has.
  for (int language : {1, 4, 5, 6, 7, 8, 9, 10, -1}) expectShortForms(language, &ShortForm::letters);
}

TEST(ChangeNumber, KoreanUnits) { expectShortForms(0, &ShortForm::korean); }

TEST(ChangeNumber, JapaneseAndChineseUnits) {
  for (int language : {2, 3}) expectShortForms(language, &ShortForm::cjk);
}

TEST(ChangeNumber, UnitListsRepeatTheirFirstHalfWithASecondPart) {
  const auto& letters = unitListFor(1);
  const auto& korean = unitListFor(0);
  const auto& cjk = unitListFor(2);
  EXPECT_EQ(&unitListFor(3), &cjk);
  for (const auto* list : {&letters, &korean, &cjk}) EXPECT_EQ((*list)[0], "");
  for (int k = 1; k <= 26; ++k) {
    const std::string letter(1, static_cast<char>('A' + k - 1));
    EXPECT_EQ(letters[k], letter);
    EXPECT_EQ(letters[k + 26], letter + letter);
    EXPECT_FALSE(korean[k].empty());
    EXPECT_EQ(korean[k + 26], std::string("달").append(korean[k]));
    EXPECT_FALSE(cjk[k].empty());
    EXPECT_EQ(cjk[k + 26], std::string("走").append(cjk[k]));
  }
  EXPECT_EQ(korean[26], "수");
  EXPECT_EQ(cjk[26], "数");
}

TEST(ChangeNumber, EveryUnitMatchesItsPowerOfTenThousand) {
  // "3" then "0042" then k-1 zero groups: top group 3 at unit k, 42 at unit k-1.
  for (int language : {0, 1, 2}) {
    const auto& unit = unitListFor(language);
    for (int k = 1; k <= 52; ++k) {
      const std::size_t lowerZeros = 4 * static_cast<std::size_t>(k - 1);
      std::string plain = "3";
      plain.append(lowerZeros + 4, '0');
      std::string withLower = "30042";
      withLower.append(lowerZeros, '0');
      std::string expected = "3";
      expected += unit[k];
      EXPECT_EQ(ChangeNumber(plain, language), expected) << k;
      expected += " 42";
      expected += unit[k - 1];
      EXPECT_EQ(ChangeNumber(withLower, language), expected) << k;
    }
  }
}

TEST(ChangeNumber, PastTheLargestUnitTheTextStaysShortAndGrowsWithThePowerOfTen) {
  EXPECT_EQ(ChangeNumber(std::string(213, '9'), 1), "9,999ZZ \u00D710^1");
  EXPECT_EQ(ChangeNumber(withZeros("1234567", 208), 0), "1,234달수 \u00D710^3");
  EXPECT_EQ(ChangeNumber(withZeros("5", 212), 2), "5,000走数 \u00D710^1");
  EXPECT_EQ(ChangeNumber("-" + withZeros("12", 220), 4), "-1,200ZZ \u00D710^10");
  // The largest double: 309 digits, 97 above the 212 the units cover.
  EXPECT_EQ(amountText(DBL_MAX, 1), "1,797ZZ \u00D710^97");
  // Every extra digit shows: a larger number never reads smaller.
  std::string prev;
  for (int digits = 212; digits <= 309; ++digits) {
    const std::string s = ChangeNumber(withZeros("1", digits - 1), 1);
    EXPECT_NE(s, prev);
    EXPECT_LE(s.size(), 15u) << s;
    prev = s;
  }
}

TEST(ChangeNumber, TextThatIsNotAPlainWholeNumber) {
  struct Case {
    std::string input;
    std::string expected;
  };
  const Case cases[] = {
      // Returned as it stands.
      {"", ""},
      {"-", "-"},
      {".", "."},
      {".5", ".5"},
      {"12345.", "12345."},
      {"+12345", "+12345"},
      {" 12345", " 12345"},
      {"12a45", "12a45"},
      {"1,234", "1,234"},
      {"1.5E+20", "1.5E+20"},
      {"NaN", "NaN"},
      {"Infinity", "Infinity"},
      {"--5", "--5"},
      // A sign is kept in front of the short form; zero has none.
      {"-12345", "-1A 2,345"},
      {"-9999", "-9,999"},
      {"-0", "0"},
      {"-00000", "0"},
      // A fraction is cut off.
      {"12345.99", "1A 2,345"},
      {"9999.9", "9,999"},
      {"-100000500.5", "-1B"},
      // Leading zeros are skipped before the groups are cut.
      {"0000", "0"},
      {"0012345", "1A 2,345"},
      {"000012345", "1A 2,345"},
  };
  for (const Case& c : cases) EXPECT_EQ(ChangeNumber(c.input, 1), c.expected) << "input '" << c.input << "'";
}

TEST(ChangeNumber, ReusedOutputFollowsEachCallsLanguage) {
  std::string out;
  ChangeNumber(std::string(212, '9'), 0, out);
  EXPECT_EQ(out, "9,999달수 9,999달량");
  ChangeNumber("12345", 1, out);
  EXPECT_EQ(out, "1A 2,345");
  ChangeNumber("123456789", 3, out);
  EXPECT_EQ(out, "1億 2,345満");
  ChangeNumber("7", 0, out);
  EXPECT_EQ(out, "7");
  ChangeNumber("oops", 0, out);
  EXPECT_EQ(out, "oops");
  // The label's own text shortened in place.
  out = "123456789";
  ChangeNumber(out, 1, out);
  EXPECT_EQ(out, "1B 2,345A");
  out = "1234567890123456";
  ChangeNumber(out, 0, out);
  EXPECT_EQ(out, "1,234조 5,678억");
  out = "x00012345";
  ChangeNumber(std::string_view(out).substr(1), 2, out);
  EXPECT_EQ(out, "1満 2,345");
}

// ---- numeric patterns ----

TEST(NumericPatterns, WholeNumberOfADouble) {
  struct Case {
    double value;
    std::string expected;
  };
  const Case cases[] = {
      {0.0, "0"},
      {-0.0, "0"},
      {0.4, "0"},
      {-0.4, "0"},
      // Halves round away from zero, not to even.
      {0.5, "1"},
      {1.5, "2"},
      {2.5, "3"},
      {-2.5, "-3"},
      {-0.5, "-1"},
      {9.5, "10"},
      {999999.5, "1000000"},
      {100.0, "100"},
      {1e-300, "0"},
      {5e-324, "0"},
      // Fifteen significant digits are kept first, so a value just below a
      // half is already a half when the pattern rounds it.
      {0.49999999999999994, "1"},
      {2.4999999999999996, "3"},
      // Beyond fifteen digits the rest are zeros.
      {123456789012345678.0, "123456789012346000"},
      {4503599627370497.0, "4503599627370500"},
      // A tie at the fifteenth digit: an exact one goes to the even digit;
      // otherwise the binary value decides, whatever its shortest digits say.
      {999999999999998.5, "999999999999998"},
      {100000000000000.5, "100000000000000"},
      {123456789012345.5, "123456789012346"},
      {1.234567890123455e20, "123456789012346000000"},
      {9.876543210987655e25, "98765432109876500000000000"},
      {1e20, "100000000000000000000"},
      {12345678901234567890.0, "12345678901234600000"},
      {std::numeric_limits<double>::quiet_NaN(), "NaN"},
      {std::numeric_limits<double>::infinity(), "Infinity"},
      {-std::numeric_limits<double>::infinity(), "-Infinity"},
  };
  for (const Case& c : cases) EXPECT_EQ(formatWhole(c.value), c.expected) << c.value;

  EXPECT_EQ(formatWhole(1e302), withZeros("1", 302));
  // The experience the last level needs, 50 x 2^998.
  EXPECT_EQ(formatWhole(std::ldexp(50.0, 998)), withZeros("133938575898283", 288));
  EXPECT_EQ(formatWhole(DBL_MAX), withZeros("179769313486232", 294));
  EXPECT_EQ(formatWhole(-DBL_MAX), withZeros("-179769313486232", 294));
}

TEST(NumericPatterns, WholeDoublesBelowFifteenDigitsMatchTheirIntegers) {
  for (std::int64_t v : {1LL, 9LL, 10LL, 99LL, 12345LL, 1000000LL, 987654321LL, 99999999999999LL,
                         100000000000000LL, 999999999999999LL, 123456789012345LL}) {
    EXPECT_EQ(formatWhole(static_cast<double>(v)), std::to_string(v));
    EXPECT_EQ(formatWhole(static_cast<double>(-v)), std::to_string(-v));
  }
}

TEST(NumericPatterns, FloatsKeepSevenDigits) {
  EXPECT_EQ(formatWhole(123456789.0f), "123456800");
  EXPECT_EQ(formatWhole(16777216.0f), "16777220");
  EXPECT_EQ(formatWhole(12.5f), "13");
  EXPECT_EQ(formatWhole(0.5f), "1");
  // 1.05f is 1.04999995...: seven digits make it a half, fifteen do not.
  EXPECT_EQ(formatOneDecimal(1.05f), "1.1");
  EXPECT_EQ(formatOneDecimal(static_cast<double>(1.05f)), "1.0");
  EXPECT_EQ(formatGrouped(1234567.0f), "1,234,567");
  EXPECT_EQ(formatWhole(std::numeric_limits<float>::quiet_NaN()), "NaN");
}

TEST(NumericPatterns, IntegersAreExact) {
  EXPECT_EQ(formatWhole(0), "0");
  EXPECT_EQ(formatWhole(-7), "-7");
  EXPECT_EQ(formatWhole(1000), "1000");
  EXPECT_EQ(formatWhole(std::numeric_limits<std::int32_t>::min()), "-2147483648");
  EXPECT_EQ(formatWhole(std::numeric_limits<std::int64_t>::max()), "9223372036854775807");
  EXPECT_EQ(formatWhole(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
  EXPECT_EQ(formatWhole(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615");
  EXPECT_EQ(formatGrouped(1234567), "1,234,567");
  EXPECT_EQ(formatGrouped(-1000), "-1,000");
  EXPECT_EQ(formatGrouped(999), "999");
  EXPECT_EQ(formatGrouped(std::numeric_limits<std::uint64_t>::max()), "18,446,744,073,709,551,615");
}

TEST(NumericPatterns, MinimumDigits) {
  // "{0:#00}" pads to two digits.
  EXPECT_EQ(formatWhole(5, 2), "05");
  EXPECT_EQ(formatWhole(0.0, 2), "00");
  EXPECT_EQ(formatWhole(-3.0, 2), "-03");
  EXPECT_EQ(formatWhole(12345.4, 2), "12345");
}

TEST(NumericPatterns, GroupedAndOneDecimal) {
  struct Case {
    double value;
    std::string grouped;
    std::string oneDecimal;
  };
  const Case cases[] = {
      {0.0, "0", "0.0"},
      {5.0, "5", "5.0"},
      {999.5, "1,000", "999.5"},
      {1234567.5, "1,234,568", "1,234,567.5"},
      // 12.25 is exact: a true half rounds up.
      {12.25, "12", "12.3"},
      // 0.15 is 0.1499999...; fifteen digits make it a half.
      {0.15, "0", "0.2"},
      {0.04, "0", "0.0"},
      {-0.04, "0", "0.0"},
      {-1234.56, "-1,235", "-1,234.6"},
      {9999.96, "10,000", "10,000.0"},
      {1e20, "100,000,000,000,000,000,000", "100,000,000,000,000,000,000.0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(formatGrouped(c.value), c.grouped) << c.value;
    EXPECT_EQ(formatOneDecimal(c.value), c.oneDecimal) << c.value;
  }
}

TEST(AmountText, WholeNumberThenShortForm) {
  EXPECT_EQ(amountText(12345.6, 1), "1A 2,346");
  EXPECT_EQ(amountText(99999.5, 1), "10A");
  EXPECT_EQ(amountText(1e200, 0), "1달무");
  EXPECT_EQ(amountText(123456789012345678.0, 2), "12経 3,456兆");
  EXPECT_EQ(amountText(0.4, 0), "0");
  EXPECT_EQ(amountText(-12345.0, 1), "-1A 2,345");
  EXPECT_EQ(amountText(std::nan(""), 1), "NaN");
  for (double v : {0.0, 7.0, 12345.0, 1e15, 9.87e100, 1e302}) {
    EXPECT_EQ(amountText(v, 1), ChangeNumber(formatWhole(v), 1)) << v;
  }
}

}  // namespace
