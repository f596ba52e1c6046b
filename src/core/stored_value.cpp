/*
 * Connects the stored properties to one global settings store. Each property finds its value
 * through StoredKey, which remembers the place until the store's layout number changes. Reads fall
 * back to the default when the key is missing or has another kind; writes go straight into the
 * remembered place, or through the store's setter when the key is new. A store must be set before
 * a property is read or written, since only saveStore checks for one.
 */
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
  // Only one plus is removed: "+5" is read as "5", while "++5" still has a plus and fails.
  if (text.front() == '+') text.remove_prefix(1);  // the number reader takes no leading plus
  return engine::parseNumber(text, out);
}

platform::StoreValue* StoredKey::value() const {
  const std::uint64_t now = gStore->layout();
  // A missing key is remembered too: the null place is kept until the layout changes, so repeated
  // reads of an unwritten key do no new lookup.
  if (layout_ != now) {
    at_ = gStore->findValue(key_);
    layout_ = now;
  }
  return at_;
}

namespace {
using Kind = platform::StoreValue::Kind;

// The kept place for a write when the key is there already, else null (the
// store then adds the key, which changes its layout).
platform::StoreValue* writable(const StoredKey& k, Kind kind) {
  platform::StoreValue* v = k.value();
  if (!v) return nullptr;
  // The kind is replaced together with the value, so a key held with another kind takes the
  // property's kind on its first write. The caller must store the value right after this, because
  // the key is already marked as written.
  v->kind = kind;
  gStore->markWritten(*v);
  return v;
}
}  // namespace

StoredInt::operator int() const {
  const platform::StoreValue* v = key_.value();
  return v && v->kind == Kind::Int ? v->i : def_;
}
StoredInt& StoredInt::operator=(int v) {
  if (platform::StoreValue* at = writable(key_, Kind::Int)) at->i = v;
  else gStore->setInt(key_.name(), v);
  return *this;
}

StoredFloat::operator float() const {
  const platform::StoreValue* v = key_.value();
  return v && v->kind == Kind::Float ? v->f : def_;
}
StoredFloat& StoredFloat::operator=(float v) {
  if (platform::StoreValue* at = writable(key_, Kind::Float)) at->f = v;
  else gStore->setFloat(key_.name(), v);
  return *this;
}

StoredDouble::operator double() const {
  const platform::StoreValue* v = key_.value();
  double out;
  // `out` is set only when the text parses, so the order of these tests matters; text that is no
  // number reads as the default.
  return v && v->kind == Kind::String && v->number(out) ? out : def_;
}
StoredDouble& StoredDouble::operator=(double v) {
  if (platform::StoreValue* at = writable(key_, Kind::String)) at->setNumberText(v);
  else gStore->setNumberText(key_.name(), v);
  return *this;
}

StoredString::operator std::string() const {
  const platform::StoreValue* v = key_.value();
  return v && v->kind == Kind::String ? v->text() : std::string(def_);
}
StoredString& StoredString::operator=(const std::string& v) {
  if (platform::StoreValue* at = writable(key_, Kind::String)) at->setText(v);
  else gStore->setString(key_.name(), v);
  return *this;
}

}  // namespace core
