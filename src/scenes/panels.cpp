/*
 * Builds the panel switcher, then hands its one manager to each panel builder that takes it.
 */
#include "scenes/panels.h"

#include "presentation/panel_on_off_manager.h"
#include "scenes/ads_scene.h"
#include "scenes/challenge_scene.h"
#include "scenes/comfort_scene.h"
#include "scenes/dumbbell_panel_scene.h"
#include "scenes/exit_panel_scene.h"
#include "scenes/items_scene.h"
#include "scenes/my_info_panel_scene.h"
#include "scenes/options_scene.h"
#include "scenes/panels_scene.h"
#include "scenes/rewards_scene.h"
#include "scenes/upgrade_panel_scene.h"

namespace scenes {

void addPanels(engine::Game& game) {
  // Must come first: it creates the holder that panel() looks up by name, without which panels
  // would go straight onto the canvas, after the close button.
  PanelOnOffManager& pm = addPanelFrame(game);
  addMyInfoPanel(game, pm);
  addUpgradePanel(game, pm);
  addDumbbellPanel(game, pm);
  addItems(game, pm);
  addAds(game, pm);
  addChallenge(game, pm);
  addRewards(game, pm);
  addOptionsAndShop(game, pm);
  addComforts(game, pm);
  // Last: drawn over every panel and the bottom bar.
  addExitPanel(game);
}

}  // namespace scenes
