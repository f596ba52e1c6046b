#pragma once
// How the simulated player plays: a small text file of `key value` lines
// ("#" starts a comment). Every key has a default, so an empty file is the
// default player.
#include <string>
#include <vector>

namespace app {

struct SimPolicy {
  double tapsPerSecond = 5;          // taps on the gym while training
  bool spendGold = true;             // buy upgrades at all
  bool cheapestFirst = true;         // cheapest affordable upgrade first; else `upgradeOrder`
  std::vector<int> upgradeOrder;     // upgrade slots in the order they are bought
  double challengeShare = 1.0;       // fight the newest opponent once power >= share x its power
  bool dumbbellChallenges = true;    // take the equipped dumbbell's challenge when it is free
  bool bjChallenges = true;          // climb the BJ ladder
  bool equipNewest = true;           // hold the newest dumbbell that is open
  int gachaReserveGems = 0;          // gems kept back from gacha draws
  bool gacha = true;                 // draw items with spare gems
  bool combine = true;               // combine five into one
  bool refine = true;                // refine relics
  bool watchVideos = true;           // watch rewarded videos for buffs and tripled rewards
  double decideEverySeconds = 2;     // game seconds between two looks at the panels
};

// Parses a policy; a bad line gives false and "line N: ..." in `error`.
bool parsePolicy(const std::string& text, SimPolicy& out, std::string& error);
// Reads and parses a policy file (errors name the file).
bool loadPolicy(const std::string& path, SimPolicy& out, std::string& error);
// The policy as a file, every key with its value (the defaults when written for a new policy).
std::string policyText(const SimPolicy& p);

}  // namespace app
