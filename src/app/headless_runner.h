#pragma once
// `ironarm --headless --script FILE`: the game with no window, driven by a
// script, printing every stored key with its value at the end.
#include <iosfwd>

#include "app/options.h"

namespace app {

// Returns the process exit status: 0 done, 2 a bad script or argument.
int runHeadless(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace app
