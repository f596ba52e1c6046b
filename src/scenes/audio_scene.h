#pragma once
#include "engine/game.h"

class AudioManager;

namespace scenes {

// AudioManager with its seven audio sources (music and six effect channels).
AudioManager& addAudio(engine::Game& game);

}  // namespace scenes
