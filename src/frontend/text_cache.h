#pragma once
// Rendered texts, kept as textures in their colour, so a label whose text,
// size and colour stay the same is rendered once. The colour is rendered in
// rather than tinted at drawing time: the software renderer blends a tinted
// texture several times slower.
#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>

#include "frontend/alpha_tiles.h"
#include "frontend/frame_budget.h"
#include "frontend/font_set.h"
#include "frontend/sdl_handles.h"

namespace frontend {

enum class TextAlign { Left = 0, Center = 1, Right = 2 };

struct TextKey {
  std::string text;
  int pixelSize = 0;
  bool bold = false;
  int wrapWidth = 0;  // pixels; 0 breaks only at line feeds (a text that fits is one tight line)
  TextAlign align = TextAlign::Center;  // of the lines within the block
  int outline = 0;    // pixels of outline around the glyphs (a separate texture)
  uint32_t rgb = 0xFFFFFF;  // the glyphs' colour; opacity is applied when drawn
  bool operator==(const TextKey&) const = default;
};

struct TextTexture {
  SDL_Texture* texture = nullptr;
  int width = 0, height = 0;
  AlphaTiles tiles;  // the empty space between and around the letters is skipped
};

class TextCache {
 public:
  TextCache(SDL_Renderer* renderer, FontSet& fonts);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // Null for an empty text or one the font cannot render.
  const TextTexture* get(const TextKey& key);
  // Queues a text for rendering ahead of its first get (a hidden panel's
  // captions), as long as the texts kept and queued stay within a quarter of the budget.
  void prepare(const TextKey& key);
  // Renders queued texts until `until` (the frame thread's idle time); true
  // while some are left.
  bool prepareSome(std::chrono::steady_clock::time_point until);
  // Called once per drawn frame. A text drawn on only a few frames (a counter
  // that changes every frame) goes a few frames after it was last drawn; one
  // that stayed on screen is kept for a while after it goes, within a budget.
  void endFrame();

  // New texts a drawn frame renders at most, in time; the rest are left out of
  // it and rendered by the next frames.
  void setFrameBudget(FrameBudget::Clock::duration limit) { budget_.setLimit(limit); }
  // Some text was left out of the last frame drawn (it must be drawn again).
  bool deferred() const { return deferredLast_; }
  // Some text has been left out of the frame being drawn.
  bool deferring() const { return deferred_; }

  int renders() const { return renders_; }
  size_t size() const { return entries_.size(); }
  size_t pixels() const { return pixels_; }
  FontSet& fonts() { return fonts_; }

 private:
  struct KeyHash {
    size_t operator()(const TextKey& k) const;
  };
  struct Entry {
    TextTexture tex;
    TexturePtr owned;
    uint64_t lastUsed = 0;
    uint32_t framesDrawn = 0;  // frames it was drawn on, up to a point
    size_t pixels = 0;
    bool failed = false;
  };

  void render(const TextKey& key, Entry& e);

  SDL_Renderer* renderer_;
  FontSet& fonts_;
  std::deque<TextKey> queue_;
  size_t queuedPixels_ = 0;  // a rough guess of the queue's size
  std::unordered_map<TextKey, Entry, KeyHash> entries_;
  uint64_t frame_ = 0;
  uint64_t nextSweep_ = 0;  // no kept text goes before this frame
  size_t pixels_ = 0;
  int renders_ = 0;
  FrameBudget budget_;
  bool deferred_ = false, deferredLast_ = false;
};

}  // namespace frontend
