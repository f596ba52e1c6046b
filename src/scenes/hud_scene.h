#pragma once
// The heads-up display of the gym and the side buttons.
//
// Top band (0-300 px): level, gold and gems with their add-amount texts, the
// experience, HP and fever bars. Side columns (300-1250 px): on the left the
// three challenge buttons with their captions and the three ad-buff buttons
// with their radial fills; on the right the gold-mode button, the daily
// reward, options and shop buttons and the second gem text. Buttons whose
// screens come later are made hidden. Widgets are named after their fields
// ("UIManager.LvText", "GoldModeManager.GoldModeBtnImage", ...).
#include "engine/game.h"
#include "engine/math.h"

class UIManager;

namespace scenes {

namespace hud {
// Where the pickups land: the centres of the counters' icons (canvas px).
inline constexpr engine::Vec2 kExpIconCentre{54, 170};
inline constexpr engine::Vec2 kGoldIconCentre{420, 60};
inline constexpr engine::Vec2 kGemIconCentre{820, 60};
}  // namespace hud

// Builds the HUD on the scene's canvas and creates UIManager and GoldModeManager.
UIManager& addHud(engine::Game& game);

}  // namespace scenes
