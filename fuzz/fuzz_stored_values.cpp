// Any stored text read back as a number, and any value written through the key table.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/save_keys.h"
#include "core/stored_value.h"
#include "platform/settings_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  double v;
  if (core::textToDouble(text, v)) {
    double back;
    if (!core::textToDouble(core::doubleToText(v), back) || !(back == v || v != v)) __builtin_trap();
  }
  platform::MemoryStore store;
  for (const core::SaveKey& k : core::allSaveKeys()) {
    core::setValueFromText(store, k, text);
    (void)core::currentValueText(store, k);
    if (&k - &core::allSaveKeys()[0] > 8) break;
  }
  return 0;
}
