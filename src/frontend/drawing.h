#pragma once
// Everything needed to draw the game on one SDL renderer: the sprite cache,
// the fonts, the text cache and the scene renderer.
#include <SDL.h>

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>

#include "frontend/font_set.h"
#include "frontend/renderer.h"
#include "frontend/sprite_cache.h"
#include "frontend/text_cache.h"

namespace frontend {

struct DrawingSetup {
  std::string fontPath;               // --font; empty: Noto Sans CJK through fontconfig
  std::filesystem::path spriteDir = SpriteCache::defaultDir();
  std::ostream* log = nullptr;        // missing sprites and the like
};

class Drawing {
 public:
  // Null with `error` set when no usable font is found.
  static std::unique_ptr<Drawing> create(SDL_Renderer* renderer, const DrawingSetup& setup, std::string& error);

  SceneRenderer& scene() { return scene_; }
  SpriteCache& sprites() { return sprites_; }
  TextCache& texts() { return texts_; }
  FontSet& fonts() { return fonts_; }
  // As the window draws: a frame makes new texts and bakes for a few
  // milliseconds at most and leaves the rest to the frames after, so a panel
  // opening with many new labels shows in time, its last labels a frame late.
  void spreadNewArt();
  // Some art was left for the next frame: draw again though nothing changed.
  bool artLeft() const { return texts_.deferred(); }

  Drawing(SDL_Renderer* renderer, const DrawingSetup& setup, FontFiles files);

 private:
  SpriteCache sprites_;
  FontSet fonts_;
  TextCache texts_;
  SceneRenderer scene_;
};

}  // namespace frontend
