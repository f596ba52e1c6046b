// Any answer from the coupon address: refused or a sane coupon, never a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "localization/coupon_sheet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto c = localization::parseCouponSheet(text)) {
    if (c->code.empty() || c->code.size() > localization::kMaxCouponCodeBytes) std::abort();
    if (c->reward < 0 || c->reward > localization::kMaxCouponReward) std::abort();
  }
  return 0;
}
