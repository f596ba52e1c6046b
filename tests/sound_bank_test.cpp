/*
 * Renders tones, songs and the game's clips to PCM and checks them by measurement, with no
 * reference recordings. The helpers fold interleaved stereo samples to mono floats and derive
 * pitch from zero crossings, loudness from RMS, brightness from sample steps, or a set of spectral
 * features from an FFT. The synthesiser tests use small tones and patterns whose length, pitch and
 * level can be worked out by hand. The clip table tests mostly go through clipNamed, which renders
 * the table on its first call and shares it with the later tests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <map>
#include <numbers>
#include <set>
#include <stdexcept>

#include "presentation/sound_bank.h"
#include "presentation/synth.h"

namespace {

using sound::Clip;

// ---- measuring a clip ---------------------------------------------------------

std::vector<float> monoOf(const std::vector<std::int16_t>& pcm) {
  // Samples are interleaved left and right, so there are half as many frames as samples.
  std::vector<float> m(pcm.size() / 2);
  // Dividing the sum of both channels by 65536 averages them and scales to -1..1: 16384 on both
  // sides gives 0.5. Sound in opposite phase on the two sides cancels out.
  for (size_t i = 0; i < m.size(); ++i) m[i] = (static_cast<float>(pcm[2 * i]) + static_cast<float>(pcm[2 * i + 1])) / 65536.f;
  return m;
}

int peakOf(const std::vector<std::int16_t>& pcm) {
  int p = 0;
  // Widened to int first, because the magnitude of -32768 does not fit in 16 bits.
  for (std::int16_t s : pcm) p = std::max(p, std::abs(static_cast<int>(s)));
  return p;
}

// In-place radix-2 transform. The size must be a power of two; the callers use 2048 and 8192. The
// result is not scaled by n, which is harmless here because energies are only compared with each
// other.
void fft(std::vector<std::complex<double>>& a) {
  const size_t n = a.size();
  // Puts the input in bit-reversed order, with j counting in mirrored bits: for n = 8, i = 1, 2, 3
  // gives j = 4, 2, 6.
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    // Swapping only when i < j handles each pair once; a second swap would undo the first.
    if (i < j) std::swap(a[i], a[j]);
  }
  // Joins neighbouring transforms of len / 2 into one of len until a single one spans the whole
  // buffer.
  for (size_t len = 2; len <= n; len <<= 1) {
    const std::complex<double> w = std::polar(1.0, -2.0 * std::numbers::pi / static_cast<double>(len));
    for (size_t i = 0; i < n; i += len) {
      std::complex<double> wk = 1.0;
      for (size_t k = 0; k < len / 2; ++k, wk *= w) {
        auto u = a[i + k], v = a[i + k + len / 2] * wk;
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
      }
    }
  }
}

// What a listener tells effects apart by: length, brightness, where the pitch
// goes and where the energy sits in time.
struct Features {
  double seconds = 0;
  double centroidHz = 0;    // energy-weighted spectral centroid
  double pitchHz = 0;       // energy-weighted strongest partial, 60 Hz .. 6 kHz
  double contour = 0;       // octaves from the first third of the sound to the last
  double energyTime = 0;    // energy centre in time, as a share of the length
};

// Cuts the clip into overlapping frames, measures each one, then averages them weighted by energy
// so that loud moments decide the result. The clip must contain some sound, since the averages
// divide by the total energy.
Features featuresOf(const std::vector<std::int16_t>& pcm) {
  // At 44100 Hz a frame spans about 46 ms with bins 21.5 Hz apart, and a new frame starts about
  // every 12 ms.
  constexpr size_t kFrame = 2048, kHop = 512;
  const std::vector<float> x = monoOf(pcm);
  Features f;
  f.seconds = static_cast<double>(x.size()) / sound::kSampleRate;
  struct Frame { double energy, centroid, logPitch, time; };
  std::vector<Frame> frames;
  std::vector<std::complex<double>> buf(kFrame);
  // The last frames reach past the end and are filled with zeros, so even a clip shorter than one
  // frame is measured.
  for (size_t at = 0; at < x.size(); at += kHop) {
    for (size_t i = 0; i < kFrame; ++i) {
      // A Hann window fades both ends of the frame; a hard cut would spread a tone's energy over
      // distant bins.
      double w = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) / kFrame);
      buf[i] = at + i < x.size() ? w * x[at + i] : 0.0;
    }
    fft(buf);
    double e = 0, c = 0, best = 0;
    size_t bestBin = 1;
    // Bin 0 is left out so that a constant offset does not count as energy. Starting at 1 and
    // stopping below kFrame / 2 also keeps both neighbours of the best bin inside the buffer.
    for (size_t k = 1; k < kFrame / 2; ++k) {
      double p = std::norm(buf[k]);
      double hz = static_cast<double>(k) * sound::kSampleRate / kFrame;
      e += p;
      c += p * hz;
      // The band limits only the pitch candidate; energy and centroid take in every bin of the
      // loop.
      if (hz >= 60 && hz <= 6000 && p > best) best = p, bestBin = k;
    }
    // the peak between bins, from the parabola through the three log powers
    double lm = std::log(std::norm(buf[bestBin - 1]) + 1e-30), l0 = std::log(best + 1e-30),
           lp = std::log(std::norm(buf[bestBin + 1]) + 1e-30);
    // The top of the parabola, in bins from the best one. Log powers -2, 0, -1 give 0.5 * -1 / -3
    // = 0.17, a shift towards the louder neighbour. Without a downward curve there is no top, and
    // the bin centre is used.
    double shift = (lm - 2 * l0 + lp) < 0 ? 0.5 * (lm - lp) / (lm - 2 * l0 + lp) : 0.0;
    double hz = (static_cast<double>(bestBin) + shift) * sound::kSampleRate / kFrame;
    // Pitch is kept as log2, so that averages and differences come out in octaves. The time is the
    // middle of the frame.
    frames.push_back({e, e > 0 ? c / e : 0, std::log2(hz), static_cast<double>(at + kFrame / 2) / sound::kSampleRate});
  }
  double maxE = 0;
  for (auto& fr : frames) maxE = std::max(maxE, fr.energy);
  double sumE = 0, c = 0, p = 0, t = 0;
  std::vector<Frame> loud;
  for (auto& fr : frames) {
    // One thousandth of the loudest frame's energy is 30 dB down; the pitch of such frames would
    // be mostly chance and would upset the contour.
    if (fr.energy < maxE * 1e-3) continue;  // ignore the quiet ends
    loud.push_back(fr);
    sumE += fr.energy;
    c += fr.energy * fr.centroid;
    p += fr.energy * fr.logPitch;
    t += fr.energy * fr.time;
  }
  f.centroidHz = c / sumE;
  f.pitchHz = std::exp2(p / sumE);
  f.energyTime = t / sumE / f.seconds;
  // contour: mean pitch of the last third of the loud frames minus the first third
  const size_t third = std::max<size_t>(1, loud.size() / 3);
  // The range must not be empty, which third being at least 1 ensures. With a single loud frame
  // both ranges are that frame and the contour is 0.
  auto meanPitch = [&](size_t from, size_t to) {
    double s = 0;
    for (size_t i = from; i < to; ++i) s += loud[i].logPitch;
    return s / static_cast<double>(to - from);
  };
  // With seven loud frames a third is two, so frames 5 and 6 are compared with frames 0 and 1. A
  // positive result means the pitch rises.
  f.contour = meanPitch(loud.size() - third, loud.size()) - meanPitch(0, third);
  return f;
}

// Perceptual distance: about 1 per clearly audible difference along any one axis.
double distance(const Features& a, const Features& b) {
  // Lengths and frequencies are compared as ratios, so the same interval counts alike at any
  // height: twice as long gives log2(2) / 0.5 = 2. Contour is already in octaves and energy time
  // is a share, so those two are subtracted.
  double d[5] = {
      std::log2(a.seconds / b.seconds) / 0.5,        // 40 % longer
      std::log2(a.centroidHz / b.centroidHz) / 0.5,  // half an octave brighter
      std::log2(a.pitchHz / b.pitchHz) / 0.5,        // half an octave higher
      (a.contour - b.contour) / 0.5,                 // rises half an octave more
      (a.energyTime - b.energyTime) / 0.25,          // energy a quarter of the length later
  };
  double s = 0;
  for (double v : d) s += v * v;
  // Small differences add up: 0.8 on each of two axes gives 1.13, past the limit of 1 that the
  // effects are held to.
  return std::sqrt(s);
}

const Clip& clipNamed(const std::string& name) {
  // Rendered once per process; the references handed out stay valid because the vector is never
  // changed afterwards.
  static const std::vector<Clip> all = sound::synthesizeAll();
  for (const Clip& c : all)
    if (c.name == name) return c;
  throw std::out_of_range(name);
}

// Upward zero crossings per second between two times: the pitch of a plain tone.
double pitchBetween(const std::vector<float>& x, double from, double to) {
  // Only the end is clamped to the clip, so the start must lie inside it; the sizes are unsigned
  // and b - a has to stay positive.
  size_t a = static_cast<size_t>(from * sound::kSampleRate), b = std::min(x.size(), static_cast<size_t>(to * sound::kSampleRate));
  int ups = 0;
  // Zero belongs to the upper side, so a crossing that lands exactly on a zero sample is counted
  // once.
  for (size_t i = a + 1; i < b; ++i) ups += x[i - 1] < 0 && x[i] >= 0;
  // One crossing more or less over 0.3 s is 3.3 Hz, which is why the pitch checks need a few hertz
  // of tolerance.
  return ups / (static_cast<double>(b - a) / sound::kSampleRate);
}

double rmsBetween(const std::vector<float>& x, double from, double to) {
  size_t a = static_cast<size_t>(from * sound::kSampleRate), b = std::min(x.size(), static_cast<size_t>(to * sound::kSampleRate));
  double s = 0;
  for (size_t i = a; i < b; ++i) s += static_cast<double>(x[i]) * x[i];
  // The lower bound of 1 turns an empty window into a level of 0 instead of a division by zero.
  return std::sqrt(s / static_cast<double>(std::max<size_t>(1, b - a)));
}

// Energy of the sample-to-sample steps against the signal's: rises with brightness.
double brightness(const std::vector<float>& x) {
  double d = 0, e = 0;
  // For a low sine the ratio grows with the square of its frequency, so one octave up gives about
  // four times the value. It does not depend on loudness, which lets clips of different level be
  // compared.
  for (size_t i = 1; i < x.size(); ++i) d += (x[i] - x[i - 1]) * (x[i] - x[i - 1]), e += x[i] * x[i];
  return d / e;
}

std::vector<float> play(const sound::Tone& t) { return monoOf(sound::renderEffect({.layers = {t}, .level = 0.5f})); }

sound::Tone held(sound::Wave w, float hz, float seconds) {
  // The envelope is attack, decay, sustain level and release; the release follows the hold, so the
  // tone lasts hold + 0.05 s.
  return {.wave = w, .freq = hz, .hold = seconds, .env = {0.005f, 0.05f, 0.8f, 0.05f}};
}

// ---- the synthesiser ------------------------------------------------------------

TEST(Synth, NoteNamesAndTempo) {
  const std::vector<std::pair<const char*, float>> notes = {
      {"A4", 440.f}, {"C4", 261.63f}, {"A#4", 466.16f}, {"Bb4", 466.16f}, {"E2", 82.41f}, {"C0", 16.35f}, {"B8", 7902.1f}};
  // The tolerance is relative, one part in ten thousand, while neighbouring semitones are about 6
  // % apart.
  for (const auto& [name, hz] : notes) EXPECT_NEAR(sound::noteHz(name), hz, hz * 1e-4) << name;
  for (const char* bad : {"H4", "A", "A#", "4A", "A44", "a4", "Ab", ""}) EXPECT_THROW(sound::noteHz(bad), std::invalid_argument) << bad;
  EXPECT_EQ(sound::samplesPerBeat(120), 22050);
  EXPECT_EQ(sound::samplesPerBeat(140), 18900);
  // 44100 * 60 / 110 is 24054.5 and a little more, so it rounds up.
  EXPECT_EQ(sound::samplesPerBeat(110), 24055);  // nearest whole sample
  EXPECT_THROW(sound::samplesPerBeat(0), std::invalid_argument);
}

TEST(Synth, OscillatorsPlayTheirPitch) {
  for (sound::Wave w : {sound::Wave::Sine, sound::Wave::Square, sound::Wave::Triangle, sound::Wave::Saw}) {
    const auto x = play(held(w, 440.f, 0.5f));
    EXPECT_NEAR(static_cast<double>(x.size()) / sound::kSampleRate, 0.55, 0.002);
    // The window lies after the attack and decay and before the release, where the level is
    // steady.
    EXPECT_NEAR(pitchBetween(x, 0.1, 0.4), 440.0, 4.0) << static_cast<int>(w);
  }
  sound::Tone square = held(sound::Wave::Square, 220.f, 0.5f);
  square.duty = 0.25f;
  const auto x = play(square);
  // Samples 4410 to 17640 are 0.1 s to 0.4 s, or 66 periods at 220 Hz, so the share of positive
  // samples comes close to the duty.
  size_t a = 4410, b = 17640, high = 0;
  for (size_t i = a; i < b; ++i) high += x[i] > 0;
  EXPECT_NEAR(static_cast<double>(high) / static_cast<double>(b - a), 0.25, 0.02);
}

TEST(Synth, SlidesArpeggiosAndFiltersShapeTheTone) {
  sound::Tone slide = held(sound::Wave::Sine, 440.f, 0.4f);
  slide.freqEnd = 880.f;
  slide.slideTime = 0.2f;
  auto x = play(slide);
  // The slide is at most a fifth done in this window, and one crossing in 0.04 s is worth 25 Hz,
  // hence the wide margin.
  EXPECT_NEAR(pitchBetween(x, 0.0, 0.04), 460.0, 30.0);
  EXPECT_NEAR(pitchBetween(x, 0.25, 0.4), 880.0, 8.0);  // stays at the target after the slide

  sound::Tone arp = held(sound::Wave::Triangle, 440.f, 0.6f);
  // The steps are semitones above the base: 12 doubles 440 to 880, and 7 gives 440 * 2^(7/12) =
  // 659.3. The windows below keep 0.02 s away from each change.
  arp.arp = {0, 12, 7};
  arp.arpStep = 0.2f;
  x = play(arp);
  EXPECT_NEAR(pitchBetween(x, 0.02, 0.18), 440.0, 8.0);
  EXPECT_NEAR(pitchBetween(x, 0.22, 0.38), 880.0, 10.0);
  EXPECT_NEAR(pitchBetween(x, 0.42, 0.58), 659.3, 10.0);

  sound::Tone open = held(sound::Wave::Saw, 440.f, 0.3f), dark = open;
  dark.lowpassHz = 800.f;
  EXPECT_LT(brightness(play(dark)), brightness(play(open)) / 4);
  sound::Tone thin = open;
  // 4000 Hz lies just above the ninth harmonic of 440 (3960), so mainly the higher ones remain.
  thin.highpassHz = 4000.f;
  EXPECT_GT(brightness(play(thin)), brightness(play(open)) * 2);
}

TEST(Synth, EnvelopeGatesAndStruckTones) {
  sound::Tone t = {.wave = sound::Wave::Sine, .freq = 1000.f, .hold = 0.4f, .env = {0.1f, 0.1f, 0.5f, 0.2f}};
  auto x = play(t);
  EXPECT_EQ(x.size(), static_cast<size_t>(0.6 * sound::kSampleRate));
  // The level where the 0.1 s attack ends. The other levels are taken relative to it, since
  // renderEffect scales the clip as a whole.
  const double top = rmsBetween(x, 0.09, 0.11);
  EXPECT_LT(rmsBetween(x, 0.0, 0.02), top * 0.2);                 // attack rises from silence
  // The decay is over at 0.2 s and the release begins at 0.4 s, so this window holds only the
  // sustain.
  EXPECT_NEAR(rmsBetween(x, 0.25, 0.38) / top, 0.5, 0.05);        // sustain level
  EXPECT_LT(rmsBetween(x, 0.55, 0.6), top * 0.05);                // release dies away
  EXPECT_EQ(x.back(), 0.f);

  // no sustain: struck, it rings through its decay whatever the gate
  sound::Tone bell = {.wave = sound::Wave::Sine, .freq = 1000.f, .hold = 0.01f, .env = {0.001f, 0.5f, 0.f, 0.05f}};
  x = play(bell);
  // Attack, decay and release add up to 0.551 s; hold and release alone would give 0.06 s.
  EXPECT_NEAR(static_cast<double>(x.size()) / sound::kSampleRate, 0.551, 0.002);
  EXPECT_GT(rmsBetween(x, 0.1, 0.15), rmsBetween(x, 0.0, 0.05) * 0.2);
}

TEST(Synth, EffectsAreScaledToTheirPeakAndEchoRepeats) {
  // Three layers at this gain add up far beyond the sample range, so the peak is right only if
  // scaling comes after the mix.
  const sound::Tone loud = {.wave = sound::Wave::Square, .freq = 300.f, .hold = 0.05f, .gain = 500.f};
  for (float level : {0.3f, 0.8f}) {
    auto pcm = sound::renderEffect({.layers = {loud, loud, loud}, .level = level});
    EXPECT_NEAR(peakOf(pcm), level * 32767, 1.0);
  }
  // A silent mix has no peak to scale to and must stay at zero.
  auto silent = sound::renderEffect({.layers = {{.gain = 0.f}}});
  EXPECT_EQ(peakOf(silent), 0);

  const sound::Tone blip = {.wave = sound::Wave::Sine, .freq = 800.f, .hold = 0.03f, .env = {0.002f, 0.02f, 0.5f, 0.02f}};
  auto x = monoOf(sound::renderEffect({.layers = {blip}, .echo = {.delay = 0.2f, .feedback = 0.5f, .taps = 2}}));
  // The blip lasts 0.03 + 0.02 s, and the second tap starts 2 * 0.2 s later.
  EXPECT_NEAR(static_cast<double>(x.size()) / sound::kSampleRate, 0.05 + 0.4, 0.002);
  const double first = rmsBetween(x, 0.0, 0.05);
  EXPECT_LT(rmsBetween(x, 0.07, 0.19), first * 0.01);
  // The product is about 0.26 of the first sound's level.
  EXPECT_NEAR(rmsBetween(x, 0.2, 0.25) / first, 0.5 * 0.7 * 0.73, 0.1);  // one tap, mostly on one side
  EXPECT_GT(rmsBetween(x, 0.4, 0.45), first * 0.05);
}

// One step is one beat, 0.5 s at 120 bpm, so the default four beats make a 2 s loop.
sound::Song oneVoice(const std::string& pattern, int beats = 4) {
  return {.bpm = 120, .beats = beats,
          .voices = {{.instrument = {{.wave = sound::Wave::Sine, .freq = 1.f, .env = {0.01f, 0.05f, 0.8f, 0.1f}}},
                      .pattern = pattern, .stepsPerBeat = 1}}};
}

TEST(Synth, SongsLoopAroundTheSeam) {
  // a note on the last beat held into the first wraps around instead of being cut
  auto x = monoOf(sound::renderSong(oneVoice("- . . A4")));
  ASSERT_EQ(x.size(), 4u * 22050u);
  // The note starts on the fourth step, at 1.5 s. The leading "-" carries it through the first 0.5
  // s of the loop, and its 0.1 s release is over by 0.6 s, where the silent window begins.
  const double sounding = rmsBetween(x, 1.55, 1.95);
  EXPECT_NEAR(rmsBetween(x, 0.05, 0.4) / sounding, 1.0, 0.05);
  EXPECT_LT(rmsBetween(x, 0.6, 1.4), sounding * 0.01);
  EXPECT_NEAR(pitchBetween(x, 0.05, 0.4), 440.0, 8.0);

  // a short pattern repeats to fill the loop; bar marks are skipped
  x = monoOf(sound::renderSong(oneVoice("A4 | .")));
  // The two steps fill four beats twice, so the second note starts at 1.0 s. Counting the bar mark
  // as a step would move it to 1.5 s.
  EXPECT_NEAR(rmsBetween(x, 1.05, 1.4) / rmsBetween(x, 0.05, 0.4), 1.0, 0.02);

  // accents and soft steps
  x = monoOf(sound::renderSong(oneVoice("A4^ . A4_ .")));
  EXPECT_NEAR(rmsBetween(x, 0.05, 0.4) / rmsBetween(x, 1.05, 1.4), 1.0 / 0.45, 0.05);
}

TEST(Synth, ChordsAndDrums) {
  auto x = monoOf(sound::renderSong(oneVoice("A4+E5 - - -")));
  std::vector<std::complex<double>> buf(8192);
  // Starts 0.25 s in, past the attack and decay, and windows the frame so that each note stays
  // within a few bins.
  for (size_t i = 0; i < buf.size(); ++i) buf[i] = x[11025 + i] * (0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) / 8192));
  fft(buf);
  auto power = [&](double hz) {  // the energy of the few bins around hz
    double sum = 0;
    // Bins are 5.4 Hz apart: 440 Hz falls in bin 82 and the sum covers bins 79 to 85.
    size_t k = static_cast<size_t>(std::lround(hz * 8192 / sound::kSampleRate));
    for (size_t j = k - 3; j <= k + 3; ++j) sum += std::norm(buf[j]);
    return sum;
  };
  EXPECT_NEAR(power(440) / power(659.3), 1.0, 0.3);
  // 550 Hz lies between the two notes, so only leakage should show there.
  EXPECT_GT(power(440), power(550) * 100);

  const auto kick = monoOf(sound::renderSong(oneVoice("k . . .")));
  const auto hat = monoOf(sound::renderSong(oneVoice("h . . .")));
  EXPECT_LT(pitchBetween(kick, 0.0, 0.15), 150.0);
  EXPECT_GT(brightness(hat), brightness(kick) * 50);
  EXPECT_GT(rmsBetween(monoOf(sound::renderSong(oneVoice("k+h+s . . ."))), 0.0, 0.1), 0.0);

  EXPECT_THROW(sound::renderSong(oneVoice("x . . .")), std::invalid_argument);
  // A bad note after a good one must be refused too, not skipped.
  EXPECT_THROW(sound::renderSong(oneVoice("A4 H2 . .")), std::invalid_argument);
}

// ---- the clip table -------------------------------------------------------------

TEST(SoundBank, EveryGameClipIsThereWithItsKind) {
  const std::vector<std::string> effects = {
      "PanelOnEfx", "SelectEfx",   "UpgradeEfx",    "BtnNo01Efx", "BuffApply", "TurnOff",     "PurchaseItem",
      "PurchaseGold", "Coin01Efx", "ExpEfx",        "RefineSuccess", "RefineFail", "GachaRoll", "GachaResult",
      "CheckBox",   "Message",     "LevelUp",       "ChallengeSuccess", "ChallengeFail", "StartEfx"};
  const std::vector<std::string> music = {"MainBGM",  "FightChallengeBGM", "DumbbellChallengeBGM",
                                          "FeverBGM", "GoldModeBGM",       "TitleBGM"};
  const auto& names = sound::clipNames();
  // Equal counts, no duplicates and a successful lookup of every listed name together mean that
  // the table holds these clips and no others.
  EXPECT_EQ(names.size(), effects.size() + music.size());
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size()) << "a name is listed twice";
  for (const auto& n : effects) EXPECT_FALSE(clipNamed(n).music) << n;
  for (const auto& n : music) EXPECT_TRUE(clipNamed(n).music) << n;

  const std::vector<Clip> all = sound::synthesizeAll();
  ASSERT_EQ(all.size(), names.size());
  for (size_t i = 0; i < all.size(); ++i) EXPECT_EQ(all[i].name, names[i]);
}

TEST(SoundBank, UnknownNameThrowsAndSynthesisRepeatsExactly) {
  EXPECT_THROW(sound::synthesize("NoSuchEfx"), std::out_of_range);
  EXPECT_THROW(sound::synthesize(""), std::out_of_range);
  for (const char* name : {"GachaRoll", "FeverBGM"}) {  // noise is seeded: the same clip every start
    // One side is rendered alone and the other as part of the whole table, so noise that depended
    // on the clips rendered before it would show up here.
    EXPECT_EQ(sound::synthesize(name).pcm, clipNamed(name).pcm) << name;
  }
}

TEST(SoundBank, EveryClipIsAudibleUnclippedAndClickFree) {
  for (const auto& name : sound::clipNames()) {
    const Clip& c = clipNamed(name);
    SCOPED_TRACE(name);
    ASSERT_FALSE(c.pcm.empty());
    ASSERT_EQ(c.pcm.size() % 2, 0u);
    const int peak = peakOf(c.pcm);
    EXPECT_GT(peak, 32767 * 3 / 10) << "too quiet";
    EXPECT_LT(peak, 32767 * 99 / 100) << "at full scale: clipped";
    // Loops do not have to begin or end at rest; their joint is checked in the next test.
    if (c.music) continue;
    const double seconds = static_cast<double>(c.pcm.size() / 2) / sound::kSampleRate;
    EXPECT_LT(seconds, 2.0);
    EXPECT_GT(seconds, 0.02);
    // an effect starts and stops at rest, or it clicks
    for (size_t ch = 0; ch < 2; ++ch) {
      // 64 is about 0.2 % of full scale. The first and last frames are checked on each channel.
      EXPECT_LT(std::abs(c.pcm[ch]), 64);
      EXPECT_LT(std::abs(c.pcm[c.pcm.size() - 2 + ch]), 64);
    }
  }
}

TEST(SoundBank, MusicLoopsAreWholeBeatsAndSeamless) {
  for (const auto& name : sound::clipNames()) {
    const Clip& c = clipNamed(name);
    if (!c.music) continue;
    SCOPED_TRACE(name);
    const size_t frames = c.pcm.size() / 2;
    ASSERT_GT(c.beats, 0);
    EXPECT_EQ(c.beats % 4, 0) << "whole bars";
    EXPECT_EQ(frames, static_cast<size_t>(c.beats) * static_cast<size_t>(c.samplesPerBeat));
    const double seconds = static_cast<double>(frames) / sound::kSampleRate;
    EXPECT_GE(seconds, 8.0);
    EXPECT_LE(seconds, 20.0);
    // The seam is a downbeat like every bar line inside; a tail cut off at the
    // end instead of wrapped to the start shows as a jump there.
    for (size_t ch = 0; ch < 2; ++ch) {
      std::vector<int> steps;
      for (size_t i = 1; i < frames; ++i) steps.push_back(std::abs(c.pcm[2 * i + ch] - c.pcm[2 * (i - 1) + ch]));
      // Three quarters of the steps are no larger than this one, and the joint must not exceed it.
      // Only the element at q3 is in its sorted place after nth_element, so no other position may
      // be read as a rank.
      const auto q3 = steps.begin() + static_cast<long>(steps.size() * 3 / 4);
      std::nth_element(steps.begin(), q3, steps.end());
      const int typical = *q3;
      const int seam = std::abs(c.pcm[ch] - c.pcm[2 * (frames - 1) + ch]);
      EXPECT_LE(seam, typical) << "channel " << ch;
    }
  }
}

TEST(SoundBank, MusicMoodsDifferInTempo) {
  auto bpm = [](const char* name) { return sound::kSampleRate * 60.0 / clipNamed(name).samplesPerBeat; };
  std::set<long> tempos;
  // Tempos are rounded before they go into the set, so two loops a fraction of a beat apart count
  // as the same.
  for (const char* n : {"MainBGM", "FightChallengeBGM", "DumbbellChallengeBGM", "FeverBGM", "GoldModeBGM", "TitleBGM"})
    tempos.insert(std::lround(bpm(n)));
  EXPECT_EQ(tempos.size(), 6u) << "every loop has its own tempo";
  EXPECT_GT(bpm("FeverBGM"), bpm("FightChallengeBGM"));  // fever is the fastest
  EXPECT_GT(bpm("FeverBGM"), bpm("DumbbellChallengeBGM"));
  EXPECT_GT(bpm("FightChallengeBGM"), bpm("MainBGM"));   // challenges drive harder than training
  EXPECT_GT(bpm("DumbbellChallengeBGM"), bpm("MainBGM"));
  EXPECT_LT(bpm("TitleBGM"), bpm("FightChallengeBGM"));
}

TEST(SoundBank, NoTwoEffectsSoundAlike) {
  std::map<std::string, Features> f;
  // Each effect is analysed once here, because the loop below compares every pair: 20 effects make
  // 190.
  for (const auto& name : sound::clipNames())
    if (!clipNamed(name).music) f[name] = featuresOf(clipNamed(name).pcm);
  for (auto a = f.begin(); a != f.end(); ++a)
    for (auto b = std::next(a); b != f.end(); ++b)
      EXPECT_GT(distance(a->second, b->second), 1.0) << a->first << " and " << b->first << " are too alike";
}

TEST(SoundBank, CoinLevelUpAndRefusalHaveTheirCharacter) {
  const Features coin = featuresOf(clipNamed("Coin01Efx").pcm);
  const Features levelUp = featuresOf(clipNamed("LevelUp").pcm);
  const Features no = featuresOf(clipNamed("BtnNo01Efx").pcm);
  // coin: short, bright, a step up
  EXPECT_LT(coin.seconds, 0.4);
  EXPECT_GT(coin.pitchHz, 800);
  // Contours are in octaves, so 0.2 is about 2.4 semitones.
  EXPECT_GT(coin.contour, 0.2);
  // refusal: low and going down
  EXPECT_LT(no.pitchHz, 300);
  EXPECT_LT(no.contour, -0.2);
  EXPECT_LT(no.centroidHz, coin.centroidHz / 2);
  // level up: a longer climb of most of an octave
  EXPECT_GT(levelUp.contour, 0.6);
  EXPECT_GT(levelUp.seconds, 2 * coin.seconds);
}

}  // namespace
