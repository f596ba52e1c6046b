/*
 * Checks stored values against the kind and range of their key, and takes the failing ones out of
 * the store's memory. unsoundReason only judges one value, and an empty answer means it is sound;
 * dropUnsoundValues applies it to each row of the key table. Ranges are chosen by key name, so
 * renaming a key can change its rule.
 */
#include "core/save_ranges.h"

#include <cmath>
#include <cstring>

#include "platform/settings_store.h"

namespace core {

namespace {

bool contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

// The whole-number range of an int key: levels and counts are never
// negative, indices stay inside the tables they index.
void intRange(const std::string& key, long long& lo, long long& hi) {
  // An int key that matches no rule keeps the full 32-bit range. The first match wins, so exact
  // names must stay above the patterns: "playerLv" gets 1..1000, and would get only a lower bound
  // of 0 if the "Lv" test came first.
  lo = INT32_MIN;
  hi = INT32_MAX;
  if (key == "playerLv") { lo = 1; hi = 1000; }
  else if (key == "currentDumbbell") { lo = 0; hi = 59; }
  else if (key == "currentHair" || key == "currentCostume" || key == "currentShose") { lo = 0; hi = 27; }
  else if (key == "Language") { lo = -1; hi = 9; }
  else if (key == "notation") { lo = 0; hi = 2; }
  else if (key == "reduceMotion" || key == "frameCap") { lo = 0; hi = 1; }
  else if (key.starts_with("stat")) lo = 0;
  else if (key.ends_with("Probability")) { lo = 0; hi = 1000; }  // per mille
  else if (key == "gem" || key == "playTime" || contains(key, "Lv") || contains(key, "Sum") ||
           key == "achievePlayTime")
    lo = 0;
}

// Amounts the game never lets fall below zero.
bool neverNegative(const std::string& key) {
  return key == "gold" || key == "currentExp" || key == "playerPower" || key == "playerMaxHp" ||
         key == "playerRestoreHp" || contains(key, "Cost") || key.starts_with("stat");
}

}  // namespace

std::string unsoundReason(const SaveKey& k, const platform::StoreValue& v) {
  using K = platform::StoreValue::Kind;
  switch (k.kind) {
    case SaveKey::Kind::Int: {
      if (v.kind != K::Int) return "not a whole number";
      long long lo, hi;
      intRange(k.key, lo, hi);
      // Both ends are allowed: a playerLv of 1000 passes, and 1001 gives "1001 is outside
      // 1..1000".
      if (v.i < lo || v.i > hi)
        return std::to_string(v.i) + " is outside " + std::to_string(lo) + ".." + std::to_string(hi);
      return {};
    }
    case SaveKey::Kind::Float:
      if (v.kind != K::Float) return "not a number";
      if (!std::isfinite(v.f)) return "not a finite number";
      return {};
    case SaveKey::Kind::Double: {
      double d = 0;
      if (v.kind != K::String || !v.number(d)) return "not a number";
      // This has to come before the sign test, because NaN < 0 is false and NaN would pass it.
      if (!std::isfinite(d)) return "not a finite number";
      if (d < 0 && neverNegative(k.key)) return "negative";
      return {};
    }
    case SaveKey::Kind::String:
      if (v.kind != K::String) return "not a text";
      // An empty text is sound. The length is tested first, so the NUL search below scans at most
      // 1024 bytes.
      if (v.text().size() > kMaxStoredTextBytes) return "a text of " + std::to_string(v.text().size()) + " bytes";
      if (std::memchr(v.text().data(), 0, v.text().size())) return "a text with a NUL byte";
      return {};
  }
  return {};
}

std::vector<std::string> dropUnsoundValues(platform::SettingsStore& store) {
  std::vector<std::string> dropped;
  for (const SaveKey& k : allSaveKeys()) {
    const platform::StoreValue* v = store.find(k.key);
    // A key the store does not hold already reads as its default.
    if (!v) continue;
    std::string why = unsoundReason(k, *v);
    if (why.empty()) continue;
    // The line is built before the key is forgotten, and `v` is not used after that. The loop
    // walks the key table, not the store, so removing a key does not disturb it.
    dropped.push_back(k.key + ": " + why);
    store.forget(k.key);
  }
  return dropped;
}

}  // namespace core
