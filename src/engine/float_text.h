#pragma once
// Numbers as text for the save, the save export, scripts and the number
// display. The texts are exactly those of std::to_chars / std::from_chars
// with no format given (the shortest that reads back to the same value,
// fixed or scientific whichever is shorter), worked out with printf and
// strtod so that every toolchain gives the same save file.
#include <string>
#include <string_view>

namespace engine {

// The shortest text that reads back to v: "0.1", "1e+20", "-inf", "nan".
std::string shortestText(double v);
std::string shortestText(float v);
// The same shortest digits, always in scientific form ("1.5e+00").
std::string shortestScientific(double v);
// v rounded exactly (ties to even) to `significant` digits, scientific form.
std::string scientificText(double v, int significant);

// The whole text must be a number as std::from_chars reads it: an optional
// minus, digits with an optional point and exponent, or inf / infinity / nan.
// No plus, spaces or hexadecimal. False (out unchanged) otherwise, and when
// the value lies outside the type's range.
bool parseNumber(std::string_view text, double& out);
bool parseNumber(std::string_view text, float& out);

// The same worked out with printf and strtod, for a standard library without
// floating-point to_chars (the browser's): the desktop uses its library's,
// some twenty times faster, and the tests hold the two to the same texts.
namespace portable {
std::string shortestText(double v);
std::string shortestText(float v);
std::string shortestScientific(double v);
bool parseNumber(std::string_view text, double& out);
bool parseNumber(std::string_view text, float& out);
}  // namespace portable

}  // namespace engine
