#pragma once
// Which stored values the game can ever hold: finite numbers, no negative
// balances, counts or levels, indices inside their tables. A loaded save and
// an imported one are checked against the same rules.
#include <string>
#include <vector>

#include "core/save_keys.h"

namespace platform {
class SettingsStore;
struct StoreValue;
}  // namespace platform

namespace core {

// Why `v` is not a value the game ever stores under `k` (empty when it is).
std::string unsoundReason(const SaveKey& k, const platform::StoreValue& v);
// Longest text a string key holds (the coupon code).
inline constexpr size_t kMaxStoredTextBytes = 1024;

// Leaves every unsound value of a known key out of memory, so the key reads
// as its default; the file keeps it until the game writes the key again.
// Returns one "key: why" line per value left out.
std::vector<std::string> dropUnsoundValues(platform::SettingsStore& store);

}  // namespace core
