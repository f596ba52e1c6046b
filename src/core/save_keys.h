#pragma once
// The table of every stored key of the game, with its kind and default: one
// source for the properties, the headless runner's print-out, tests and tools.
#include <string>
#include <vector>

namespace platform {
class SettingsStore;
}

namespace core {

struct SaveKey {
  enum class Kind { Int, Float, Double, String } kind;
  std::string key;
  std::string owner;        // "DataCtrl", "ItemManager" or "BJChallengeManager"
  int intDefault = 0;
  float floatDefault = 0;
  double doubleDefault = 0;
  std::string stringDefault;
};

const std::vector<SaveKey>& allSaveKeys();
const SaveKey* findSaveKey(const std::string& key);

// The value as the store holds it now (the default where never written),
// doubles in the same shortest round-trip text the store writes.
std::string currentValueText(const platform::SettingsStore& store, const SaveKey& k);
// Writes a value given as text with the key's kind; false when it does not parse.
bool setValueFromText(platform::SettingsStore& store, const SaveKey& k, const std::string& text);

// Grade letters in grade order (index 0 first), the suffixes of the item keys.
extern const char* const kGradeSuffix[28];

}  // namespace core
