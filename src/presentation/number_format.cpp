#include "presentation/number_format.h"

#include <algorithm>
#include <charconv>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "core/data_ctrl.h"
#include "engine/float_text.h"

namespace presentation {

namespace {

// Units 27 to 52 repeat 1 to 26 with a second part: the letter doubled, or the
// prefix word in front.
constexpr UnitList kLetterUnits = {
    "", "A", "B", "C", "D", "E", "F", "G", "H",
    "I", "J", "K", "L", "M", "N", "O", "P", "Q",
    "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "AA", "BB", "CC", "DD", "EE", "FF", "GG", "HH", "II",
    "JJ", "KK", "LL", "MM", "NN", "OO", "PP", "QQ", "RR",
    "SS", "TT", "UU", "VV", "WW", "XX", "YY", "ZZ",
};

constexpr UnitList kKoreanUnits = {
    "", "만", "억", "조", "경", "해", "자", "양", "구",
    "간", "정", "재", "극", "항", "아", "사", "승", "기",
    "나", "유", "타", "불", "가", "의", "무", "량", "수",
    "달만", "달억", "달조", "달경", "달해", "달자", "달양", "달구", "달간",
    "달정", "달재", "달극", "달항", "달아", "달사", "달승", "달기", "달나",
    "달유", "달타", "달불", "달가", "달의", "달무", "달량", "달수",
};

constexpr UnitList kCjkUnits = {
    "", "満", "億", "兆", "経", "解", "資", "陽", "九",
    "間", "錠", "再", "極", "項", "亜", "四", "乗", "起",
    "私", "有", "打", "不", "可", "義", "無", "量", "数",
    "走満", "走億", "走兆", "走経", "走解", "走資", "走陽", "走九", "走間",
    "走錠", "走再", "走極", "走項", "走亜", "走四", "走乗", "走起", "走私",
    "走有", "走打", "走不", "走可", "走義", "走無", "走量", "走数",
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Digits written with comma groups of three counted from the right.
std::size_t groupedLength(std::size_t digitCount) {
  return digitCount + (digitCount == 0 ? 0 : (digitCount - 1) / 3);
}

char* writeGrouped(char* out, std::string_view digits) {
  const std::size_t n = digits.size();
  for (std::size_t i = 0; i < n; ++i) {
    *out++ = digits[i];
    const std::size_t left = n - 1 - i;
    if (left > 0 && left % 3 == 0) *out++ = ',';
  }
  return out;
}

char* writeText(char* out, std::string_view unit) {
  std::memcpy(out, unit.data(), unit.size());
  return out + unit.size();
}

// A lower group, 1 to 9999, as "{0:#,###}" writes it: no leading zeros.
std::size_t writeLowerGroup(char* buf, int n) {
  char digits[4];
  std::size_t len = 0;
  do {
    digits[3 - len] = static_cast<char>('0' + n % 10);
    n /= 10;
    ++len;
  } while (n > 0);
  return static_cast<std::size_t>(writeGrouped(buf, std::string_view(digits + 4 - len, len)) - buf);
}

// A whole-number text split into sign and significant digits. Only a plain
// digit string, optionally signed and with a fraction, is accepted.
struct WholeText {
  bool negative = false;
  std::string_view digits;  // no leading zeros; empty for zero
};

bool readWholeText(std::string_view s, WholeText& whole) {
  std::size_t p = 0;
  const std::size_t n = s.size();
  if (p < n && s[p] == '-') {
    whole.negative = true;
    ++p;
  }
  const std::size_t start = p;
  while (p < n && isDigit(s[p])) ++p;
  const std::size_t end = p;
  if (end == start) return false;
  if (p < n) {
    // A fraction is cut off, like every group below the shown ones.
    if (s[p] != '.' || p + 1 == n) return false;
    for (++p; p < n; ++p) {
      if (!isDigit(s[p])) return false;
    }
  }
  std::size_t first = start;
  while (first < end && s[first] == '0') ++first;
  whole.digits = s.substr(first, end - first);
  return true;
}

// ---- numeric patterns ----

// A decimal value 0.d1d2...dn x 10^scale, without trailing zeros.
struct Decimal {
  char d[24];
  int count = 0;
  int scale = 0;
  bool negative = false;
};

void trimTrailingZeros(Decimal& x) {
  while (x.count > 0 && x.d[x.count - 1] == '0') --x.count;
  if (x.count == 0) x.scale = 0;
}

// Rounds to `pos` digits from the left, the digit at `pos` deciding: 5 or
// more rounds up, so halves go away from zero.
void roundAt(Decimal& x, int pos) {
  if (pos < 0) {
    x.count = 0;
  } else if (pos < x.count) {
    int i = pos;
    if (x.d[pos] >= '5') {
      while (i > 0 && x.d[i - 1] == '9') --i;
      if (i > 0) {
        ++x.d[i - 1];
      } else {
        x.d[0] = '1';
        i = 1;
        ++x.scale;
      }
    } else {
      while (i > 0 && x.d[i - 1] == '0') --i;
    }
    x.count = i;
  }
  if (x.count == 0) {
    // Nothing shows "-0".
    x.scale = 0;
    x.negative = false;
  }
}

// Reads to_chars' "d.ddd...e+XX" (or "de-XX") into digits and scale.
void readScientific(const char* p, const char* end, bool negative, Decimal& x) {
  int count = 0;
  x.d[count++] = *p++;
  if (p < end && *p == '.') {
    for (++p; p < end && *p != 'e'; ++p) x.d[count++] = *p;
  }
  int exponent = 0;
  if (p + 2 <= end) {
    const bool below = p[1] == '-';
    for (p += 2; p < end; ++p) exponent = exponent * 10 + (*p - '0');
    if (below) exponent = -exponent;
  }
  while (count > 0 && x.d[count - 1] == '0') --count;
  x.count = count;
  x.scale = count == 0 ? 0 : exponent + 1;
  x.negative = negative;
}

// The runtime keeps only `precision` significant digits of a float before it
// applies a custom pattern (15 for doubles, 7 for floats), rounded exactly
// from the binary value, ties to even.
template <typename F>
void exactDecimal(F value, int precision, Decimal& x) {
  x.negative = std::signbit(value);
  if (value == 0) return;
  const std::string text = engine::scientificText(std::fabs(static_cast<double>(value)), precision);
  readScientific(text.data(), text.data() + text.size(), x.negative, x);
}

constexpr int kDoubleDigits = 15;
constexpr int kFloatDigits = 7;

// The same fifteen digits from the shortest round-trip digits, which are much
// cheaper to get for large exponents. With at most fifteen shortest digits they
// are the answer. With seventeen, no sixteen-digit number lies within the
// double's rounding interval, so the value and its shortest digits sit on the
// same side of every tie. With sixteen, the shortest digits are the closest
// sixteen-digit number to the value, which settles the side unless they are
// the tie itself; only then are the exact digits worked out. Subnormals have
// too few bits for this and take the exact way too.
void decimalFromDouble(double value, Decimal& x) {
  x.negative = std::signbit(value);
  if (value == 0) return;
  if (std::fabs(value) < DBL_MIN) return exactDecimal(value, kDoubleDigits, x);
  const std::string text = engine::shortestScientific(std::fabs(value));
  readScientific(text.data(), text.data() + text.size(), x.negative, x);
  if (x.count <= kDoubleDigits) return;
  if (x.count == kDoubleDigits + 1 && x.d[kDoubleDigits] == '5') return exactDecimal(value, kDoubleDigits, x);
  roundAt(x, kDoubleDigits);
}

void decimalFromInteger(bool negative, std::uint64_t magnitude, Decimal& x) {
  x.negative = negative;
  if (magnitude == 0) return;
  const auto res = std::to_chars(x.d, x.d + sizeof x.d, magnitude);
  x.count = static_cast<int>(res.ptr - x.d);
  x.scale = x.count;
  trimTrailingZeros(x);
}

struct Pattern {
  int minDigits = 1;
  int decimals = 0;
  bool grouped = false;
};

// Longest pattern text: 310 whole digits of a double (one more after rounding
// up), their commas, sign, point and decimal, with room for padding.
constexpr std::size_t kPatternBuffer = 512;
constexpr int kMaxMinDigits = 64;

// Spreads `length` digits at `digits` into comma groups of three, in place
// from the right; the room after them must hold the commas.
std::size_t groupInPlace(char* digits, std::size_t length) {
  const std::size_t grouped = groupedLength(length);
  char* src = digits + length;
  char* dst = digits + grouped;
  int inGroup = 0;
  while (src != dst) {
    if (inGroup == 3) {
      *--dst = ',';
      inGroup = 0;
    }
    *--dst = *--src;
    ++inGroup;
  }
  return grouped;
}

// Writes x (rounded here to the pattern's last place) and returns the length.
std::size_t renderPattern(Decimal& x, Pattern pattern, char* buf) {
  roundAt(x, x.scale + pattern.decimals);
  char* out = buf;
  if (x.negative) *out++ = '-';
  const int minDigits = std::clamp(pattern.minDigits, 1, kMaxMinDigits);
  const int before = std::max(x.scale, 0);
  // Whole part: the pattern's padding zeros, the digits before the point, and
  // zeros for the places the kept digits do not reach.
  const int padding = std::max(minDigits - before, 0);
  std::memset(out, '0', static_cast<std::size_t>(padding));
  char* whole = out;
  out += padding;
  const int kept = std::min(x.count, before);
  std::memcpy(out, x.d, static_cast<std::size_t>(kept));
  out += kept;
  std::memset(out, '0', static_cast<std::size_t>(before - kept));
  out += before - kept;
  if (pattern.grouped) out = whole + groupInPlace(whole, static_cast<std::size_t>(out - whole));
  if (pattern.decimals > 0) {
    *out++ = '.';
    for (int j = 0; j < pattern.decimals; ++j) {
      const int index = x.scale + j;
      *out++ = (index >= 0 && index < x.count) ? x.d[index] : '0';
    }
  }
  return static_cast<std::size_t>(out - buf);
}

// NaN and infinities are written as the runtime's invariant symbols.
template <typename F>
std::size_t renderFloat(F value, Pattern pattern, char* buf) {
  if (std::isnan(value)) {
    std::memcpy(buf, "NaN", 3);
    return 3;
  }
  if (std::isinf(value)) {
    const std::string_view text = value < 0 ? "-Infinity" : "Infinity";
    std::memcpy(buf, text.data(), text.size());
    return text.size();
  }
  Decimal x;
  if constexpr (std::is_same_v<F, double>) {
    decimalFromDouble(value, x);
  } else {
    exactDecimal(value, kFloatDigits, x);
  }
  return renderPattern(x, pattern, buf);
}

template <typename F>
std::string formatFloat(F value, Pattern pattern) {
  char buf[kPatternBuffer];
  return std::string(buf, renderFloat(value, pattern, buf));
}

std::string formatInteger(bool negative, std::uint64_t magnitude, Pattern pattern) {
  Decimal x;
  decimalFromInteger(negative, magnitude, x);
  char buf[kPatternBuffer];
  return std::string(buf, renderPattern(x, pattern, buf));
}

std::uint64_t magnitudeOf(std::int64_t value) {
  return value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
}

}  // namespace

const UnitList& unitListFor(int language) {
  if (language == 0) return kKoreanUnits;
  if (language == 2 || language == 3) return kCjkUnits;
  return kLetterUnits;
}

Notation currentNotation() {
  const DataCtrl* d = DataCtrl::dataCtrl;
  if (!d) return Notation::Units;
  const int n = d->notation;
  return n == 1 ? Notation::Scientific : n == 2 ? Notation::Engineering : Notation::Units;
}

namespace {

// Three significant digits and a power of ten: d.dd e k (scientific) or, with
// k a multiple of three, d.dd / dd.d / ddd (engineering). Digits below the
// third are cut off.
void writeExponent(std::string_view digits, bool sign, Notation notation, std::string& out) {
  const int exponent = static_cast<int>(digits.size()) - 1;
  const int lead = notation == Notation::Engineering ? exponent % 3 + 1 : 1;  // digits before the point
  const int power = exponent - (lead - 1);
  char buf[32];
  char* p = buf;
  if (sign) *p++ = '-';
  for (int i = 0; i < 3; ++i) {
    if (i == lead) *p++ = '.';
    *p++ = digits[static_cast<std::size_t>(i)];
  }
  *p++ = 'e';
  p = std::to_chars(p, buf + sizeof buf, power).ptr;
  out.assign(buf, static_cast<std::size_t>(p - buf));
}

}  // namespace

void ChangeNumber(std::string_view numberToChange, int language, std::string& out) {
  ChangeNumber(numberToChange, language, currentNotation(), out);
}

void ChangeNumber(std::string_view numberToChange, int language, Notation notation, std::string& out) {
  const char* base = out.data();
  if (numberToChange.data() >= base && numberToChange.data() <= base + out.size()) {
    // Shortening a label's own text in place: read from a copy.
    const std::string copy(numberToChange);
    ChangeNumber(copy, language, notation, out);
    return;
  }
  WholeText whole;
  if (!readWholeText(numberToChange, whole)) {
    out.assign(numberToChange);
    return;
  }
  const std::string_view digits = whole.digits;
  const std::size_t length = digits.size();
  const bool sign = whole.negative && length > 0;

  if (length > 4 && notation != Notation::Units) return writeExponent(digits, sign, notation, out);
  if (length <= 4) {
    // "{0:#,###0}": "0", "7", "9,999".
    const std::size_t total = (sign ? 1 : 0) + (length == 0 ? 1 : groupedLength(length));
    out.resize(total);
    char* p = out.data();
    if (sign) *p++ = '-';
    if (length == 0) {
      *p = '0';
    } else {
      writeGrouped(p, digits);
    }
    return;
  }

  const UnitList& unit = unitListFor(language);
  if (length > kLargestDigits) {
    // Past the largest unit: its top four digits, the unit, and the power of
    // ten it stands above the unit by ("9,999ZZ ×10^3"). Cut, never rounded.
    char exponent[8];
    const auto [end, ec] = std::to_chars(exponent, exponent + sizeof exponent, length - kLargestDigits);
    const std::string_view power(exponent, static_cast<std::size_t>(end - exponent));
    constexpr std::string_view kTimesTen = " \xC3\x97" "10^";
    out.resize((sign ? 1 : 0) + groupedLength(4) + unit[kLargestUnit].size() + kTimesTen.size() + power.size());
    char* p = out.data();
    if (sign) *p++ = '-';
    p = writeGrouped(p, digits.substr(0, 4));
    p = writeText(p, unit[kLargestUnit]);
    p = writeText(p, kTimesTen);
    writeText(p, power);
    return;
  }

  // Index of the top group: the number of whole groups of four below it.
  const std::size_t top = (length - 1) / 4;
  const std::size_t topLength = length - 4 * top;
  const std::string_view topDigits = digits.substr(0, topLength);
  const std::string_view next = digits.substr(topLength, 4);
  const int lower = (next[0] - '0') * 1000 + (next[1] - '0') * 100 + (next[2] - '0') * 10 + (next[3] - '0');

  const std::string_view topUnit = unit[top];
  const std::string_view lowerUnit = unit[top - 1];
  char lowerText[8];
  const std::size_t lowerLength = lower > 0 ? writeLowerGroup(lowerText, lower) : 0;

  std::size_t total = (sign ? 1 : 0) + groupedLength(topLength) + topUnit.size();
  if (lower > 0) total += 1 + lowerLength + lowerUnit.size();
  out.resize(total);
  char* p = out.data();
  if (sign) *p++ = '-';
  p = writeGrouped(p, topDigits);
  p = writeText(p, topUnit);
  if (lower > 0) {
    // A zero second group hides everything below the top group.
    *p++ = ' ';
    p = writeText(p, std::string_view(lowerText, lowerLength));
    writeText(p, lowerUnit);
  }
}

std::string ChangeNumber(std::string_view numberToChange, int language) {
  std::string out;
  ChangeNumber(numberToChange, language, out);
  return out;
}

std::string formatWhole(double value, int minDigits) {
  return formatFloat(value, Pattern{minDigits, 0, false});
}

std::string formatWhole(float value, int minDigits) {
  return formatFloat(value, Pattern{minDigits, 0, false});
}

std::string formatWholeInteger(std::int64_t value, int minDigits) {
  return formatInteger(value < 0, magnitudeOf(value), Pattern{minDigits, 0, false});
}

std::string formatWholeUnsigned(std::uint64_t value, int minDigits) {
  return formatInteger(false, value, Pattern{minDigits, 0, false});
}

std::string formatGrouped(double value) { return formatFloat(value, Pattern{1, 0, true}); }

std::string formatGrouped(float value) { return formatFloat(value, Pattern{1, 0, true}); }

std::string formatGroupedInteger(std::int64_t value) {
  return formatInteger(value < 0, magnitudeOf(value), Pattern{1, 0, true});
}

std::string formatGroupedUnsigned(std::uint64_t value) {
  return formatInteger(false, value, Pattern{1, 0, true});
}

std::string formatOneDecimal(double value) { return formatFloat(value, Pattern{1, 1, true}); }

std::string formatOneDecimal(float value) { return formatFloat(value, Pattern{1, 1, true}); }

std::string amountText(double value, int language) {
  char buf[kPatternBuffer];
  const std::size_t length = renderFloat(value, Pattern{1, 0, false}, buf);
  std::string out;
  ChangeNumber(std::string_view(buf, length), language, out);
  return out;
}

void appendAmount(std::string& out, double value, int language) {
  char buf[kPatternBuffer];
  const std::size_t length = renderFloat(value, Pattern{1, 0, false}, buf);
  thread_local std::string shortForm;
  ChangeNumber(std::string_view(buf, length), language, shortForm);
  out += shortForm;
}

void appendAmount(std::string& out, float value, int language) {
  thread_local std::string whole, shortForm;
  whole = formatWhole(value);
  ChangeNumber(whole, language, shortForm);
  out += shortForm;
}

}  // namespace presentation
