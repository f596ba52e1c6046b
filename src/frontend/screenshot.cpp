/*
 * Draws game frames into an image in memory through SDL's software renderer, then reads single
 * pixels or saves the image as a PNG. The canvas sets up surface, renderer and drawing in that
 * order, each resting on the one before. One canvas can draw many frames, while a screenshot uses
 * a fresh one for a single frame.
 */
#include "frontend/screenshot.h"

#include <SDL_image.h>

namespace frontend {

// A failed step leaves its reason in `error_` and `drawing_` null, which is what `ok()` tests.
OffscreenCanvas::OffscreenCanvas(int width, int height, const DrawingSetup& setup) {
  view_ = View::fit(width, height);
  // ARGB is what window surfaces use, so this measures what a window would draw.
  surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!surface_) {
    error_ = std::string("no image of that size: ") + SDL_GetError();
    return;
  }
  renderer_.reset(SDL_CreateSoftwareRenderer(surface_.get()));
  if (!renderer_) {
    error_ = std::string("no software renderer: ") + SDL_GetError();
    return;
  }
  drawing_ = Drawing::create(renderer_.get(), setup, error_);
}

OffscreenCanvas::~OffscreenCanvas() {
  drawing_.reset();  // textures go before their renderer
  renderer_.reset();
}

void OffscreenCanvas::draw(const engine::Game& game, double realSeconds) {
  if (!drawing_) return;
  // Drawn whole, a frame makes the same calls on the same path, only all of them.
  if (!incremental_) frames_.invalidate();
  last_ = frames_.draw(renderer_.get(), surface_.get(), [&] { drawing_->scene().draw(game, view_, realSeconds); });
  // Flushes SDL's queued drawing into the surface, which `pixel` and `savePng` read directly.
  SDL_RenderPresent(renderer_.get());
}

// Outside the image, or without one, the answer is transparent black.
SDL_Color OffscreenCanvas::pixel(int x, int y) const {
  SDL_Color c{0, 0, 0, 0};
  if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return c;
  // The pitch counts bytes and may exceed four per pixel of width, so the row is found in bytes
  // before the cast to 32-bit pixels.
  const auto* row = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
  Uint32 v = reinterpret_cast<const Uint32*>(row)[x];
  SDL_GetRGBA(v, surface_->format, &c.r, &c.g, &c.b, &c.a);
  return c;
}

bool OffscreenCanvas::savePng(const std::string& path, std::string& error) const {
  if (!surface_) {
    error = error_;
    return false;
  }
  if (IMG_SavePNG(surface_.get(), path.c_str()) != 0) {
    error = "cannot write " + path + ": " + IMG_GetError();
    return false;
  }
  return true;
}

bool writeScreenshot(const engine::Game& game, const std::string& path, const DrawingSetup& setup, std::string& error) {
  OffscreenCanvas canvas(static_cast<int>(engine::kCanvasWidth), static_cast<int>(engine::kCanvasHeight), setup);
  if (!canvas.ok()) {
    error = canvas.error();
    return false;
  }
  canvas.draw(game);
  return canvas.savePng(path, error);
}

}  // namespace frontend
