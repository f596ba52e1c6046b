#pragma once
// The running game: the scene tree, the fixed 60 Hz clock, routines and
// delayed calls, input dispatch, scene loading and the audio event queue.
//
// Frame order (one logic frame, `step()`), the single place it is written down:
//   1. the clock advances one tick (time = frame / 60);
//   2. behaviours made since the last frame get start(); queued pointer events are dispatched to widgets, queued keys update the
//      key state polled by behaviours, typed text goes to the focused field;
//   3. rigid bodies and scroll views move;
//   4. every active, enabled behaviour's update(), in creation order;
//   5. animators pick their states;
//   6. routines and delayed calls that are due run, ordered by (due time,
//      sequence number);
//   7. structural changes: objects marked for destruction are removed (their
//      behaviours' onDestroy first), behaviours created this frame get start(),
//      and a requested scene load happens (old scene out, builder, every awake,
//      then every start);
//   8. shown labels that fit their box and changed get their size worked out;
//   9. (the front end draws.)
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/random.h"

namespace engine {

inline constexpr int kFramesPerSecond = 60;
inline constexpr float kTickSeconds = 1.0f / kFramesPerSecond;
// Waits compare game time with this tolerance so float delays land on whole frames.
inline constexpr double kWaitToleranceSeconds = 1e-6;

class Game {
 public:
  using SceneBuilder = std::function<void(Game&)>;

  explicit Game(uint64_t seed = 1);
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // Clock.
  int64_t frame() const { return frame_; }
  double time() const { return static_cast<double>(frame_) / kFramesPerSecond; }
  float deltaTime() const { return kTickSeconds; }
  void step();
  void stepSeconds(double seconds);  // as many frames as that many seconds hold

  Random& random() { return random_; }
  Input& input() { return input_; }

  // Scenes.
  void registerScene(const std::string& name, SceneBuilder builder);
  bool hasScene(const std::string& name) const { return scenes_.count(name) != 0; }
  // Loads at the end of the current frame (at once when no frame is running).
  void loadScene(const std::string& name);
  const std::string& sceneName() const { return sceneName_; }
  int sceneLoads() const { return sceneLoads_; }
  // Called after every scene change (the store flushes there).
  std::function<void(const std::string&)> onSceneLoaded;

  // Objects.
  GameObject& createObject(const std::string& name);  // a world root object
  GameObject& createCanvas(const std::string& name, int order);  // a canvas root
  GameObject* canvas() const { return mainCanvas_; }  // the scene's main canvas
  void destroy(GameObject* obj);  // removed at the end of the frame
  void keepAcrossScenes(GameObject* obj);
  // Runs a template factory; the behaviours it added wake up when it returns.
  GameObject& instantiate(const std::function<GameObject&(Game&)>& factory);
  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
  // First object of that name in tree order (active ones first).
  GameObject* find(const std::string& name) const;
  // Active widget of that name that takes pointer input (for scripts).
  GameObject* findWidget(const std::string& name) const;
  std::vector<std::string> widgetNames() const;  // active widgets that take pointer input
  Camera* mainCamera() const;
  GameObject* mainCameraObject() const { return mainCameraObject_; }
  void setMainCamera(GameObject* obj) { mainCameraObject_ = obj; }

  // Pointer helpers for scripts and tests: press and release at a widget's centre.
  void pressWidget(GameObject& w, int pointerId = 0);
  void releaseWidget(GameObject& w, int pointerId = 0);
  void tapAt(Vec2 canvasPoint, int pointerId = 0);
  // The widget that would receive a pointer at that point (nullptr: none).
  GameObject* hitTest(Vec2 canvasPoint) const;
  GameObject* focusedField() const { return focused_; }
  void focusField(GameObject* field);

  // Audio: sources post events; the front end drains them each display frame.
  // The newest events are kept (at most a few hundred), oldest first.
  std::vector<AudioEvent> takeAudioEvents();
  void postAudio(AudioEvent e);
  uint32_t newAudioSourceId() { return ++audioIds_; }
  // Every clip played since the last clear, for tests ("one sound").
  const std::vector<std::string>& playedClips() const { return playedClips_; }
  void clearPlayedClips() { playedClips_.clear(); }

  // The fit step of every shown label that shrinks to fit its box (step 8;
  // labels whose text, box and sizes did not change cost one comparison).
  void fitTexts();

  // Pause: the logic clock stops while the app is backgrounded (the ad overlay
  // keeps its own timing through unscaled frames).
  bool paused = false;

  // Scheduling (used by Behaviour).
  RoutineHandle startRoutine(Behaviour* owner, Routine routine, const std::string& name);
  void stopRoutine(Behaviour* owner, RoutineHandle handle);
  void stopRoutines(Behaviour* owner, const std::string* name);
  bool isRoutineRunning(const Behaviour* owner, const std::string& name) const;
  void invoke(Behaviour* owner, const std::string& name, float delay, float repeat, std::function<void()> fn);
  void cancelInvokes(Behaviour* owner, const std::string* name);
  bool isInvoking(const Behaviour* owner, const std::string& name) const;

  // Used by GameObject.
  void behaviourAdded(Behaviour* b);
  void rootAdopted(std::unique_ptr<GameObject> obj);
  void componentAdded(GameObject* o, char kind);  // 'r' body, 's' scroll view, 'a' animator
  std::unique_ptr<GameObject> releaseRoot(GameObject* obj);
  // An object was shown or moved to another parent: a behaviour waiting for
  // its object to show may start now.
  void objectShown() { ++shown_; }

 private:
  struct Timer;
  struct PointerState;

  void dispatchInput();
  void dispatchPointer(const PointerEvent& e);
  void stepBodies();
  void stepScrollViews();
  void runDueTimers();
  void applyStructuralChanges();
  void removeDestroyed();
  void doLoadScene(const std::string& name);
  void wakePending();
  void startPending();
  void destroyNow(GameObject* obj);
  void forgetBehaviours(GameObject* obj);
  void resumeRoutine(Timer& t);
  void scheduleRoutineWait(Timer& t);

  int64_t frame_ = 0;
  bool inFrame_ = false;
  Random random_;
  Input input_;

  std::map<std::string, SceneBuilder> scenes_;
  std::string sceneName_;
  std::string pendingScene_;
  int sceneLoads_ = 0;
  bool building_ = false;
  int loading_ = 0;

  std::vector<std::unique_ptr<GameObject>> roots_;
  std::vector<GameObject*> persistent_;
  std::vector<GameObject*> toDestroy_;
  GameObject* mainCanvas_ = nullptr;
  GameObject* mainCameraObject_ = nullptr;
  GameObject* focused_ = nullptr;

  std::vector<GameObject*> bodies_, scrollers_, animated_;
  int instantiating_ = 0;
  std::vector<Behaviour*> behaviours_;     // creation order; null when gone
  std::vector<Behaviour*> pendingAwake_;
  std::vector<Behaviour*> pendingStart_;
  std::vector<Behaviour*> startBatch_;  // startPending's working list, kept for its capacity
  bool startBatchInUse_ = false;
  // What the last round of starts left waiting on hidden objects, and the
  // count of shown objects before it: while both hold, nothing can start.
  static constexpr size_t kNoneWaiting = static_cast<size_t>(-1);
  size_t waitingAfterStart_ = kNoneWaiting;
  uint64_t shownBeforeStart_ = 0;
  uint64_t shown_ = 0;

  std::vector<std::unique_ptr<Timer>> timers_;
  uint64_t timerSeq_ = 0;
  RoutineHandle routineIds_ = 0;

  std::map<int, std::unique_ptr<PointerState>> pointers_;

  // A ring of the newest events not yet taken: when nothing drains it (no
  // sound device), the oldest is overwritten, nothing is shifted.
  std::vector<AudioEvent> audioRing_;
  size_t audioHead_ = 0, audioCount_ = 0;
  std::vector<std::string> playedClips_;
  uint32_t audioIds_ = 0;
};

}  // namespace engine
