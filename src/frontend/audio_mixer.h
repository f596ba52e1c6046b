#pragma once
// The game's audio sources on SDL_mixer: each source its own channel, so a new
// clip on a source cuts off the last one there. Effects are synthesised on a
// worker thread right after start-up (the clip a source asks for first goes
// first), music loops when first asked for; a play that arrives before its
// clip is ready starts when it is, or is dropped if it is a short effect that
// would now come too late. A music loop not heard for a while is let go (a
// few megabytes each) and made again if it comes back.
//
// While the window is hidden the game is quiet: the sound device is closed, so
// no mixing thread wakes. Every sound event still goes through in order, so
// each source ends as the game left it; when the window shows again a loop
// that was playing carries on where it was cut off, a loop asked for meanwhile
// starts from its top, and a short effect asked for meanwhile plays only if it
// is not yet too late (the rule above): nothing plays twice, nothing piles up.
// The battery saver opens the device with a larger buffer (fewer wakes of the
// mixing thread, a little more delay before a sound starts); switching it
// reopens the device the same way. (In a browser the device stays open and
// its channels pause: see kClosesDevice.)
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

// The device's buffer in sample frames, which is how often the mixing thread
// wakes: about 46 ms, short enough that a tap's sound comes with its lift,
// and 93 ms with the battery saver.
inline constexpr int kDeviceFrames = 2048;
inline constexpr int kSaverDeviceFrames = 4096;

class AudioMixer {
 public:
  // Opens the audio device (with the saver's buffer when `saver`); with none
  // the game runs silent and `log` is told once.
  explicit AudioMixer(std::ostream& log, bool saver = false);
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

  // The window was hidden / shows again (see the rule above).
  void suspend(double realSeconds);
  void resume(double realSeconds);
  bool suspended() const { return suspended_; }
  // The battery saver's larger buffer; a change reopens an open device.
  void setSaver(bool on, double realSeconds);
  int deviceFrames() const { return saver_ ? kSaverDeviceFrames : kDeviceFrames; }

  int channelOf(uint32_t sourceId) const;  // -1 when the source never played
  // Sounding, or waiting to (for its clip, or for the window to show again).
  bool isPlaying(uint32_t sourceId) const;
  // The clip the source plays or waits to play (empty when none).
  std::string clipOn(uint32_t sourceId) const;
  size_t readyClips() const { return chunks_.size(); }

 private:
  struct Pending {
    std::string clip;
    bool loop = false;
    float volume = 1;
    double askedAt = 0;
  };
  // A clip made and the chunk SDL_mixer plays it from (over the clip's own samples).
  struct Chunk {
    sound::Clip clip;
    Mix_Chunk chunk{};
    double lastHeard = 0;  // music: when last seen playing (0: just made)
    // A loop resumed part-way is turned in place to start there (no copy of
    // megabytes): its samples begin this many frames into the loop.
    size_t shift = 0;
    bool empty() const { return clip.pcm.empty(); }
    size_t frames() const { return clip.pcm.size() / 2; }
  };
  // What a channel plays.
  struct Voice {
    std::string clip;
    bool loop = false;
    float volume = 1;
    double startedAt = 0;
    size_t resumeAt = 0;  // suspended: the frame of the loop it goes on from
  };
  bool openDevice();
  void closeDevice();
  // Lets go of music loops not heard for a while.
  void releaseQuietMusic(double now);
  // Whether a channel plays `clip` or waits for it.
  bool wanted(const std::string& clip) const;
  // A music loop stopped for good: its samples go now, or as soon as they are made.
  void letGoOf(const std::string& clip);
  void startPending(double now);
  int channelFor(uint32_t sourceId);
  void halt(int channel);
  // Plays a clip from the frame `at` of it (a loop resumed part-way).
  void play(int channel, const std::string& clip, bool loop, float volume, double now, size_t at = 0);
  // Turns a clip's samples to begin at frame `at`; false while a channel plays it.
  bool turnTo(Chunk& c, size_t at, int exceptChannel);
  void request(const std::string& clip);
  void work();

  std::ostream& log_;
  bool subsystem_ = false;
  bool open_ = false;      // sound works at all
  bool deviceOpen_ = false;
  bool suspended_ = false;
  bool saver_ = false;
  std::map<uint32_t, int> channels_;
  int allocated_ = 0;
  std::map<int, Pending> pending_;
  std::map<int, Voice> voices_;
  std::map<std::string, std::unique_ptr<Chunk>> chunks_;
  std::set<std::string> letGo_;  // loops stopped for good while still being made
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
