// Any text as a headless input script: a clear error or a parsed script.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  app::Script s;
  std::string err;
  (void)app::parseScript(std::string(reinterpret_cast<const char*>(data), size), s, err);
  return 0;
}
