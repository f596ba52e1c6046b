// Any text imported as the language sheet: refused or parsed, never a crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "localization/lang_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  localization::LangTable t;
  if (!t.setLangList(text)) {
    for (int lang = -1; lang <= 10; ++lang) t.buildStr(lang);
    (void)t.localize(text.substr(0, 8), 1);
  }
  return 0;
}
