#pragma once
// A small synthesiser for the game's sound: effects are a few layered tones,
// music loops are note patterns played by a handful of voices. Everything is
// rendered to 16-bit stereo PCM at 44.1 kHz at start-up; nothing touches a file.
#include <cstdint>
#include <string>
#include <vector>

namespace sound {

constexpr int kSampleRate = 44100;

enum class Wave { Sine, Square, Triangle, Saw, Noise };

// Times in seconds; sustain is a level 0..1. Decay and release fall along an
// exponential curve that still lands exactly on zero, so no tone ends in a click.
// A tone without sustain is struck: it rings through attack and decay whatever its gate.
struct Adsr {
  float attack = 0.005f;
  float decay = 0.1f;
  float sustain = 0.7f;
  float release = 0.1f;
};

// One layer of sound. In an effect `freq` is in Hz; in a music instrument it is
// a ratio to the played note (1 = the note, 2 = an octave up).
struct Tone {
  Wave wave = Wave::Sine;
  float duty = 0.5f;        // square only: share of the period spent high
  float freq = 440.f;       // noise: sample-and-hold rate, 0 for white noise
  float freqEnd = 0.f;      // slide target, 0 keeps the pitch
  float slideTime = 0.f;    // seconds the slide takes, 0 = the whole held part
  std::vector<int> arp = {};  // semitone steps played one after another
  float arpStep = 0.f;      // seconds per arpeggio step
  bool arpLoop = false;     // cycle the steps instead of holding the last
  float vibratoHz = 0.f;
  float vibratoSemis = 0.f;
  float start = 0.f;        // seconds into the effect, or into the note for an instrument layer
  float hold = 0.1f;        // gate time before the release starts
  Adsr env = {};
  float gain = 1.f;
  float pan = 0.f;          // -1 left .. +1 right
  float lowpassHz = 0.f;    // 0 = open; two poles
  float lowpassEndHz = 0.f; // cutoff sweep target over the whole tone, 0 = fixed
  float highpassHz = 0.f;   // 0 = off; one pole
  std::uint32_t seed = 1;   // noise seed, so every render is the same
};

// Repeats of the signal after `delay` seconds, each `feedback` times the last,
// alternating sides for a little width.
struct Echo {
  float delay = 0.f;
  float feedback = 0.f;
  int taps = 0;
};

struct Effect {
  std::vector<Tone> layers = {};
  Echo echo = {};
  float level = 0.8f;  // peak as a share of full scale
};

// A voice plays one pattern with one instrument. Pattern tokens are separated
// by spaces, one per step: a note ("C4", "F#3", "Bb2", chords "C4+E4+G4"),
// "-" holding the note before, "." a rest, or a drum: k kick, s snare,
// h closed hat, o open hat, c clap, t tick (drums can join: "k+h").
// A trailing "^" accents a step, "_" plays it softly; "|" marks bars and is skipped.
// The pattern repeats to fill the loop; a note held over the end wraps to the start.
struct Voice {
  std::vector<Tone> instrument = {};
  std::string pattern = {};
  int stepsPerBeat = 4;
  float gate = 0.9f;   // share of the held steps the note sounds before its release
  float gain = 1.f;
  float pan = 0.f;
  float echoSend = 0.f;
};

struct Song {
  double bpm = 120.0;
  int beats = 32;
  std::vector<Voice> voices = {};
  Echo echo = {};      // fed by the voices' echo sends, wraps around the loop
  float level = 0.55f;
};

// Samples (per channel) in one beat: whole, so a loop of whole beats is sample-exact.
int samplesPerBeat(double bpm);

// Interleaved stereo, never clipped: the result is scaled to the requested peak.
std::vector<std::int16_t> renderEffect(const Effect& effect);
// Exactly beats x samplesPerBeat frames; rendered around a circle so the end
// runs into the start without a seam. Throws std::invalid_argument for a
// pattern token that is neither a note, a drum, a hold nor a rest.
std::vector<std::int16_t> renderSong(const Song& song);

// Frequency of a note name such as "A4" (440 Hz) or "C#5"; throws std::invalid_argument.
float noteHz(const std::string& name);

}  // namespace sound
