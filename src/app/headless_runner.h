#pragma once
// `ironarm --headless --script FILE`: the game with no window, driven by a
// script, printing every stored key with its value at the end.
#include <iosfwd>

#include "app/options.h"

namespace app {

class GameApp;

// Returns the process exit status: 0 done, 2 a bad script or argument or a
// save that cannot be opened, 3 the final write to the save failed (nothing
// is printed then).
int runHeadless(const Options& options, std::ostream& out, std::ostream& err);

// Starts `game` for a script run: waits up to kScriptSaveWaitSeconds for a
// save another program holds locked, and refuses a save that cannot be
// opened. False (with the reason on `err`) when the run cannot go on.
bool startForScript(GameApp& game, std::ostream& err);
inline constexpr double kScriptSaveWaitSeconds = 10.0;

}  // namespace app
