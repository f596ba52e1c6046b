/*
 * Builds the game's sounds from code: short effects as lists of tone layers, music as songs of
 * note patterns. One small function per clip returns its Effect or Song, and table() ties each
 * function to a clip name. synthesize() looks a name up there, runs the function and hands the
 * result to renderEffect() or renderSong(); clipNames() and synthesizeAll() walk the same table,
 * so its order is the order of the clips. A new clip needs a function and a row in the table.
 */
#include "presentation/sound_bank.h"

#include <functional>
#include <stdexcept>

#include "presentation/synth.h"

namespace sound {
namespace {

using W = Wave;

// ---- effects: short parameter lists ------------------------------------------

// A struck bell: a pure partial and two inharmonic ones that die away faster.
std::vector<Tone> bellAt(float hz, float start, float ring, float gain, float pan = 0.f) {
  // The upper partials lie at 2.76 and 5.4 times hz and get 0.35 and 0.15 of the ring time. The
  // first bell of message(), 880 Hz with a ring of 0.35 s, thus adds 2428.8 Hz for 0.1225 s and
  // 4752 Hz for 0.0525 s. Designated initializers have to keep the order in which Tone declares
  // its fields, here and in the lists below.
  return {
      {.wave = W::Sine, .freq = hz, .start = start, .hold = 0.01f, .env = {0.001f, ring, 0.f, 0.05f}, .gain = gain, .pan = pan},
      {.wave = W::Sine, .freq = hz * 2.76f, .start = start, .hold = 0.01f, .env = {0.001f, ring * 0.35f, 0.f, 0.03f}, .gain = gain * 0.3f, .pan = pan},
      {.wave = W::Sine, .freq = hz * 5.4f, .start = start, .hold = 0.01f, .env = {0.001f, ring * 0.15f, 0.f, 0.02f}, .gain = gain * 0.12f, .pan = pan},
  };
}

// Copies more onto the end of to. They must be two different vectors, because insert may not read
// its range from the vector it is growing.
void append(std::vector<Tone>& to, const std::vector<Tone>& more) { to.insert(to.end(), more.begin(), more.end()); }

Effect panelOn() {
  return {.layers = {
              {.wave = W::Noise, .hold = 0.05f, .env = {0.025f, 0.03f, 0.4f, 0.06f}, .gain = 0.35f, .lowpassHz = 1500.f, .lowpassEndHz = 7000.f, .highpassHz = 700.f},
              {.wave = W::Sine, .freq = 520.f, .freqEnd = 820.f, .hold = 0.05f, .env = {0.003f, 0.04f, 0.4f, 0.05f}},
          },
          .level = 0.55f};
}

Effect selectEfx() {  // two crisp steps up a fifth
  // The arp values are semitones above freq: 7 turns 1046.5 Hz into about 1568 Hz. The second step
  // comes at 0.04 s, so hold must stay longer than that or the fifth is hardly heard.
  return {.layers = {{.wave = W::Square, .freq = 1046.5f, .arp = {0, 7}, .arpStep = 0.04f, .hold = 0.07f,
                      .env = {0.002f, 0.03f, 0.5f, 0.04f}, .gain = 0.8f, .lowpassHz = 6000.f}},
          .level = 0.6f};
}

Effect upgrade() {  // power-up climb with a glint on top
  // Both layers climb in two ways at once: the arpeggio steps through a major chord while the base
  // pitch slides up a fourth. The triangle doubles the square one octave lower, so the arp and
  // slide values of the two must stay the same.
  std::vector<Tone> l = {
      {.wave = W::Square, .duty = 0.25f, .freq = 392.f, .freqEnd = 523.f, .slideTime = 0.2f, .arp = {0, 4, 7, 12}, .arpStep = 0.045f,
       .hold = 0.2f, .env = {0.003f, 0.1f, 0.6f, 0.12f}, .lowpassHz = 5000.f},
      {.wave = W::Triangle, .freq = 196.f, .freqEnd = 261.6f, .slideTime = 0.2f, .arp = {0, 4, 7, 12}, .arpStep = 0.045f,
       .hold = 0.2f, .env = {0.003f, 0.1f, 0.6f, 0.12f}, .gain = 0.5f},
  };
  // The bell enters at 0.17 s, after the last arpeggio step at 3 x 0.045 = 0.135 s, and rings two
  // octaves above the 523 Hz where the slide ends.
  append(l, bellAt(2093.f, 0.17f, 0.2f, 0.35f, 0.3f));
  return {.layers = l, .level = 0.65f};
}

Effect refusal() {  // "bu-bum": low, buzzy, stepping down
  std::vector<Tone> l;
  // Three parallel arrays, one index per hit. The first hit is held until 0.08 s and the second
  // starts at 0.12 s, which leaves the short gap between the two syllables.
  const float pitch[2] = {196.f, 147.f};
  const float start[2] = {0.f, 0.12f};
  const float hold[2] = {0.08f, 0.14f};
  for (int i = 0; i < 2; ++i) {
    l.push_back({.wave = W::Saw, .freq = pitch[i], .freqEnd = pitch[i] * 0.9f, .start = start[i], .hold = hold[i],
                 .env = {0.003f, 0.04f, 0.8f, 0.04f}, .lowpassHz = 1500.f});
    // The square runs an octave below the saw and glides down by the same tenth: for the first hit
    // 98 to 88.2 Hz under 196 to 176.4 Hz.
    l.push_back({.wave = W::Square, .duty = 0.3f, .freq = pitch[i] * 0.5f, .freqEnd = pitch[i] * 0.45f, .start = start[i],
                 .hold = hold[i], .env = {0.003f, 0.04f, 0.8f, 0.04f}, .gain = 0.6f, .lowpassHz = 1100.f});
  }
  return {.layers = l, .level = 0.6f};
}

Effect buffApply() {  // shimmering sweep up into a major chord
  // Seven arpeggio steps of 0.05 s put the top note at 0.3 s, and the hold of 0.4 s keeps it
  // sounding a little. The square plays the same steps an octave higher and 0.025 s later, half a
  // step, so its notes fall between those of the triangle.
  return {.layers = {
              {.wave = W::Triangle, .freq = 523.3f, .arp = {0, 4, 7, 12, 16, 19, 24}, .arpStep = 0.05f, .vibratoHz = 6.f,
               .vibratoSemis = 0.15f, .hold = 0.4f, .env = {0.005f, 0.2f, 0.7f, 0.25f}},
              {.wave = W::Square, .duty = 0.125f, .freq = 1046.5f, .arp = {0, 4, 7, 12, 16, 19, 24}, .arpStep = 0.05f, .start = 0.025f,
               .hold = 0.38f, .env = {0.005f, 0.2f, 0.5f, 0.2f}, .gain = 0.25f, .pan = 0.4f, .lowpassHz = 7000.f},
              {.wave = W::Noise, .hold = 0.35f, .env = {0.15f, 0.1f, 0.6f, 0.2f}, .gain = 0.2f, .lowpassHz = 600.f,
               .lowpassEndHz = 9000.f, .highpassHz = 300.f},
          },
          .echo = {.delay = 0.09f, .feedback = 0.4f, .taps = 2},
          .level = 0.6f};
}

Effect turnOff() {  // power-down slide
  // Both layers fall three octaves in 0.3 s, 880 to 110 Hz and 440 to 55 Hz, so the sine stays one
  // octave under the square all the way. Change the frequencies of the two together.
  return {.layers = {
              {.wave = W::Square, .freq = 880.f, .freqEnd = 110.f, .slideTime = 0.3f, .hold = 0.3f, .env = {0.003f, 0.2f, 0.6f, 0.08f},
               .lowpassHz = 3000.f, .lowpassEndHz = 400.f},
              {.wave = W::Sine, .freq = 440.f, .freqEnd = 55.f, .slideTime = 0.3f, .hold = 0.3f, .env = {0.003f, 0.2f, 0.6f, 0.08f}, .gain = 0.7f},
          },
          .level = 0.55f};
}

Effect purchaseItem() {  // three bells up a C major chord
  std::vector<Tone> l;
  // The bells start 0.07 s apart and move from left to right. The last one is the loudest and
  // rings longest, and the noise glint below shares its start of 0.14 s.
  append(l, bellAt(784.f, 0.f, 0.25f, 0.8f, -0.2f));
  append(l, bellAt(1046.5f, 0.07f, 0.3f, 0.8f, 0.f));
  append(l, bellAt(1318.5f, 0.14f, 0.55f, 1.f, 0.2f));
  l.push_back({.wave = W::Noise, .start = 0.14f, .hold = 0.02f, .env = {0.002f, 0.08f, 0.f, 0.05f}, .gain = 0.12f, .highpassHz = 8000.f});
  return {.layers = l, .level = 0.6f};
}

Effect purchaseGold() {  // cash drawer: a rattle, then a run of coins and a ringing chord
  std::vector<Tone> l = {
      {.wave = W::Noise, .hold = 0.03f, .env = {0.001f, 0.06f, 0.f, 0.03f}, .gain = 0.4f, .highpassHz = 3000.f},
  };
  // The coins start at 0.05, 0.12, 0.19 and 0.26 s and alternate between left and right. The two
  // bells at 0.33 s fall where a fifth coin would come, so a change to the count or the spacing
  // has to move them too.
  for (int i = 0; i < 4; ++i)
    l.push_back({.wave = W::Square, .freq = 1975.5f, .arp = {0, 5}, .arpStep = 0.035f, .start = 0.05f + 0.07f * static_cast<float>(i),
                 .hold = 0.07f, .env = {0.001f, 0.05f, 0.3f, 0.06f}, .gain = 0.35f, .pan = i % 2 ? 0.5f : -0.5f, .lowpassHz = 8000.f});
  append(l, bellAt(1318.5f, 0.33f, 0.5f, 0.8f));
  append(l, bellAt(1568.f, 0.33f, 0.5f, 0.6f));
  return {.layers = l, .level = 0.75f};
}

Effect coin() {  // a bright, quick two-note ping, short enough to repeat at every pickup
  // The second note is 5 semitones up, about 1318.5 Hz, and begins at 0.055 s, roughly halfway
  // through the hold. purchaseGold() uses the same interval an octave higher for its coins.
  return {.layers = {{.wave = W::Square, .freq = 987.8f, .arp = {0, 5}, .arpStep = 0.055f, .hold = 0.1f,
                      .env = {0.001f, 0.12f, 0.5f, 0.14f}, .gain = 0.8f, .lowpassHz = 9000.f}},
          .level = 0.5f};
}

Effect expPickup() {  // soft bubble rising
  // Both layers triple their frequency in 0.1 s, so the quiet triangle remains an octave above the
  // sine throughout the rise.
  return {.layers = {
              {.wave = W::Sine, .freq = 330.f, .freqEnd = 990.f, .slideTime = 0.1f, .hold = 0.1f, .env = {0.005f, 0.05f, 0.6f, 0.08f}},
              {.wave = W::Triangle, .freq = 660.f, .freqEnd = 1980.f, .slideTime = 0.1f, .hold = 0.08f, .env = {0.005f, 0.05f, 0.4f, 0.06f}, .gain = 0.2f},
          },
          .level = 0.5f};
}

Effect refineSuccess() {  // anvil clang, then a bright arpeggio
  // The clang comes from two squares at 1568 and 2211 Hz, a ratio of about 1.41 that fits no
  // common harmonic series and so sounds metallic. The arpeggio waits until 0.12 s to leave the
  // clang room.
  std::vector<Tone> l = {
      {.wave = W::Square, .freq = 1568.f, .hold = 0.01f, .env = {0.001f, 0.25f, 0.f, 0.05f}, .gain = 0.4f, .lowpassHz = 7000.f},
      {.wave = W::Square, .freq = 2211.f, .hold = 0.01f, .env = {0.001f, 0.18f, 0.f, 0.05f}, .gain = 0.3f, .lowpassHz = 7000.f},
      {.wave = W::Noise, .hold = 0.01f, .env = {0.001f, 0.05f, 0.f, 0.02f}, .gain = 0.5f, .highpassHz = 2000.f},
      {.wave = W::Triangle, .freq = 1046.5f, .arp = {0, 4, 7, 12}, .arpStep = 0.06f, .start = 0.12f, .hold = 0.3f,
       .env = {0.003f, 0.15f, 0.6f, 0.3f}, .gain = 0.9f},
  };
  // Timed and tuned to the arpeggio's last step: that starts at 0.12 + 3 x 0.06 = 0.3 s and is one
  // octave above 1046.5 Hz, which is 2093 Hz.
  append(l, bellAt(2093.f, 0.3f, 0.4f, 0.4f, 0.4f));
  return {.layers = l, .echo = {.delay = 0.11f, .feedback = 0.35f, .taps = 2}, .level = 0.6f};
}

Effect refineFail() {  // dull thud and a sagging "wah"
  // Noise under 400 Hz and a falling sine make the thud. The saw follows at 0.05 s, and its
  // lowpass closes from 900 to 350 Hz while the pitch drops a fifth, which gives the "wah".
  return {.layers = {
              {.wave = W::Noise, .hold = 0.02f, .env = {0.001f, 0.12f, 0.f, 0.05f}, .gain = 0.6f, .lowpassHz = 400.f},
              {.wave = W::Sine, .freq = 110.f, .freqEnd = 55.f, .slideTime = 0.12f, .hold = 0.05f, .env = {0.001f, 0.12f, 0.f, 0.05f}, .gain = 0.4f},
              {.wave = W::Saw, .freq = 330.f, .freqEnd = 220.f, .vibratoHz = 5.f, .vibratoSemis = 0.3f, .start = 0.05f, .hold = 0.5f,
               .env = {0.03f, 0.2f, 0.7f, 0.15f}, .gain = 0.6f, .lowpassHz = 900.f, .lowpassEndHz = 350.f},
          },
          .level = 0.6f};
}

Effect gachaRoll() {  // a drumroll of ticks that speeds up and climbs
  std::vector<Tone> l = {
      {.wave = W::Sine, .freq = 200.f, .freqEnd = 800.f, .hold = 0.75f, .env = {0.1f, 0.2f, 0.6f, 0.05f}, .gain = 0.35f},
  };
  // t is the start of the next tick, gap the wait after it and hz its pitch. The ticks start at 0,
  // 0.11 and 0.2068 s and so on; the fourteenth comes at about 0.743 s and 1632 Hz, just inside
  // the 0.75 s hold of the sine above. More ticks or a slower shrink would run past that sine.
  float t = 0.f, gap = 0.11f, hz = 600.f;
  for (int i = 0; i < 14; ++i) {
    l.push_back({.wave = W::Square, .freq = hz, .start = t, .hold = 0.015f, .env = {0.001f, 0.02f, 0.3f, 0.02f}, .gain = 0.5f,
                 .pan = i % 2 ? 0.3f : -0.3f, .lowpassHz = 5000.f});
    // A seed of its own, 11 to 24, for each tick's noise, so the ticks do not share one seed.
    l.push_back({.wave = W::Noise, .start = t, .hold = 0.01f, .env = {0.001f, 0.02f, 0.f, 0.01f}, .gain = 0.3f, .highpassHz = 3000.f,
                 .seed = static_cast<std::uint32_t>(i + 11)});
    t += gap;
    gap *= 0.88f;
    hz *= 1.08f;
  }
  return {.layers = l, .level = 0.55f};
}

Effect gachaResult() {  // the reveal: a bright chord bursting open over a cymbal
  std::vector<Tone> l;
  const float chord[4] = {523.3f, 659.3f, 784.f, 1046.5f};
  // Even voices are tuned slightly flat and odd ones slightly sharp, for example 521.7 instead of
  // 523.3 Hz, which makes the chord sound wider. The pans spread evenly over -0.45, -0.15, 0.15
  // and 0.45.
  for (int i = 0; i < 4; ++i)
    l.push_back({.wave = W::Saw, .freq = chord[i] * (i % 2 ? 1.004f : 0.997f), .hold = 0.5f, .env = {0.01f, 0.4f, 0.4f, 0.4f},
                 .gain = 0.35f, .pan = -0.45f + 0.3f * static_cast<float>(i), .lowpassHz = 1500.f, .lowpassEndHz = 7000.f});
  l.push_back({.wave = W::Noise, .hold = 0.05f, .env = {0.002f, 0.6f, 0.f, 0.2f}, .gain = 0.25f, .highpassHz = 5000.f});
  // One pass through the six steps takes 0.24 s, less than the 0.5 s hold, hence arpLoop.
  l.push_back({.wave = W::Square, .duty = 0.125f, .freq = 2093.f, .arp = {0, 4, 7, 12, 7, 4}, .arpStep = 0.04f, .arpLoop = true,
               .start = 0.05f, .hold = 0.5f, .env = {0.002f, 0.3f, 0.3f, 0.3f}, .gain = 0.15f, .lowpassHz = 9000.f});
  return {.layers = l, .echo = {.delay = 0.12f, .feedback = 0.3f, .taps = 2}, .level = 0.65f};
}

Effect checkBox() {  // a tiny tick
  return {.layers = {
              {.wave = W::Square, .freq = 1800.f, .hold = 0.012f, .env = {0.001f, 0.01f, 0.3f, 0.015f}, .gain = 0.6f},
              {.wave = W::Noise, .hold = 0.005f, .env = {0.001f, 0.006f, 0.f, 0.005f}, .gain = 0.4f, .highpassHz = 4000.f},
          },
          .level = 0.5f};
}

Effect message() {  // "ding-dong"
  std::vector<Tone> l;
  // The second bell is a fourth lower and starts at 0.16 s, while the first, with its ring of 0.35
  // s, is still fading, so the two overlap.
  append(l, bellAt(880.f, 0.f, 0.35f, 1.f, -0.15f));
  append(l, bellAt(659.3f, 0.16f, 0.45f, 1.f, 0.15f));
  return {.layers = l, .level = 0.55f};
}

Effect levelUp() {  // rising arpeggio into a held, shining top note
  // The square climbs C E G C E and the saw E G C E G, so the saw is one chord note above the
  // square at each step. That is why its offsets are 0, 3, 8, 12, 15 rather than a copy of the
  // others. The triangle has the square's notes two octaves down.
  std::vector<Tone> l = {
      {.wave = W::Square, .freq = 523.3f, .arp = {0, 4, 7, 12, 16}, .arpStep = 0.07f, .vibratoHz = 6.f, .vibratoSemis = 0.12f,
       .hold = 0.7f, .env = {0.003f, 0.2f, 0.7f, 0.25f}, .gain = 0.6f, .pan = -0.2f, .lowpassHz = 5000.f},
      {.wave = W::Saw, .freq = 659.3f, .arp = {0, 3, 8, 12, 15}, .arpStep = 0.07f, .vibratoHz = 6.f, .vibratoSemis = 0.12f,
       .hold = 0.7f, .env = {0.003f, 0.2f, 0.6f, 0.25f}, .gain = 0.35f, .pan = 0.2f, .lowpassHz = 4000.f},
      {.wave = W::Triangle, .freq = 130.8f, .arp = {0, 4, 7, 12, 16}, .arpStep = 0.07f, .hold = 0.7f, .env = {0.003f, 0.2f, 0.7f, 0.25f}, .gain = 0.5f},
      {.wave = W::Noise, .start = 0.28f, .hold = 0.05f, .env = {0.002f, 0.4f, 0.f, 0.1f}, .gain = 0.15f, .highpassHz = 6000.f},
  };
  // The fifth arpeggio step starts at 4 x 0.07 = 0.28 s, and the bell and the noise layer come in
  // with it. The bell is an octave above the square's top note, so a new arpStep means new start
  // times here.
  append(l, bellAt(2637.f, 0.28f, 0.5f, 0.4f));
  return {.layers = l, .level = 0.65f};
}

Effect challengeSuccess() {  // brass fanfare: three pick-ups and a big major chord
  std::vector<Tone> l;
  // Shared voice for the pick-ups and the chord; the callers choose only pitch, timing, loudness
  // and position.
  auto brass = [](float hz, float start, float hold, float gain, float pan) {
    return Tone{.wave = W::Saw, .freq = hz, .vibratoHz = 5.5f, .vibratoSemis = 0.1f, .start = start, .hold = hold,
                .env = {0.02f, 0.1f, 0.8f, 0.15f}, .gain = gain, .pan = pan, .lowpassHz = 2800.f};
  };
  // The pick-ups start at 0, 0.13 and 0.26 s, which makes 0.39 s the next beat. The chord, the low
  // drop and the cymbal below all use that start and must move along if the spacing changes.
  for (int i = 0; i < 3; ++i) l.push_back(brass(392.f, 0.13f * static_cast<float>(i), 0.08f, 0.6f, 0.f));
  l.push_back(brass(523.3f, 0.39f, 0.75f, 0.6f, 0.f));
  l.push_back(brass(659.3f, 0.39f, 0.75f, 0.45f, -0.4f));
  l.push_back(brass(784.f, 0.39f, 0.75f, 0.45f, 0.4f));
  l.push_back({.wave = W::Sine, .freq = 130.8f, .freqEnd = 65.4f, .slideTime = 0.1f, .start = 0.39f, .hold = 0.02f,
               .env = {0.001f, 0.5f, 0.f, 0.1f}, .gain = 0.8f});
  l.push_back({.wave = W::Noise, .start = 0.39f, .hold = 0.05f, .env = {0.002f, 0.7f, 0.f, 0.2f}, .gain = 0.15f, .highpassHz = 5000.f});
  append(l, bellAt(2093.f, 0.6f, 0.5f, 0.3f, 0.3f));
  return {.layers = l, .level = 0.7f};
}

Effect challengeFail() {  // sad trombone: four steps down, the last one wobbling
  std::vector<Tone> l;
  const float pitch[4] = {233.1f, 220.f, 207.7f, 196.f};
  // The pitches go down a semitone at a time, 0.3 s apart. Only the last note is held for 0.55 s,
  // sags by 3 percent (196 to about 190 Hz) and gets vibrato.
  for (int i = 0; i < 4; ++i) {
    bool last = i == 3;
    l.push_back({.wave = W::Saw, .freq = pitch[i], .freqEnd = last ? pitch[i] * 0.97f : 0.f, .vibratoHz = last ? 5.f : 0.f,
                 .vibratoSemis = last ? 0.5f : 0.f, .start = 0.3f * static_cast<float>(i), .hold = last ? 0.55f : 0.22f,
                 .env = {0.03f, 0.1f, 0.8f, last ? 0.2f : 0.06f}, .lowpassHz = 1100.f});
  }
  return {.layers = l, .level = 0.65f};
}

Effect startEfx() {  // a punch, a whoosh up and a bright hit: let's go
  // The noise sweep is held for 0.15 s and leads into the chord and bell at 0.17 s, so its length
  // and their start belong together.
  std::vector<Tone> l = {
      {.wave = W::Sine, .freq = 160.f, .freqEnd = 45.f, .slideTime = 0.08f, .hold = 0.02f, .env = {0.001f, 0.35f, 0.f, 0.05f}},
      {.wave = W::Noise, .hold = 0.15f, .env = {0.1f, 0.05f, 0.5f, 0.03f}, .gain = 0.3f, .lowpassHz = 800.f, .lowpassEndHz = 10000.f,
       .highpassHz = 400.f},
  };
  const float chord[4] = {523.3f, 659.3f, 784.f, 1046.5f};
  for (int i = 0; i < 4; ++i)
    l.push_back({.wave = W::Square, .duty = 0.25f, .freq = chord[i], .start = 0.17f, .hold = 0.15f, .env = {0.002f, 0.25f, 0.3f, 0.3f},
                 .gain = 0.3f, .pan = -0.3f + 0.2f * static_cast<float>(i), .lowpassHz = 6000.f});
  append(l, bellAt(2093.f, 0.17f, 0.4f, 0.35f));
  return {.layers = l, .echo = {.delay = 0.1f, .feedback = 0.3f, .taps = 2}, .level = 0.7f};
}

// ---- music: note patterns -----------------------------------------------------

// Instruments: layer frequencies are ratios to the played note.
std::vector<Tone> squareLead(float duty, float lowpass) {
  // The instruments set neither start nor hold, as timing belongs to the pattern of the voice that
  // uses them. With a freq of 1 the layer sounds at the note's own pitch.
  return {{.wave = W::Square, .duty = duty, .freq = 1.f, .env = {0.004f, 0.12f, 0.55f, 0.08f}, .lowpassHz = lowpass}};
}
std::vector<Tone> sawLead(float lowpass) {
  // The second saw is 0.5 percent sharp and has no vibrato, so the two drift against each other:
  // for A4 it plays 442.2 Hz beside 440 Hz, a beating of about 2 per second.
  return {{.wave = W::Saw, .freq = 1.f, .vibratoHz = 5.f, .vibratoSemis = 0.08f, .env = {0.01f, 0.15f, 0.6f, 0.1f}, .lowpassHz = lowpass},
          {.wave = W::Saw, .freq = 1.005f, .env = {0.01f, 0.15f, 0.6f, 0.1f}, .gain = 0.5f, .lowpassHz = lowpass}};
}
std::vector<Tone> bass(Wave wave, float lowpass) {
  // The sine is left without a lowpass value of its own, so the low end does not depend on the
  // wave or the cutoff the caller picks.
  return {{.wave = wave, .freq = 1.f, .env = {0.004f, 0.15f, 0.5f, 0.05f}, .lowpassHz = lowpass},
          {.wave = W::Sine, .freq = 1.f, .env = {0.004f, 0.2f, 0.7f, 0.05f}, .gain = 0.7f}};
}
std::vector<Tone> pad(float lowpass) {
  // The 0.08 s attack makes chords swell in instead of striking. The second saw is 0.7 percent
  // sharp, which at A3 means about 1.5 beats per second.
  return {{.wave = W::Saw, .freq = 1.f, .env = {0.08f, 0.3f, 0.7f, 0.3f}, .gain = 0.5f, .lowpassHz = lowpass},
          {.wave = W::Saw, .freq = 1.007f, .env = {0.08f, 0.3f, 0.7f, 0.3f}, .gain = 0.5f, .lowpassHz = lowpass}};
}
std::vector<Tone> pluck(Wave wave, float decay, float lowpass) {
  // The sustain value of 0 lets a note die away by itself within the decay time, however long the
  // pattern holds it.
  return {{.wave = wave, .duty = 0.5f, .freq = 1.f, .env = {0.002f, decay, 0.f, 0.05f}, .lowpassHz = lowpass}};
}
std::vector<Tone> bell(float ring) {
  // The same partial ratios and ring shares as bellAt(), here relative to the played note and with
  // slightly lower gains for the upper two.
  return {{.wave = W::Sine, .freq = 1.f, .env = {0.001f, ring, 0.f, 0.1f}},
          {.wave = W::Sine, .freq = 2.76f, .env = {0.001f, ring * 0.35f, 0.f, 0.05f}, .gain = 0.25f},
          {.wave = W::Sine, .freq = 5.4f, .env = {0.001f, ring * 0.15f, 0.f, 0.03f}, .gain = 0.1f}};
}

// Leaves a space after each copy, so results can be joined with + and their tokens stay apart:
// rep("D2 D3", 2) gives "D2 D3 D2 D3 ". An n of 0 or less gives an empty string.
std::string rep(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s + " ";
  return out;
}

// No instrument is set: the tokens are drum letters such as k, s and h, not note names. At 4 steps
// per beat the 16 tokens used in the songs below make one bar of 4 beats.
Voice drums(const std::string& pattern, float gain = 1.f) { return {.pattern = pattern, .stepsPerBeat = 4, .gain = gain}; }

// Turns a length in beats into seconds, so that the echo stays on the beat when the tempo changes:
// 0.75 beats at 110 bpm are about 0.409 s.
double echoBeats(double bpm, double beats) { return beats * 60.0 / bpm; }

Song mainBgm() {  // relaxed, bouncy gym groove in C: C Am F G
  const double bpm = 110;
  // A pattern's length in beats is its token count, without the | marks, divided by stepsPerBeat.
  // The lead has 64 tokens at 2 per beat, which fills the 32 beats. Bass and pluck have 32 tokens,
  // 16 beats, and the drums 4 beats, so each fits a whole number of times into the loop. Keep it
  // that way when editing notes, or the voices drift out of line.
  return {.bpm = bpm, .beats = 32, .voices = {
      drums("k . h_ . s . h_ k . k h_ . s . h_ h_"),
      {.instrument = bass(W::Saw, 700.f), .pattern = "C2 . C3 . G2 . C3 G2 A1 . A2 . E2 . A2 E2 F1 . F2 . C2 . F2 C2 G1 . G2 . D2 . G2 B1",
       .stepsPerBeat = 2, .gate = 0.7f, .gain = 0.8f},
      {.instrument = pluck(W::Square, 0.12f, 2500.f), .pattern = ". E4+G4+C5 . E4+G4+C5 . E4+G4+C5 . E4+G4+C5 . E4+A4+C5 . E4+A4+C5 . E4+A4+C5 . E4+A4+C5 "
                                                            ". F4+A4+C5 . F4+A4+C5 . F4+A4+C5 . F4+A4+C5 . D4+G4+B4 . D4+G4+B4 . D4+G4+B4 . D4+G4+B4",
       .stepsPerBeat = 2, .gain = 0.3f, .pan = -0.3f},
      {.instrument = squareLead(0.25f, 4000.f),
       .pattern = "E5 - G5 - A5 G5 E5 - | C5 - D5 E5 - - . . | A4 - C5 - F5 - E5 D5 | D5 - - - B4 - . . | "
                  "E5 - G5 - C6 - B5 G5 | A5 - G5 E5 - - C5 D5 | E5 - F5 E5 D5 - C5 A4 | B4 - D5 - G4 - . .",
       .stepsPerBeat = 2, .gate = 0.85f, .gain = 0.35f, .pan = 0.2f, .echoSend = 0.5f},
  }, .echo = {.delay = static_cast<float>(echoBeats(bpm, 0.75)), .feedback = 0.35f, .taps = 2}};
}

std::string ostinato(const std::string& low, const std::string& high) {
  const std::string& L = low;
  const std::string& H = high;
  // Gives 16 tokens, one bar at 4 steps per beat: three beats of low low high low, then low high
  // low high to push into the next bar. The trailing space allows calls to be joined with +.
  return L + " " + L + " " + H + " " + L + " " + L + " " + L + " " + H + " " + L + " " + L + " " + L + " " + H + " " + L + " " + L + " " + H +
         " " + L + " " + H + " ";
}

Song fightBgm() {  // tense and driving: A minor over a sixteenth ostinato, E major at the turn
  const double bpm = 140;
  // Eight ostinato bars make 128 tokens, 32 beats. Their roots A A F G A A Bb E have to match the
  // pad, which counts one token per beat and holds its chords for 8, 4, 4, 8, 4 and 4 beats.
  return {.bpm = bpm, .beats = 32, .voices = {
      drums("k h_ h k^ s h_ h h_ k h_ k h_ s h_ h o_"),
      {.instrument = bass(W::Saw, 900.f),
       .pattern = ostinato("A1", "A2") + ostinato("A1", "A2") + ostinato("F1", "F2") + ostinato("G1", "G2") + ostinato("A1", "A2") +
                  ostinato("A1", "A2") + ostinato("Bb1", "Bb2") + ostinato("E1", "E2"),
       .stepsPerBeat = 4, .gate = 0.6f, .gain = 0.7f},
      {.instrument = pad(1400.f), .pattern = "A3+C4+E4 - - - - - - - F3+A3+C4 - - - G3+B3+D4 - - - A3+C4+E4 - - - - - - - Bb3+D4+F4 - - - "
                                             "G#3+B3+E4 - - -",
       .stepsPerBeat = 1, .gate = 0.95f, .gain = 0.3f},
      {.instrument = squareLead(0.5f, 3000.f),
       .pattern = "A4 - - C5 B4 - A4 - | E5 - - - D5 C5 B4 - | C5 - - A4 F4 - A4 C5 | D5 - - B4 G4 - - - | "
                  "A4 - - C5 E5 - A5 - | G5 - E5 - D5 - C5 - | D5 - - F5 D5 - Bb4 - | G#4 - B4 - E5 - - -",
       .stepsPerBeat = 2, .gate = 0.8f, .gain = 0.32f, .pan = 0.15f, .echoSend = 0.3f},
  }, .echo = {.delay = static_cast<float>(echoBeats(bpm, 0.5)), .feedback = 0.3f, .taps = 2}};
}

Song dumbbellBgm() {  // the clock is ticking: D minor in 3-3-2 stabs over pulsing octaves
  const double bpm = 150;
  // Places the chord on steps 0, 3, 6, 8, 11 and 14 of 16, the 3-3-2 rhythm twice in a bar.
  auto stabs = [](const std::string& c) { return c + " . . " + c + " . . " + c + " . " + c + " . . " + c + " . . " + c + " . "; };
  const std::string dm = "D4+F4+A4", bb = "D4+F4+Bb4", c = "E4+G4+C5";
  // Bass and stabs both run 16 beats with the same changes: D minor for 8 beats, then B flat and C
  // for 4 each. The lead rests for the first half of the loop and enters in the second.
  return {.bpm = bpm, .beats = 32, .voices = {
      {.pattern = "t^ t_ t t_ t^ t_ t t_", .stepsPerBeat = 2, .gain = 1.2f, .pan = 0.35f},
      drums("k . . k s . . . k . k . s . . k"),
      {.instrument = bass(W::Square, 800.f), .pattern = rep("D2 D3", 8) + rep("Bb1 Bb2", 4) + rep("C2 C3", 4), .stepsPerBeat = 2,
       .gate = 0.5f, .gain = 0.35f},
      {.instrument = pluck(W::Saw, 0.09f, 3000.f), .pattern = stabs(dm) + stabs(dm) + stabs(bb) + stabs(c), .stepsPerBeat = 4,
       .gain = 0.5f, .pan = -0.25f},
      {.instrument = squareLead(0.25f, 4500.f),
       .pattern = ". . . . . . . . . . . . . . . . | . . . . . . . . . . . . . . . . | "
                  ". . . . . . . . . . . . . . . . | . . . . . . . . . . . . . . . . | "
                  "D5 . D5 . F5 . D5 . A5 . G5 . F5 . E5 . | D5 . D5 . F5 . D5 . A5 . G5 . F5 . A5 . | "
                  "D5 . D5 . F5 . D5 . Bb5 . A5 . G5 . F5 . | E5 . E5 . G5 . E5 . C6 . Bb5 . A5 . G5 .",
       .stepsPerBeat = 4, .gate = 0.9f, .gain = 0.45f, .pan = 0.1f, .echoSend = 0.3f},
  }, .echo = {.delay = static_cast<float>(echoBeats(bpm, 0.75)), .feedback = 0.3f, .taps = 2}};
}

Song feverBgm() {  // fast and bright: E major on the floor with a sparkling arpeggio
  const double bpm = 175;
  // Four notes played four times give 16 tokens, one bar at 4 steps per beat. rep() ends in a
  // space, so the bars can be added up directly in the voice below.
  auto arp = [](const std::string& a, const std::string& b, const std::string& c, const std::string& d) {
    return rep(a + " " + b + " " + c + " " + d, 4);
  };
  const std::string e = arp("E5", "G#5", "B5", "E6"), b = arp("D#5", "F#5", "B5", "D#6"), cs = arp("C#5", "E5", "G#5", "C#6"),
                    a = arp("C#5", "E5", "A5", "C#6");
  // The bass roots E B C# A E B A B follow the arpeggio bars e b cs a e b a b. Each bass bar has 8
  // tokens at 2 per beat and each arpeggio bar 16 at 4, so both last 4 beats; change a chord in
  // both places.
  return {.bpm = bpm, .beats = 32, .voices = {
      drums("k . o_ . k+c . o_ . k . o_ . k+c . o_ h_", 0.8f),
      {.instrument = bass(W::Saw, 1200.f), .pattern = rep("E2 E3", 4) + rep("B1 B2", 4) + rep("C#2 C#3", 4) + rep("A1 A2", 4) +
                                                         rep("E2 E3", 4) + rep("B1 B2", 4) + rep("A1 A2", 4) + rep("B1 B2", 4),
       .stepsPerBeat = 2, .gate = 0.6f, .gain = 0.6f},
      {.instrument = pluck(W::Square, 0.1f, 7000.f), .pattern = e + b + cs + a + e + b + a + b, .stepsPerBeat = 4, .gain = 0.28f,
       .pan = -0.3f, .echoSend = 0.3f},
      {.instrument = sawLead(5000.f),
       .pattern = "B5 - - G#5 - - E5 - | F#5 - - D#5 - - B4 - | E5 - G#5 - C#6 - B5 - | A5 - - - C#6 - - - | "
                  "B5 - - G#5 - - E6 - | D#6 - - B5 - - F#5 - | A5 - C#6 - E6 - C#6 - | B5 - - - D#6 - - -",
       .stepsPerBeat = 2, .gate = 0.85f, .gain = 0.3f, .pan = 0.2f, .echoSend = 0.2f},
  }, .echo = {.delay = static_cast<float>(echoBeats(bpm, 0.75)), .feedback = 0.35f, .taps = 2}};
}

Song goldBgm() {  // sparkly: bells and glints in G with echoes bouncing side to side
  const double bpm = 126;
  // Each string is one bar of 16 tokens. The four in a row last 16 beats, as do the bass and the
  // pad, which go through the same chords G, E minor, C and D; only the melody is written out for
  // 32 beats.
  const std::string g = rep("G5 B5 D6 B5", 4), em = rep("E5 G5 B5 G5", 4), c = rep("E5 G5 C6 G5", 4), d = rep("F#5 A5 D6 A5", 4);
  return {.bpm = bpm, .beats = 32, .voices = {
      drums("k . h_ h_ c_ . h_ . k . h_ k c_ . h_ h_", 0.8f),
      {.instrument = bass(W::Triangle, 0.f), .pattern = "G2 . G2 D3 . G2 . D3 E2 . E2 B2 . E2 . B2 C2 . C2 G2 . C2 . G2 D2 . D2 A2 . D2 . A2",
       .stepsPerBeat = 2, .gate = 0.6f, .gain = 0.4f},
      {.instrument = bell(0.25f), .pattern = g + em + c + d, .stepsPerBeat = 4, .gain = 0.3f, .pan = 0.3f, .echoSend = 0.5f},
      {.instrument = bell(0.8f),
       .pattern = "D6 - B5 - G5 - B5 D6 | E6 - - - B5 - - - | E6 - D6 C6 - - G5 - | A5 - - - F#5 - - - | "
                  "G6 - D6 - B5 - D6 G6 | E6 - - - G6 - - - | E6 - G6 E6 - - C6 - | D6 - - - F#6 - - -",
       .stepsPerBeat = 2, .gain = 0.55f, .pan = -0.2f, .echoSend = 0.6f},
      {.instrument = pad(1200.f), .pattern = "G3+B3+D4 - - - E3+G3+B3 - - - C4+E4+G4 - - - D4+F#4+A4 - - -", .stepsPerBeat = 1,
       .gate = 0.95f, .gain = 0.15f},
  }, .echo = {.delay = static_cast<float>(echoBeats(bpm, 0.75)), .feedback = 0.45f, .taps = 3}};
}

Song titleBgm() {  // warm and inviting: F major, a singing tune over gentle arpeggios
  const double bpm = 104;
  // One bar per chord, in the same order as the bass line: F, D minor, B flat, C. Together they
  // cover 16 beats, half of the melody's 32.
  const std::string f = rep("F4 A4 C5 A4", 4), dm = rep("D4 F4 A4 F4", 4), bb = rep("D4 F4 Bb4 F4", 4), c = rep("E4 G4 C5 G4", 4);
  return {.bpm = bpm, .beats = 32, .voices = {
      drums("k . . . s_ . . h_ k . k . s_ . . h_", 0.8f),
      {.instrument = bass(W::Triangle, 0.f), .pattern = "F2 - . F2 C3 - . C3 D2 - . D2 A2 - . A2 Bb1 - . Bb1 F2 - . F2 C2 - . C2 G2 - . G2",
       .stepsPerBeat = 2, .gate = 0.8f, .gain = 0.45f},
      {.instrument = pluck(W::Triangle, 0.3f, 0.f), .pattern = f + dm + bb + c, .stepsPerBeat = 4, .gain = 0.4f, .pan = -0.3f},
      {.instrument = squareLead(0.5f, 2800.f),
       .pattern = "C5 - F5 - A5 - G5 F5 | A5 - - - F5 - D5 - | D5 - F5 - Bb5 - A5 G5 | G5 - - - E5 - C5 - | "
                  "C5 - F5 - A5 - C6 - | D6 - C6 - A5 - F5 - | G5 - Bb5 - A5 - G5 - | G5 - - - E5 - C5 -",
       .stepsPerBeat = 2, .gate = 0.9f, .gain = 0.35f, .pan = 0.2f, .echoSend = 0.4f},
  }, .echo = {.delay = static_cast<float>(echoBeats(bpm, 0.75)), .feedback = 0.35f, .taps = 2}};
}

// ---- the table -----------------------------------------------------------------

struct Entry {
  const char* name;
  std::function<Effect()> effect;  // exactly one of the two is set
  std::function<Song()> song;
};

// Built on the first call and kept until the program ends, so references to it stay valid. Names
// should be unique: synthesize() stops at the first match, while clipNames() would list a double
// name twice. Effects stand before songs because the header promises that order.
const std::vector<Entry>& table() {
  static const std::vector<Entry> entries = {
      {"PanelOnEfx", panelOn, nullptr},         {"SelectEfx", selectEfx, nullptr},
      {"UpgradeEfx", upgrade, nullptr},         {"BtnNo01Efx", refusal, nullptr},
      {"BuffApply", buffApply, nullptr},        {"TurnOff", turnOff, nullptr},
      {"PurchaseItem", purchaseItem, nullptr},  {"PurchaseGold", purchaseGold, nullptr},
      {"Coin01Efx", coin, nullptr},             {"ExpEfx", expPickup, nullptr},
      {"RefineSuccess", refineSuccess, nullptr}, {"RefineFail", refineFail, nullptr},
      {"GachaRoll", gachaRoll, nullptr},        {"GachaResult", gachaResult, nullptr},
      {"CheckBox", checkBox, nullptr},          {"Message", message, nullptr},
      {"LevelUp", levelUp, nullptr},            {"ChallengeSuccess", challengeSuccess, nullptr},
      {"ChallengeFail", challengeFail, nullptr}, {"StartEfx", startEfx, nullptr},
      {"MainBGM", nullptr, mainBgm},            {"FightChallengeBGM", nullptr, fightBgm},
      {"DumbbellChallengeBGM", nullptr, dumbbellBgm}, {"FeverBGM", nullptr, feverBgm},
      {"GoldModeBGM", nullptr, goldBgm},        {"TitleBGM", nullptr, titleBgm},
  };
  return entries;
}

}  // namespace

const std::vector<std::string>& clipNames() {
  // Copied from the table once, on the first call; later calls return the same vector.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const Entry& e : table()) out.emplace_back(e.name);
    return out;
  }();
  return names;
}

Clip synthesize(const std::string& name) {
  for (const Entry& e : table()) {
    // Compares the characters, not the pointers, and is case sensitive.
    if (name != e.name) continue;
    // A row's nullptr makes an empty std::function, which converts to false, so the filled slot
    // alone decides whether the clip is music.
    Clip clip{.name = name, .music = static_cast<bool>(e.song)};
    if (e.song) {
      // The song is built once, and both the samples and the beat data come from that object, so
      // they cannot disagree. Effects skip this branch and keep 0 for beats and samplesPerBeat.
      const Song song = e.song();
      clip.pcm = renderSong(song);
      clip.beats = song.beats;
      // Take the beat length from this field instead of working it out from the bpm: at 44.1 kHz a
      // beat lasts 17640 frames at 150 bpm but 24054.5 at 110 bpm, which an int cannot hold.
      clip.samplesPerBeat = samplesPerBeat(song.bpm);
    } else {
      clip.pcm = renderEffect(e.effect());
    }
    return clip;
  }
  // Reached only when no row matched, so a misspelled name fails loudly instead of giving a silent
  // clip.
  throw std::out_of_range("no sound clip named '" + name + "'");
}

// Renders each clip anew on every call and keeps nothing, so the caller should hold on to the
// result. The clips come out in the order of clipNames().
std::vector<Clip> synthesizeAll() {
  std::vector<Clip> all;
  all.reserve(clipNames().size());
  for (const std::string& name : clipNames()) all.push_back(synthesize(name));
  return all;
}

}  // namespace sound
