#pragma once
// The progression simulator: the real main scene, headless, played by a
// simulated player for many game-hours as fast as the machine runs it. It
// writes one CSV row per game-minute and charts of the main curves, and checks
// the game as it goes (every stored number sound, no refusal loop, memory flat).
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

namespace app {

struct SimOptions {
  double hours = 1;
  std::string policyPath;  // empty: the built-in policy
  uint64_t seed = 1;
  std::string outDir = "sim-out";
  bool progressBar = true;  // on stderr
  // Called with the game when the run ends (tests and tools look at the save).
  std::function<void(class GameApp&)> onFinish;
};

// Runs the simulation; 0 when it ran to the end with every check holding,
// 1 when a check broke (the report says which), 2 on bad arguments.
int runSimulation(const SimOptions& options, std::ostream& out, std::ostream& err);

// `ironarm --simulate HOURS [--policy FILE] [--seed N] [--out DIR]`: when argv
// asks for a simulation, runs it and returns true with its exit code.
bool simulateFromArgs(int argc, char** argv, int& exitCode, std::ostream& out, std::ostream& err);
// The lines --help shows for it.
const char* simulateHelp();

}  // namespace app
