#include "localization/phrases.h"

#include "localization/language_manager.h"

namespace phrases {

std::string dayLabel(int day) { return std::to_string(day) + LanguageManager::textOf(135); }

std::string countLabel(long long count, int unitText) {
  return std::to_string(count) + LanguageManager::textOf(unitText);
}

}  // namespace phrases
