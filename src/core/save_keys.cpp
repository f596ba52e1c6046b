/*
 * Builds one table of key rows from the .inc lists and uses each row's kind to turn stored values
 * into text and text back into stored values. The table is made on the first call and never
 * changes afterwards, so the pointers that findSaveKey hands out stay good. currentValueText and
 * setValueFromText are the two directions of the same conversion and must agree for every kind.
 */
#include "core/save_keys.h"

#include <charconv>
#include <unordered_map>

#include "core/stored_value.h"
#include "engine/float_text.h"
#include "platform/settings_store.h"

namespace core {

const char* const kGradeSuffix[28] = {"E", "D", "C", "B", "A", "AA", "S", "SS", "R", "RR", "L", "LL", "M", "MM",
                                      "U", "UU", "Z", "ZZ", "O", "OO", "V", "VV", "X", "XX", "Y", "YY", "W", "WW"};

namespace {
std::vector<SaveKey> buildTable() {
  std::vector<SaveKey> t;
  std::string owner = "DataCtrl";
// The macros read the local `owner` at the point where a list is included, so each assignment has
// to come before its include. The columns follow SaveKey's member order; the defaults of the other
// kinds stay zero or empty.
#define SAVE_INT(name, def) t.push_back({SaveKey::Kind::Int, #name, owner, def, 0, 0, {}});
#define SAVE_FLOAT(name, def) t.push_back({SaveKey::Kind::Float, #name, owner, 0, static_cast<float>(def), 0, {}});
#define SAVE_DOUBLE(name, def) t.push_back({SaveKey::Kind::Double, #name, owner, 0, 0, static_cast<double>(def), {}});
#define SAVE_STRING(name, def) t.push_back({SaveKey::Kind::String, #name, owner, 0, 0, 0, def});
#include "core/data_ctrl_keys.inc"
  owner = "ItemManager";
#include "core/item_keys.inc"
  owner = "BJChallengeManager";
#include "core/bj_keys.inc"
#undef SAVE_INT
#undef SAVE_FLOAT
#undef SAVE_DOUBLE
#undef SAVE_STRING
  return t;
}
}  // namespace

const std::vector<SaveKey>& allSaveKeys() {
  static const std::vector<SaveKey> table = buildTable();
  return table;
}

const SaveKey* findSaveKey(const std::string& key) {
  static const std::unordered_map<std::string, const SaveKey*> index = [] {
    std::unordered_map<std::string, const SaveKey*> m;
    // If two rows share a key, the later one wins here, while the table still holds both.
    for (auto& k : allSaveKeys()) m[k.key] = &k;
    return m;
  }();
  auto it = index.find(key);
  return it == index.end() ? nullptr : it->second;
}

namespace {
std::string floatText(float f) { return engine::shortestText(f); }
}  // namespace

std::string currentValueText(const platform::SettingsStore& store, const SaveKey& k) {
  switch (k.kind) {
    case SaveKey::Kind::Int: return std::to_string(store.getInt(k.key, k.intDefault));
    case SaveKey::Kind::Float: return floatText(store.getFloat(k.key, k.floatDefault));
    case SaveKey::Kind::Double: return doubleToText(store.getNumberText(k.key, k.doubleDefault));
    case SaveKey::Kind::String: return store.getString(k.key, k.stringDefault);
  }
  return {};
}

bool setValueFromText(platform::SettingsStore& store, const SaveKey& k, const std::string& text) {
  const char* b = text.data();
  const char* e = b + text.size();
  switch (k.kind) {
    case SaveKey::Kind::Int: {
      int v = 0;
      auto r = std::from_chars(b, e, v);
      // Parsing stops at the first character that does not fit, so "12x" gives 12 with the end
      // pointer short of the text and is refused. Empty text and numbers too large for an int are
      // refused through the error code.
      if (r.ec != std::errc() || r.ptr != e) return false;
      store.setInt(k.key, v);
      return true;
    }
    case SaveKey::Kind::Float: {
      float v = 0;
      if (!engine::parseNumber(text, v)) return false;
      store.setFloat(k.key, v);
      return true;
    }
    case SaveKey::Kind::Double: {
      double v = 0;
      // A leading plus passes here, so "+5" is taken for a double but refused for an int.
      if (!textToDouble(text, v)) return false;
      store.setNumberText(k.key, v);
      return true;
    }
    case SaveKey::Kind::String: store.setString(k.key, text); return true;
  }
  return false;
}

}  // namespace core
