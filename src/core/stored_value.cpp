#include "core/stored_value.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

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

std::string doubleToText(double v) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

bool textToDouble(std::string_view text, double& out) {
  if (text.empty()) return false;
  const char* b = text.data();
  const char* e = b + text.size();
  if (*b == '+') ++b;  // from_chars takes no leading plus
  double v = 0;
  auto r = std::from_chars(b, e, v);
  if (r.ec != std::errc() || r.ptr != e) return false;
  out = v;
  return true;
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
