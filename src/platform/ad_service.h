#pragma once
// Rewarded-video ads behind a small interface. The local service shows its own
// full-screen "video" on the canvas: a clearly marked sponsor card, a 5-second
// countdown and a close button. Closing early reports not completed; letting
// the countdown run out reports completed. Every request is reported exactly
// once, on the game thread, from poll() at a frame boundary. A real ad network
// would plug in behind the same interface.
#include <deque>
#include <functional>

namespace engine {
class Game;
class GameObject;
}  // namespace engine

namespace platform {

class AdService {
 public:
  using Done = std::function<void(bool completed)>;
  virtual ~AdService() = default;
  virtual void initialize() = 0;
  // Reserves the banner strip at the bottom of the canvas (1700..1920).
  virtual void showBanner() = 0;
  virtual bool bannerShown() const = 0;
  // Starts a video. While one is showing, a new request is refused: it returns
  // false and is reported (not completed) at the next poll.
  virtual bool showRewardedVideo(Done onDone) = 0;
  virtual bool isShowing() const = 0;
  // Advances the video by real seconds and delivers finished reports.
  virtual void poll(double realSeconds) = 0;
};

class LocalAdService : public AdService {
 public:
  static constexpr double kVideoSeconds = 5.0;
  explicit LocalAdService(engine::Game& game);
  ~LocalAdService() override;

  void initialize() override {}
  void showBanner() override;
  bool bannerShown() const override { return banner_ != nullptr; }
  bool showRewardedVideo(Done onDone) override;
  bool isShowing() const override { return overlay_ != nullptr; }
  void poll(double realSeconds) override;

  double secondsLeft() const { return left_; }

 private:
  void close(bool completed);
  engine::GameObject& layer(engine::GameObject*& slot, const char* name, int order);

  engine::Game& game_;
  engine::GameObject* canvas_ = nullptr;
  engine::GameObject* overlay_ = nullptr;
  engine::GameObject* countdown_ = nullptr;
  engine::GameObject* bannerCanvas_ = nullptr;
  engine::GameObject* banner_ = nullptr;
  Done current_;
  double left_ = 0;
  std::deque<std::pair<Done, bool>> reports_;
};

// For tests of game code: every video ends at the next poll with `completeNext`.
class ScriptedAdService : public AdService {
 public:
  bool completeNext = true;
  int requests = 0;
  void initialize() override { initialized = true; }
  void showBanner() override { banner = true; }
  bool bannerShown() const override { return banner; }
  bool showRewardedVideo(Done onDone) override;
  bool isShowing() const override { return pending_ != nullptr; }
  void poll(double realSeconds) override;
  bool initialized = false, banner = false;

 private:
  Done pending_;
  std::deque<Done> refused_;
};

}  // namespace platform
