#pragma once
// Objects both scenes hold.
#include "engine/game.h"

class DataCtrl;
class LanguageManager;

namespace scenes {

// The save store object; the first one made survives every scene change.
DataCtrl& addDataCtrl(engine::Game& game);
// This scene's text table.
LanguageManager& addLanguageManager(engine::Game& game);

}  // namespace scenes
