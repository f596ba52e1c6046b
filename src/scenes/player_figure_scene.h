#pragma once
#include "engine/game.h"
#include "engine/math.h"

class PlayerController;

namespace scenes {

// The player figure of the gym: legs, body, left arm and head with its 14
// faces, hair and costume built for all 28 grades, the training arm that
// reaches for its target with the held dumbbell (gold, or each of the 60 by
// its plates), the fight arms and hands (hidden until a fight shows them), and
// PlayerController, PlayerAnimController, the pose and the grade look. Also
// hands DumbbellManager its held dumbbell and PlayerManager the hair and
// costume sprites.
PlayerController& addPlayerFigure(engine::Game& game);

// The figure stands with its feet on the gym's mat (canvas px), left of the
// centre so the raised dumbbell stays on screen, at 0.92 of its drawn size; its parts are laid out in sprite pixels, so the root's scale
// turns them into world units.
inline constexpr engine::Vec2 kFeetOnCanvas{440, 1430};
inline constexpr float kFigureScale = 0.92f * 14.0f / 1920.0f;
// In a fight both figures stand smaller, so the two of them, the table and the
// faces fit the close fight camera.
inline constexpr float kFightFigureScale = 0.0038f;

}  // namespace scenes
