#include "platform/settings_store.h"

#include <algorithm>

namespace platform {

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
  return v && v->kind == StoreValue::Kind::String ? &v->s : nullptr;
}

std::string SettingsStore::getString(std::string_view key, const std::string& def) const {
  auto* s = findString(key);
  return s ? *s : def;
}

StoreValue& SettingsStore::slot(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    it = values_.emplace(std::string(key), StoreValue{}).first;
    if (!deleted_.empty()) deleted_.erase(it->first);
  }
  if (!it->second.dirty) {
    it->second.dirty = true;
    ++dirtyCount_;
  }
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
  s.s.assign(v);
}

void SettingsStore::deleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  if (it->second.dirty) --dirtyCount_;
  deleted_.insert(it->first);
  values_.erase(it);
}

void SettingsStore::deleteAll() {
  values_.clear();
  deleted_.clear();
  dirtyCount_ = 0;
  cleared_ = true;
}

void SettingsStore::clearDirty() {
  for (auto& [k, v] : values_) v.dirty = false;
  dirtyCount_ = 0;
  cleared_ = false;
  deleted_.clear();
}

std::vector<std::string> SettingsStore::keys() const {
  std::vector<std::string> out;
  out.reserve(values_.size());
  for (auto& [k, v] : values_) out.push_back(k);
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace platform
