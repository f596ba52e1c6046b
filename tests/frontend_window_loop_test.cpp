// The window's run loop while hidden and the sound device it closes then: the
// game keeps its clock and countdowns, and the sound comes back as the game
// left it — a loop where it was cut off, an effect only while not yet late,
// nothing twice.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <sstream>

#include "core/data_ctrl.h"
#include "frontend/audio_mixer.h"
#include "frontend/window.h"
#include "headless_game.h"
#include "presentation/audio_manager.h"
#include "presentation/sound_bank.h"

namespace {

using engine::AudioEvent;
using K = AudioEvent::Kind;
using Clock = std::chrono::steady_clock;

// Whether the channel plays `clip` from its frame `at`: the samples the mixer reads next start there.
::testing::AssertionResult playsFrom(int channel, const sound::Clip& clip, size_t at) {
  if (!Mix_Playing(channel)) return ::testing::AssertionFailure() << "channel " << channel << " is silent";
  const Mix_Chunk* c = Mix_GetChunk(channel);
  const size_t frames = clip.pcm.size() / 2;
  if (!c || c->alen != clip.pcm.size() * sizeof(int16_t)) return ::testing::AssertionFailure() << "not " << clip.name;
  const auto* s = reinterpret_cast<const int16_t*>(c->abuf);
  for (size_t i = 0; i < 64; ++i)
    if (s[i] != clip.pcm[(2 * at + i) % (2 * frames)])
      return ::testing::AssertionFailure() << clip.name << " does not go on from frame " << at;
  return ::testing::AssertionSuccess();
}

int deviceOpenings() { return Mix_QuerySpec(nullptr, nullptr, nullptr); }

// Times are binary fractions, so the frames they hold are exact.
TEST(FrontendMixerSuspend, HiddenSoundComesBackAsTheGameLeftIt) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  std::ostringstream log;
  frontend::AudioMixer mixer(log);
  ASSERT_TRUE(mixer.isOpen()) << log.str();
  const sound::Clip title = sound::synthesize("TitleBGM"), main = sound::synthesize("MainBGM");
  const size_t titleFrames = title.pcm.size() / 2;
  mixer.apply({{K::Play, 1, "TitleBGM", 1, true}, {K::Play, 6, "StartEfx", 1, false}}, 1);
  mixer.waitAllReady(1);
  ASSERT_TRUE(playsFrom(mixer.channelOf(1), title, 0));
  mixer.apply({{K::Play, 6, "StartEfx", 1, false}}, 3.25);
  ASSERT_TRUE(Mix_Playing(mixer.channelOf(6)));

  mixer.suspend(3.5);
  EXPECT_TRUE(mixer.suspended());
  EXPECT_EQ(deviceOpenings(), 0) << "no device, no mixing thread";
  EXPECT_TRUE(mixer.isPlaying(1)) << "the music is held";
  EXPECT_FALSE(mixer.isPlaying(6)) << "an effect cut off is over";
  // What the game does meanwhile: every event counts, in order.
  mixer.apply({{K::Play, 2, "StartEfx", 1, false},      // asked for half a second before the window shows
               {K::Play, 3, "MainBGM", 1, true},        // music asked for while hidden
               {K::Play, 4, "LevelUp", 1, false},       // played and stopped again
               {K::Stop, 4, "", 1, false}},
              4);
  mixer.apply({{K::Volume, 1, "TitleBGM", 0.5f, true}, {K::Play, 5, "LevelUp", 1, false}}, 4.375);
  mixer.waitAllReady(4.375);
  EXPECT_EQ(deviceOpenings(), 0) << "clips made while hidden do not open the device";
  EXPECT_EQ(mixer.clipOn(3), "MainBGM");

  mixer.resume(4.5);
  EXPECT_FALSE(mixer.suspended());
  EXPECT_EQ(deviceOpenings(), 1);
  const size_t titleAt = static_cast<size_t>(2.5 * 44100) % titleFrames;
  EXPECT_TRUE(playsFrom(mixer.channelOf(1), title, titleAt)) << "the music goes on where it was cut off";
  EXPECT_EQ(Mix_Volume(mixer.channelOf(1), -1), 64);
  EXPECT_TRUE(playsFrom(mixer.channelOf(3), main, 0)) << "music asked for meanwhile starts at its top";
  EXPECT_FALSE(Mix_Playing(mixer.channelOf(2))) << "an effect half a second late is dropped";
  EXPECT_FALSE(Mix_Playing(mixer.channelOf(4))) << "a sound stopped meanwhile stays stopped";
  EXPECT_TRUE(Mix_Playing(mixer.channelOf(5))) << "an effect still in time plays";
  EXPECT_FALSE(Mix_Playing(mixer.channelOf(6))) << "an effect cut off is not played again";

  // The battery saver's buffer reopens the device; the music carries on.
  mixer.setSaver(true, 5.5);
  EXPECT_EQ(mixer.deviceFrames(), frontend::kSaverDeviceFrames);
  EXPECT_EQ(deviceOpenings(), 1);
  EXPECT_TRUE(playsFrom(mixer.channelOf(1), title, (titleAt + 44100) % titleFrames));
  EXPECT_TRUE(playsFrom(mixer.channelOf(3), main, 44100));
  // The same music asked for again starts at its top, not where it was turned to.
  mixer.apply({{K::Play, 1, "TitleBGM", 1, true}}, 6);
  EXPECT_TRUE(playsFrom(mixer.channelOf(1), title, 0));

  mixer.suspend(7);  // ends hidden: the mixer goes with the device closed
}

// Music loops are long: one stopped for good (its scene is over) goes at once,
// also when it is still being made; one stopped for a while (a fight's turn)
// is kept for its return.
TEST(FrontendMixerMusic, ALoopStoppedForGoodGoesAtOnceOneStoppedForAWhileIsKept) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  std::ostringstream log;
  frontend::AudioMixer mixer(log);
  ASSERT_TRUE(mixer.isOpen()) << log.str();
  mixer.apply({{K::Play, 1, "TitleBGM", 1, true}, {K::Play, 2, "MainBGM", 1, true}}, 1);
  mixer.waitAllReady(1);
  const size_t made = mixer.readyClips();  // the two loops and the effects, made ahead
  mixer.apply({{K::Stop, 2, "MainBGM", 1, true}}, 2);
  mixer.waitAllReady(2);
  EXPECT_EQ(mixer.readyClips(), made) << "stopped for a while: kept";
  mixer.apply({{K::Stop, 1, "TitleBGM", 1, true, true}}, 3);
  EXPECT_EQ(mixer.readyClips(), made - 1) << "stopped for good: gone";
  mixer.apply({{K::Play, 3, "FightChallengeBGM", 1, true}, {K::Stop, 3, "FightChallengeBGM", 1, true, true}}, 4);
  mixer.waitAllReady(4);
  EXPECT_EQ(mixer.readyClips(), made - 1) << "stopped for good while being made: dropped when it comes";
  mixer.apply({{K::Play, 4, "FightChallengeBGM", 1, true}}, 5);
  mixer.waitAllReady(5);
  EXPECT_TRUE(mixer.isPlaying(4)) << "asked for again, it is made again";
  EXPECT_EQ(mixer.readyClips(), made);
}

// The real window on the off-screen video driver, its sound on the dummy one.
std::unique_ptr<frontend::GameWindow> offscreenWindow(std::ostringstream& err) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  return std::make_unique<frontend::GameWindow>(testsupport::gameOptions(false), err);
}

void pushWindowEvent(Uint8 which) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = which;
  SDL_PushEvent(&e);
}

// Minimised for a few seconds: nothing drawn, few wakes, no sound device, and
// the game's clock and a stored countdown where real time says; shown again,
// the music plays.
TEST(FrontendWindowLoop, AHiddenWindowKeepsTheGamesTimeAndItsSoundComesBack) {
  std::ostringstream err;
  const std::unique_ptr<frontend::GameWindow> opened = offscreenWindow(err);
  ASSERT_TRUE(opened->ok()) << opened->error();
  frontend::GameWindow& window = *opened;
  engine::Game& game = window.app().game();
  const auto musicPlays = [&] {
    return window.audio() && AudioManager::instance && window.audio()->isPlaying(AudioManager::instance->BGMSource->id()) &&
           Mix_Playing(window.audio()->channelOf(AudioManager::instance->BGMSource->id()));
  };
  const auto until = Clock::now() + std::chrono::seconds(20);
  while (!(game.sceneName() == "Main" && musicPlays()) && Clock::now() < until && window.runOnce()) {
  }
  ASSERT_TRUE(musicPlays()) << err.str();
  DataCtrl::dataCtrl->adsRandomGemRemainTime = 100;
  window.runOnce();

  const auto hiddenAt = Clock::now();
  const int64_t frame0 = game.frame();
  const int presented0 = window.framesPresented();
  pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  int passes = 0;
  while (Clock::now() - hiddenAt < std::chrono::milliseconds(3000) && window.runOnce()) ++passes;
  EXPECT_TRUE(window.audio()->suspended());
  EXPECT_EQ(deviceOpenings(), 0);
  EXPECT_EQ(window.framesPresented(), presented0) << "nothing is drawn while hidden";
  EXPECT_LE(passes, 3 * 4 + 2) << "a hidden window wakes a few times a second";

  pushWindowEvent(SDL_WINDOWEVENT_RESTORED);
  window.runOnce();
  const double seconds = std::chrono::duration<double>(Clock::now() - hiddenAt).count();
  EXPECT_NEAR(static_cast<double>(game.frame() - frame0), seconds * 60, 3) << "the game's clock kept time";
  EXPECT_NEAR(100 - DataCtrl::dataCtrl->adsRandomGemRemainTime, seconds, 1.05) << "so did the countdowns";
  EXPECT_FALSE(window.audio()->suspended());
  EXPECT_TRUE(musicPlays()) << "shown again, the music plays";
  EXPECT_EQ(window.framesPresented(), presented0 + 1) << "and the window is drawn at once";
}

// The battery saver: while the figure lifts, at most 30 frames a second are
// drawn and the logic keeps its 60 steps; left alone half a second, the loop
// wakes five times a second and still steps 60; the first input ends the rest
// at once. Without the saver the breathing gym calms to thirty wakes a second.
TEST(FrontendWindowLoop, TheBatterySaverDrawsThirtyFramesAndRestsAndThePlainGymCalmsWhenNothingMoves) {
  std::ostringstream err;
  const std::unique_ptr<frontend::GameWindow> opened = offscreenWindow(err);
  ASSERT_TRUE(opened->ok()) << opened->error();
  frontend::GameWindow& window = *opened;
  engine::Game& game = window.app().game();
  const auto until = Clock::now() + std::chrono::seconds(20);
  while (game.sceneName() != "Main" && Clock::now() < until && window.runOnce()) {
  }
  ASSERT_EQ(game.sceneName(), "Main");
  DataCtrl::dataCtrl->frameCap = 1;
  engine::GameObject* tapArea = game.findWidget("TapArea");
  ASSERT_NE(tapArea, nullptr);
  double owed = 0;  // the logic frames the time run owes: 60 a second
  auto run = [&](double seconds, bool tapping, int& wakes, int& presented, int64_t& frames) {
    const auto from = Clock::now();
    const int presented0 = window.framesPresented();
    const int64_t frame0 = game.frame();
    wakes = 0;
    auto nextTap = from;
    while (Clock::now() - from < std::chrono::duration<double>(seconds) && window.runOnce()) {
      ++wakes;
      if (tapping && Clock::now() >= nextTap) {
        game.pressWidget(*tapArea);
        game.releaseWidget(*tapArea);
        nextTap += std::chrono::milliseconds(100);
      }
    }
    presented = window.framesPresented() - presented0;
    frames = game.frame() - frame0;
    owed = 60 * std::chrono::duration<double>(Clock::now() - from).count();
  };
  int wakes = 0, presented = 0;
  int64_t frames = 0;
  run(2, true, wakes, presented, frames);
  EXPECT_GE(presented, 40) << "lifting, the figure moves on every drawn frame";
  EXPECT_LE(presented, 62) << "at most 30 frames a second";
  EXPECT_NEAR(static_cast<double>(frames), owed, 6) << "the logic keeps 60 steps a second";
  run(3, false, wakes, presented, frames);  // settling: the lift and its pickups end, a second passes
  run(2, false, wakes, presented, frames);
  EXPECT_LE(wakes, 2 * 5 + 3) << "at rest the loop wakes five times a second (drawn: " << presented << ")";
  EXPECT_NEAR(static_cast<double>(frames), owed, 8) << "and the logic still keeps its pace";
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  SDL_PushEvent(&e);
  const int64_t before = game.frame();
  window.runOnce();
  EXPECT_GT(game.frame(), before) << "input ends the rest: the logic takes it at once";
  DataCtrl::dataCtrl->frameCap = 0;

  // Without the saver the figure breathes, a step of a pixel now and then:
  // once a second has passed with nothing else moving, half the wakes.
  run(2, false, wakes, presented, frames);
  run(2, false, wakes, presented, frames);
  EXPECT_GT(presented, 0) << "the breathing is drawn";
  EXPECT_LE(wakes, 2 * 30 + 4) << "thirty wakes a second";
  EXPECT_NEAR(static_cast<double>(frames), owed, 6) << "the logic keeps its pace";
  SDL_PushEvent(&e);
  const int64_t calmed = game.frame();
  window.runOnce();
  EXPECT_GT(game.frame(), calmed) << "input is taken at once";
  run(1, true, wakes, presented, frames);
  EXPECT_GE(wakes, 50) << "lifting, every tick again";
}

}  // namespace
