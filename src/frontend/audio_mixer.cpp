#include "frontend/audio_mixer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <ostream>

namespace frontend {

namespace {
// A short effect more than this late is not worth hearing any more.
constexpr double kLateEffectSeconds = 0.25;
constexpr int kFirstChannels = 16;
// The clips are 16-bit stereo at this rate.
constexpr int kClipRate = 44100;
// A music loop not heard for this long is let go.
constexpr double kMusicKeepSeconds = 30;

// The game names its music loops "...BGM".
bool isMusic(const std::string& clip) { return clip.size() > 3 && clip.compare(clip.size() - 3, 3, "BGM") == 0; }
}  // namespace

AudioMixer::AudioMixer(std::ostream& log) : log_(log) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log_ << "ironarm: no audio (" << SDL_GetError() << "); the game runs silent\n";
    return;
  }
  // Asking for exactly the clips' format lets SDL convert for the device.
  if (Mix_OpenAudioDevice(kClipRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
    log_ << "ironarm: no audio device (" << Mix_GetError() << "); the game runs silent\n";
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  open_ = true;
  allocated_ = Mix_AllocateChannels(kFirstChannels);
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
  if (!open_) return;
  Mix_HaltChannel(-1);
  for (auto& [name, c] : chunks_) Mix_FreeChunk(c->chunk);  // the PCM is ours, freed with the clip
  chunks_.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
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

void AudioMixer::releaseQuietMusic(double now) {
  for (auto it = chunks_.begin(); it != chunks_.end();) {
    Chunk& c = *it->second;
    if (!c.clip.music || !c.chunk) {
      ++it;
      continue;
    }
    const bool heard = c.channel >= 0 && Mix_Playing(c.channel) && Mix_GetChunk(c.channel) == c.chunk;
    if (heard || c.lastHeard == 0) c.lastHeard = now;
    bool waitedFor = false;
    for (const auto& [ch, p] : pending_) waitedFor = waitedFor || p.clip == it->first;
    if (heard || waitedFor || now - c.lastHeard < kMusicKeepSeconds) {
      ++it;
      continue;
    }
    Mix_FreeChunk(c.chunk);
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
  if (ch >= allocated_) allocated_ = Mix_AllocateChannels(std::max(kFirstChannels, allocated_ * 2));
  channels_[sourceId] = ch;
  return ch;
}

int AudioMixer::channelOf(uint32_t sourceId) const {
  auto it = channels_.find(sourceId);
  return it == channels_.end() ? -1 : it->second;
}

bool AudioMixer::isPlaying(uint32_t sourceId) const {
  int ch = channelOf(sourceId);
  if (ch < 0 || !open_) return false;
  return Mix_Playing(ch) != 0 || pending_.count(ch) != 0;
}

void AudioMixer::play(int ch, const std::string& clip, bool loop, float volume) {
  auto it = chunks_.find(clip);
  if (it == chunks_.end() || !it->second->chunk) return;
  it->second->channel = ch;
  Mix_Volume(ch, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
  Mix_PlayChannel(ch, it->second->chunk, loop ? -1 : 0);
}

void AudioMixer::apply(const std::vector<engine::AudioEvent>& events, double now) {
  if (!open_) return;
  poll(now);
  static const std::set<std::string> known(sound::clipNames().begin(), sound::clipNames().end());
  for (const engine::AudioEvent& e : events) {
    const int ch = channelFor(e.sourceId);
    switch (e.kind) {
      case engine::AudioEvent::Kind::Play:
        Mix_HaltChannel(ch);  // a new clip on a source cuts off the last one
        pending_.erase(ch);
        if (e.clip.empty()) break;
        if (!known.count(e.clip)) {
          if (warned_.insert(e.clip).second) log_ << "ironarm: no sound clip named \"" << e.clip << "\"\n";
          break;
        }
        if (chunks_.count(e.clip)) play(ch, e.clip, e.loop, e.volume);
        else {
          pending_[ch] = Pending{e.clip, e.loop, e.volume, now};
          request(e.clip);
        }
        break;
      case engine::AudioEvent::Kind::Stop:
        Mix_HaltChannel(ch);
        pending_.erase(ch);
        break;
      case engine::AudioEvent::Kind::Volume:
        Mix_Volume(ch, static_cast<int>(std::lround(std::clamp(e.volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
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
    auto entry = std::make_unique<Chunk>();
    entry->clip = std::move(c);
    auto& pcm = entry->clip.pcm;
    if (!pcm.empty())
      entry->chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(pcm.data()), static_cast<Uint32>(pcm.size() * 2));
    std::string name = entry->clip.name;
    chunks_[name] = std::move(entry);
  }
  if (++polls_ % 64 == 0) releaseQuietMusic(now);
  if (fresh.empty() || pending_.empty()) return;
  for (auto it = pending_.begin(); it != pending_.end();) {
    auto c = chunks_.find(it->second.clip);
    if (c == chunks_.end()) { ++it; continue; }
    const bool late = !it->second.loop && now - it->second.askedAt > kLateEffectSeconds;
    if (!late) play(it->first, it->second.clip, it->second.loop, it->second.volume);
    it = pending_.erase(it);
  }
}

}  // namespace frontend
