/*
 * Keeps settings in a hash map and tracks what the next flush has to write. Setters go through
 * slot(), which finds or adds the entry and marks it dirty before the caller fills in kind and
 * value; getters go through find() and check the kind. Removals are remembered apart from the
 * values, and adding or removing a key renews the layout number, so places kept from findValue()
 * are looked up again.
 */
#include "platform/settings_store.h"

#include <algorithm>
#include <charconv>

#include "engine/float_text.h"

namespace platform {

std::uint64_t KeyLayout::next() {
  // Relaxed order is enough: the atomic add alone makes each number unique, and no other data is
  // handed over through it. The first number is 1.
  static std::atomic<std::uint64_t> last{0};
  return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

StoreValue* SettingsStore::findValue(std::string_view key) {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

const StoreValue* SettingsStore::find(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

int SettingsStore::getInt(std::string_view key, int def) const {
  auto* v = find(key);
  return v && v->kind == StoreValue::Kind::Int ? v->i : def;
}

float SettingsStore::getFloat(std::string_view key, float def) const {
  auto* v = find(key);
  return v && v->kind == StoreValue::Kind::Float ? v->f : def;
}

const std::string* SettingsStore::findString(std::string_view key) const {
  auto* v = find(key);
  return v && v->kind == StoreValue::Kind::String ? &v->text() : nullptr;
}

// Const, yet the first read after setNumberText() fills s_ from d_; later reads return the same
// string.
const std::string& StoreValue::text() const {
  if (textStale_) {
    s_ = engine::shortestText(d_);
    textStale_ = false;
  }
  return s_;
}

void StoreValue::setText(std::string_view t) {
  s_.assign(t);
  hasNumber_ = textStale_ = parsed_ = false;
}

void StoreValue::setNumberText(double v) {
  d_ = v;
  hasNumber_ = textStale_ = parsed_ = true;
}

bool StoreValue::number(double& out) const {
  // An unparsed value has current text, since setNumberText() sets parsed_ along with textStale_.
  // A failed parse counts too, so "abc" is tried only once.
  if (!parsed_) {
    // Parsed once; the whole text must be a number (a leading plus is allowed).
    parsed_ = true;
    const char* b = s_.data();
    const char* e = b + s_.size();
    if (b != e && *b == '+') ++b;
    double v = 0;
    hasNumber_ = !s_.empty() && engine::parseNumber(std::string_view(b, static_cast<std::size_t>(e - b)), v);
    if (hasNumber_) d_ = v;
  }
  if (hasNumber_) out = d_;
  return hasNumber_;
}

void SettingsStore::setNumberText(std::string_view key, double v) {
  StoreValue& s = slot(key);
  s.kind = StoreValue::Kind::String;
  s.setNumberText(v);
}

double SettingsStore::getNumberText(std::string_view key, double def) const {
  auto* v = find(key);
  double out;
  return v && v->kind == StoreValue::Kind::String && v->number(out) ? out : def;
}

std::string SettingsStore::getString(std::string_view key, const std::string& def) const {
  auto* s = findString(key);
  return s ? *s : def;
}

StoreValue& SettingsStore::slot(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    it = values_.emplace(std::string(key), StoreValue{}).first;
    // The flush replaces the row with the new value, so the earlier removal is no longer needed.
    if (!deleted_.empty()) deleted_.erase(it->first);
    layout_.changed();
  }
  markWritten(it->second);
  return it->second;
}

void SettingsStore::setInt(std::string_view key, int v) {
  StoreValue& s = slot(key);
  s.kind = StoreValue::Kind::Int;
  s.i = v;
}

void SettingsStore::setFloat(std::string_view key, float v) {
  StoreValue& s = slot(key);
  s.kind = StoreValue::Kind::Float;
  s.f = v;
}

void SettingsStore::setString(std::string_view key, std::string_view v) {
  StoreValue& s = slot(key);
  s.kind = StoreValue::Kind::String;
  s.setText(v);
}

void SettingsStore::deleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  // The count must drop with the entry, or hasPendingChanges() would stay true with nothing left
  // to write.
  if (it->second.dirty) --dirtyCount_;
  // Copied before the erase, which destroys the key that it->first refers to.
  deleted_.insert(it->first);
  values_.erase(it);
  layout_.changed();
}

void SettingsStore::forget(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  if (it->second.dirty) --dirtyCount_;
  values_.erase(it);
  layout_.changed();
}

void SettingsStore::deleteAll() {
  values_.clear();
  // cleared_ makes the flush empty the whole table, so single removals are redundant.
  deleted_.clear();
  dirtyCount_ = 0;
  cleared_ = true;
  layout_.changed();
}

void SettingsStore::clearDirty() {
  for (auto& [k, v] : values_) v.dirty = false;
  dirtyCount_ = 0;
  cleared_ = false;
  deleted_.clear();
  layout_.changed();
}

std::vector<std::string> SettingsStore::keys() const {
  std::vector<std::string> out;
  out.reserve(values_.size());
  for (auto& [k, v] : values_) out.push_back(k);
  // The map has no fixed order; sorting makes the list repeatable.
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace platform
