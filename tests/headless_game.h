#pragma once
// The real game, headless, for tests: options for a memory store (or a save
// file) with offline services and the "Main" scene coming up as the game builds it.
#include <string>

#include "app/game_app.h"

namespace testsupport {

app::Options gameOptions(bool testMode, const std::string& savePath = {});

}  // namespace testsupport
