#pragma once
// Sprites by name: the SVG files of the sprite folder, rasterised on first use
// at the resolution the screen needs and kept as textures. A name with no file
// draws a magenta checker and is reported once, so missing art is obvious but
// never fatal.
#include <SDL.h>

#include <chrono>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>

#include "frontend/alpha_tiles.h"
#include "frontend/art_preparer.h"
#include "frontend/sdl_handles.h"

namespace frontend {

struct SpriteTexture {
  SDL_Texture* texture = nullptr;
  int texWidth = 0, texHeight = 0;
  float width = 0, height = 0;  // the SVG's own size; one unit is one canvas pixel
  float pixelsPerUnit = 0;      // texture pixels per SVG unit
  // Nine-slice insets of stretchable art in SVG units, left/right and
  // top/bottom (0: that direction stretches whole).
  float sliceX = 0, sliceY = 0;
  bool missing = false;
  AlphaTiles tiles;  // of the texture, for drawing it at its own size
  SDL_Surface* pixels = nullptr;  // the texture's pixels (ARGB8888), for baking tints and turns
};

struct SliceInsets {
  float x = 0, y = 0;  // left/right and top/bottom, SVG units
};

struct SpriteInfo {
  float width = 0, height = 0;
  SliceInsets slice;
};

class SpriteCache {
 public:
  // `log` receives one line per missing or unreadable sprite (may be null).
  SpriteCache(SDL_Renderer* renderer, std::filesystem::path dir, std::ostream* log);
  ~SpriteCache();
  SpriteCache(const SpriteCache&) = delete;
  SpriteCache& operator=(const SpriteCache&) = delete;

  // The sprite with at least `pixelsPerUnit` texture pixels per SVG unit.
  // A texture is only ever rasterised again to grow (by a quarter at least),
  // so a sprite that pulses in size does not re-rasterise every frame.
  // `growBehind`: a texture there is grows on the worker thread whatever its
  // size, serving stretched meanwhile (world art while the camera zooms).
  const SpriteTexture& get(const std::string& name, float pixelsPerUnit, bool growBehind = false);
  // The sprite sharp at w x h output pixels when stretched to that box.
  const SpriteTexture& getForSize(const std::string& name, float w, float h, bool growBehind = false);
  // Has the sprite rasterised at `pixelsPerUnit` on a worker thread, ready for
  // its first get at that scale; nothing when it is missing or already there.
  void prepare(const std::string& name, float pixelsPerUnit);
  // The same for the size it is shown at.
  void prepareForSize(const std::string& name, float w, float h);
  // Makes textures of sprites prepared ahead until `until`, so their first
  // frame need not; true while some are left.
  bool adoptSome(std::chrono::steady_clock::time_point until);
  // Waits for everything asked to be prepared (tests and benchmarks).
  void finishPreparing();
  // Called once per drawn frame: large art not asked for in a while (the
  // title's backdrop once the gym shows) lets go of its pixels; it is
  // rasterised again, to the same pixels, if it is shown again.
  void endFrame();
  // The sprite as last rasterised, or null when it never was.
  const SpriteTexture* peek(const std::string& name) const;
  // The SVG's own size and insets without rasterising it; false for a missing sprite.
  bool describe(const std::string& name, SpriteInfo& out);
  bool exists(const std::string& name) const;
  const std::set<std::string>& missingNames() const { return missing_; }
  int rasterisations() const { return rasterisations_; }
  // Some sprite was drawn from a smaller texture while its grown one is on the
  // worker: the screen needs one more frame once it is there, still or not.
  bool growing() const { return growing_ > 0; }
  // Pixels of the textures kept, and of sprites prepared and not yet taken.
  size_t pixels() const;
  size_t preparedPixels() const { return preparer_ ? preparer_->pixelsWaiting() : 0; }
  const std::filesystem::path& dir() const { return dir_; }

  // The sprite folder: $IRONARM_ASSETS/sprites when set, else the built-in assets folder's.
  static std::filesystem::path defaultDir();

 private:
  static constexpr uint64_t kNoFrame = ~uint64_t{0};
  struct Entry {
    SpriteTexture sprite;
    TexturePtr owned;
    SurfacePtr pixels;
    std::string svg;  // the file text, kept for growing
    bool frozen = false;
    bool opaque = false;    // rasterised once with no see-through pixel: stays so at every size
    uint64_t lastUsed = 0;  // the drawn frame it was last asked for
    std::string growing;    // the larger size on its way from the worker thread, if any
    uint64_t growAsked = kNoFrame;  // the frame it was asked for in
  };
  Entry& load(const std::string& name);
  SliceInsets sliceOf(const std::string& name);
  void rasterise(Entry& e, const std::string& name, float pixelsPerUnit);
  // Asks the worker for a larger texture, and installs it once it is there.
  void growLater(Entry& e, const std::string& name, float pixelsPerUnit);
  // Makes the entry's texture from pixels rasterised for it.
  void install(Entry& e, const std::string& name, RasterisedSvg art);
  TiledTexture sharedPixelsTexture(SurfacePtr& pixels, AlphaTiles tiles);
  // The texture size rasterising at that scale gives.
  static void rasterSize(const Entry& e, float& pixelsPerUnit, int& w, int& h);
  const SpriteTexture& placeholder(const std::string& name);

  SDL_Renderer* renderer_;
  bool software_ = false;
  std::filesystem::path dir_;
  std::ostream* log_;
  std::unordered_map<std::string, Entry> entries_;  // never erased: an entry lets go of its pixels only
  int growing_ = 0;  // entries with a larger texture on its way
  std::set<std::string> missing_;
  std::unordered_map<std::string, SliceInsets> slices_;
  bool slicesRead_ = false;
  TexturePtr placeholderTex_;
  SpriteTexture placeholder_;
  int rasterisations_ = 0;
  uint64_t frame_ = 0;
  std::unique_ptr<ArtPreparer> preparer_;  // started on the first prepare
};

// The width and height an SVG declares (its width/height attributes, else its
// viewBox); false when the text has neither.
bool svgNaturalSize(const std::string& svg, float& width, float& height);


// The nine-slice column of the sprite table in the sprite folder's README.md
// ("28 all sides", "19 left/right, keep height", "stretch whole", "—"), by name.
std::unordered_map<std::string, SliceInsets> parseSliceTable(const std::string& readme);

}  // namespace frontend
