#pragma once
// The simulated player: taps the gym at the policy's rate and, every few game
// seconds, looks at what it can do and does it through the widgets, as a
// person would: it opens a panel with its button, presses what it wants and
// closes the panel again. It never calls a manager behind the screen's back.
#include <map>
#include <string>
#include <vector>

#include "app/sim_policy.h"

namespace app {

class GameApp;

class SimPlayer {
 public:
  SimPlayer(GameApp& app, const SimPolicy& policy);

  // Plays on for at least one logic frame (a press takes a frame, as in scripts).
  void play();

  long long taps() const { return taps_; }
  // Set when the same press has been refused over and over (a refusal loop).
  const std::string& stuck() const { return stuck_; }

 private:
  // Presses and releases the named widget if it is on screen; one frame.
  bool tap(const std::string& name);
  bool shown(const std::string& name) const;
  // On screen and the topmost thing under a finger at its centre.
  bool pressable(const std::string& name) const;
  void frame();
  void decide();
  void finishResults();
  void buyUpgrades();
  void equipNewestDumbbell();
  void challengeNewestOpponent();
  void takeDumbbellChallenge();
  void climbBjLadder();
  void drawGacha();
  void combineAndRefine();
  void watchBuffVideos();
  void waitForVideo();
  bool inChallenge() const;
  void closePanels();

  GameApp& app_;
  SimPolicy policy_;
  double tapDebt_ = 0;
  double sinceDecision_ = 0;
  long long taps_ = 0;
  int gachaColumn_ = 0;
  double nextItemsVisit_ = 0;
  std::map<std::string, int> refusedInARow_;
  std::string stuck_;
};

}  // namespace app
