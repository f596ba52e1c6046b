#include "scenes/comfort_scene.h"

#include "presentation/panel_on_off_manager.h"

namespace scenes {

void addComforts(engine::Game&, PanelOnOffManager&) {}

}  // namespace scenes
