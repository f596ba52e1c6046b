#include "scenes/rewards_scene.h"

#include "presentation/panel_on_off_manager.h"

namespace scenes {

void addRewards(engine::Game&, PanelOnOffManager&) {}

}  // namespace scenes
