// The engine's clock, routines, delayed calls, destruction and hit testing.
#include <gtest/gtest.h>

#include <functional>

#include "engine/game.h"

using namespace engine;

namespace {

// Exercises the engine through a bare Game: each fixture test loads a scene holding a canvas and a
// probe, then advances the clock with step or stepSeconds and checks what has run by then. Probe
// records its awake, start and destroy hooks in a log and counts its updates, so hook order and
// number can be compared exactly. Routines and delayed calls are started on a behaviour and move
// on only as the game is stepped. The random number test stands apart and needs no game.
struct Probe : Behaviour {
  std::vector<std::string> log;
  int updates = 0;
  void awake() override { log.push_back("awake"); }
  void start() override { log.push_back("start"); }
  void update() override { ++updates; }
  void onDestroy() override { log.push_back("destroy"); }
};

// Notes the frame on which the wait ended. The routine holds both pointers while it is suspended,
// so what they point to has to outlive the wait.
Routine waitThenMark(float seconds, int64_t* resumedAt, Game* g) {
  co_await waitSeconds(seconds);
  *resumedAt = g->frame();
}

// A bare scene with one probe behaviour on a root object.
struct EngineFixture : ::testing::Test {
  Game game{42};
  Probe* probe = nullptr;
  void SetUp() override {
    // The builder runs on every load of "Test", so probe is pointed at the new scene's object each
    // time and an earlier pointer must not be kept across a load.
    game.registerScene("Test", [this](Game& g) {
      g.createCanvas("Canvas", 0);
      probe = &g.createObject("Probe").addBehaviour<Probe>();
    });
    game.loadScene("Test");
  }
};

}  // namespace

TEST_F(EngineFixture, WaitsResumeOnTheFirstFrameThatReachesThem) {
  struct Case { float seconds; int64_t frames; };
  // A step is 1/60 s, so 0.05 s takes 3 frames and 3 s takes 180. As a float, 0.1f lies slightly
  // above 0.1, yet the wait must end on frame 6, not 7. A wait of zero still gives up one frame.
  for (Case c : {Case{0.05f, 3}, Case{1.0f, 60}, Case{0.1f, 6}, Case{0.2f, 12}, Case{3.0f, 180}, Case{0.0f, 1}}) {
    int64_t resumed = -1;
    const int64_t from = game.frame();
    probe->startRoutine(waitThenMark(c.seconds, &resumed, &game));
    // The limit is well above the longest wait of 180 frames, so a routine that never resumes
    // fails the check instead of hanging the test.
    for (int i = 0; i < 400 && resumed < 0; ++i) game.step();
    EXPECT_EQ(resumed - from, c.frames) << "wait of " << c.seconds << " s";
  }
}

TEST_F(EngineFixture, DelayedCallsRunOnceInDueOrderAndCancelByName) {
  std::vector<std::string> ran;
  probe->invoke("B", 0.05f, [&] { ran.push_back("B"); });
  probe->invoke("A", 0.05f, [&] { ran.push_back("A"); });
  // Two frames last 0.0333 s, just short of 0.0334, so this call falls on the third step together
  // with B and A. It was scheduled after them but is due earlier, and so must run first.
  probe->invoke("Early", 0.0334f, [&] { ran.push_back("Early"); });
  probe->invoke("Cancelled", 0.02f, [&] { ran.push_back("Cancelled"); });
  EXPECT_TRUE(probe->isInvoking("Cancelled"));
  probe->cancelInvoke("Cancelled");
  EXPECT_FALSE(probe->isInvoking("Cancelled"));
  // Two steps also pass the 0.02 s of the cancelled call, so an empty list shows that the
  // cancellation held.
  for (int i = 0; i < 2; ++i) game.step();
  EXPECT_TRUE(ran.empty());
  game.step();
  // Same due time runs in scheduling order.
  EXPECT_EQ(ran, (std::vector<std::string>{"Early", "B", "A"}));
  game.stepSeconds(1);
  EXPECT_EQ(ran.size(), 3u);
  EXPECT_FALSE(probe->isInvoking("A"));
}

TEST_F(EngineFixture, RoutinesStopByHandleAndByName) {
  int ticks = 0;
  // The lambda captures nothing and takes the counter as a parameter, which the coroutine keeps in
  // its own frame across each wait.
  auto counter = [](int* n) -> Routine { for (;;) { ++*n; co_await nextFrame(); } };
  RoutineHandle h = probe->startRoutine(counter(&ticks), "Count");
  EXPECT_EQ(ticks, 1);  // runs at once up to its first wait
  game.step();
  game.step();
  EXPECT_EQ(ticks, 3);
  EXPECT_TRUE(probe->isRoutineRunning("Count"));
  probe->stopRoutine(h);
  game.step();
  EXPECT_EQ(ticks, 3);
  // The second routine counts once as it starts, taking ticks from 3 to 4, and is stopped by name
  // before a step can resume it.
  probe->startRoutine(counter(&ticks), "Count");
  probe->stopRoutine("Count");
  game.step();
  EXPECT_EQ(ticks, 4);
  EXPECT_FALSE(probe->isRoutineRunning("Count"));
}

TEST_F(EngineFixture, DestroyedObjectIsGoneBeforeTheNextFrame) {
  GameObject& obj = game.createObject("Doomed");
  auto& p = obj.addBehaviour<Probe>();
  int fired = 0;
  p.invoke("Later", 0.5f, [&] { ++fired; });
  game.step();
  EXPECT_EQ(p.updates, 1);
  struct Killer : Behaviour {
    GameObject* target = nullptr;
    // Clearing the target makes the request once only; later updates find null and do nothing.
    void update() override { if (target) { game().destroy(target); target = nullptr; } }
  };
  auto& k = game.createObject("Killer").addBehaviour<Killer>();
  game.step();  // killer starts
  k.target = &obj;
  game.step();  // destroyed at the end of this frame
  EXPECT_EQ(game.find("Doomed"), nullptr);
  // One second goes past the 0.5 s at which the call was due. The count is a local of the test, so
  // checking it does not touch the destroyed probe.
  game.stepSeconds(1);
  EXPECT_EQ(fired, 0);  // its delayed calls went with it
}

TEST_F(EngineFixture, HooksRunAwakeThenStartAndStartWaitsForActivity) {
  EXPECT_EQ(probe->log, (std::vector<std::string>{"awake", "start"}));
  GameObject& hidden = game.createObject("Hidden");
  hidden.setActive(false);
  // Awake runs even on an inactive object; only start is held back until the object is active.
  auto& p = hidden.addBehaviour<Probe>();
  game.step();
  EXPECT_EQ(p.log, std::vector<std::string>{"awake"});
  hidden.setActive(true);
  game.step();
  EXPECT_EQ(p.log, (std::vector<std::string>{"awake", "start"}));
}

// A behaviour left waiting for some frames starts on the frame after its
// object shows, however it comes to show.
TEST_F(EngineFixture, AWaitingStartRunsOnceItsObjectShowsHoweverItShows) {
  struct Shower : Behaviour {
    GameObject* target = nullptr;
    void start() override { target->setActive(true); }
  };
  // Each way makes the waiting probe visible by another route: its parent is shown, it gets a
  // visible parent, or another behaviour's start shows the parent.
  const std::pair<const char*, std::function<void(GameObject& panel, GameObject& holder)>> ways[] = {
      {"its panel shown", [](GameObject& panel, GameObject&) { panel.setActive(true); }},
      {"moved out of the hidden panel", [this](GameObject&, GameObject& holder) {
         holder.setParent(game.find("Probe"));
       }},
      {"shown by a start later in the same round", [this](GameObject& panel, GameObject&) {
         game.createObject("Shower").addBehaviour<Shower>().target = &panel;
       }},
  };
  for (const auto& [how, show] : ways) {
    SCOPED_TRACE(how);
    GameObject& panel = game.createObject("Panel");
    panel.setActive(false);
    GameObject& holder = panel.createChild("Holder");
    auto& p = holder.addBehaviour<Probe>();
    auto& other = panel.createChild("Other").addBehaviour<Probe>();
    for (int i = 0; i < 3; ++i) game.step();
    EXPECT_EQ(p.log, std::vector<std::string>{"awake"});
    show(panel, holder);
    // Two steps are needed for the third way: the first runs Shower's start, which shows the
    // panel, and the next can then start the waiting probe.
    game.step();
    game.step();
    EXPECT_EQ(p.log, (std::vector<std::string>{"awake", "start"}));
    // Moving the holder out leaves the panel hidden, so the other probe still has only its awake;
    // in the other two ways it has started as well.
    EXPECT_EQ(other.log.size(), panel.activeSelf() ? 2u : 1u);
    // A holder that was moved away no longer goes with the panel and has to be destroyed by
    // itself. The step after this completes the removal before the names are used again.
    if (holder.parent() != &panel) game.destroy(&holder);
    game.destroy(&panel);
    game.step();
  }
}

TEST_F(EngineFixture, OverlayAboveAButtonTakesTheTap) {
  GameObject& button = game.canvas()->createChild("Btn");
  button.localPosition = {100, 100};
  button.size = {200, 120};
  int clicks = 0;
  button.addButton().onClick = [&] { ++clicks; };
  game.pressWidget(button);
  game.releaseWidget(button);
  game.step();
  EXPECT_EQ(clicks, 1);
  GameObject& overlay = game.canvas()->createChild("Lock");
  overlay.localPosition = {50, 50};
  overlay.size = {400, 300};
  overlay.addImage().raycastTarget = true;
  // The press is aimed at the button's place but goes through hit testing, so the overlay, created
  // later and a raycast target, takes it and the count stays at 1.
  game.pressWidget(button);
  game.releaseWidget(button);
  game.step();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(game.hitTest({150, 150}), &overlay);
  overlay.setActive(false);
  game.tapAt({150, 150});
  game.step();
  EXPECT_EQ(clicks, 2);
}

TEST_F(EngineFixture, SceneChangeKeepsOnlyPersistentObjects) {
  GameObject& keep = game.createObject("Keeper");
  game.keepAcrossScenes(&keep);
  game.createObject("Temp");
  game.loadScene("Test");
  EXPECT_NE(game.find("Keeper"), nullptr);
  EXPECT_EQ(game.find("Temp"), nullptr);
  EXPECT_EQ(probe->log, (std::vector<std::string>{"awake", "start"}));  // the new scene's probe
}

TEST(RandomTest, RangesFollowTheirBounds) {
  Random r(7);
  bool sawMin = false;
  for (int i = 0; i < 20000; ++i) {
    // The integer range leaves out its upper bound, giving 1, 2 or 3 here, while the float range
    // may return its upper bound.
    int v = r.range(1, 4);
    ASSERT_GE(v, 1);
    ASSERT_LT(v, 4);
    sawMin |= v == 1;
    float f = r.range(2.0f, 3.0f);
    ASSERT_GE(f, 2.0f);
    ASSERT_LE(f, 3.0f);
    Vec2 p = r.insideUnitCircle();
    ASSERT_LE(p.x * p.x + p.y * p.y, 1.0f);
  }
  EXPECT_TRUE(sawMin);
  // An empty integer range returns its lower bound.
  EXPECT_EQ(r.range(5, 5), 5);
  Random a(99), b(99);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(a.range(0, 1000000), b.range(0, 1000000));
}
