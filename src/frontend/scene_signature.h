#pragma once
// A fingerprint of everything the renderer draws. The window redraws only
// when it changes, so a still screen costs no drawing and no presenting.
#include <cstdint>

#include "engine/game.h"

namespace frontend {

uint64_t sceneSignature(const engine::Game& game);

}  // namespace frontend
