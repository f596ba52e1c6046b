#pragma once
#include <string>

#include "engine/game.h"
#include "items/item_icon.h"

class PanelOnOffManager;

namespace scenes {

// The item and relic panels (3) and the gacha panel (4) with their managers.
void addItems(engine::Game& game, PanelOnOffManager& pm);

// Amounts and translations run long: the label shrinks to its box (wrapped
// labels), or also to its width (one-line labels in `o`).
engine::Text& fitted(engine::Text& t, float minSize);
engine::Text& fittedLine(engine::GameObject& o, engine::Text& t, float minSize);

// The picture of an item in `box`: the bare head, the picture and the
// headband share one frame, the grade stars sit at the top right.
ItemIcon addItemIcon(engine::GameObject& box, const std::string& name);

}  // namespace scenes
