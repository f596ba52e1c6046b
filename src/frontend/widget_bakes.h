#pragma once
// Widget art laid out the way the software renderer would draw it, done once
// and kept: stretched whole or by nine slices into its whole-pixel box, its
// tint's colour multiplied in. Drawn at its own size with the tint's alpha it
// skips empty tiles and copies solid ones, instead of up to nine stretched,
// per-pixel tinted blends every frame. Fills show part of it through the clip.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "frontend/alpha_tiles.h"
#include "frontend/frame_budget.h"
#include "frontend/sdl_handles.h"
#include "frontend/sprite_cache.h"

namespace frontend {

// Where the pieces of a sprite's texture go in a box of width x height: one
// piece for art stretched whole, up to nine for a nine-slice.
struct ArtLayout {
  struct Piece {
    SDL_Rect src;  // in the texture
    SDL_Rect dst;  // from the box's corner
  };
  int width = 0, height = 0;
  int count = 0;
  Piece pieces[9];

  void add(SDL_Rect src, SDL_Rect dst) { pieces[count++] = {src, dst}; }
};

struct WidgetBake {
  SDL_Texture* texture = nullptr;
  int width = 0, height = 0;
  AlphaTiles tiles;
};

class WidgetBakes {
 public:
  // The budget: a screen and a half's worth (the heaviest panel keeps under one).
  explicit WidgetBakes(SDL_Renderer* renderer, size_t pixelBudget = 3u * 1080 * 1920 / 2);
  WidgetBakes(const WidgetBakes&) = delete;
  WidgetBakes& operator=(const WidgetBakes&) = delete;

  // `s` laid out as `layout` with its colour multiplied by `rgb`. Null when it
  // cannot be baked, and when `owner` (the widget drawing it; may be null) has
  // drawn something new on each of its last few draws: a widget whose box
  // changes every frame is drawn straight until it settles.
  const WidgetBake* get(const SpriteTexture& s, const ArtLayout& layout, SDL_Color rgb, const void* owner);

  // A see-through rectangle of colour `c` (its alpha below one) on the
  // software renderer: copies of an opaque tile of the colour faded by the
  // alpha, which SDL blends in a fraction of the time of a blended fill.
  // False when it cannot (then fill it as usual).
  bool fill(SDL_Renderer* r, SDL_Rect box, SDL_Color c);

  // While on, what is baked is for a coming frame (made in time to spare
  // before it): kept, whatever is drawn in between, until it is drawn once.
  void setAhead(bool ahead) { ahead_ = ahead; }

  // Everything drawn straight with SDL, as without bakes (to compare them).
  void setDirect(bool direct) { direct_ = direct; }
  bool direct() const { return direct_; }

  // Bakes a drawn frame makes at most, in time (those in time to spare are
  // not counted); past it widgets are drawn straight until a later frame.
  // A bake larger than a frame can afford (a whole panel's frame) waits for
  // time to spare; `declined()` tells the caller that this one was left.
  void setFrameBudget(FrameBudget::Clock::duration limit) { frameBudget_.setLimit(limit); }
  void newFrame() { frameBudget_.newFrame(); }
  bool declined() const { return declined_; }

  size_t size() const { return entries_.size(); }
  size_t pixels() const { return pixels_; }
  int bakes() const { return bakes_; }

 private:
  struct Key {
    const SpriteTexture* sprite = nullptr;
    SDL_Texture* texture = nullptr;  // the sprite's texture of this size: a regrown one is new art
    int texWidth = 0, texHeight = 0;
    uint32_t rgb = 0;
    ArtLayout layout;
    bool operator==(const Key& o) const;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const;
  };
  struct Entry {
    WidgetBake bake;
    TexturePtr owned;
    uint64_t lastUsed = 0;
    size_t pixels = 0;
    bool failed = false;
    bool ahead = false;  // baked ahead and not drawn yet: not let go
  };
  // What one widget drew last, to notice one that draws something new every time.
  struct Owner {
    size_t lastKey = 0;
    int changes = 0;  // draws in a row that differed from the one before
    int steady = 0;   // draws since the last change
  };

  struct Swatch {
    TexturePtr texture;
    uint64_t lastUsed = 0;
  };

  bool restless(const void* owner, size_t keyHash);
  Entry& bake(const Key& key, const SpriteTexture& s);
  void evict(const Key& keep);

  SDL_Renderer* renderer_;
  size_t budget_;
  size_t pixels_ = 0;
  uint64_t tick_ = 0;
  int bakes_ = 0;
  FrameBudget frameBudget_;
  bool declined_ = false;  // the last get left its bake for time to spare
  bool direct_ = false;
  bool ahead_ = false;
  std::unordered_map<Key, Entry, KeyHash> entries_;
  std::unordered_map<const void*, Owner> owners_;
  std::unordered_map<uint32_t, Swatch> swatches_;  // by colour
};

// Draws a bake with its box's corner at (x, y), faded by `alpha`. Tiles wholly
// outside the renderer's clip are left out, so a band of a large bake shown
// through a fill's clip costs only the band.
void drawWidgetBake(SDL_Renderer* r, const WidgetBake& b, int x, int y, Uint8 alpha);

}  // namespace frontend
