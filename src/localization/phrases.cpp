#include "localization/phrases.h"

#include <optional>

#include "core/data_ctrl.h"
#include "localization/language_manager.h"

namespace phrases {

namespace {

// Column order of the table.
enum Language { kKo, kEn, kJa, kZh, kRu, kEs, kFr, kUk, kVi, kPt };

// Rows at the end of the table that only these helpers read.
constexpr int kDayWordBefore = 304;  // "Day" before the day number (en, fr, vi; zh "第")
constexpr int kTimesOne = 305;       // the count unit after a number in the singular
constexpr int kTimesFew = 306;       // the count unit after 2-4, 22-24 ... (ru, uk)
constexpr int kGoldAfterAmount = 307;
constexpr int kDumbbellChallenge = 308;  // the challenge's name before its level

constexpr int kDaySuffix = 135;
constexpr int kDayClaimed = 185;
constexpr int kTimes = 26;
constexpr int kMultiplierSuffix = 25;
constexpr int kGold = 18;

const std::string& t(int n) { return LanguageManager::textOf(n); }

// The same index LanguageManager builds its texts for.
int language() { return DataCtrl::dataCtrl ? static_cast<int>(DataCtrl::dataCtrl->Language) : kEn; }

enum class Plural { One, Few, Many };

Plural pluralOf(unsigned long long n, int lang) {
  switch (lang) {
    case kRu:
    case kUk:
      if (n % 10 == 1 && n % 100 != 11) return Plural::One;
      if (n % 10 >= 2 && n % 10 <= 4 && (n % 100 < 12 || n % 100 > 14)) return Plural::Few;
      return Plural::Many;
    case kEn:
    case kEs:
    case kPt:
      return n == 1 ? Plural::One : Plural::Many;
    case kFr:
      return n <= 1 ? Plural::One : Plural::Many;
    default:  // ko, ja, zh and vi have no plural
      return Plural::Many;
  }
}

unsigned long long magnitude(long long n) {
  return n < 0 ? 0ULL - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
}

// Text 26 and its forms; any other unit (minutes, hours) does not inflect.
const std::string& unitFor(unsigned long long n, int unitText, int lang) {
  if (unitText != kTimes) return t(unitText);
  switch (pluralOf(n, lang)) {
    case Plural::One: return t(kTimesOne);
    case Plural::Few: return t(kTimesFew);
    case Plural::Many: break;
  }
  return t(kTimes);
}

// What stands before the message of text 185, and before text 135 in the
// languages that read it: the number alone, or the day word and the number.
std::string dayLead(int day, int lang) {
  const std::string n = std::to_string(day);
  switch (lang) {
    case kEn:
    case kFr:
    case kVi: return t(kDayWordBefore) + " " + n;
    case kZh: return t(kDayWordBefore) + n;
    default: return n;
  }
}

bool dayWordFirst(int lang) { return lang == kEn || lang == kFr || lang == kVi; }

// The last two digits of a formatted whole amount ("1A 2,345" -> 45), which
// decide its plural form, or nothing when it is not whole ("3.6"). An amount
// that ends in a unit letter ("12A") is a round multiple of 10^4: 0.
std::optional<unsigned long long> lastTwoDigits(const std::string& amount) {
  if (amount.find('.') != std::string::npos) return std::nullopt;
  std::string digits;
  for (auto it = amount.rbegin(); it != amount.rend() && digits.size() < 2; ++it) {
    if (*it == ',') continue;
    if (*it < '0' || *it > '9') break;
    digits.insert(digits.begin(), *it);
  }
  if (!digits.empty()) return std::stoull(digits);
  if (amount.find_first_of("0123456789") != std::string::npos) return 0;
  return std::nullopt;
}

}  // namespace

std::string dayLabel(int day) {
  const int lang = language();
  return dayWordFirst(lang) ? dayLead(day, lang) : dayLead(day, lang) + t(kDaySuffix);
}

std::string dayClaimedLine(int day) { return dayLead(day, language()) + t(kDayClaimed); }

std::string countLabel(long long count, int unitText) {
  return std::to_string(count) + unitFor(magnitude(count), unitText, language());
}

std::string dumbbellReadyTitle(int count) {
  const int lang = language();
  // Korean, Japanese and Chinese read "덤벨 x10회 도전"; the rest name the challenge first.
  if (lang == kKo || lang == kJa || lang == kZh)
    return t(2) + " x" + std::to_string(count) + t(kTimes) + " " + t(6);
  return t(kDumbbellChallenge) + " x" + std::to_string(count);
}

std::string goldAmountLabel(const std::string& amount) {
  const int lang = language();
  // Russian and Ukrainian put gold in the genitive after a number.
  return amount + " " + t(lang == kRu || lang == kUk ? kGoldAfterAmount : kGold);
}

const char* colon() { return language() == kFr ? " : " : ": "; }

std::string labelValue(int labelText, const std::string& value) { return t(labelText) + colon() + value; }

std::string multiplierLabel(const std::string& value, int suffixText) {
  const int lang = language();
  switch (lang) {
    case kKo:
    case kJa:
    case kZh:
    case kVi:
      return value + t(suffixText);  // the suffix already says "times"
    case kRu:
    case kUk:
      // Text 25 is the form after a fraction; a whole number takes the count forms.
      if (suffixText == kMultiplierSuffix) {
        if (auto whole = lastTwoDigits(value)) return value + unitFor(*whole, kTimes, lang);
      }
      return value + t(suffixText);
    default:
      return "x" + value + t(suffixText);
  }
}

}  // namespace phrases
