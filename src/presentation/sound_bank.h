#pragma once
// Every clip the game plays, by the name AudioManager and TitleManager use,
// synthesised at start-up (no audio files ship with the game).
#include <cstdint>
#include <string>
#include <vector>

namespace sound {

struct Clip {
  std::string name = {};
  bool music = false;              // music loops are played looping on the music source
  std::vector<std::int16_t> pcm = {};// interleaved stereo, 44.1 kHz
  int beats = 0;                   // music: the loop is exactly beats x samplesPerBeat frames
  int samplesPerBeat = 0;
};

// Effects first, then the music loops, in a fixed order.
const std::vector<std::string>& clipNames();

// Throws std::out_of_range for a name that is not a clip of the game.
Clip synthesize(const std::string& name);

std::vector<Clip> synthesizeAll();

}  // namespace sound
