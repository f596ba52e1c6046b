#include "scenes/scene_common.h"

#include "core/data_ctrl.h"
#include "localization/language_manager.h"

namespace scenes {

DataCtrl& addDataCtrl(engine::Game& game) {
  return game.createObject("DataCtrl").addBehaviour<DataCtrl>();
}

LanguageManager& addLanguageManager(engine::Game& game) {
  return game.createObject("LanguageManager").addBehaviour<LanguageManager>();
}

}  // namespace scenes
