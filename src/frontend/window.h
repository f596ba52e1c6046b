#pragma once
// The game in a window: a resizable portrait window (the canvas letterboxed
// into it), the fixed 60 Hz logic stepped from real time, input, sound, and a
// redraw only when what is drawn changed, so a still screen costs next to no
// processor time. A hidden window draws nothing, closes its sound device and
// wakes four times a second for the logic it owes.
//
// Set IRONARM_STARTUP_REPORT=1 to have the time from start to the first
// presented frame written to stderr ("ironarm: first frame after N ms").
#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>

#include "app/game_app.h"
#include "frontend/audio_mixer.h"
#include "frontend/draw_list.h"
#include "frontend/drawing.h"
#include "frontend/input_translate.h"
#include "frontend/sdl_handles.h"
#include "frontend/view.h"

namespace frontend {

// The moment the program started, for the start-up report (main calls it first).
void markProgramStart();

class GameWindow {
 public:
  GameWindow(const app::Options& options, std::ostream& err);
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  bool ok() const { return ok_; }
  const std::string& error() const { return error_; }

  // One pass: waits for input or the next logic tick, steps the game, plays
  // its sounds and redraws when needed. False once the game is over. Without
  // `wait` it never sleeps: a browser calls it once per display frame and a
  // pass before the tick is due only takes the input.
  bool runOnce(bool wait = true);
  // Runs until the window is closed or the game quits; the exit status.
  int run();

  app::GameApp& app() { return *app_; }
  AudioMixer* audio() { return audio_.get(); }  // null until the first frame is up
  Drawing& drawing() { return *drawing_; }
  int framesPresented() const { return presented_; }
  const View& view() const { return view_; }

 private:
  void handle(const SDL_Event& e);
  void updateView();
  void updateTextInput();
  void setHidden(bool hidden);
  void setVisible(bool visible);
  // Steps the logic frames real time asks for and sets the next wake.
  void stepLogic(double t);
  double now() const;

  std::ostream& err_;
  bool ok_ = false;
  std::string error_;
  bool sdlStarted_ = false;
  WindowPtr window_;
  RendererPtr renderer_;
  std::unique_ptr<Drawing> drawing_;
  std::unique_ptr<AudioMixer> audio_;
  std::unique_ptr<app::GameApp> app_;
  InputTranslator input_;
  View view_;
  float pixelRatio_ = 1;
  std::chrono::steady_clock::time_point epoch_;
  double lastAdvance_ = 0, nextTick_ = 0;
  uint64_t lastSignature_ = 0;
  int64_t signedFrame_ = -1;  // the logic frame the signature was last worked out for
  bool dirty_ = true;
  bool artGrowing_ = false;  // drawn with a stand-in for art on the worker
  // The software renderer draws into the window's own surface, which keeps its
  // pixels from frame to frame: only what changed is drawn again.
  bool software_ = false;
  IncrementalFrames frames_;
  bool hidden_ = false;   // the game was told it is in the background
  bool visible_ = true;   // anything of the window is on screen
  bool hiddenSinceStep_ = false;  // the time since the last step was spent hidden
  double lastActive_ = 0;  // when a frame was last drawn or input last came
  bool resting_ = false;   // the battery saver's slow wakes: nothing moves
  double lastBusy_ = 0;    // when input last came or two wakes running drew
  bool calm_ = false;      // half the wakes without the saver: nothing but a step now and then
  bool drewLastCheck_ = false;  // the last redraw check found something new
  bool waitsForInput_ = false;  // the video driver can sleep until input comes
  bool textInput_ = false;
  bool quit_ = false;
  bool reportStartup_ = false;
  int presented_ = 0;
};

}  // namespace frontend
