#pragma once
// Amount texts: the numeric patterns that turn a value into decimal text, and
// the short form with units (two groups of four digits, each with its unit
// word) that every large amount on screen goes through.
#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace presentation {

// Unit k stands for 10^(4k); unit 0 is empty. Unit 52 (10^208) is the largest,
// so whole numbers of up to 212 digits get their own unit.
inline constexpr int kUnitCount = 53;
inline constexpr int kLargestUnit = kUnitCount - 1;
inline constexpr std::size_t kLargestDigits = 4 * kLargestUnit + 4;  // 212

using UnitList = std::array<std::string_view, kUnitCount>;

// The language index picks the words: 0 Korean, 2 and 3 Japanese and Chinese,
// every other index (1 and 4 to 9, and anything unknown) letters.
const UnitList& unitListFor(int language);

// How large amounts are written, chosen on the options panel's second page
// (stored as "notation"): the game's own unit words, scientific ("1.23e45")
// or engineering ("12.3e42", the exponent a multiple of three).
enum class Notation { Units = 0, Scientific = 1, Engineering = 2 };

// The stored choice; the game's units without a save or for a value no
// choice has. Read at every call, like the language.
Notation currentNotation();

// The short form of `numberToChange` in `notation`. Whatever the notation,
// whole numbers below 10,000 are written as the units form writes them
// ("0", "7", "9,999"), so small counts read the same. From 10,000 on,
// scientific and engineering show three significant digits, the lower ones
// cut off (never rounded, like the groups the units form drops):
// "12345" -> "1.23e4" / "12.3e3", 1.5e40 -> "1.50e40" / "15.0e39". They need
// no largest unit: 1.8e308 is "1.79e308". Text that is not a whole number is
// handled as the units form handles it.
void ChangeNumber(std::string_view numberToChange, int language, Notation notation, std::string& out);

// The short form of `numberToChange`, the decimal text of a whole number as
// the "#0" pattern writes it: at most the two highest groups of four digits,
// the lower groups cut off (never rounded). "12345" -> "1A 2,345",
// "100000500" -> "1B", "9999" -> "9,999".
//
// Text that is not a plain digit string is handled so that nothing breaks:
//  - leading zeros are skipped ("0012345" reads as 12345; all zeros give "0");
//  - a leading '-' formats the magnitude and keeps the sign ("-1A 2,345"),
//    except that a zero magnitude shows "0";
//  - a fraction after a decimal point is cut off ("12345.9" -> "1A 2,345");
//  - past the largest unit (more than 212 digits) the text stays short and
//    still grows with the number: the top four digits, the largest unit and
//    the power of ten above it ("9,999ZZ ×10^1" for 213 nines, "1,797ZZ ×10^97"
//    for the largest double);
//  - anything else (empty text, a lone sign, letters, "NaN", "Infinity",
//    exponent notation) is returned as it stands.
// (In the stored notation; the units form is described here.)
std::string ChangeNumber(std::string_view numberToChange, int language);

// The same, written into `out` (its capacity is reused, so a label that is
// redrawn every frame allocates nothing once it has grown).
void ChangeNumber(std::string_view numberToChange, int language, std::string& out);

// The numeric patterns, with the rules of the game's runtime: a double is
// first cut to 15 significant digits (a float to 7, correctly rounded, ties
// to even), then rounded to the pattern's last place with halves going away
// from zero (2.5 -> "3", 0.15 -> "0.2"). Integers are exact. A result that
// rounds to zero has no sign. NaN gives "NaN", infinities "Infinity" and
// "-Infinity". No exponent notation: 1e302 is written out with all its digits.

// "{0:#0}": a whole number, no grouping; `minDigits` is the pattern's count of
// zeros ("{0:#00}" pads to two digits). 1e20 -> "100000000000000000000".
std::string formatWhole(double value, int minDigits = 1);
std::string formatWhole(float value, int minDigits = 1);
std::string formatWholeInteger(std::int64_t value, int minDigits = 1);
std::string formatWholeUnsigned(std::uint64_t value, int minDigits = 1);

template <std::integral T>
std::string formatWhole(T value, int minDigits = 1) {
  if constexpr (std::is_signed_v<T>) {
    return formatWholeInteger(static_cast<std::int64_t>(value), minDigits);
  } else {
    return formatWholeUnsigned(static_cast<std::uint64_t>(value), minDigits);
  }
}

// "{0:#,###0}": a whole number with comma groups of three. 1234567.5 -> "1,234,568".
std::string formatGrouped(double value);
std::string formatGrouped(float value);
std::string formatGroupedInteger(std::int64_t value);
std::string formatGroupedUnsigned(std::uint64_t value);

template <std::integral T>
std::string formatGrouped(T value) {
  if constexpr (std::is_signed_v<T>) {
    return formatGroupedInteger(static_cast<std::int64_t>(value));
  } else {
    return formatGroupedUnsigned(static_cast<std::uint64_t>(value));
  }
}

// "{0:#,###0.0}": comma groups and exactly one decimal. 1234.56 -> "1,234.6".
std::string formatOneDecimal(double value);
std::string formatOneDecimal(float value);

// What most amount labels show: the value written with "{0:#0}" and then
// shortened with units, without building the intermediate text on the heap.
std::string amountText(double value, int language);
// The same appended to `out` (a float keeps its own seven-digit rule).
void appendAmount(std::string& out, double value, int language);
void appendAmount(std::string& out, float value, int language);

}  // namespace presentation
