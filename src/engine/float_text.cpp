#include "engine/float_text.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace engine {

namespace {

// Significant digits without trailing zeros and the power of ten of the first
// one: 0.0125 is {"125", -2}.
struct Digits {
  char d[40];
  int count = 0;
  int exponent = 0;
};

// A printf %.*e text split into Digits.
void split(const char* buf, Digits& out) {
  out.count = 0;
  const char* p = buf;
  for (; *p && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') out.d[out.count++] = *p;
  out.exponent = *p == 'e' ? std::atoi(p + 1) : 0;
  while (out.count > 1 && out.d[out.count - 1] == '0') --out.count;
}

void printed(double v, int significant, Digits& out) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*e", significant - 1, v);
  split(buf, out);
}

// Raises the last of the n digits of a printed "%.*e" text by one, carrying.
bool nextUp(char* text) {
  char* start = text + (*text == '-' ? 1 : 0);
  char* e = std::strchr(start, 'e');
  if (!e) return false;
  char* p = e - 1;
  for (; p >= start; --p) {
    if (*p == '.') continue;
    if (*p != '9') {
      ++*p;
      return true;
    }
    *p = '0';
  }
  // All nines: 9.99e+04 becomes 1.00e+05.
  *start = '1';
  const int exponent = std::atoi(e + 1) + 1;
  std::snprintf(e, 16, "e%+03d", exponent);
  return true;
}

template <typename F>
F readBack(const char* text) {
  if constexpr (sizeof(F) == sizeof(float)) return std::strtof(text, nullptr);
  else return std::strtod(text, nullptr);
}

// The fewest digits that read back to v, the closest such number to v. Past
// the type's guaranteed digits (15 for double, 6 for float) the rounding of
// v to that many digits is the shortest number padded with zeros, so most
// values need one or two tries; subnormals have wider gaps and count up.
template <typename F>
void shortestDigits(F v, Digits& out) {
  constexpr bool single = sizeof(F) == sizeof(float);
  constexpr int guaranteed = single ? 6 : 15, most = single ? 9 : 17;
  const int first = std::fabs(v) < (single ? 1.17549435e-38 : 2.2250738585072014e-308) ? 1 : guaranteed;
  int exp2 = 0;
  const bool powerOfTwo = std::frexp(v, &exp2) == (v < 0 ? -0.5 : 0.5);
  for (int n = first; n < most; ++n) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", n - 1, static_cast<double>(v));
    if (readBack<F>(buf) == v) return printed(static_cast<double>(v), n, out);
    // Below a power of two the values lie twice as close: the nearest n-digit
    // number may fall under v's interval while the one above it is inside.
    if (powerOfTwo && std::fabs(readBack<F>(buf)) < std::fabs(v) && nextUp(buf) && readBack<F>(buf) == v)
      return split(buf, out);
  }
  printed(static_cast<double>(v), most, out);
}

void appendExponent(std::string& s, int e) {
  s += 'e';
  s += e < 0 ? '-' : '+';
  const int a = e < 0 ? -e : e;
  if (a < 10) s += '0';
  s += std::to_string(a);
}

std::string scientific(bool negative, const Digits& x) {
  std::string s = negative ? "-" : "";
  s += x.d[0];
  if (x.count > 1) {
    s += '.';
    s.append(x.d + 1, static_cast<std::size_t>(x.count - 1));
  }
  appendExponent(s, x.exponent);
  return s;
}

// The fixed form. A whole number is written out exactly, as %.0f does: the
// same length as the shortest digits padded with zeros.
std::string fixed(double v, const Digits& x) {
  std::string s = std::signbit(v) ? "-" : "";
  const int k = x.count, e = x.exponent;
  if (e >= k - 1) {
    char buf[320];
    std::snprintf(buf, sizeof buf, "%.0f", std::fabs(v));
    s += buf;
  } else if (e < 0) {
    s += "0.";
    s.append(static_cast<std::size_t>(-e - 1), '0');
    s.append(x.d, static_cast<std::size_t>(k));
  } else {
    s.append(x.d, static_cast<std::size_t>(e + 1));
    s += '.';
    s.append(x.d + e + 1, static_cast<std::size_t>(k - e - 1));
  }
  return s;
}

template <typename F>
bool special(F v, std::string& out) {
  if (std::isnan(v)) out = std::signbit(v) ? "-nan" : "nan";
  else if (std::isinf(v)) out = v < 0 ? "-inf" : "inf";
  else if (v == 0) out = std::signbit(v) ? "-0" : "0";
  else return false;
  return true;
}

template <typename F>
std::string shortest(F v) {
  std::string s;
  if (special(v, s)) return s;
  Digits x;
  shortestDigits(v, x);
  std::string e = scientific(std::signbit(v), x);
  // A whole number longer than the scientific form needs no writing out.
  if (x.exponent >= x.count - 1 && static_cast<std::size_t>(x.exponent + 1 + std::signbit(v)) > e.size()) return e;
  std::string f = fixed(static_cast<double>(v), x);
  return f.size() <= e.size() ? f : e;  // a tie goes to the fixed form
}

bool startsWithNoCase(std::string_view s, const char* word) {
  const std::size_t n = std::strlen(word);
  if (s.size() < n) return false;
  for (std::size_t i = 0; i < n; ++i)
    if ((s[i] | 0x20) != word[i]) return false;
  return true;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Whether the text (after an optional minus) is one from_chars reads whole.
bool wellFormed(std::string_view s) {
  if (!s.empty() && s[0] == '-') s.remove_prefix(1);
  if (s.empty()) return false;
  if (startsWithNoCase(s, "inf")) return s.size() == 3 || (s.size() == 8 && startsWithNoCase(s, "infinity"));
  if (startsWithNoCase(s, "nan")) {
    s.remove_prefix(3);
    if (s.empty()) return true;
    if (s.front() != '(' || s.back() != ')') return false;
    for (char c : s.substr(1, s.size() - 2))
      if (!isDigit(c) && !((c | 0x20) >= 'a' && (c | 0x20) <= 'z') && c != '_') return false;
    return true;
  }
  std::size_t i = 0, digits = 0;
  while (i < s.size() && isDigit(s[i])) ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && isDigit(s[i])) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    const std::size_t start = i;
    while (i < s.size() && isDigit(s[i])) ++i;
    if (i == start) return false;
  }
  return i == s.size();
}

template <typename F>
bool parse(std::string_view text, F& out) {
  if (!wellFormed(text)) return false;
  const std::string copy(text);  // strtod wants the text closed by a zero
  errno = 0;
  const F v = readBack<F>(copy.c_str());
  // Too large, or so small that it reads as zero: out of range, as from_chars says.
  if (errno == ERANGE && (std::isinf(v) || v == 0)) return false;
  out = v;
  return true;
}

}  // namespace

namespace portable {

std::string shortestText(double v) { return shortest(v); }
std::string shortestText(float v) { return shortest(v); }

std::string shortestScientific(double v) {
  if (std::isnan(v) || std::isinf(v)) return shortest(v);
  Digits x;
  if (v == 0) x.d[0] = '0', x.count = 1, x.exponent = 0;
  else shortestDigits(v, x);
  return scientific(std::signbit(v), x);
}

bool parseNumber(std::string_view text, double& out) { return parse(text, out); }
bool parseNumber(std::string_view text, float& out) { return parse(text, out); }

}  // namespace portable

#if defined(__cpp_lib_to_chars) && !defined(__EMSCRIPTEN__)

namespace {
template <typename F>
std::string libraryText(F v, std::chars_format format = std::chars_format::general, bool shortest = true) {
  char buf[400];
  const auto r = shortest && format == std::chars_format::general ? std::to_chars(buf, buf + sizeof buf, v)
                                                                   : std::to_chars(buf, buf + sizeof buf, v, format);
  return std::string(buf, r.ptr);
}
template <typename F>
bool libraryParse(std::string_view text, F& out) {
  F v{};
  const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return false;
  out = v;
  return true;
}
}  // namespace

std::string shortestText(double v) { return libraryText(v); }
std::string shortestText(float v) { return libraryText(v); }
std::string shortestScientific(double v) { return libraryText(v, std::chars_format::scientific, false); }
bool parseNumber(std::string_view text, double& out) { return libraryParse(text, out); }
bool parseNumber(std::string_view text, float& out) { return libraryParse(text, out); }

#else

std::string shortestText(double v) { return portable::shortestText(v); }
std::string shortestText(float v) { return portable::shortestText(v); }
std::string shortestScientific(double v) { return portable::shortestScientific(v); }
bool parseNumber(std::string_view text, double& out) { return portable::parseNumber(text, out); }
bool parseNumber(std::string_view text, float& out) { return portable::parseNumber(text, out); }

#endif

std::string scientificText(double v, int significant) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*e", significant - 1, v);
  return buf;
}

}  // namespace engine
