#include "localization/phrases.h"

#include "localization/language_manager.h"

namespace phrases {

namespace {
const std::string& t(int n) { return LanguageManager::textOf(n); }
}  // namespace

std::string dayLabel(int day) { return std::to_string(day) + t(135); }

std::string dayClaimedLine(int day) { return std::to_string(day) + t(185); }

std::string countLabel(long long count, int unitText) { return std::to_string(count) + t(unitText); }

std::string dumbbellReadyTitle(int count) { return t(2) + " x" + std::to_string(count) + t(26) + " " + t(6); }

std::string goldAmountLabel(const std::string& amount) { return amount + " " + t(18); }

std::string labelValue(int labelText, const std::string& value) { return t(labelText) + ": " + value; }

std::string multiplierLabel(const std::string& value, int suffixText) { return "x" + value + t(suffixText); }

}  // namespace phrases
