#include "core/stored_value.h"

#include <cmath>
#include <stdexcept>

#include "engine/float_text.h"
#include "platform/settings_store.h"

namespace core {

namespace {
platform::SettingsStore* gStore = nullptr;
}

platform::SettingsStore& saveStore() {
  if (!gStore) throw std::logic_error("no settings store is open: the app sets one before any scene loads");
  return *gStore;
}
void setSaveStore(platform::SettingsStore* store) { gStore = store; }
bool hasSaveStore() { return gStore != nullptr; }

std::string doubleToText(double v) { return engine::shortestText(v); }

bool textToDouble(std::string_view text, double& out) {
  if (text.empty()) return false;
  if (text.front() == '+') text.remove_prefix(1);  // the number reader takes no leading plus
  return engine::parseNumber(text, out);
}

StoredInt::operator int() const { return gStore->getInt(key_, def_); }
StoredInt& StoredInt::operator=(int v) { gStore->setInt(key_, v); return *this; }

StoredFloat::operator float() const { return gStore->getFloat(key_, def_); }
StoredFloat& StoredFloat::operator=(float v) { gStore->setFloat(key_, v); return *this; }

StoredDouble::operator double() const { return gStore->getNumberText(key_, def_); }
StoredDouble& StoredDouble::operator=(double v) {
  gStore->setNumberText(key_, v);
  return *this;
}

StoredString::operator std::string() const { return gStore->getString(key_, def_); }
StoredString& StoredString::operator=(const std::string& v) { gStore->setString(key_, v); return *this; }

}  // namespace core
