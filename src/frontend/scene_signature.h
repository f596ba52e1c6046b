#pragma once
// A fingerprint of everything the renderer draws. The window redraws only
// when it changes, so a still screen costs no drawing and no presenting.
#include <cstdint>

#include "engine/game.h"
#include "frontend/view.h"

namespace frontend {

// Every value drawing reads, as it is in the scene (any renderer).
uint64_t sceneSignature(const engine::Game& game);
// The same for drawing on `view`, the world as the renderer places it. With
// `wholePixels` (the software renderer, which truncates every box to whole
// pixels) a world sprite counts by its whole-pixel box, its turn, its art
// and its tint as drawn: a sub-pixel step changes no pixel and no
// fingerprint. Without, as above.
uint64_t sceneSignature(const engine::Game& game, const View& view, bool wholePixels);

}  // namespace frontend
