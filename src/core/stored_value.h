#pragma once
// Properties that read their key from the settings store on every access and
// write it at once, so game code reads `dataCtrl->gold += reward;` and nothing
// caches a stored value across frames.
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {
class SettingsStore;
struct StoreValue;
}

namespace core {

// A property's key and where its value sits in the store's memory. The place
// is looked up once and kept while the store's keys stay as they are, so a
// read costs no hashing of the key; the value itself is read from the store
// every time.
class StoredKey {
 public:
  constexpr explicit StoredKey(const char* key) : key_(key) {}
  const char* name() const { return key_; }
  // The key's value in the current store, or null when it holds none.
  platform::StoreValue* value() const;

 private:
  const char* key_;
  mutable platform::StoreValue* at_ = nullptr;
  mutable std::uint64_t layout_ = 0;  // layouts start at 1: nothing kept yet
};

// The store every stored property uses; set once by the app (or a test).
platform::SettingsStore& saveStore();
void setSaveStore(platform::SettingsStore* store);
bool hasSaveStore();

// Doubles are kept as their shortest round-trip decimal text.
std::string doubleToText(double v);
// Parses the whole text as a number; false when it is not one.
bool textToDouble(std::string_view text, double& out);

class StoredInt {
 public:
  constexpr StoredInt(const char* key, int def) : key_(key), def_(def) {}
  StoredInt(const StoredInt&) = delete;
  StoredInt& operator=(const StoredInt& o) { return *this = static_cast<int>(o); }
  operator int() const;
  StoredInt& operator=(int v);
  StoredInt& operator+=(int v) { return *this = static_cast<int>(*this) + v; }
  StoredInt& operator-=(int v) { return *this = static_cast<int>(*this) - v; }
  StoredInt& operator++() { return *this += 1; }
  StoredInt& operator--() { return *this -= 1; }
  int operator++(int) { int old = *this; *this += 1; return old; }
  int operator--(int) { int old = *this; *this -= 1; return old; }
  int get() const { return *this; }
  const char* key() const { return key_.name(); }
  int defaultValue() const { return def_; }

 private:
  StoredKey key_;
  int def_;
};

class StoredFloat {
 public:
  constexpr StoredFloat(const char* key, float def) : key_(key), def_(def) {}
  StoredFloat(const StoredFloat&) = delete;
  StoredFloat& operator=(const StoredFloat& o) { return *this = static_cast<float>(o); }
  operator float() const;
  StoredFloat& operator=(float v);
  StoredFloat& operator+=(float v) { return *this = static_cast<float>(*this) + v; }
  StoredFloat& operator-=(float v) { return *this = static_cast<float>(*this) - v; }
  float get() const { return *this; }
  const char* key() const { return key_.name(); }
  float defaultValue() const { return def_; }

 private:
  StoredKey key_;
  float def_;
};

class StoredDouble {
 public:
  constexpr StoredDouble(const char* key, double def) : key_(key), def_(def) {}
  StoredDouble(const StoredDouble&) = delete;
  StoredDouble& operator=(const StoredDouble& o) { return *this = static_cast<double>(o); }
  operator double() const;
  StoredDouble& operator=(double v);
  StoredDouble& operator+=(double v) { return *this = static_cast<double>(*this) + v; }
  StoredDouble& operator-=(double v) { return *this = static_cast<double>(*this) - v; }
  StoredDouble& operator*=(double v) { return *this = static_cast<double>(*this) * v; }
  StoredDouble& operator/=(double v) { return *this = static_cast<double>(*this) / v; }
  double get() const { return *this; }
  const char* key() const { return key_.name(); }
  double defaultValue() const { return def_; }

 private:
  StoredKey key_;
  double def_;
};

class StoredString {
 public:
  StoredString(const char* key, const char* def) : key_(key), def_(def) {}
  StoredString(const StoredString&) = delete;
  StoredString& operator=(const StoredString& o) { return *this = static_cast<std::string>(o); }
  operator std::string() const;
  StoredString& operator=(const std::string& v);
  std::string get() const { return *this; }
  bool operator==(const std::string& o) const { return get() == o; }
  const char* key() const { return key_.name(); }
  const char* defaultValue() const { return def_; }

 private:
  StoredKey key_;
  const char* def_;
};

}  // namespace core
