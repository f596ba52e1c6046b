/*
 * Records the world's drawing calls once, then runs them on one of two kept layers: first straight
 * into a streaming texture's memory and, if that fails, on an SDL render target. Each layer keeps
 * its own last list and a valid flag. While the flag is false, the run gets no earlier list to
 * compare with.
 */
#include "frontend/shake_layer.h"

#include <utility>

#include "frontend/alpha_tiles.h"

namespace frontend {

SDL_Texture* ShakeLayer::draw(int w, int h, bool whole, const std::function<void()>& drawWorld) {
  if (w != w_ || h != h_) {
    release();
    // Set after release(), which zeroes both sizes; otherwise the next frame would see a change
    // again and drop the layers.
    w_ = w, h_ = h;
  }
  if (whole) imageValid_ = targetValid_ = false;
  // Recorded once for either layer: with no clip, as a target of its own
  // starts, and no copy cut to the screen's size.
  const bool clipped = SDL_RenderIsClipEnabled(r_) == SDL_TRUE;
  SDL_Rect clip{};
  if (clipped) SDL_RenderGetClipRect(r_, &clip);
  SDL_RenderSetClipRect(r_, nullptr);
  now_.begin(r_);
  now_.forImage();
  drawWorld();
  now_.end();
  lastOnImage_ = runOnImage();
  const bool drawn = lastOnImage_ || runOnTarget();
  // Put back before the null return too, so the caller's clip survives a failed layer.
  SDL_RenderSetClipRect(r_, clipped ? &clip : nullptr);
  if (!drawn) return nullptr;
  return lastOnImage_ ? image_.get() : target_.get();
}

bool ShakeLayer::runOnImage() {
  if (SDL_GetRenderTarget(r_)) return false;
  if (!image_) {
    // In the screen's format, so that it is copied onto it as memory.
    image_.reset(SDL_CreateTexture(r_, opaqueFormat(r_), SDL_TEXTUREACCESS_STREAMING, w_, h_));
    if (!image_) return false;
    imageValid_ = false;
  }
  void* px = nullptr;
  int pitch = 0;
  Uint32 format = 0;
  if (SDL_QueryTexture(image_.get(), &format, nullptr, nullptr, nullptr) != 0 ||
      SDL_LockTexture(image_.get(), nullptr, &px, &pitch) != 0)
    return false;
  const SurfacePtr pixels(SDL_CreateRGBSurfaceWithFormatFrom(px, w_, h_, 32, pitch, format));
  DamageStats st;
  const bool ran = pixels && now_.runOnImage(imageValid_ ? &onImage_ : nullptr, *pixels, st);
  SDL_UnlockTexture(image_.get());
  if (!ran) return false;
  // Swapped only after success: a failed try leaves this frame's calls in `now_` for
  // runOnTarget().
  std::swap(now_, onImage_);
  imageValid_ = !st.missed;
  if (st.full || st.calls > 0) textureChanged(image_.get());  // the screen's list must see the new pixels
  return true;
}

bool ShakeLayer::runOnTarget() {
  if (!target_) {
    target_.reset(SDL_CreateTexture(r_, opaqueFormat(r_), SDL_TEXTUREACCESS_TARGET, w_, h_));
    if (!target_) return false;
    targetValid_ = false;
  }
  SDL_Texture* before = SDL_GetRenderTarget(r_);
  if (SDL_SetRenderTarget(r_, target_.get()) != 0) return false;
  const DamageStats st = now_.run(targetValid_ ? &onTarget_ : nullptr, {0, 0, w_, h_});
  SDL_SetRenderTarget(r_, before);
  std::swap(now_, onTarget_);
  targetValid_ = true;
  if (st.full || st.calls > 0) textureChanged(target_.get());
  return true;
}

// The old lists stay, but with both flags false they are not compared against new textures.
void ShakeLayer::release() {
  image_.reset();
  target_.reset();
  w_ = h_ = 0;
  imageValid_ = targetValid_ = false;
}

}  // namespace frontend
