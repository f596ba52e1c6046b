#include "scenes/challenge_scene.h"

#include "presentation/panel_on_off_manager.h"

namespace scenes {

void addChallenge(engine::Game&, PanelOnOffManager&) {}

}  // namespace scenes
