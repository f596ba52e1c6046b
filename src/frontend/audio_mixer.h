#pragma once
// The game's audio sources on SDL_mixer: each source its own channel, so a new
// clip on a source cuts off the last one there. Effects are synthesised on a
// worker thread right after start-up (the clip a source asks for first goes
// first), music loops when first asked for; a play that arrives before its
// clip is ready starts when it is, or is dropped if it is a short effect that
// would now come too late. A music loop not heard for a while is let go (a
// few megabytes each) and made again if it comes back.
#include <SDL_mixer.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <iosfwd>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/components.h"
#include "presentation/sound_bank.h"

namespace frontend {

class AudioMixer {
 public:
  // Opens the audio device; with none the game runs silent and `log` is told once.
  explicit AudioMixer(std::ostream& log);
  ~AudioMixer();
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  bool isOpen() const { return open_; }
  // Applies the engine's audio events of one display frame, in order.
  void apply(const std::vector<engine::AudioEvent>& events, double realSeconds);
  // Takes clips the worker finished and starts plays that waited for them.
  void poll(double realSeconds);
  // Blocks until every clip asked for is synthesised (tests, benchmarks), then polls at `realSeconds`.
  void waitAllReady(double realSeconds);

  int channelOf(uint32_t sourceId) const;  // -1 when the source never played
  bool isPlaying(uint32_t sourceId) const;
  size_t readyClips() const { return chunks_.size(); }

 private:
  struct Pending {
    std::string clip;
    bool loop = false;
    float volume = 1;
    double askedAt = 0;
  };
  struct Chunk {
    sound::Clip clip;
    Mix_Chunk* chunk = nullptr;
    int channel = -1;       // where it last started
    double lastHeard = 0;   // when it was last seen playing (music)
  };
  // Lets go of music loops not heard for a while.
  void releaseQuietMusic(double now);
  int channelFor(uint32_t sourceId);
  void play(int channel, const std::string& clip, bool loop, float volume);
  void request(const std::string& clip);
  void work();

  std::ostream& log_;
  bool open_ = false;
  std::map<uint32_t, int> channels_;
  int allocated_ = 0;
  std::map<int, Pending> pending_;
  std::map<std::string, std::unique_ptr<Chunk>> chunks_;
  std::set<std::string> warned_;
  unsigned polls_ = 0;

  // Shared with the worker.
  std::mutex mu_;
  std::condition_variable cv_;
  std::deque<std::string> todo_;
  std::set<std::string> asked_;  // queued, being made or made
  std::vector<sound::Clip> done_;
  bool stop_ = false;
  size_t outstanding_ = 0;
  std::thread worker_;
};

}  // namespace frontend
