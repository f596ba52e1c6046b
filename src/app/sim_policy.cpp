/*
 * Turns policy text into a SimPolicy and back. parsePolicy() looks up the first word of each line
 * in the table from setters(), and the Setter found there checks the value and stores it. That
 * table holds each key's field and limits; policyText() has to use the same keys for its output to
 * be read back. Settings gather in a local policy that is handed over after the last line has
 * passed, so a failed parse leaves the caller's policy as it was.
 */
#include "app/sim_policy.h"

#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

namespace app {

namespace {

bool parseBool(const std::string& v, bool& out) {
  if (v == "1" || v == "yes" || v == "true" || v == "on") return out = true, true;
  if (v == "0" || v == "no" || v == "false" || v == "off") return out = false, true;
  return false;
}

bool parseNumber(const std::string& v, double lo, double hi, double& out) {
  char* end = nullptr;
  const double d = std::strtod(v.c_str(), &end);
  // strtod stops at the first character it can't use, so `*end` refuses 5x. An empty string needs
  // its own test, because `end` is then at the terminator from the start. Both limits are
  // themselves allowed.
  if (v.empty() || *end != '\0' || !std::isfinite(d) || d < lo || d > hi) return false;
  out = d;
  return true;
}

using Setter = std::function<bool(SimPolicy&, const std::string&, std::string&)>;

// Binds a field and its limits into a Setter. The reason left in `why` is half a sentence:
// parsePolicy() puts the key before it and the value after it.
Setter number(double SimPolicy::*field, double lo, double hi) {
  return [=](SimPolicy& p, const std::string& v, std::string& why) {
    if (parseNumber(v, lo, hi, p.*field)) return true;
    std::ostringstream s;
    s << "wants a number from " << lo << " to " << hi;
    why = s.str();
    return false;
  };
}

Setter flag(bool SimPolicy::*field) {
  return [=](SimPolicy& p, const std::string& v, std::string& why) {
    if (parseBool(v, p.*field)) return true;
    why = "wants yes or no";
    return false;
  };
}

const std::map<std::string, Setter>& setters() {
  static const std::map<std::string, Setter> table = {
      {"taps_per_second", number(&SimPolicy::tapsPerSecond, 0, 60)},
      {"spend_gold", flag(&SimPolicy::spendGold)},
      {"challenge_share", number(&SimPolicy::challengeShare, 0, 1e6)},
      {"dumbbell_challenges", flag(&SimPolicy::dumbbellChallenges)},
      {"bj_challenges", flag(&SimPolicy::bjChallenges)},
      {"equip_newest", flag(&SimPolicy::equipNewest)},
      {"gacha", flag(&SimPolicy::gacha)},
      {"combine", flag(&SimPolicy::combine)},
      {"refine", flag(&SimPolicy::refine)},
      {"watch_videos", flag(&SimPolicy::watchVideos)},
      {"decide_every_seconds", number(&SimPolicy::decideEverySeconds, 1.0 / 60, 3600)},
      {"gacha_reserve_gems",
       [](SimPolicy& p, const std::string& v, std::string& why) {
         double d = 0;
         // The upper limit of 2e9 fits a 32-bit int, so the cast below can't overflow.
         if (!parseNumber(v, 0, 2e9, d) || d != std::floor(d)) return why = "wants a whole number of gems", false;
         p.gachaReserveGems = static_cast<int>(d);
         return true;
       }},
      {"upgrades",
       [](SimPolicy& p, const std::string& v, std::string& why) {
         // "cheapest", or the slots 0..6 in buying order: "0 3 4 1".
         if (v == "cheapest") return p.cheapestFirst = true, p.upgradeOrder.clear(), true;
         std::istringstream in(v);
         std::string slot;
         // Cleared first, so a second `upgrades` line replaces the order instead of adding to it.
         // A slot named twice is kept twice.
         p.upgradeOrder.clear();
         while (in >> slot) {
           double d = 0;
           if (!parseNumber(slot, 0, 6, d) || d != std::floor(d))
             return why = "wants \"cheapest\" or upgrade slots 0 to 6", false;
           p.upgradeOrder.push_back(static_cast<int>(d));
         }
         if (p.upgradeOrder.empty()) return why = "wants \"cheapest\" or upgrade slots 0 to 6", false;
         p.cheapestFirst = false;
         return true;
       }},
  };
  return table;
}

std::string trim(const std::string& s) {
  // The carriage return is included so that files with Windows line ends read the same.
  const size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

}  // namespace

bool parsePolicy(const std::string& text, SimPolicy& out, std::string& error) {
  SimPolicy p;
  std::istringstream in(text);
  std::string raw;
  // `continue` still advances lineNo, so blank and comment lines count and the number matches the
  // file.
  for (int lineNo = 1; std::getline(in, raw); ++lineNo) {
    std::string line = trim(raw.substr(0, raw.find('#')));
    if (line.empty()) continue;
    const size_t gap = line.find_first_of(" \t");
    const std::string key = line.substr(0, gap);
    // A key on its own gets an empty value, which the setters refuse.
    const std::string value = gap == std::string::npos ? "" : trim(line.substr(gap));
    const auto it = setters().find(key);
    std::string why;
    if (it == setters().end()) why = "unknown setting \"" + key + "\"";
    else if (!it->second(p, value, why)) why = key + " " + why + ", not \"" + value + "\"";
    if (!why.empty()) {
      error = "line " + std::to_string(lineNo) + ": " + why;
      return false;
    }
  }
  out = p;
  return true;
}

bool loadPolicy(const std::string& path, SimPolicy& out, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return error = "cannot read the policy " + path, false;
  std::stringstream text;
  text << in.rdbuf();
  // The limit is 1048576 bytes, tested before parsing but after the file has been read in.
  if (text.str().size() > (1 << 20)) return error = path + ": a policy is a few lines, not a megabyte", false;
  if (!parsePolicy(text.str(), out, error)) return error = path + ": " + error, false;
  return true;
}

std::string policyText(const SimPolicy& p) {
  std::ostringstream s;
  auto yes = [](bool b) { return b ? "yes" : "no"; };
  s << "taps_per_second " << p.tapsPerSecond << "\n";
  s << "spend_gold " << yes(p.spendGold) << "\n";
  s << "upgrades ";
  if (p.cheapestFirst) s << "cheapest";
  for (size_t i = 0; !p.cheapestFirst && i < p.upgradeOrder.size(); ++i) s << (i ? " " : "") << p.upgradeOrder[i];
  s << "\n";
  s << "challenge_share " << p.challengeShare << "\n";
  s << "dumbbell_challenges " << yes(p.dumbbellChallenges) << "\n";
  s << "bj_challenges " << yes(p.bjChallenges) << "\n";
  s << "equip_newest " << yes(p.equipNewest) << "\n";
  s << "gacha " << yes(p.gacha) << "\n";
  s << "gacha_reserve_gems " << p.gachaReserveGems << "\n";
  s << "combine " << yes(p.combine) << "\n";
  s << "refine " << yes(p.refine) << "\n";
  s << "watch_videos " << yes(p.watchVideos) << "\n";
  s << "decide_every_seconds " << p.decideEverySeconds << "\n";
  return s.str();
}

}  // namespace app
