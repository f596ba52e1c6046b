#pragma once
// World sprites drawn the way the software renderer would draw them, done
// once and kept: stretched to the whole-pixel size SDL truncates the box to,
// their tint rendered in, and for turned sprites the turn too. Drawn at their
// own size they skip empty tiles and copy solid ones, instead of a stretch, a
// per-pixel tint and a blend (and a rotation) every frame.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "frontend/alpha_tiles.h"
#include "frontend/sdl_handles.h"
#include "frontend/sprite_cache.h"
#include "frontend/turned_image.h"

namespace frontend {

struct BakedSprite {
  SDL_Texture* texture = nullptr;
  int offsetX = 0, offsetY = 0;  // of the texture's corner from the whole-pixel box's corner
  int width = 0, height = 0;
  AlphaTiles tiles;
};

class BakedSprites {
 public:
  // The budget: three screens' worth (the heaviest gym keeps under two).
  explicit BakedSprites(SDL_Renderer* renderer, size_t pixelBudget = 3u * 1080 * 1920);
  ~BakedSprites();
  BakedSprites(const BakedSprites&) = delete;
  BakedSprites& operator=(const BakedSprites&) = delete;

  // `s` stretched to w x h with its colour multiplied by `rgb`; null when the
  // sprite has no pixels kept or cannot be baked.
  const BakedSprite* stretched(const std::string& name, const SpriteTexture& s, int w, int h, SDL_Color rgb);
  // The same turned by `angle` degrees clockwise about `pivot` (pixels from the
  // box's corner) and flipped, as SDL_RenderCopyExF draws it. Each turning
  // part (the n-th use of a name, size, tint and flip in a frame) has one slot
  // whose texture is turned again in place when its angle or pivot moves; the
  // result holds until the next call for that slot.
  const BakedSprite* turned(const std::string& name, const SpriteTexture& s, int w, int h, SDL_Color rgb,
                            double angle, SDL_FPoint pivot, int flip);
  // A turn of its own for this very angle and pivot, kept like a stretched
  // bake: for parts whose size and angle run through the same steps again and
  // again (every burst's sparks shrink and spin alike), where a slot would be
  // turned anew each frame.
  const BakedSprite* turnedAt(const std::string& name, const SpriteTexture& s, int w, int h, SDL_Color rgb,
                              double angle, SDL_FPoint pivot, int flip);
  // True when a part drawn so (art, size, tint, turn) was drawn before, lately:
  // a look that comes back (the next burst's ring at this age) is worth a bake
  // even on a part whose size moves, one that never does (the camera closing
  // in) is not.
  bool seenBefore(const std::string& name, const SpriteTexture& s, int w, int h, SDL_Color rgb, double angle,
                  SDL_FPoint pivot, int flip);
  // A look a coming frame will ask for, made in time to spare before it (the
  // gym's figure while the title shows): art drawn upright is stretched and
  // tinted, a turned part gets the `slot`-th turning slot of its kind turned
  // already, as the drawing would make them. Kept, whatever the frames in
  // between, until it is drawn once. False when it cannot be baked.
  bool bakeAhead(const std::string& name, const SpriteTexture& s, int w, int h, SDL_Color rgb, double angle,
                 SDL_FPoint pivot, int flip, int slot);
  // Called once per drawn frame: lets go of the least recently used beyond the
  // budget, and of turning slots not drawn for a while.
  void endFrame();

  // How a part (`owner`, the object drawing it) has been changing from draw
  // to draw. A tint that moves (the fever pulse) is baked white and applied
  // when drawn; a size that moves (sparks shrinking) is not baked at all.
  struct Motion {
    bool tint = false, size = false;
  };
  Motion watch(const void* owner, int w, int h, SDL_Color rgb);

  size_t size() const { return entries_.size(); }
  size_t pixels() const { return pixels_; }
  // Art baked so far, each turn of a slot counted.
  int bakes() const { return bakes_; }
  // Frames a turning slot may go undrawn before it is let go.
  static constexpr uint64_t kIdleTurnFrames = 120;

 private:
  // A turning part: its stretched, tinted art and the turn now in the texture.
  struct TurnSlot {
    SurfacePtr flat;
    ImageTurner turner;
    bool done = false;  // the texture holds the turn below
    double angle = 0;
    SDL_FPoint pivot{0, 0};
  };
  // What a bake is of, told apart without a string made per look-up: the
  // art's name (looked up as a view of the caller's), its size, tint and turn.
  struct Look {
    enum Kind : uint8_t { Stretched, Slot, Turn } kind = Stretched;
    uint8_t slot = 0;  // a turning part's slot, by the order drawn
    int16_t flip = 0;
    int texWidth = 0, texHeight = 0, w = 0, h = 0;
    uint32_t rgb = 0;
    double angle = 0;  // a kept turn's
    float pivotX = 0, pivotY = 0;
    bool operator==(const Look&) const = default;
  };
  struct KeyView {
    std::string_view name;
    Look look;
  };
  struct Key {
    std::string name;
    Look look;
    operator KeyView() const { return {name, look}; }
  };
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(const KeyView& k) const;
    size_t operator()(const Key& k) const { return (*this)(KeyView(k)); }
  };
  struct KeyEq {
    using is_transparent = void;
    bool operator()(const KeyView& a, const KeyView& b) const { return a.look == b.look && a.name == b.name; }
  };
  struct Entry {
    BakedSprite baked;
    TexturePtr owned;
    uint64_t lastUsed = 0;
    bool failed = false;
    bool ahead = false;  // baked ahead and not drawn yet: not let go
    size_t pixels = 0;
    std::unique_ptr<TurnSlot> turn;
  };
  static KeyView keyOf(const std::string& name, const SpriteTexture& s, int w, int h, SDL_Color rgb);
  Entry* find(const KeyView& key);
  Entry& add(const KeyView& key, SurfacePtr surface, int offsetX, int offsetY);
  Entry& addSlot(const KeyView& key, SurfacePtr flat);
  bool turnSlot(Entry& e, double angle, SDL_FPoint pivot, int flip);
  SDL_Surface* stretchedSurface(const SpriteTexture& s, int w, int h, SDL_Color rgb);
  void drop(const KeyView& key);

  // What one part drew last, and how often that changed lately.
  struct Watched {
    int w = 0, h = 0;
    uint32_t rgb = 0;
    uint8_t tintChanges = 0, sizeChanges = 0;  // draws in a row that changed it
    uint8_t tintSteady = 0, sizeSteady = 0;    // draws since the last change
    uint64_t lastFrame = 0;
  };

  SDL_Renderer* renderer_;
  size_t budget_;
  std::unordered_map<const void*, Watched> watched_;
  std::unordered_map<uint64_t, uint64_t> seen_;  // looks drawn, by fingerprint: the frame last drawn
  size_t pixels_ = 0;
  uint64_t frame_ = 0;
  int bakes_ = 0;
  bool keepsPixels_ = false;  // a locked streaming texture shows what was last written
  std::unordered_map<Key, Entry, KeyHash, KeyEq> entries_;
};

// Drawing a baked sprite whose whole-pixel box starts at (x, y), its colours
// multiplied by `rgb` (white for art baked in its tint).
void drawBaked(SDL_Renderer* r, const BakedSprite& b, int x, int y, Uint8 alpha, SDL_Color rgb = {255, 255, 255, 255});

}  // namespace frontend
