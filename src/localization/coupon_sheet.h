#pragma once
// The coupon sheet: tab-separated text whose first line holds the current
// code and its gem reward. Anything else on the line, and any later line, is
// ignored. A sheet that does not say both plainly is refused whole.
#include <optional>
#include <string>
#include <string_view>

namespace localization {

struct Coupon {
  std::string code;
  int reward = 0;  // gems
};

// Codes are typed by hand: longer ones are not a code.
inline constexpr std::size_t kMaxCouponCodeBytes = 64;
// A reward beyond this is a typing slip in the sheet, not a gift.
inline constexpr int kMaxCouponReward = 1000000;

// The coupon of `sheet`, or nothing when the first line lacks a second field,
// the code is empty, too long or holds control characters, or the reward is
// not a whole number from 0 to kMaxCouponReward (white space around it allowed).
std::optional<Coupon> parseCouponSheet(std::string_view sheet);

}  // namespace localization
