// Any text offered to --import-save: it is refused or imported, and what is
// imported exports again to a text that checks the same.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/save_transfer.h"
#include "platform/settings_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  app::SaveImage image;
  if (!app::checkSaveText(text, image).empty()) return 0;
  platform::MemoryStore store;
  if (!app::replaceSave(store, image, {}).empty()) __builtin_trap();
  app::SaveImage again;
  if (!app::checkSaveText(app::exportSaveText(store), again).empty()) __builtin_trap();
  return 0;
}
