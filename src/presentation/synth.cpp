#include "presentation/synth.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <stdexcept>
#include <unordered_map>

namespace sound {
namespace {

constexpr float kTwoPi = 6.28318530717958647692f;
constexpr float kSr = static_cast<float>(kSampleRate);

// One sine period in a table: a lookup per sample keeps whole loops fast.
constexpr int kSineSize = 4096;
const std::array<float, kSineSize + 1>& sineTable() {
  static const auto table = [] {
    std::array<float, kSineSize + 1> t{};
    for (int i = 0; i <= kSineSize; ++i) t[i] = std::sin(kTwoPi * static_cast<float>(i) / kSineSize);
    return t;
  }();
  return table;
}

inline float sineAt(float phase) {  // phase in [0, 1)
  const auto& t = sineTable();
  float x = phase * kSineSize;
  int i = std::min(static_cast<int>(x), kSineSize - 1);  // a phase a hair below 1 rounds up to the end
  float f = x - static_cast<float>(i);
  return t[i] + (t[i + 1] - t[i]) * f;
}

// Softens the jumps of square and saw so high notes do not alias into hiss.
inline float polyBlep(float t, float dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.f;
  }
  if (t > 1.f - dt) {
    t = (t - 1.f) / dt;
    return t * t + t + t + 1.f;
  }
  return 0.f;
}

inline int toSamples(float seconds) { return std::max(0, static_cast<int>(std::lround(seconds * kSr))); }

inline float onePoleCoef(float hz) { return 1.f - std::exp(-kTwoPi * std::min(hz, kSr * 0.45f) / kSr); }

// Multiplies n samples by an exponential fall from floor + from that would land
// exactly on floor after len samples: floor + from * e^(-4u) * (1 - u), u = i / len.
void applyFall(float* x, int n, int len, float from, float floor) {
  const float step = std::exp(-4.f / static_cast<float>(len));
  const float du = 1.f / static_cast<float>(len);
  float e = from, u = 0.f;
  for (int i = 0; i < n; ++i) {
    x[i] *= floor + e * (1.f - u);
    e *= step;
    u += du;
  }
}

// Multiplies buf by the tone's envelope and gain.
void applyEnvelope(std::vector<float>& buf, const Tone& t, int attack, int decay, int hold, int release) {
  float* x = buf.data();
  const float g = t.gain;
  const float s = t.env.sustain * g;
  const int a = std::min(attack, hold);
  const float ramp = g / static_cast<float>(attack);
  for (int i = 0; i < a; ++i) x[i] *= ramp * static_cast<float>(i);
  float from = ramp * static_cast<float>(a);
  if (a < hold) {
    // the fall keeps the pace of the full decay even when the gate cuts it short
    const int d = std::min(decay, hold - a);
    applyFall(x + a, d, decay, g - s, s);
    for (int i = a + d; i < hold; ++i) x[i] *= s;
    const float u = static_cast<float>(d - 1) / static_cast<float>(decay);
    from = s + (g - s) * std::exp(-4.f * u) * (1.f - u);
  }
  applyFall(x + hold, release, release, from, 0.f);
}

struct OscState {
  float phase = 0.f;
  float noise = 0.f;
  std::uint32_t rng = 1u;
  float duty = 0.5f;
  bool white = false;  // noise: a fresh value every sample
};

template <Wave W>
inline float oscSample(OscState& s, float dt) {
  float x;
  if constexpr (W == Wave::Sine) {
    x = sineAt(s.phase);
  } else if constexpr (W == Wave::Square) {
    x = s.phase < s.duty ? 1.f : -1.f;
    x += polyBlep(s.phase, dt);
    float p2 = s.phase + 1.f - s.duty;
    if (p2 >= 1.f) p2 -= 1.f;
    x -= polyBlep(p2, dt);
  } else if constexpr (W == Wave::Triangle) {
    x = 4.f * std::fabs(s.phase - 0.5f) - 1.f;
  } else if constexpr (W == Wave::Saw) {
    x = 2.f * s.phase - 1.f - polyBlep(s.phase, dt);
  } else {
    if (s.white || s.phase + dt >= 1.f) {
      s.rng ^= s.rng << 13;
      s.rng ^= s.rng >> 17;
      s.rng ^= s.rng << 5;
      s.noise = static_cast<float>(s.rng) * (2.f / 4294967296.f) - 1.f;
    }
    x = s.noise;
  }
  s.phase += dt;
  if (s.phase >= 1.f) s.phase -= 1.f;
  return x;
}

// dts: the phase step of every sample when the pitch moves, else null and dt throughout.
template <Wave W>
void runOscillator(float* out, int total, const float* dts, float dt, OscState& s) {
  if (dts) {
    for (int n = 0; n < total; ++n) out[n] += oscSample<W>(s, dts[n]);
  } else {
    for (int n = 0; n < total; ++n) out[n] += oscSample<W>(s, dt);
  }
}

// The phase step of every sample of a tone whose pitch slides, steps or wobbles.
std::vector<float> pitchTrack(const Tone& t, float freq, int total, int hold) {
  constexpr float kInvSr = 1.f / kSr;
  float slideMul = 1.f;
  int slideLen = 0;
  if (t.freqEnd > 0.f && t.freq > 0.f) {
    slideLen = std::max(1, t.slideTime > 0.f ? toSamples(t.slideTime) : hold);
    slideMul = std::pow(t.freqEnd / t.freq, 1.f / static_cast<float>(slideLen));
  }
  const int arpLen = t.arp.empty() ? 0 : std::max(1, toSamples(t.arpStep));
  const int arpCount = static_cast<int>(t.arp.size());
  const float vibDepth = std::pow(2.f, t.vibratoSemis / 12.f) - 1.f;
  const float vibInc = t.vibratoHz * kInvSr;
  std::vector<float> dts(static_cast<size_t>(total));
  float arpMul = 1.f, vibPhase = 0.f;
  int arpIndex = 0, arpLeft = 0;
  for (int n = 0; n < total; ++n) {
    if (arpLen && arpLeft-- == 0) {
      const int idx = t.arpLoop ? arpIndex % arpCount : std::min(arpIndex, arpCount - 1);
      arpMul = std::exp2(static_cast<float>(t.arp[static_cast<size_t>(idx)]) / 12.f);
      ++arpIndex;
      arpLeft = arpLen - 1;
    }
    float f = freq * arpMul;
    if (vibInc > 0.f) {
      f *= 1.f + vibDepth * sineAt(vibPhase);
      vibPhase += vibInc;
      if (vibPhase >= 1.f) vibPhase -= 1.f;
    }
    if (n < slideLen) freq *= slideMul;
    dts[static_cast<size_t>(n)] = std::clamp(f * kInvSr, 0.f, 0.49f);
  }
  return dts;
}

// Adds one oscillator at scale x the tone's pitch (a note of a chord) to buf.
void addOscillator(std::vector<float>& buf, const Tone& t, float scale, int hold) {
  const int total = static_cast<int>(buf.size());
  const float freq = t.freq * scale;
  const bool moving = !t.arp.empty() || t.vibratoHz > 0.f || (t.freqEnd > 0.f && t.freq > 0.f);
  const std::vector<float> dts = moving ? pitchTrack(t, freq, total, hold) : std::vector<float>{};
  const float* track = moving ? dts.data() : nullptr;
  const float dt = std::clamp(freq / kSr, 0.f, 0.49f);
  OscState s;
  s.rng = t.seed ? t.seed : 1u;
  s.duty = std::clamp(t.duty, 0.01f, 0.99f);
  s.white = freq <= 0.f;
  float* out = buf.data();
  switch (t.wave) {
    case Wave::Sine: runOscillator<Wave::Sine>(out, total, track, dt, s); break;
    case Wave::Square: runOscillator<Wave::Square>(out, total, track, dt, s); break;
    case Wave::Triangle: runOscillator<Wave::Triangle>(out, total, track, dt, s); break;
    case Wave::Saw: runOscillator<Wave::Saw>(out, total, track, dt, s); break;
    case Wave::Noise: runOscillator<Wave::Noise>(out, total, track, dt, s); break;
  }
}

void applyFilters(std::vector<float>& buf, const Tone& t) {
  float* x = buf.data();
  const int total = static_cast<int>(buf.size());
  if (t.highpassHz > 0.f) {
    const float a = onePoleCoef(t.highpassHz);
    float low = 0.f;
    for (int n = 0; n < total; ++n) {
      low += a * (x[n] - low);
      x[n] -= low;
    }
  }
  if (t.lowpassHz > 0.f) {
    const bool sweep = t.lowpassEndHz > 0.f;
    const float ratio = sweep ? t.lowpassEndHz / t.lowpassHz : 1.f;
    float a = onePoleCoef(t.lowpassHz), b = 1.f - a;
    float y1 = 0.f, y2 = 0.f;
    for (int n = 0; n < total; ++n) {
      if (sweep && (n & 63) == 0) {
        a = onePoleCoef(t.lowpassHz * std::pow(ratio, static_cast<float>(n) / static_cast<float>(total)));
        b = 1.f - a;
      }
      y1 = b * y1 + a * x[n];
      y2 = b * y2 + a * y1;
      x[n] = y2;
    }
  }
}

// Mono render of one tone, played at each of scales x its pitch (one for an
// effect, the notes of a chord in music): the notes share one filter and one
// envelope, which is what makes chords cheap. Held part plus release, nothing after.
std::vector<float> renderTone(const Tone& t, const std::vector<float>& scales = {1.f}) {
  const int attack = std::max(toSamples(t.env.attack), 44);  // 1 ms at least: no click on the onset
  const int decay = std::max(toSamples(t.env.decay), 1);
  // With no sustain the tone is struck or plucked: it rings out whatever the gate.
  const int hold = std::max(t.env.sustain > 0.f ? toSamples(t.hold) : attack + decay, 1);
  const int release = std::max(toSamples(t.env.release), 44);
  std::vector<float> buf(static_cast<size_t>(hold + release), 0.f);
  for (float scale : scales) addOscillator(buf, t, scale, hold);
  applyFilters(buf, t);
  applyEnvelope(buf, t, attack, decay, hold, release);
  return buf;
}

struct Stereo {
  std::vector<float> l, r;
  explicit Stereo(size_t n) : l(n, 0.f), r(n, 0.f) {}
};

inline void panGains(float pan, float gain, float& gl, float& gr) {
  float a = (std::clamp(pan, -1.f, 1.f) + 1.f) * (kTwoPi / 8.f);
  gl = std::cos(a) * gain * 1.41421356f;
  gr = std::sin(a) * gain * 1.41421356f;
}

// d += s * g, in blocks of eight the compiler turns into vector code.
void addScaled(float* __restrict d, const float* __restrict s, size_t n, float g) {
  size_t k = 0;
  for (; k + 8 <= n; k += 8) {
    d[k] += s[k] * g;
    d[k + 1] += s[k + 1] * g;
    d[k + 2] += s[k + 2] * g;
    d[k + 3] += s[k + 3] * g;
    d[k + 4] += s[k + 4] * g;
    d[k + 5] += s[k + 5] * g;
    d[k + 6] += s[k + 6] * g;
    d[k + 7] += s[k + 7] * g;
  }
  for (; k < n; ++k) d[k] += s[k] * g;
}

// Adds src at offset; with wrap the buffer is a circle (music loops).
void mixInto(std::vector<float>& dst, const std::vector<float>& src, size_t offset, float gain, bool wrap) {
  const size_t n = dst.size();
  if (n == 0 || gain == 0.f) return;
  size_t i = 0;
  while (i < src.size()) {
    size_t pos = offset + i;
    if (pos >= n) {
      if (!wrap) return;
      pos %= n;
    }
    size_t run = std::min(src.size() - i, n - pos);
    addScaled(dst.data() + pos, src.data() + i, run, gain);
    i += run;
  }
}

void mixStereo(Stereo& dst, const std::vector<float>& src, size_t offset, float gain, float pan, bool wrap) {
  float gl, gr;
  panGains(pan, gain, gl, gr);
  mixInto(dst.l, src, offset, gl, wrap);
  mixInto(dst.r, src, offset, gr, wrap);
}

// Delayed copies of send, each tap on alternating sides.
// The echo's repeats of `send` (placed at `offset`, scaled by `gain`), bouncing left and right.
void addEcho(Stereo& dst, const std::vector<float>& send, const Echo& echo, bool wrap, size_t offset = 0,
             float gain = 1.f) {
  const size_t d = static_cast<size_t>(toSamples(echo.delay));
  if (echo.taps <= 0 || d == 0 || gain == 0.f) return;
  float g = gain;
  for (int k = 1; k <= echo.taps; ++k) {
    g *= echo.feedback;
    bool leftFirst = (k % 2) == 1;
    mixInto(dst.l, send, offset + d * static_cast<size_t>(k), g * (leftFirst ? 1.f : 0.35f), wrap);
    mixInto(dst.r, send, offset + d * static_cast<size_t>(k), g * (leftFirst ? 0.35f : 1.f), wrap);
  }
}

float peakOf(const std::vector<float>& v) {
  float m[8] = {};
  size_t i = 0;
  for (; i + 8 <= v.size(); i += 8)
    for (int k = 0; k < 8; ++k) m[k] = std::max(m[k], std::fabs(v[i + static_cast<size_t>(k)]));
  for (; i < v.size(); ++i) m[0] = std::max(m[0], std::fabs(v[i]));
  return *std::max_element(m, m + 8);
}

inline std::int16_t toSample(float v) {  // v is within full scale already; rounds half up, without a branch
  return static_cast<std::int16_t>(static_cast<int>(v + 32768.5f) - 32768);
}

// Scales to the wanted peak, so nothing ever clips and loud layers never distort.
std::vector<std::int16_t> toPcm(const Stereo& s, float level) {
  const float peak = std::max(peakOf(s.l), peakOf(s.r));
  std::vector<std::int16_t> pcm(s.l.size() * 2);
  if (peak < 1e-9f) return pcm;
  const float scale = std::clamp(level, 0.f, 0.98f) * 32767.f / peak;
  for (size_t i = 0; i < s.l.size(); ++i) {
    pcm[2 * i] = toSample(s.l[i] * scale);
    pcm[2 * i + 1] = toSample(s.r[i] * scale);
  }
  return pcm;
}

// A hit is a few layers placed at their start offsets; scales as for renderTone.
std::vector<float> renderLayers(const std::vector<Tone>& layers, const std::vector<float>& scales = {1.f}) {
  std::vector<float> out;
  for (const Tone& t : layers) {
    std::vector<float> one = renderTone(t, scales);
    const size_t at = static_cast<size_t>(toSamples(t.start));
    if (out.empty() && at == 0) {
      out = std::move(one);
      continue;
    }
    if (out.size() < at + one.size()) out.resize(at + one.size(), 0.f);
    addScaled(out.data() + at, one.data(), one.size(), 1.f);
  }
  return out;
}

Tone drumLayer(Wave w, float freq, float freqEnd, float slide, Adsr env, float gain, float lp, float hp,
               float start = 0.f) {
  Tone t;
  t.wave = w;
  t.freq = freq;
  t.freqEnd = freqEnd;
  t.slideTime = slide;
  t.env = env;
  t.hold = env.attack + env.decay;
  t.gain = gain;
  t.lowpassHz = lp;
  t.highpassHz = hp;
  t.start = start;
  t.seed = static_cast<std::uint32_t>(freq * 7.f + start * 1e5f + gain * 1e3f) | 1u;
  return t;
}

const std::vector<Tone>& drum(char c) {
  static const std::unordered_map<char, std::vector<Tone>> kit = {
      {'k', {drumLayer(Wave::Sine, 170.f, 45.f, 0.07f, {0.001f, 0.30f, 0.f, 0.02f}, 1.f, 0.f, 0.f),
             drumLayer(Wave::Noise, 0.f, 0.f, 0.f, {0.001f, 0.012f, 0.f, 0.004f}, 0.35f, 3500.f, 0.f)}},
      {'s', {drumLayer(Wave::Noise, 0.f, 0.f, 0.f, {0.001f, 0.16f, 0.f, 0.04f}, 0.6f, 8000.f, 900.f),
             drumLayer(Wave::Triangle, 210.f, 150.f, 0.05f, {0.001f, 0.08f, 0.f, 0.02f}, 0.6f, 0.f, 0.f)}},
      {'h', {drumLayer(Wave::Noise, 0.f, 0.f, 0.f, {0.001f, 0.035f, 0.f, 0.01f}, 0.32f, 0.f, 7000.f)}},
      {'o', {drumLayer(Wave::Noise, 0.f, 0.f, 0.f, {0.002f, 0.22f, 0.f, 0.05f}, 0.28f, 0.f, 6000.f)}},
      {'c', {drumLayer(Wave::Noise, 0.f, 0.f, 0.f, {0.001f, 0.012f, 0.f, 0.004f}, 0.5f, 3000.f, 900.f),
             drumLayer(Wave::Noise, 0.f, 0.f, 0.f, {0.001f, 0.012f, 0.f, 0.004f}, 0.5f, 3000.f, 900.f, 0.011f),
             drumLayer(Wave::Noise, 0.f, 0.f, 0.f, {0.001f, 0.15f, 0.f, 0.04f}, 0.6f, 3000.f, 900.f, 0.022f)}},
      {'t', {drumLayer(Wave::Sine, 1900.f, 0.f, 0.f, {0.0005f, 0.03f, 0.f, 0.01f}, 0.5f, 0.f, 0.f),
             drumLayer(Wave::Triangle, 950.f, 0.f, 0.f, {0.0005f, 0.02f, 0.f, 0.01f}, 0.3f, 0.f, 0.f)}},
  };
  auto it = kit.find(c);
  if (it == kit.end()) throw std::invalid_argument(std::string("unknown drum '") + c + "'");
  return it->second;
}

std::vector<std::string> tokens(const std::string& pattern) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < pattern.size()) {
    while (i < pattern.size() && std::isspace(static_cast<unsigned char>(pattern[i]))) ++i;
    size_t j = i;
    while (j < pattern.size() && !std::isspace(static_cast<unsigned char>(pattern[j]))) ++j;
    if (j > i) {
      std::string tok = pattern.substr(i, j - i);
      if (tok != "|") out.push_back(std::move(tok));
    }
    i = j;
  }
  return out;
}

// One step's sound: every '+'-joined part, drums and notes alike.
std::vector<float> renderStep(const Voice& v, const std::string& body, float holdSeconds) {
  std::vector<float> sum;
  std::vector<float> notes;
  auto add = [&sum](const std::vector<float>& one) {
    if (sum.size() < one.size()) sum.resize(one.size(), 0.f);
    addScaled(sum.data(), one.data(), one.size(), 1.f);
  };
  size_t i = 0;
  while (i <= body.size()) {
    size_t j = body.find('+', i);
    if (j == std::string::npos) j = body.size();
    std::string part = body.substr(i, j - i);
    i = j + 1;
    if (part.empty()) continue;
    if (part.size() == 1 && std::islower(static_cast<unsigned char>(part[0]))) add(renderLayers(drum(part[0])));
    else notes.push_back(noteHz(part));
  }
  if (!notes.empty()) {
    std::vector<Tone> layers = v.instrument;
    for (Tone& t : layers) t.hold = holdSeconds;
    add(renderLayers(layers, notes));
  }
  return sum;
}

}  // namespace

int samplesPerBeat(double bpm) {
  if (!(bpm > 0.0)) throw std::invalid_argument("tempo must be positive");
  return static_cast<int>(std::lround(kSampleRate * 60.0 / bpm));
}

float noteHz(const std::string& name) {
  static constexpr int kBase[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') throw std::invalid_argument("bad note '" + name + "'");
  int semi = kBase[name[0] - 'A'];
  size_t i = 1;
  if (name[i] == '#') { ++semi; ++i; }
  else if (name[i] == 'b') { --semi; ++i; }
  if (i >= name.size() || i + 1 < name.size() || !std::isdigit(static_cast<unsigned char>(name[i])))
    throw std::invalid_argument("bad note '" + name + "'");
  int midi = 12 * (name[i] - '0' + 1) + semi;
  return 440.f * std::pow(2.f, static_cast<float>(midi - 69) / 12.f);
}

std::vector<std::int16_t> renderEffect(const Effect& effect) {
  size_t len = 0;
  std::vector<std::vector<float>> rendered;
  for (const Tone& t : effect.layers) {
    rendered.push_back(renderTone(t));
    len = std::max(len, static_cast<size_t>(toSamples(t.start)) + rendered.back().size());
  }
  if (effect.echo.taps > 0) len += static_cast<size_t>(toSamples(effect.echo.delay)) * static_cast<size_t>(effect.echo.taps);
  Stereo mix(len);
  std::vector<float> send(len, 0.f);
  for (size_t i = 0; i < rendered.size(); ++i) {
    const Tone& t = effect.layers[i];
    size_t at = static_cast<size_t>(toSamples(t.start));
    mixStereo(mix, rendered[i], at, 1.f, t.pan, false);
    if (effect.echo.taps > 0) mixInto(send, rendered[i], at, 0.7f, false);
  }
  addEcho(mix, send, effect.echo, false);
  return toPcm(mix, effect.level);
}

std::vector<std::int16_t> renderSong(const Song& song) {
  const int spb = samplesPerBeat(song.bpm);
  const size_t frames = static_cast<size_t>(spb) * static_cast<size_t>(std::max(0, song.beats));
  Stereo mix(frames);
  // Each note's echo is laid down with the note (an echo of the sum is the sum
  // of the echoes), so a loop holds no third full-length buffer for it.
  for (const Voice& v : song.voices) {
    const std::vector<std::string> steps = tokens(v.pattern);
    if (steps.empty() || v.stepsPerBeat <= 0) continue;
    const long long total = static_cast<long long>(song.beats) * v.stepsPerBeat;
    const double stepSeconds = 60.0 / song.bpm / v.stepsPerBeat;
    // a struck instrument sounds the same however long its note is held
    const bool struck = std::all_of(v.instrument.begin(), v.instrument.end(), [](const Tone& t) { return t.env.sustain <= 0.f; });
    std::unordered_map<std::string, std::vector<float>> cache;  // a loop repeats few distinct notes
    auto at = [&](long long i) -> const std::string& { return steps[static_cast<size_t>(i % static_cast<long long>(steps.size()))]; };
    for (long long i = 0; i < total; ++i) {
      std::string body = at(i);
      if (body == "." || body == "-") continue;
      float velocity = 0.8f;
      if (body.back() == '^') { velocity = 1.f; body.pop_back(); }
      else if (body.back() == '_') { velocity = 0.45f; body.pop_back(); }
      long long j = i + 1;
      while (j < i + total && at(j) == "-") ++j;
      const long long held = j - i;
      const std::string key = struck ? body : body + "/" + std::to_string(held);
      auto it = cache.find(key);
      if (it == cache.end())
        it = cache.emplace(key, renderStep(v, body, static_cast<float>(held * stepSeconds * v.gate))).first;
      const size_t offset = static_cast<size_t>(i * spb / v.stepsPerBeat);
      mixStereo(mix, it->second, offset, v.gain * velocity, v.pan, true);
      if (v.echoSend > 0.f) addEcho(mix, it->second, song.echo, true, offset, v.gain * velocity * v.echoSend);
    }
  }
  return toPcm(mix, song.level);
}

}  // namespace sound
