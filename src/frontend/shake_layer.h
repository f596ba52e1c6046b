#pragma once
// The world while the camera shakes: drawn into a layer of its own, only
// where it changed, and copied onto the screen at the shake's offset, instead
// of drawn again everywhere for each step of the shake.
//
// While every call of the world is a plain copy at the art's own size or a
// solid fill (a live fight), the layer is an image of our own they are made
// straight into; otherwise (sparks, stretched art) it is an SDL target drawn
// by SDL. Each keeps the calls it was last drawn with, so the world may pass
// from one to the other and back and still be drawn only where it changed.
#include <SDL.h>

#include <functional>

#include "frontend/draw_list.h"
#include "frontend/sdl_handles.h"

namespace frontend {

class ShakeLayer {
 public:
  explicit ShakeLayer(SDL_Renderer* r) : r_(r) {}
  // Draws the world (`drawWorld`, in the layer's view) into a w x h layer and
  // returns it to copy from, its serial new when its pixels changed; null: no
  // layer could be made. `whole`: the screen is drawn whole, so is the layer.
  SDL_Texture* draw(int w, int h, bool whole, const std::function<void()>& drawWorld);
  void release();
  bool held() const { return image_ || target_; }
  // The last frame was drawn on the image (for the tests).
  bool lastOnImage() const { return lastOnImage_; }

 private:
  // Runs `now_` on the image; false: not all its calls go straight.
  bool runOnImage();
  bool runOnTarget();

  SDL_Renderer* r_;
  int w_ = 0, h_ = 0;
  TexturePtr image_;   // streaming: its pixels are where a lock finds them
  TexturePtr target_;  // drawn on by SDL
  DrawList now_;       // this frame's calls
  DrawList onImage_, onTarget_;  // the calls each was last drawn with
  bool imageValid_ = false, targetValid_ = false;
  bool lastOnImage_ = false;
};

}  // namespace frontend
