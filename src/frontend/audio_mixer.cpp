#include "frontend/audio_mixer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <cstdio>
#include <time.h>

namespace frontend {

namespace {
// A short effect more than this late is not worth hearing any more.
constexpr double kLateEffectSeconds = 0.25;
constexpr int kFirstChannels = 16;
// The clips are 16-bit stereo at this rate.
constexpr int kClipRate = 44100;
// A music loop not heard for this long is let go.
constexpr double kMusicKeepSeconds = 30;
#ifdef __EMSCRIPTEN__
// A page's sound device is its audio context, and a new one stays mute until
// the next tap: a hidden page keeps it and pauses its channels instead.
constexpr bool kClosesDevice = false;
#else
constexpr bool kClosesDevice = true;
#endif

// The game names its music loops "...BGM".
bool isMusic(const std::string& clip) { return clip.size() > 3 && clip.compare(clip.size() - 3, 3, "BGM") == 0; }

int mixVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

// A chunk over samples we own: SDL_mixer only reads them, and the chunk needs
// no open device to be made.
Mix_Chunk chunkOver(std::vector<int16_t>& pcm) {
  Mix_Chunk c{};
  c.allocated = 0;
  c.abuf = reinterpret_cast<Uint8*>(pcm.data());
  c.alen = static_cast<Uint32>(pcm.size() * sizeof(int16_t));
  c.volume = MIX_MAX_VOLUME;
  return c;
}
}  // namespace

AudioMixer::AudioMixer(std::ostream& log, bool saver) : log_(log), saver_(saver) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log_ << "ironarm: no audio (" << SDL_GetError() << "); the game runs silent\n";
    return;
  }
  subsystem_ = true;
  if (!openDevice()) return;
  open_ = true;
  {
    std::lock_guard lock(mu_);
    for (const std::string& n : sound::clipNames())
      if (!isMusic(n)) todo_.push_back(n), asked_.insert(n);
    outstanding_ = todo_.size();
  }
  worker_ = std::thread([this] { work(); });
}

AudioMixer::~AudioMixer() {
  {
    std::lock_guard lock(mu_);
    stop_ = true;
  }
  cv_.notify_all();
  if (worker_.joinable()) worker_.join();
  closeDevice();  // nothing reads a chunk once the device is closed
  voices_.clear();
  chunks_.clear();
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioMixer::openDevice() {
  // Asking for exactly the clips' format lets SDL convert for the device.
  if (Mix_OpenAudioDevice(kClipRate, AUDIO_S16SYS, 2, deviceFrames(), nullptr, 0) != 0) {
    log_ << "ironarm: no audio device (" << Mix_GetError() << "); the game runs silent\n";
    return false;
  }
  deviceOpen_ = true;
  allocated_ = Mix_AllocateChannels(std::max(kFirstChannels, allocated_));
  return true;
}

void AudioMixer::closeDevice() {
  if (!deviceOpen_) return;
  Mix_HaltChannel(-1);
  Mix_CloseAudio();
  deviceOpen_ = false;
}

void AudioMixer::work() {
  for (;;) {
    std::string name;
    {
      std::unique_lock lock(mu_);
      cv_.wait(lock, [&] { return stop_ || !todo_.empty(); });
      if (stop_) return;
      name = std::move(todo_.front());
      todo_.pop_front();
    }
    sound::Clip clip;
    try {
      clip = sound::synthesize(name);
    } catch (const std::exception&) {
      clip.name = name;  // an empty clip: the play is dropped, never retried
    }
    {
      std::lock_guard lock(mu_);
      done_.push_back(std::move(clip));
      if (outstanding_ > 0) --outstanding_;
    }
    cv_.notify_all();
  }
}

void AudioMixer::request(const std::string& clip) {
  {
    std::lock_guard lock(mu_);
    if (asked_.insert(clip).second) {
      todo_.push_front(clip);  // a music loop asked for the first time (or again)
      ++outstanding_;
    } else {
      auto it = std::find(todo_.begin(), todo_.end(), clip);
      if (it == todo_.end() || it == todo_.begin()) return;
      todo_.erase(it);
      todo_.push_front(clip);
    }
  }
  cv_.notify_all();
}

bool AudioMixer::wanted(const std::string& clip) const {
  for (const auto& [ch, v] : voices_)
    if (v.clip == clip) return true;
  for (const auto& [ch, p] : pending_)
    if (p.clip == clip) return true;
  return false;
}

void AudioMixer::letGoOf(const std::string& clip) {
  if (wanted(clip)) return;  // another source plays it
  auto it = chunks_.find(clip);
  if (it == chunks_.end()) {
    letGo_.insert(clip);  // still being made: dropped when it comes
    return;
  }
  if (!it->second->clip.music) return;  // effects are made ahead and kept
  {
    std::lock_guard lock(mu_);
    asked_.erase(clip);
  }
  chunks_.erase(it);
}

void AudioMixer::releaseQuietMusic(double now) {
  for (auto it = chunks_.begin(); it != chunks_.end();) {
    Chunk& c = *it->second;
    if (!c.clip.music || c.empty()) {
      ++it;
      continue;
    }
    bool heard = false;
    for (const auto& [ch, v] : voices_) heard = heard || (v.clip == it->first && Mix_Playing(ch));
    if (heard || c.lastHeard == 0) c.lastHeard = now;
    bool waitedFor = false;
    for (const auto& [ch, p] : pending_) waitedFor = waitedFor || p.clip == it->first;
    if (heard || waitedFor || now - c.lastHeard < kMusicKeepSeconds) {
      ++it;
      continue;
    }
    // Only a playing channel reads its chunk, and every playing channel has its voice.
    {
      std::lock_guard lock(mu_);
      asked_.erase(it->first);
    }
    it = chunks_.erase(it);
  }
}

void AudioMixer::waitAllReady(double now) {
  if (!open_) return;
  {
    std::unique_lock lock(mu_);
    cv_.wait(lock, [&] { return outstanding_ == 0 || stop_; });
  }
  poll(now);
}

int AudioMixer::channelFor(uint32_t sourceId) {
  auto it = channels_.find(sourceId);
  if (it != channels_.end()) return it->second;
  const int ch = static_cast<int>(channels_.size());
  if (ch >= allocated_) {
    const int want = std::max(kFirstChannels, allocated_ * 2);
    allocated_ = deviceOpen_ ? Mix_AllocateChannels(want) : want;  // made when the device opens
  }
  channels_[sourceId] = ch;
  return ch;
}

int AudioMixer::channelOf(uint32_t sourceId) const {
  auto it = channels_.find(sourceId);
  return it == channels_.end() ? -1 : it->second;
}

bool AudioMixer::isPlaying(uint32_t sourceId) const {
  const int ch = channelOf(sourceId);
  if (ch < 0 || !open_) return false;
  if (pending_.count(ch)) return true;
  if (suspended_) return voices_.count(ch) != 0;  // only loops are kept
  return Mix_Playing(ch) != 0;
}

std::string AudioMixer::clipOn(uint32_t sourceId) const {
  const int ch = channelOf(sourceId);
  if (!isPlaying(sourceId)) return {};
  if (auto p = pending_.find(ch); p != pending_.end()) return p->second.clip;
  auto v = voices_.find(ch);
  return v == voices_.end() ? std::string() : v->second.clip;
}

void AudioMixer::halt(int ch) {
  if (deviceOpen_) Mix_HaltChannel(ch);
  voices_.erase(ch);  // after the halt: the mixer may have been reading its samples
  pending_.erase(ch);
}

bool AudioMixer::turnTo(Chunk& c, size_t at, int exceptChannel) {
  if (c.shift == at) return true;
  for (const auto& [ch, v] : voices_)
    if (ch != exceptChannel && v.clip == c.clip.name && deviceOpen_ && Mix_Playing(ch)) return false;
  const size_t n = c.frames();
  auto& pcm = c.clip.pcm;
  std::rotate(pcm.begin(), pcm.begin() + static_cast<std::ptrdiff_t>(2 * ((at + n - c.shift) % n)), pcm.end());
  c.shift = at;
  return true;
}

void AudioMixer::play(int ch, const std::string& clip, bool loop, float volume, double now, size_t at) {
  auto it = chunks_.find(clip);
  if (it == chunks_.end() || it->second->empty()) return;
  halt(ch);
  Chunk& c = *it->second;
  // Another source playing the same loop keeps it as it is: this one then starts where its samples begin.
  if (loop) turnTo(c, at % c.frames(), ch);
  Voice& v = voices_[ch];
  v.clip = clip;
  v.loop = loop;
  v.volume = volume;
  v.startedAt = now;
  Mix_Volume(ch, mixVolume(volume));
  Mix_PlayChannel(ch, &c.chunk, loop ? -1 : 0);
}

void AudioMixer::apply(const std::vector<engine::AudioEvent>& events, double now) {
  if (!open_) return;
  poll(now);
  static const std::set<std::string> known(sound::clipNames().begin(), sound::clipNames().end());
  for (const engine::AudioEvent& e : events) {
    const int ch = channelFor(e.sourceId);
    switch (e.kind) {
      case engine::AudioEvent::Kind::Play:
        halt(ch);  // a new clip on a source cuts off the last one
        if (e.clip.empty()) break;
        if (!known.count(e.clip)) {
          if (warned_.insert(e.clip).second) log_ << "ironarm: no sound clip named \"" << e.clip << "\"\n";
          break;
        }
        if (chunks_.count(e.clip) && !suspended_) {
          play(ch, e.clip, e.loop, e.volume, now);
        } else {
          pending_[ch] = Pending{e.clip, e.loop, e.volume, now};
          if (!chunks_.count(e.clip)) request(e.clip);
        }
        break;
      case engine::AudioEvent::Kind::Stop:
        halt(ch);
        // The title's loop once the gym is up goes at once, not kept for a
        // return (a fight's stop keeps the gym's loop a while).
        if (e.forGood && e.loop) letGoOf(e.clip);
        break;
      case engine::AudioEvent::Kind::Volume:
        if (deviceOpen_) Mix_Volume(ch, mixVolume(e.volume));
        if (auto v = voices_.find(ch); v != voices_.end()) v->second.volume = e.volume;
        if (auto p = pending_.find(ch); p != pending_.end()) p->second.volume = e.volume;
        break;
    }
  }
}

void AudioMixer::poll(double now) {
  if (!open_) return;
  std::vector<sound::Clip> fresh;
  {
    std::lock_guard lock(mu_);
    fresh.swap(done_);
  }
  for (sound::Clip& c : fresh) {
    if (letGo_.erase(c.name) > 0 && c.music && !wanted(c.name)) {
      std::lock_guard lock(mu_);
      asked_.erase(c.name);  // asked for again, it is made again
      continue;
    }
    auto entry = std::make_unique<Chunk>();
    entry->clip = std::move(c);
    entry->chunk = chunkOver(entry->clip.pcm);
    std::string name = entry->clip.name;
    chunks_[name] = std::move(entry);
  }
  if (suspended_) return;  // the device is closed: nothing to ask SDL_mixer
  if (++polls_ % 64 == 0) releaseQuietMusic(now);
  if (!fresh.empty()) startPending(now);
}

void AudioMixer::startPending(double now) {
  for (auto it = pending_.begin(); it != pending_.end();) {
    auto c = chunks_.find(it->second.clip);
    if (c == chunks_.end()) {
      ++it;
      continue;
    }
    const Pending p = it->second;
    const int ch = it->first;
    it = pending_.erase(it);
    const bool late = !p.loop && now - p.askedAt > kLateEffectSeconds;
    if (!late) play(ch, p.clip, p.loop, p.volume, now);
  }
}

void AudioMixer::suspend(double now) {
  if (!open_ || suspended_) return;
  // Loops keep their place; an effect cut off here would be late when the window shows.
  for (auto it = voices_.begin(); it != voices_.end();) {
    Voice& v = it->second;
    auto c = chunks_.find(v.clip);
    if (!v.loop || !Mix_Playing(it->first) || c == chunks_.end() || c->second->empty()) {
      Mix_HaltChannel(it->first);
      it = voices_.erase(it);
      continue;
    }
    const auto played = static_cast<size_t>(std::max(0.0, (now - v.startedAt) * kClipRate));
    v.resumeAt = (c->second->shift + played) % c->second->frames();
    ++it;
  }
  suspended_ = true;
  if (kClosesDevice) closeDevice();
  else Mix_Pause(-1);
}

void AudioMixer::resume(double now) {
  if (!open_ || !suspended_) return;
  suspended_ = false;
  if (!kClosesDevice) {
    Mix_Resume(-1);  // the loops go on where they were paused
    startPending(now);
    return;
  }
  if (!openDevice()) {
    open_ = false;
    voices_.clear();
    pending_.clear();
    return;
  }
  const std::map<int, Voice> kept = std::move(voices_);
  voices_.clear();
  for (const auto& [ch, v] : kept) play(ch, v.clip, true, v.volume, now, v.resumeAt);
  startPending(now);
}

void AudioMixer::setSaver(bool on, double now) {
  if (on == saver_) return;
  saver_ = on;
  if (!open_ || suspended_ || !kClosesDevice) return;  // the next opening takes the new size
  suspend(now);
  resume(now);
}

}  // namespace frontend
