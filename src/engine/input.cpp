/*
 * Checks a key name against a fixed set of words, then by its shape for single characters and
 * function keys.
 */
#include "engine/input.h"

namespace engine {

bool Input::isKnownKey(const std::string& key) {
  static const std::set<std::string> named = {"escape", "return", "backspace", "space", "tab",
                                              "up", "down", "left", "right", "delete"};
  if (named.count(key)) return true;
  if (key.size() == 1 && ((key[0] >= 'a' && key[0] <= 'z') || (key[0] >= '0' && key[0] <= '9'))) return true;
  if (key.size() >= 2 && key.size() <= 3 && key[0] == 'f') {
    // At most two digits follow, so "f12" gives 1 * 10 + 2 = 12 and passes, "f13" fails.
    int n = 0;
    for (size_t i = 1; i < key.size(); ++i) {
      if (key[i] < '0' || key[i] > '9') return false;
      n = n * 10 + (key[i] - '0');
    }
    return n >= 1 && n <= 12;
  }
  return false;
}

}  // namespace engine
