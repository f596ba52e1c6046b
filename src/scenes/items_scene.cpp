#include "scenes/items_scene.h"

#include "presentation/panel_on_off_manager.h"

namespace scenes {

void addItems(engine::Game&, PanelOnOffManager&) {}

}  // namespace scenes
