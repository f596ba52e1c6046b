#include "frontend/window.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <future>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <ostream>

#include "core/app_services.h"
#include "frontend/scene_art.h"
#include "frontend/scene_signature.h"

namespace frontend {

namespace {

constexpr double kTickSeconds = 1.0 / 60;
// While hidden nothing is drawn and the game is quiet: the loop wakes four
// times a second, for the logic and to look for the window coming back.
constexpr double kHiddenWakeSeconds = 0.25;
// One advance steps at most five frames and drops the rest (a stall is not
// caught up), so a hidden wake steps in pieces of four: the game's clock and
// countdowns keep time. A longer gap than a wake and a margin is a stall.
constexpr double kCatchUpPieceSeconds = 4.0 / 60;
constexpr double kHiddenCatchUpSeconds = kHiddenWakeSeconds + 0.1;
// With the battery saver on and nothing shown changing nor touched for half a
// second, the loop wakes five times a second and steps the twelve logic frames
// it owes: the game keeps its pace, its first input after the rest waits for
// the next wake (at once where the window can wait for input).
constexpr double kSaverRestAfterSeconds = 0.5;
constexpr double kSaverRestWakeSeconds = 0.2;
// Without the saver, a second with no input and no motion drawn on two wakes
// running (the idle figure's breathing steps a pixel now and then) wakes the
// loop thirty times a second, two logic frames a wake: the steps of a pixel
// show at most a thirtieth of a second late, and the first input or motion
// brings back every tick.
constexpr double kCalmAfterSeconds = 1.0;
constexpr double kCalmWakeSeconds = 2 * kTickSeconds;
// Work done ahead stops this long before the next logic tick is due.
constexpr double kSpareMarginSeconds = 0.004;

// Whether the accelerated renderer is OpenGL drawn by the processor (Mesa's
// llvmpipe and friends on a machine without a graphics card). SDL's own
// software renderer writing straight to the window costs a fraction of that.
bool onSoftwareGl(SDL_Renderer* r) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(r, &info) != 0 || std::string(info.name).rfind("opengl", 0) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (!getString) return false;
  const unsigned char* name = getString(0x1F01);  // GL_RENDERER
  if (!name) return false;
  const std::string n(reinterpret_cast<const char*>(name));
  for (const char* soft : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer", "SwiftShader"})
    if (n.find(soft) != std::string::npos) return true;
  return false;
}

// A Linux machine without a graphics device node has no hardware OpenGL:
// asking for it would only start the processor-drawn one (tens of ms).
bool noGraphicsDevice() {
#ifdef __linux__
  std::error_code ec;
  if (std::getenv("SDL_RENDER_DRIVER")) return false;  // the user chose
  return !std::filesystem::exists("/dev/dri", ec) && !std::filesystem::exists("/dev/nvidia0", ec);
#else
  return false;
#endif
}

std::chrono::steady_clock::time_point& programStart() {
  static std::chrono::steady_clock::time_point t = std::chrono::steady_clock::now();
  return t;
}

}  // namespace

void markProgramStart() { programStart() = std::chrono::steady_clock::now(); }

double GameWindow::now() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - epoch_).count();
}

GameWindow::GameWindow(const app::Options& options, std::ostream& err) : err_(err) {
  programStart();  // fixes the start when main did not
#ifdef __GLIBC__
  // Images come and go every frame (the texts of counters): large blocks go
  // straight back to the system instead of raising the heap's high-water mark.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  mallopt(M_TRIM_THRESHOLD, 256 * 1024);
  // One heap for every thread: the art worker's pixels are freed on the frame
  // thread, and a heap of its own would keep what they leave behind resident.
  mallopt(M_ARENA_MAX, 1);
#endif
  epoch_ = std::chrono::steady_clock::now();
  const char* report = std::getenv("IRONARM_STARTUP_REPORT");
  reportStartup_ = report && *report && std::string(report) != "0";

  // The font lookup (fontconfig) runs while the window opens.
  struct Found {
    FontFiles files;
    std::string error;
    bool ok = false;
  };
  std::future<Found> fonts = std::async(std::launch::async, [path = options.fontPath] {
    Found f;
    f.ok = locateFonts(path, f.files, f.error);
    return f;
  });

  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  // Touch screens send fingers; the mouse copies of them would tap twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error_ = std::string("the window system did not start: ") + SDL_GetError() +
             " (no display? --screenshot and --headless need none)";
    return;
  }
  sdlStarted_ = true;
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_.reset(SDL_CreateWindow("Iron Arm", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 std::max(90, options.windowWidth), std::max(160, options.windowHeight), flags));
  if (!window_) {
    error_ = std::string("no window: ") + SDL_GetError();
    return;
  }
  SDL_SetWindowMinimumSize(window_.get(), 90, 160);
  if (noGraphicsDevice()) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  else renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
  if (renderer_ && onSoftwareGl(renderer_.get())) {
    renderer_.reset();
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  if (!renderer_) renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
  if (!renderer_) {
    error_ = std::string("no renderer: ") + SDL_GetError();
    return;
  }
  SDL_RendererInfo info;
  software_ = SDL_GetRendererInfo(renderer_.get(), &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  // Drivers whose wait for input sleeps (the others poll every millisecond).
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  waitsForInput_ = driver == "x11" || driver == "wayland" || driver == "windows" || driver == "cocoa";
  SDL_StopTextInput();  // desktops start with text input on; only a focused field wants it

  // The gym's art is listed from the save that was opened, before the game
  // runs (its managers are one of a kind) and with the fonts in hand (labels
  // fit their boxes with the real font), and rasterised in the background
  // while the title shows.
  app_ = std::make_unique<app::GameApp>(options);
  Found found = fonts.get();
  if (!found.ok) {
    error_ = found.error;
    return;
  }
  DrawingSetup setup;
  setup.fontPath = options.fontPath;
  setup.log = &err_;
  drawing_ = std::make_unique<Drawing>(renderer_.get(), setup, std::move(found.files));
  drawing_->spreadNewArt();
  GymArt gym;
  try {
    app_->openStore();
    int pw = 0, ph = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &pw, &ph);
    // A save that cannot be opened yet shows a fresh gym once it can, as like as not.
    gym = gymArt(View::fit(pw, ph), app_->saveBlocked() ? nullptr : &app_->store());
    app_->start();
  } catch (const std::exception& e) {
    error_ = e.what();
    return;
  }
  // The save export and import reach the system's clipboard and take a save
  // file dropped on the window.
  core::AppServices& services = core::appServices();
  services.setClipboard = [](const std::string& text) { SDL_SetClipboardText(text.c_str()); };
  services.clipboardText = [] {
    std::string text;
    if (char* c = SDL_GetClipboardText()) {
      text = c;
      SDL_free(c);
    }
    return text;
  };
  SDL_EventState(SDL_DROPFILE, SDL_ENABLE);
  drawing_->scene().prepareArt(gym);
  updateView();
  lastAdvance_ = nextTick_ = lastBusy_ = now();
  ok_ = true;
}

GameWindow::~GameWindow() {
  app_.reset();
  audio_.reset();
  drawing_.reset();
  renderer_.reset();
  window_.reset();
  if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void GameWindow::updateView() {
  int pw = 0, ph = 0, ww = 0, wh = 0;
  SDL_GetRendererOutputSize(renderer_.get(), &pw, &ph);
  SDL_GetWindowSize(window_.get(), &ww, &wh);
  view_ = View::fit(pw, ph);
  pixelRatio_ = ww > 0 ? static_cast<float>(pw) / ww : 1.0f;
  dirty_ = true;
}

void GameWindow::setHidden(bool hidden) {
  if (hidden == hidden_) return;
  hidden_ = hidden;
  if (hidden) app_->onHidden();
  else app_->onShown();
}

void GameWindow::setVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  dirty_ = true;
  const double t = now();
  if (audio_) {
    if (visible) audio_->resume(t);
    else audio_->suspend(t);
  }
  if (!visible) hiddenSinceStep_ = true;
  else nextTick_ = std::min(nextTick_, t);  // the logic and a frame at once, not at the next hidden wake
}

void GameWindow::stepLogic(double t) {
  double due = t - lastAdvance_;
  lastAdvance_ = t;
  // After a slow wake (hidden, or the saver at rest) more frames are owed than
  // one advance steps: they are stepped in pieces.
  if (hiddenSinceStep_ || resting_) {
    due = std::min(due, kHiddenCatchUpSeconds);
    for (; due > kCatchUpPieceSeconds; due -= kCatchUpPieceSeconds) app_->advance(kCatchUpPieceSeconds);
  }
  app_->advance(due);
  hiddenSinceStep_ = !visible_;
  // The battery saver wakes half as often and steps two logic frames each
  // time, so at most 30 frames a second are drawn while the logic keeps its pace.
  resting_ = visible_ && core::frameCapOn() && t - lastActive_ >= kSaverRestAfterSeconds;
  calm_ = visible_ && !core::frameCapOn() && t - lastBusy_ >= kCalmAfterSeconds;
  const double wake = !visible_  ? kHiddenWakeSeconds
                      : resting_ ? kSaverRestWakeSeconds
                      : core::frameCapOn() ? 1.0 / core::kSaverFramesPerSecond
                      : calm_ ? kCalmWakeSeconds
                              : kTickSeconds;
  nextTick_ += wake;
  if (nextTick_ < t - 0.1) nextTick_ = t + wake;  // after a stall, start afresh
}

void GameWindow::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEWHEEL:
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
      lastActive_ = lastBusy_ = now();
      // The logic takes it at once; the step still knows it follows a rest.
      if (resting_ || calm_) nextTick_ = std::min(nextTick_, lastActive_);
      break;
    default:
      break;
  }
  if (input_.translate(e, view_, pixelRatio_, app_->game().input())) return;
  switch (e.type) {
    case SDL_QUIT:
      quit_ = true;
      break;
    case SDL_DROPFILE:
      if (e.drop.file) {
        app_->dropSaveFile(e.drop.file);
        SDL_free(e.drop.file);
      }
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      setHidden(true);
      setVisible(false);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      setHidden(false);
      setVisible(true);
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
          updateView();
          break;
        case SDL_WINDOWEVENT_EXPOSED:
          dirty_ = true;
          break;
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_MINIMIZED:
          setHidden(true);
          setVisible(false);
          break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
          setHidden(false);
          setVisible(true);
          break;
        // Another window in front: the game is told, but it stays on screen.
        case SDL_WINDOWEVENT_FOCUS_LOST:
          setHidden(true);
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          setHidden(false);
          break;
        default:
          break;
      }
      break;
    default:
      break;
  }
}

void GameWindow::updateTextInput() {
  engine::GameObject* field = app_->game().focusedField();
  if (field && !textInput_) {
    const engine::Rect px = view_.toPixels(field->canvasRect());
    SDL_Rect r{static_cast<int>(px.x / pixelRatio_), static_cast<int>(px.y / pixelRatio_),
               static_cast<int>(px.w / pixelRatio_), static_cast<int>(px.h / pixelRatio_)};
    SDL_SetTextInputRect(&r);
    SDL_StartTextInput();  // brings up the on-screen keyboard where there is one
    textInput_ = true;
  } else if (!field && textInput_) {
    SDL_StopTextInput();
    textInput_ = false;
  }
}

bool GameWindow::runOnce(bool wait) {
  if (!ok_ || quit_) return false;
  double t = now();
  const int waitMs = static_cast<int>(std::ceil((nextTick_ - t) * 1000));
  // Input only acts at a logic tick, so the loop sleeps until the tick and
  // then takes what came meanwhile: waiting on events instead wakes no sooner
  // for the game, and a video driver that cannot wait for them (the off-screen
  // one) polls every millisecond. Only the saver's long rest waits on input,
  // where the driver can, so a tap ends it at once.
  SDL_Event e;
  if (waitMs > 0 && wait) {
    if ((resting_ || calm_) && waitsForInput_) {
      if (SDL_WaitEventTimeout(&e, waitMs)) handle(e);
    } else {
      SDL_Delay(static_cast<Uint32>(waitMs));
    }
  }
  while (SDL_PollEvent(&e)) handle(e);
  t = now();
  if (t >= nextTick_) stepLogic(t);
  engine::Game& game = app_->game();
  // The sound device opens once the first frame is up, so it does not delay it;
  // the sounds asked for until then wait in the game's queue.
  if (audio_) {
    audio_->setSaver(core::frameCapOn(), t);
    audio_->apply(game.takeAudioEvents(), t);  // also takes the clips the worker made
  } else if (presented_ > 0) {
    audio_ = std::make_unique<AudioMixer>(err_, core::frameCapOn());
    if (!visible_) audio_->suspend(t);
  }
  if (quit_ || app_->quitRequested()) {
    app_->onQuit();  // flushes the store
    quit_ = true;
    return false;
  }
  updateTextInput();
  if (!visible_) return true;
  // Redraw only when something drawn changed (the caret blinks twice a second).
  // The scene changes only in a logic frame, so a wake for input alone skips the check.
  if (game.frame() == signedFrame_ && !dirty_ && !artGrowing_ && !game.focusedField()) return true;
  signedFrame_ = game.frame();
  const bool drewBefore = drewLastCheck_;
  drewLastCheck_ = false;
  uint64_t sig = sceneSignature(game, view_, software_);
  if (game.focusedField()) sig ^= static_cast<uint64_t>(std::fmod(t, 1.0) < 0.6) * 0x9e3779b97f4a7c15ULL;
  if (sig != lastSignature_ || dirty_ || artGrowing_) {
    if (dirty_) frames_.invalidate();  // resized or exposed: the surface may be new
    if (software_) {
      const DamageStats& d =
          frames_.draw(renderer_.get(), SDL_GetWindowSurface(window_.get()), [&] { drawing_->scene().draw(game, view_, t); });
      // Only what was drawn again goes to the screen; a frame whose calls all
      // match the last one's shows nothing new (the figure moved less than a pixel).
      if (d.full || presented_ == 0) {
        SDL_RenderPresent(renderer_.get());
      } else if (!d.damaged.empty()) {
        SDL_RenderFlush(renderer_.get());
        SDL_UpdateWindowSurfaceRects(window_.get(), d.damaged.data(), static_cast<int>(d.damaged.size()));
      }
    } else {
      drawing_->scene().draw(game, view_, t);
      SDL_RenderPresent(renderer_.get());
    }
    lastSignature_ = sig;
    dirty_ = false;
    // Drawn while at rest: one change (a blink) leaves the rest as it is; two
    // wakes in a row with something new are motion, drawn at the saver's pace.
    if (!resting_ || drewBefore) lastActive_ = t;
    if (drewBefore) lastBusy_ = t;
    drewLastCheck_ = true;
    // A zoom that stopped on art still growing on the worker: the grown art is
    // drawn when it comes, though nothing in the scene moves any more.
    // So are texts left for the next frame.
    artGrowing_ = drawing_->sprites().growing() || drawing_->artLeft();
    if (++presented_ == 1 && reportStartup_) {
      const double ms =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - programStart()).count();
      err_ << "ironarm: first frame after " << static_cast<int>(std::lround(ms)) << " ms\n" << std::flush;
    }
  }
  // The time to spare before the next tick renders texts a hidden panel will show.
  const double spare = nextTick_ - now() - kSpareMarginSeconds;
  if (spare > 0)
    drawing_->scene().prepareSome(std::chrono::steady_clock::now() +
                                  std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(spare)));
  return true;
}

int GameWindow::run() {
  if (!ok_) {
    err_ << "ironarm: " << error_ << "\n";
    return 1;
  }
  while (runOnce()) {
  }
  return 0;
}

}  // namespace frontend
