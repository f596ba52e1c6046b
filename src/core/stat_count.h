#pragma once
// Lifetime statistics: counted where the thing happens, never worked out
// again from other keys. A count at the 32-bit limit stays there.
#include <climits>
#include <cmath>

#include "core/data_ctrl.h"

namespace stats {

inline void count(core::StoredInt DataCtrl::*key, int n = 1) {
  DataCtrl* d = DataCtrl::dataCtrl;
  if (!d || n <= 0) return;
  const long long now = static_cast<long long>((d->*key).get()) + n;
  (d->*key) = static_cast<int>(now > INT_MAX ? INT_MAX : now);
}

// An amount earned; nothing that is not a finite gain is added.
inline void earn(core::StoredDouble DataCtrl::*key, double amount) {
  DataCtrl* d = DataCtrl::dataCtrl;
  if (!d || !(amount > 0) || !std::isfinite(amount)) return;
  const double now = (d->*key).get() + amount;
  if (std::isfinite(now)) (d->*key) = now;
}

}  // namespace stats
