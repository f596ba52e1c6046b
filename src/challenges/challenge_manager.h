#pragma once
// The one controller of the three challenge modes (stage, dumbbell, BJ). This
// holds the mode flags every screen reads, the cool-down length and the
// per-dumbbell challenge levels; the fight flow, panels and rewards grow here.
#include <vector>

#include "engine/behaviour.h"

class ChallengeManager : public engine::Behaviour, public engine::SingleInstance<ChallengeManager> {
 public:
  // Which mode runs; at most one is set.
  bool isChallenge = false;
  bool isBjChallenge = false;
  bool isDumbbellChallenge = false;

  // Seconds of cool-down after a challenge: 60, or 5 in test mode (set by GameManager).
  int challengeCoolTimeMax = 60;
  // The opponent of the running fight: 0..59 on the stage ladder, 0..8 in the BJ roster.
  int currentOpponent = 0;

  // Challenge level of each dumbbell (10, 30, 50, 100, or 101 when complete),
  // allocated by OpponentData's start-up and mirrored in "dumbbellChallengeLv01".."60".
  std::vector<int> dumbbellChallengeLv;

  // Loads every entry of dumbbellChallengeLv from its key.
  void GetDumbbellChallengeLv();
  // Writes every entry to its key, then reloads the array.
  void SetDumbbellChallengeLv();
};
