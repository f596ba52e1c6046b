/*
 * Advances a tree of scene objects one fixed logic frame at a time and keeps the scenes,
 * behaviours, timers, input and queued audio that go with it. A new behaviour passes from the
 * awake list to the start list and only then gets updates. Code running inside a frame may ask for
 * a destruction or a scene load at any point, but both are only recorded and carried out near the
 * frame's end, so the lists being walked stay valid. Input is queued from outside and drained by
 * the next frame; sound goes the other way, into a ring that takeAudioEvents empties.
 */
#include "engine/game.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/text_metrics.h"

namespace engine {

// One record serves both routines (routine, until) and delayed calls (fn, repeat); isRoutine tells
// which. Stopping or finishing only sets a flag, and the entry is erased in
// applyStructuralChanges, so a raw Timer pointer holds while callbacks run.
struct Game::Timer {
  Behaviour* owner = nullptr;
  bool isRoutine = false;
  Routine routine;
  std::function<void()> fn;
  std::function<bool()> until;
  std::string name;
  RoutineHandle id = 0;
  double due = 0;
  // Holds a wait of zero seconds back to the next frame; without it the due time alone would let
  // it run at once.
  int64_t notBeforeFrame = 0;
  // Breaks ties between equal due times: what was scheduled first runs first.
  uint64_t seq = 0;
  // Seconds between calls; zero or less means the call runs once.
  float repeat = -1;
  bool cancelled = false;
  bool finished = false;
};

// Kept per pointer id from Down to Up. The object pointers are borrowed, and forgetBehaviours
// nulls them when their object goes.
struct Game::PointerState {
  GameObject* pressed = nullptr;  // button held by this pointer
  GameObject* scroll = nullptr;   // scroll view under the pointer
  Vec2 start, last;
  bool dragged = false;
};

namespace {
// How far a pointer moves before a press becomes a scroll drag (canvas px).
constexpr float kDragThreshold = 24.0f;
// Momentum kept per frame after a fling.
constexpr float kScrollDecayPerFrame = 0.93f;
constexpr size_t kMaxQueuedAudio = 512;

// A button that is not interactable still counts, so it takes the press and shields what lies
// under it.
bool takesPointer(const GameObject& o) {
  return o.button || o.inputField || o.scrollView || (o.image && o.image->raycastTarget);
}

// Counts code points by skipping UTF-8 continuation bytes (10xxxxxx): a two-byte letter counts as
// one.
size_t utf8Length(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}
}  // namespace

Game::Game(uint64_t seed) : random_(seed) {}

Game::~Game() {
  // Tear down like a scene change, so every onDestroy runs and timers go first.
  timers_.clear();
  while (!roots_.empty()) destroyNow(roots_.back().get());
}

// ---- clock -----------------------------------------------------------------

void Game::step() {
  // While paused nothing is drained either: queued input waits for the first frame after the
  // pause.
  if (paused) return;
  // From here to the end of the frame, destroy and loadScene only record what was asked.
  inFrame_ = true;
  ++frame_;
  startPending();  // behaviours made between frames start before their first update
  dispatchInput();
  stepBodies();
  stepScrollViews();
  const size_t n = behaviours_.size();  // ones created during the frame start next frame
  for (size_t i = 0; i < n; ++i) {
    // The slot may be null: forgetBehaviours blanks entries instead of erasing them, so the
    // indexes of this walk hold. Indexing also survives growth of the list when an update adds a
    // behaviour.
    Behaviour* b = behaviours_[i];
    if (b && b->started_ && b->enabled && b->object_->activeInHierarchy()) b->update();
  }
  for (GameObject* o : animated_)
    if (o->animator && o->activeInHierarchy()) o->animator->step(kTickSeconds);
  runDueTimers();
  // Comes after the last callback loop, since it erases timers and behaviours. The fit step
  // follows it, so labels of a scene loaded here are sized before they are drawn.
  applyStructuralChanges();
  fitTexts();
  inFrame_ = false;
}

namespace {

void fitOwn(GameObject& o) {
  if (o.text && o.text->fitToBox && !fitIsCurrent(*o.text, o.size)) fitText(*o.text, o.size);
}

// Declared ahead because the two walks call each other.
void fitShown(GameObject& o);

// A list's rows in view; the others wait until they scroll in.
void fitRowsInView(GameObject& content, const ScrollView& sv, float viewportHeight) {
  if (!content.activeSelf()) return;
  fitOwn(content);
  // The part of the content in view, in the content's own coordinates. With content at 0, scrolled
  // by 300 in a view 600 high, it is 300 to 900: a row from 250 to 350 is fitted, one starting at
  // 900 is not.
  const float top = sv.scrollY - content.localPosition.y, bottom = top + viewportHeight;
  for (const auto& row : content.children())
    if (row->localPosition.y + row->size.y > top && row->localPosition.y < bottom) fitShown(*row);
}

// Only what is shown is fitted: a label hidden with its panel, or scrolled
// out of its list's view, is fitted at the end of the frame that shows it,
// before it is drawn.
void fitShown(GameObject& o) {
  // Looking at the object's own flag is enough, as the walk comes down from the roots and stops at
  // the first inactive one.
  if (!o.activeSelf()) return;
  fitOwn(o);
  const ScrollView* sv = o.scrollView.get();
  for (const auto& c : o.children()) {
    // Only the content child is cut to the view; other children of the scroll view are fitted in
    // full.
    if (sv && c.get() == sv->content) fitRowsInView(*c, *sv, o.size.y);
    else fitShown(*c);
  }
}

}  // namespace

void Game::fitTexts() {
  for (const auto& r : roots_) fitShown(*r);
}

void Game::stepSeconds(double seconds) {
  // A part of a frame counts as a whole one, but the small allowance keeps rounding error from
  // adding a frame: 6.5 gives 7 frames, 6.00001 gives 6. Zero or negative time runs none.
  const int64_t frames = static_cast<int64_t>(std::ceil(seconds * kFramesPerSecond - 1e-4));
  for (int64_t i = 0; i < frames; ++i) step();
}

// ---- scenes ------------------------------------------------------------------

void Game::registerScene(const std::string& name, SceneBuilder builder) { scenes_[name] = std::move(builder); }

// An unknown name throws at the call, not later at the frame's end. When several loads are asked
// for in one frame, the last one wins.
void Game::loadScene(const std::string& name) {
  if (!scenes_.count(name)) throw std::invalid_argument("no scene named \"" + name + "\" is registered");
  if (inFrame_) pendingScene_ = name;
  else doLoadScene(name);
}

// Tears down every root not kept across scenes, builds the new scene, then runs all the awakes
// before the first start.
void Game::doLoadScene(const std::string& name) {
  // Collected first because destroyNow erases from roots_, which would upset a direct walk.
  std::vector<GameObject*> doomed;
  for (auto& r : roots_)
    if (std::find(persistent_.begin(), persistent_.end(), r.get()) == persistent_.end()) doomed.push_back(r.get());
  for (GameObject* o : doomed) destroyNow(o);
  toDestroy_.clear();
  mainCanvas_ = nullptr;
  mainCameraObject_ = nullptr;
  sceneName_ = name;
  // Holds removals back through the build, the awakes and the starts; removeDestroyed below then
  // carries them out together.
  ++loading_;
  // Holds awake back until the builder is done, so an awake can find objects built after its own.
  building_ = true;
  scenes_.at(name)(*this);
  building_ = false;
  wakePending();
  startPending();
  --loading_;
  removeDestroyed();  // e.g. a second save store that removed itself at awake
  ++sceneLoads_;
  if (onSceneLoaded) onSceneLoaded(name);
}

// ---- objects -------------------------------------------------------------------

GameObject& Game::createObject(const std::string& name) {
  roots_.push_back(std::make_unique<GameObject>(this, name));
  return *roots_.back();
}

GameObject& Game::createCanvas(const std::string& name, int order) {
  GameObject& c = createObject(name);
  c.canvasOrder_ = std::max(0, order);
  c.size = {kCanvasWidth, kCanvasHeight};
  // Only the first canvas made by the scene builder becomes the main one; canvases made later,
  // even in an awake, do not.
  if (!mainCanvas_ && building_) mainCanvas_ = &c;
  return c;
}

void Game::destroy(GameObject* obj) {
  if (!obj || obj->destroyed_) return;
  // Marked at once, so a second destroy does nothing and a behaviour still waiting is never
  // started.
  obj->destroyed_ = true;
  toDestroy_.push_back(obj);
  // Between frames the removal runs before this returns, so the caller must not use the object
  // afterwards.
  if (!inFrame_ && loading_ == 0) applyStructuralChanges();
}

void Game::keepAcrossScenes(GameObject* obj) {
  while (obj->parent_) obj = obj->parent_;
  // The root is what gets recorded, since a scene change looks only at roots; the whole tree
  // around the object is kept with it.
  if (std::find(persistent_.begin(), persistent_.end(), obj) == persistent_.end()) persistent_.push_back(obj);
}

GameObject& Game::instantiate(const std::function<GameObject&(Game&)>& factory) {
  // A count rather than a flag, so factories may nest: behaviours wake only when the outermost one
  // has finished setting up its object, or at the end of the scene build.
  ++instantiating_;
  GameObject& made = factory(*this);
  --instantiating_;
  if (instantiating_ == 0 && !building_) wakePending();
  return made;
}

void Game::behaviourAdded(Behaviour* b) {
  behaviours_.push_back(b);
  pendingAwake_.push_back(b);
  // Outside a scene build or a factory, awake has already run when this returns.
  if (!building_ && instantiating_ == 0) wakePending();
}

// Lists only the kinds that are stepped every frame; any other letter is ignored.
void Game::componentAdded(GameObject* o, char kind) {
  if (kind == 'r') bodies_.push_back(o);
  else if (kind == 's') scrollers_.push_back(o);
  else if (kind == 'a') animated_.push_back(o);
}

void Game::rootAdopted(std::unique_ptr<GameObject> obj) { roots_.push_back(std::move(obj)); }

// The caller becomes the owner and must hand the object on, as dropping the pointer frees it with
// its children.
std::unique_ptr<GameObject> Game::releaseRoot(GameObject* obj) {
  auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& r) { return r.get() == obj; });
  if (it == roots_.end()) throw std::logic_error("object is not a root");
  auto owned = std::move(*it);
  roots_.erase(it);
  return owned;
}

namespace {
// Depth first, parents before children. With activeOnly an inactive node hides its whole subtree.
GameObject* findIn(const GameObject& node, const std::string& name, bool activeOnly) {
  if (activeOnly && !node.activeSelf()) return nullptr;
  if (node.name == name) return const_cast<GameObject*>(&node);
  for (auto& c : node.children())
    if (auto* f = findIn(*c, name, activeOnly)) return f;
  return nullptr;
}
}  // namespace

GameObject* Game::find(const std::string& name) const {
  // Two passes, so an active match anywhere wins over a hidden one that comes earlier in the tree.
  for (bool activeOnly : {true, false})
    for (auto& r : roots_)
      if (auto* f = findIn(*r, name, activeOnly)) return f;
  return nullptr;
}

namespace {
void collectWidgets(const GameObject& node, std::vector<const GameObject*>& out) {
  if (!node.activeSelf()) return;
  if (takesPointer(node)) out.push_back(&node);
  for (auto& c : node.children()) collectWidgets(*c, out);
}
}  // namespace

// Gives the first match in tree order, even if something covers it; only hitTest takes covering
// into account.
GameObject* Game::findWidget(const std::string& name) const {
  for (auto& r : roots_) {
    if (!r->isCanvasRoot()) continue;
    std::vector<const GameObject*> ws;
    collectWidgets(*r, ws);
    for (auto* w : ws)
      if (w->name == name) return const_cast<GameObject*>(w);
  }
  return nullptr;
}

std::vector<std::string> Game::widgetNames() const {
  std::vector<std::string> names;
  for (auto& r : roots_) {
    if (!r->isCanvasRoot()) continue;
    std::vector<const GameObject*> ws;
    collectWidgets(*r, ws);
    for (auto* w : ws) names.push_back(w->name);
  }
  return names;
}

Camera* Game::mainCamera() const { return mainCameraObject_ ? mainCameraObject_->camera.get() : nullptr; }

// ---- destruction and start-up ---------------------------------------------------

void Game::forgetBehaviours(GameObject* obj) {
  // Children go first, so their onDestroy runs while the parent's behaviours still exist.
  for (auto& c : obj->children_) forgetBehaviours(c.get());
  for (auto& up : obj->behaviours_) {
    Behaviour* b = up.get();
    // A behaviour that never got awake gets no onDestroy either.
    if (b->awoken_) b->onDestroy();
    for (auto& t : timers_)
      if (t->owner == b) { t->cancelled = true; t->owner = nullptr; }
    // Blanked and not erased, because step may be walking this list; applyStructuralChanges closes
    // the gaps.
    std::replace(behaviours_.begin(), behaviours_.end(), b, static_cast<Behaviour*>(nullptr));
    std::erase(pendingAwake_, b);
    std::erase(pendingStart_, b);
    // The start list may have changed, so its size no longer proves that the same behaviours wait;
    // the next round must run in full.
    waitingAfterStart_ = kNoneWaiting;
  }
  // A loop has no end of its own: it goes with its object (the title's music
  // must not carry on under the gym's). A one-shot effect plays out.
  if (obj->audioSource && obj->audioSource->isPlaying() && obj->audioSource->loop) obj->audioSource->stop(true);
  std::erase(bodies_, obj);
  std::erase(scrollers_, obj);
  std::erase(animated_, obj);
  if (focused_ == obj) focused_ = nullptr;
  if (mainCameraObject_ == obj) mainCameraObject_ = nullptr;
  if (mainCanvas_ == obj) mainCanvas_ = nullptr;
  for (auto& [id, ps] : pointers_) {
    if (ps->pressed == obj) ps->pressed = nullptr;
    if (ps->scroll == obj) ps->scroll = nullptr;
  }
}

void Game::destroyNow(GameObject* obj) {
  // Must come before the erase below, which frees the object while timers, step lists and pointers
  // could still refer to it.
  forgetBehaviours(obj);
  std::erase(persistent_, obj);
  if (obj->parent_) {
    auto& sib = obj->parent_->children_;
    std::erase_if(sib, [&](auto& c) { return c.get() == obj; });
  } else {
    std::erase_if(roots_, [&](auto& r) { return r.get() == obj; });
  }
}

void Game::wakePending() {
  while (!pendingAwake_.empty()) {
    // Moved out first: an awake that adds a behaviour comes back into this method and must find
    // only the new one.
    auto batch = std::move(pendingAwake_);
    pendingAwake_.clear();
    for (Behaviour* b : batch) {
      b->awoken_ = true;
      b->awake();
      if (!b->object_->destroyed_) {
        pendingStart_.push_back(b);
        waitingAfterStart_ = kNoneWaiting;
      }
    }
  }
}

void Game::startPending() {
  // Start waits until the object is first active, as a hidden panel's script does.
  // The two lists swap, so the behaviours that wait on a hidden panel are put
  // back every frame without a new allocation. A start that destroys an object
  // between frames comes back here: that inner round takes a list of its own.
  // When no object was shown since the last round and the list is what that
  // round left waiting, every one of them still waits: the round is skipped
  // (a panel's hidden scripts cost no walk up their parents every frame).
  if (pendingStart_.size() == waitingAfterStart_ && shown_ == shownBeforeStart_) return;
  waitingAfterStart_ = kNoneWaiting;
  // Read before the starts run, so an object shown by one of them makes the next round look again.
  const uint64_t shownBefore = shown_;
  std::vector<Behaviour*> own;
  std::vector<Behaviour*>& batch = startBatchInUse_ ? own : startBatch_;
  const bool outer = !startBatchInUse_;
  startBatchInUse_ = true;
  batch.swap(pendingStart_);
  pendingStart_.clear();
  size_t keptWaiting = 0;
  for (Behaviour* b : batch) {
    // Dropped for good: an object destroyed before its first active frame never starts.
    if (b->object_->destroyed_) continue;
    if (!b->object_->activeInHierarchy()) {
      pendingStart_.push_back(b);
      ++keptWaiting;
      continue;
    }
    b->started_ = true;
    b->start();
  }
  batch.clear();
  if (outer) {
    startBatchInUse_ = false;
    // Only a round that nothing joined may be taken as the list that waits.
    if (keptWaiting == pendingStart_.size()) {
      // If three were kept and a start added a fourth, the sizes differ and this is left unset, so
      // the newcomer gets its turn in the next round.
      waitingAfterStart_ = keptWaiting;
      shownBeforeStart_ = shownBefore;
    }
  }
}

// The order matters: removing objects is what blanks behaviours and cancels timers, so both lists
// are swept after it.
void Game::applyStructuralChanges() {
  removeDestroyed();
  std::erase(behaviours_, static_cast<Behaviour*>(nullptr));
  std::erase_if(timers_, [](auto& t) { return t->cancelled || t->finished; });
  startPending();
  if (!pendingScene_.empty()) {
    std::string name = std::move(pendingScene_);
    // Cleared before the load, so a scene asked for while this one starts is kept for the next
    // frame's end.
    pendingScene_.clear();
    doLoadScene(name);
  }
}

void Game::removeDestroyed() {
  // An onDestroy may mark further objects; the loop goes on until none are left.
  while (!toDestroy_.empty()) {
    auto batch = std::move(toDestroy_);
    toDestroy_.clear();
    for (GameObject* o : batch) {
      // A child of an object already removed in this batch went with its parent.
      bool alive = false;
      for (auto& r : roots_) {
        for (GameObject* p = o; p; p = p->parent_)
          if (p == r.get()) { alive = true; break; }
        if (alive) break;
      }
      if (alive) destroyNow(o);
    }
  }
}

// ---- routines and delayed calls --------------------------------------------------

RoutineHandle Game::startRoutine(Behaviour* owner, Routine routine, const std::string& name) {
  // Zero means that nothing was started.
  if (!routine.valid()) return 0;
  auto t = std::make_unique<Timer>();
  t->owner = owner;
  t->isRoutine = true;
  t->routine = std::move(routine);
  t->name = name;
  t->id = ++routineIds_;
  Timer& ref = *t;
  // Listed before the first resume, so the routine's own code can already stop it by name. The
  // reference above survives growth of the list, as each timer is its own allocation.
  timers_.push_back(std::move(t));
  resumeRoutine(ref);  // runs at once up to its first wait
  return ref.id;
}

void Game::resumeRoutine(Timer& t) {
  t.routine.resume();
  if (t.routine.done()) { t.finished = true; return; }
  // A routine that stopped itself gets no new wait; its entry is swept later, not while its code
  // runs.
  if (!t.cancelled) scheduleRoutineWait(t);
}

void Game::scheduleRoutineWait(Timer& t) {
  const RoutineWait& w = t.routine.wait();
  // A wait with no seconds is due at once and is held by this frame number alone.
  t.notBeforeFrame = frame_ + 1;
  t.due = time() + (w.kind == RoutineWait::Kind::Seconds ? static_cast<double>(w.seconds) : 0.0);
  t.until = w.kind == RoutineWait::Kind::Until ? w.until : nullptr;
  t.seq = ++timerSeq_;
}

void Game::stopRoutine(Behaviour* owner, RoutineHandle handle) {
  for (auto& t : timers_)
    if (t->isRoutine && t->owner == owner && t->id == handle) t->cancelled = true;
}

// A null name stops every routine of this owner.
void Game::stopRoutines(Behaviour* owner, const std::string* name) {
  for (auto& t : timers_)
    if (t->isRoutine && t->owner == owner && (!name || t->name == *name)) t->cancelled = true;
}

bool Game::isRoutineRunning(const Behaviour* owner, const std::string& name) const {
  for (auto& t : timers_)
    if (t->isRoutine && t->owner == owner && t->name == name && !t->cancelled && !t->finished) return true;
  return false;
}

// An earlier call with the same name is not replaced: both run, and cancelling the name stops
// both.
void Game::invoke(Behaviour* owner, const std::string& name, float delay, float repeat, std::function<void()> fn) {
  auto t = std::make_unique<Timer>();
  t->owner = owner;
  t->fn = std::move(fn);
  t->name = name;
  t->due = time() + static_cast<double>(std::max(0.0f, delay));
  t->notBeforeFrame = frame_ + 1;
  t->repeat = repeat;
  t->seq = ++timerSeq_;
  timers_.push_back(std::move(t));
}

void Game::cancelInvokes(Behaviour* owner, const std::string* name) {
  for (auto& t : timers_)
    if (!t->isRoutine && t->owner == owner && (!name || t->name == *name)) t->cancelled = true;
}

bool Game::isInvoking(const Behaviour* owner, const std::string& name) const {
  for (auto& t : timers_)
    if (!t->isRoutine && t->owner == owner && t->name == name && !t->cancelled && !t->finished) return true;
  return false;
}

void Game::runDueTimers() {
  // The tolerance keeps a wait whose due time lies a rounding error past this frame from being
  // held a whole frame longer.
  const double now = time() + kWaitToleranceSeconds;
  // Gathered before anything runs, because the callbacks add to timers_. What they add waits for a
  // later frame anyway.
  std::vector<Timer*> due;
  for (auto& t : timers_)
    if (!t->cancelled && !t->finished && frame_ >= t->notBeforeFrame && t->due <= now) due.push_back(t.get());
  if (due.empty()) return;
  std::sort(due.begin(), due.end(), [](Timer* a, Timer* b) { return a->due != b->due ? a->due < b->due : a->seq < b->seq; });
  for (Timer* t : due) {
    if (t->cancelled) continue;  // stopped by something that ran before it this frame
    if (t->isRoutine) {
      // A condition not yet met leaves the timer as it is, so it is asked again every frame.
      if (t->until && !t->until()) continue;
      resumeRoutine(*t);
    } else {
      auto fn = t->fn;  // the call may cancel or reschedule itself
      if (t->repeat > 0) {
        // Counted from the old due time and not from now, so lateness does not add up: 1.0 is
        // followed by 1.25 and 1.5 at a repeat of 0.25. A repeat shorter than a frame still runs
        // once per frame.
        t->due += t->repeat;
        t->notBeforeFrame = frame_ + 1;
        t->seq = ++timerSeq_;
      } else {
        // Set before the call, so inside it isInvoking says false unless the name has been invoked
        // again.
        t->finished = true;
      }
      fn();
    }
  }
}

// ---- input -----------------------------------------------------------------------

GameObject* Game::hitTest(Vec2 p) const {
  std::vector<GameObject*> canvases;
  for (auto& r : roots_)
    if (r->isCanvasRoot() && r->activeSelf()) canvases.push_back(r.get());
  // Highest order first, and the first canvas with a hit wins. Equal orders keep the order of the
  // roots.
  std::stable_sort(canvases.begin(), canvases.end(), [](auto* a, auto* b) { return a->canvasOrder() > b->canvasOrder(); });
  struct Walk {
    // `r` and `scale` are the node's own rectangle and accumulated scale, worked
    // out from its parent's on the way down.
    static GameObject* hit(GameObject* node, Vec2 p, const Rect& clip, const Rect& r, Vec2 scale) {
      if (!node->activeSelf()) return nullptr;
      // Later hits replace earlier ones, so a child beats its parent and a later sibling beats an
      // earlier one.
      GameObject* best = nullptr;
      if (!node->isCanvasRoot() && takesPointer(*node) && clip.contains(p) && r.contains(p)) best = node;
      // Only a scroll view clips: its rows cannot be hit outside it, while children reaching past
      // any other parent can.
      Rect childClip = node->scrollView ? clip.intersect(r) : clip;
      for (auto& c : node->children_) {
        const Vec2 childScale = node->isCanvasRoot() ? c->localScale : Vec2{scale.x * c->localScale.x, scale.y * c->localScale.y};
        const Rect cr = c->canvasRectUnder(r, node->isCanvasRoot() ? Vec2{1, 1} : scale);
        if (auto* h = hit(c.get(), p, childClip, cr, childScale)) best = h;
      }
      return best;
    }
  };
  const Rect screen{0, 0, kCanvasWidth, kCanvasHeight};
  for (GameObject* c : canvases)
    if (auto* h = Walk::hit(c, p, screen, screen, {1, 1})) return h;
  return nullptr;
}

void Game::focusField(GameObject* field) {
  // A press on the field already focused must not end its edit.
  if (focused_ == field) return;
  if (focused_ && focused_->inputField) {
    focused_->inputField->focused = false;
    if (focused_->inputField->onEndEdit) focused_->inputField->onEndEdit(focused_->inputField->text);
  }
  focused_ = field && field->inputField ? field : nullptr;
  if (focused_) focused_->inputField->focused = true;
}

void Game::dispatchInput() {
  input_.downThisFrame_.clear();
  input_.upThisFrame_.clear();
  // Taken out before dispatch, so events queued by a callback wait for the next frame. Pointers go
  // before keys and text, so a tap on a field and the text typed in the same frame meet.
  auto pointers = std::move(input_.pointerQueue_);
  input_.pointerQueue_.clear();
  for (const auto& e : pointers) dispatchPointer(e);
  auto keys = std::move(input_.keyQueue_);
  input_.keyQueue_.clear();
  for (const auto& k : keys) {
    if (k.down) {
      input_.held_.insert(k.key);
      input_.downThisFrame_.insert(k.key);
      if (focused_ && focused_->inputField) {
        InputField& f = *focused_->inputField;
        if (k.key == "backspace" && !f.text.empty()) {
          // Backs up to the first byte of the last code point: for a one-byte letter followed by a
          // two-byte one, it moves from 2 to 1 and leaves the first letter whole.
          size_t i = f.text.size() - 1;
          while (i > 0 && (static_cast<unsigned char>(f.text[i]) & 0xC0) == 0x80) --i;
          f.text.erase(i);
          if (f.onValueChanged) f.onValueChanged(f.text);
        } else if (k.key == "return") {
          focusField(nullptr);
        }
      }
    } else {
      input_.held_.erase(k.key);
      input_.upThisFrame_.insert(k.key);
    }
  }
  if (!input_.textQueue_.empty()) {
    std::string typed = std::move(input_.textQueue_);
    input_.textQueue_.clear();
    if (focused_ && focused_->inputField) {
      InputField& f = *focused_->inputField;
      size_t i = 0;
      while (i < typed.size()) {
        size_t len = 1;
        unsigned char c = static_cast<unsigned char>(typed[i]);
        // The lead byte tells the length: 0xC3 starts two bytes, 0xE2 three, 0xF0 four. Copying
        // whole code points keeps the limit from splitting one.
        if (c >= 0xF0) len = 4; else if (c >= 0xE0) len = 3; else if (c >= 0xC0) len = 2;
        // With a limit of 3, typing "cd" after "ab" leaves "abc"; the rest is dropped.
        if (f.characterLimit > 0 && utf8Length(f.text) >= static_cast<size_t>(f.characterLimit)) break;
        f.text += typed.substr(i, len);
        i += len;
      }
      if (f.onValueChanged) f.onValueChanged(f.text);
    }
  }
}

// Turns one pointer's Down, Move and Up into focus, button presses and list drags. A press ends
// either as a click or as a drag, never both.
void Game::dispatchPointer(const PointerEvent& e) {
  auto& slot = pointers_[e.pointerId];
  if (!slot) slot = std::make_unique<PointerState>();
  PointerState& ps = *slot;
  switch (e.kind) {
    case PointerEvent::Kind::Down: {
      ++input_.pointersHeld_;
      input_.lastPress_ = e.position;
      ps = PointerState{};
      ps.start = ps.last = e.position;
      GameObject* target = hitTest(e.position);
      // A press on anything but a field takes the focus away and so ends the edit.
      focusField(target && target->inputField ? target : nullptr);
      // The nearest scroll view at or above the target, so a drag may begin on a button inside the
      // list.
      for (GameObject* p = target; p; p = p->parent_)
        if (p->scrollView) { ps.scroll = p; break; }
      if (ps.scroll) { ps.scroll->scrollView->velocity = 0; }
      if (target && target->button && target->button->interactable) {
        ps.pressed = target;
        target->button->pressed = true;
        if (target->button->onPointerDown) target->button->onPointerDown();
      }
      break;
    }
    case PointerEvent::Kind::Move: {
      Vec2 d = e.position - ps.last;
      ps.last = e.position;
      if (ps.scroll && !ps.dragged && std::fabs(e.position.y - ps.start.y) > kDragThreshold) {
        ps.dragged = true;
        ps.scroll->scrollView->dragging = true;
        if (ps.pressed) {  // the drag takes over: the button is released without a click
          GameObject* b = ps.pressed;
          ps.pressed = nullptr;
          b->button->pressed = false;
          if (b->button->onPointerUp) b->button->onPointerUp();
        }
        // The first dragged step covers the whole way from the press, so the content catches up
        // with the pointer: pressed at 500, moved to 490 and then 470, it scrolls by 30 and not
        // 20.
        d = e.position - ps.start;
      }
      if (ps.dragged && ps.scroll) {
        ScrollView& sv = *ps.scroll->scrollView;
        // The rectangle is scaled and contentHeight is not, so the scale is divided out: 400 high
        // at scale 0.5 is a view of 800. The floor avoids dividing by zero.
        float viewport = ps.scroll->canvasRect().h / std::max(0.0001f, ps.scroll->canvasScale().y);
        sv.scrollY = std::clamp(sv.scrollY - d.y, 0.0f, sv.maxScroll(viewport));
        // Treats the move as one frame's travel; moving up by 30 at 60 frames a second leaves 1800
        // pixels per second for the fling.
        sv.velocity = -d.y * kFramesPerSecond;
      }
      break;
    }
    case PointerEvent::Kind::Up: {
      if (input_.pointersHeld_ > 0) --input_.pointersHeld_;
      if (ps.pressed) {
        GameObject* b = ps.pressed;
        ps.pressed = nullptr;
        b->button->pressed = false;
        // Worked out before onPointerUp, which may move or hide things. The hit test keeps a
        // button that is now covered from being clicked.
        bool inside = b->canvasRect().contains(e.position) && hitTest(e.position) == b;
        if (b->button->onPointerUp) b->button->onPointerUp();
        // onPointerUp may have destroyed or disabled the button. Inside a frame a destroyed object
        // is only marked, so it can still be asked.
        if (inside && !b->destroyed() && b->button->interactable && b->button->onClick) b->button->onClick();
      }
      if (ps.scroll) ps.scroll->scrollView->dragging = false;
      ps = PointerState{};
      break;
    }
  }
}

// Only queues the event for the next frame. It goes through the hit test like a real press, so
// whatever covers the widget's centre receives it instead.
void Game::pressWidget(GameObject& w, int pointerId) {
  input_.queuePointer({PointerEvent::Kind::Down, pointerId, w.canvasRect().center()});
}
void Game::releaseWidget(GameObject& w, int pointerId) {
  input_.queuePointer({PointerEvent::Kind::Up, pointerId, w.canvasRect().center()});
}
void Game::tapAt(Vec2 p, int pointerId) {
  input_.queuePointer({PointerEvent::Kind::Down, pointerId, p});
  input_.queuePointer({PointerEvent::Kind::Up, pointerId, p});
}

// ---- physics and scrolling ---------------------------------------------------------

void Game::stepBodies() {
  constexpr float kGravity = 9.81f;
  for (GameObject* o : bodies_) {
    RigidBody& rb = *o->rigidBody;
    if (!rb.simulated || !o->activeInHierarchy()) continue;
    rb.velocity.y -= kGravity * rb.gravityScale * kTickSeconds;
    // Dividing slows the body without ever turning it round, however large the drag: a drag of 60
    // at a tick of 1/60 s halves the velocity.
    if (rb.drag > 0) rb.velocity = rb.velocity * (1.0f / (1.0f + rb.drag * kTickSeconds));
    o->localPosition += rb.velocity * kTickSeconds;
  }
}

void Game::stepScrollViews() {
  for (GameObject* o : scrollers_) {
    ScrollView& sv = *o->scrollView;
    if (sv.dragging || sv.velocity == 0) continue;
    float viewport = o->size.y;
    sv.scrollY += sv.velocity * kTickSeconds;
    sv.velocity *= kScrollDecayPerFrame;
    // Reaching either end stops the fling at once, with no bounce.
    if (sv.scrollY <= 0 || sv.scrollY >= sv.maxScroll(viewport)) {
      sv.scrollY = std::clamp(sv.scrollY, 0.0f, sv.maxScroll(viewport));
      sv.velocity = 0;
    }
    // Decay alone would creep towards zero for a long time; the cut lets the check above skip a
    // list at rest.
    if (std::fabs(sv.velocity) < 5.0f) sv.velocity = 0;
  }
}

// ---- audio -------------------------------------------------------------------------

void Game::postAudio(AudioEvent e) {
  if (e.kind == AudioEvent::Kind::Play) {
    playedClips_.push_back(e.clip);
    // Trimmed in blocks: at 4097 names the oldest 2048 go and 2049 stay.
    if (playedClips_.size() > 4096) playedClips_.erase(playedClips_.begin(), playedClips_.begin() + 2048);
  }
  if (audioRing_.empty()) audioRing_.resize(kMaxQueuedAudio);
  // The first free slot, or the oldest event once the ring is full: head 0 with 5 queued gives
  // slot 5, head 3 with 512 queued gives slot 3 again.
  const size_t slot = (audioHead_ + audioCount_) % kMaxQueuedAudio;
  audioRing_[slot] = std::move(e);
  if (audioCount_ < kMaxQueuedAudio) ++audioCount_;
  else audioHead_ = (audioHead_ + 1) % kMaxQueuedAudio;  // the oldest was overwritten
}

// Hands the events over oldest first and empties the ring, so each event is delivered once.
std::vector<AudioEvent> Game::takeAudioEvents() {
  std::vector<AudioEvent> out;
  if (audioCount_ == 0) return out;
  out.reserve(audioCount_);
  for (size_t i = 0; i < audioCount_; ++i) out.push_back(std::move(audioRing_[(audioHead_ + i) % kMaxQueuedAudio]));
  audioHead_ = audioCount_ = 0;
  return out;
}

}  // namespace engine
