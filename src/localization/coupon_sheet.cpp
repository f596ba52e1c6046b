/*
 * Cuts the first line of a sheet at its tabs, then checks the code and the gem reward, returning
 * nothing at the first rule broken. Only the reward is trimmed; spaces around the code stay part
 * of it.
 */
#include "localization/coupon_sheet.h"

namespace localization {

namespace {
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  return s;
}
}  // namespace

std::optional<Coupon> parseCouponSheet(std::string_view sheet) {
  std::string_view line = sheet.substr(0, sheet.find('\n'));
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  const size_t tab = line.find('\t');
  if (tab == std::string_view::npos) return std::nullopt;
  const std::string_view code = line.substr(0, tab);
  std::string_view rest = line.substr(tab + 1);
  rest = trimmed(rest.substr(0, rest.find('\t')));

  if (code.empty() || code.size() > kMaxCouponCodeBytes) return std::nullopt;
  for (char c : code)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return std::nullopt;
  if (rest.empty()) return std::nullopt;
  long long reward = 0;
  for (char c : rest) {
    if (c < '0' || c > '9') return std::nullopt;  // a sign, a fraction or a word
    reward = reward * 10 + (c - '0');
    // Testing after each digit bounds the sum: the largest value reached is 1000000 * 10 + 9, so a
    // long run of digits cannot overflow and the cast to int below is exact.
    if (reward > kMaxCouponReward) return std::nullopt;
  }
  return Coupon{std::string(code), static_cast<int>(reward)};
}

}  // namespace localization
