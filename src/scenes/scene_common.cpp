#include "scenes/scene_common.h"

#include "core/app_services.h"
#include "core/data_ctrl.h"
#include "presentation/save_notice.h"
#include "localization/language_manager.h"

namespace scenes {

DataCtrl& addDataCtrl(engine::Game& game) {
  DataCtrl& d = game.createObject("DataCtrl").addBehaviour<DataCtrl>();
  // A save that had to be set aside is told to the player once.
  auto& services = core::appServices();
  if (!services.pendingNotice.empty()) {
    SaveNotice::show(game, services.pendingKeptAs.empty() ? services.pendingNotice : services.pendingKeptAs);
    services.pendingNotice.clear();
  }
  return d;
}

LanguageManager& addLanguageManager(engine::Game& game) {
  return game.createObject("LanguageManager").addBehaviour<LanguageManager>();
}

}  // namespace scenes
