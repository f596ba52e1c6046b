#include "scenes/options_scene.h"

#include "presentation/panel_on_off_manager.h"

namespace scenes {

void addOptionsAndShop(engine::Game&, PanelOnOffManager&) {}

}  // namespace scenes
