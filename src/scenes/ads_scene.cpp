#include "scenes/ads_scene.h"

#include "presentation/panel_on_off_manager.h"

namespace scenes {

void addAds(engine::Game&, PanelOnOffManager&) {}

}  // namespace scenes
