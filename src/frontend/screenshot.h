#pragma once
// Drawing without a display: a software renderer on an image in memory, used
// by `--screenshot`, the render tests and the benchmarks.
#include <SDL.h>

#include <iosfwd>
#include <memory>
#include <string>

#include "engine/game.h"
#include "frontend/draw_list.h"
#include "frontend/drawing.h"
#include "frontend/sdl_handles.h"

namespace app {
struct Options;
}

namespace frontend {

class OffscreenCanvas {
 public:
  // An image of w x h pixels (the canvas is fitted into it as in a window).
  OffscreenCanvas(int width, int height, const DrawingSetup& setup = {});
  ~OffscreenCanvas();
  OffscreenCanvas(const OffscreenCanvas&) = delete;
  OffscreenCanvas& operator=(const OffscreenCanvas&) = delete;

  bool ok() const { return drawing_ != nullptr; }
  const std::string& error() const { return error_; }

  // Draws a frame; the image keeps its pixels, so only what changed since the
  // last frame is drawn again (unless `incremental` is off).
  void draw(const engine::Game& game, double realSeconds = 0);
  void setIncremental(bool on) { incremental_ = on, frames_.invalidate(); }
  const DamageStats& lastDamage() const { return last_; }
  // RGBA of one output pixel.
  SDL_Color pixel(int x, int y) const;
  bool savePng(const std::string& path, std::string& error) const;

  SDL_Surface* surface() const { return surface_.get(); }
  SDL_Renderer* renderer() const { return renderer_.get(); }
  Drawing& drawing() { return *drawing_; }
  const View& view() const { return view_; }

 private:
  SurfacePtr surface_;
  RendererPtr renderer_;
  std::unique_ptr<Drawing> drawing_;
  View view_;
  std::string error_;
  IncrementalFrames frames_;
  bool incremental_ = true;
  DamageStats last_;
};

// Draws the game's current frame at the canvas size (1080 x 1920) into a PNG file.
bool writeScreenshot(const engine::Game& game, const std::string& path, const DrawingSetup& setup, std::string& error);

// `ironarm --screenshot OUT.png [--script FILE] [--window WxH]`: runs the
// script on the game's scenes, then writes the last frame at the canvas size
// (1080 x 1920), or letterboxed at the window size when `sizedLikeWindow`.
// Returns the exit status (0 written, 2 a bad script, font or file).
int runScreenshot(const app::Options& options, std::ostream& out, std::ostream& err, bool sizedLikeWindow);

}  // namespace frontend
