#pragma once
// Sprites rasterised ahead of their first use on a worker thread, so the
// first frame that shows them only turns the pixels into a texture: the gym's
// art while the title shows, a scene's hidden panels while it runs. A result
// is taken only at the exact size it was asked for, so a prepared sprite
// draws the same pixels as one rasterised on the spot.
#include <SDL.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "frontend/alpha_tiles.h"
#include "frontend/sdl_handles.h"

namespace frontend {

// One sprite's pixels at a given size, as the sprite cache keeps them.
struct RasterisedSvg {
  SurfacePtr pixels;  // ARGB8888
  AlphaTiles tiles;
};

// The SVG text drawn at w x h pixels (ARGB8888, its tiles measured); no
// pixels when it cannot be drawn. `opaque`: the art has no see-through pixel
// at its own size (a backdrop), so the part-covered pixels where two of its
// shapes meet off the pixel grid at other sizes are made solid, as they are
// at its own size.
RasterisedSvg rasteriseSvg(const std::string& svg, int w, int h, bool opaque = false);

class ArtPreparer {
 public:
  ArtPreparer();
  ~ArtPreparer();
  ArtPreparer(const ArtPreparer&) = delete;
  ArtPreparer& operator=(const ArtPreparer&) = delete;

  // Queues `name` at w x h (its SVG text given); nothing when already asked for.
  void add(const std::string& name, const std::string& svg, int w, int h, bool opaque = false);
  // The prepared pixels of `name` at exactly w x h; false when there are none
  // (not asked for, another size, or not done yet: then it is left to the caller).
  bool take(const std::string& name, int w, int h, RasterisedSvg& out);
  // Any one prepared sprite, to make its texture while there is time; false when none is done.
  // Jobs queued with addLater are left to `ready`.
  bool takeAny(std::string& name, RasterisedSvg& out);
  // A job of its own for `key` (several sizes of one sprite may be asked for
  // over time), looked for with `ready` without waiting for it.
  void addLater(const std::string& key, const std::string& svg, int w, int h, bool opaque = false);
  // The pixels of an addLater job once they are done; false while it runs or waits.
  bool ready(const std::string& key, RasterisedSvg& out);
  // Blocks until the queue is empty (tests and benchmarks).
  void finish();
  // Pixels prepared and not yet taken.
  size_t pixelsWaiting() const;

 private:
  struct Job {
    std::string name, svg;
    int w = 0, h = 0;
    bool opaque = false;
  };
  struct Done {
    int w = 0, h = 0;
    RasterisedSvg art;
  };
  void run();

  mutable std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<Job> queue_;
  std::unordered_map<std::string, Done> done_;
  std::unordered_map<std::string, bool> asked_;  // every name queued and not yet handed over
  std::unordered_set<std::string> later_;         // the addLater jobs not yet taken
  std::string working_;  // the name being rasterised now
  size_t waiting_ = 0;
  bool stop_ = false;
  std::thread worker_;
};

}  // namespace frontend
