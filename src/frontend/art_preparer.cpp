/*
 * Draws SVG text into ARGB surfaces, either directly or on one worker thread fed by a queue. A job
 * moves from queue_ through working_ to done_, and take, takeAny or ready then moves its pixels
 * out. One mutex guards all of this state, and the worker releases it while drawing. wake_ signals
 * new work or the stop; idle_ signals that a job has ended.
 */
#include "frontend/art_preparer.h"

#include <SDL_image.h>

namespace frontend {

RasterisedSvg rasteriseSvg(const std::string& svg, int w, int h, bool opaque) {
  RasterisedSvg out;
  SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
  SDL_Surface* s = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
  if (rw) SDL_RWclose(rw);
  if (!s) return out;
  // In the screen's own layout (ARGB), so a copy is a plain copy with no swizzle.
  out.pixels.reset(s->format->format == SDL_PIXELFORMAT_ARGB8888 ? s : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0));
  // Also frees the source when the conversion failed, since the handle is then null.
  if (out.pixels.get() != s) SDL_FreeSurface(s);
  if (out.pixels) out.tiles = AlphaTiles::measure(out.pixels.get(), true);
  // A pixel 0x80402010 becomes 0xFF402010, while fully clear ones stay clear; the tiles are then
  // measured again because the alpha has changed.
  if (opaque && out.pixels && !out.tiles.allSolid()) {
    SDL_Surface* p = out.pixels.get();
    for (int y = 0; y < p->h; ++y) {
      auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(p->pixels) + static_cast<size_t>(y) * p->pitch);
      for (int x = 0; x < p->w; ++x)
        if (row[x] >> 24) row[x] |= 0xFF000000u;
    }
    out.tiles = AlphaTiles::measure(p, true);
  }
  return out;
}

// worker_ is the last member declared, so the mutex, conditions and queue exist before run()
// starts.
ArtPreparer::ArtPreparer() : worker_([this] { run(); }) {}

ArtPreparer::~ArtPreparer() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
    queue_.clear();
  }
  wake_.notify_all();
  worker_.join();
}

void ArtPreparer::add(const std::string& name, const std::string& svg, int w, int h, bool opaque) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Keyed by name alone: a second size is ignored until the first request is handed over.
    if (!asked_.emplace(name, true).second) return;
    queue_.push_back({name, svg, w, h, opaque});
  }
  wake_.notify_one();
}

bool ArtPreparer::take(const std::string& name, int w, int h, RasterisedSvg& out) {
  std::unique_lock<std::mutex> lock(mutex_);
  // Being rasterised right now: waiting costs less than starting again.
  idle_.wait(lock, [&] { return working_ != name; });
  // Handed over either way: a texture let go of later may be asked for again.
  asked_.erase(name);
  auto it = done_.find(name);
  if (it == done_.end()) {
    // Still queued: it is rasterised on the spot instead, so the worker need not.
    for (auto q = queue_.begin(); q != queue_.end(); ++q)
      if (q->name == name) {
        queue_.erase(q);
        break;
      }
    return false;
  }
  // A result of another size is discarded: art made at 64x64 but wanted at 65x64 takes 4096 off
  // waiting_ and returns false.
  const bool fits = it->second.w == w && it->second.h == h && it->second.art.pixels;
  if (it->second.art.pixels) waiting_ -= static_cast<size_t>(it->second.w) * it->second.h;
  if (fits) out = std::move(it->second.art);
  done_.erase(it);
  return fits;
}

bool ArtPreparer::takeAny(std::string& name, RasterisedSvg& out) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto it = done_.begin(); it != done_.end();) {
    if (later_.count(it->first)) {
      ++it;
      continue;
    }
    if (!it->second.art.pixels) {
      // A failed drawing is dropped but stays in asked_, so add won't queue it again until take
      // clears the name.
      it = done_.erase(it);
      continue;
    }
    waiting_ -= static_cast<size_t>(it->second.w) * it->second.h;
    name = it->first;
    asked_.erase(name);
    out = std::move(it->second.art);
    done_.erase(it);
    return true;
  }
  return false;
}

void ArtPreparer::addLater(const std::string& key, const std::string& svg, int w, int h, bool opaque) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!later_.insert(key).second) return;
    asked_.emplace(key, true);
    queue_.push_back({key, svg, w, h, opaque});
  }
  wake_.notify_one();
}

// True means the job ended, not that it succeeded: out.pixels is null when the drawing failed.
bool ArtPreparer::ready(const std::string& key, RasterisedSvg& out) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = done_.find(key);
  if (it == done_.end()) return false;
  if (it->second.art.pixels) waiting_ -= static_cast<size_t>(it->second.w) * it->second.h;
  out = std::move(it->second.art);
  done_.erase(it);
  later_.erase(key);
  asked_.erase(key);
  return true;
}

void ArtPreparer::finish() {
  std::unique_lock<std::mutex> lock(mutex_);
  // An empty queue is not enough, as the last job leaves it before being drawn.
  idle_.wait(lock, [this] { return queue_.empty() && working_.empty(); });
}

size_t ArtPreparer::pixelsWaiting() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return waiting_;
}

void ArtPreparer::run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
    if (stop_) return;
    Job job = std::move(queue_.front());
    queue_.pop_front();
    // Set under the same lock as the pop, so take never finds a job in neither place.
    working_ = job.name;
    lock.unlock();
    RasterisedSvg art = rasteriseSvg(job.svg, job.w, job.h, job.opaque);
    lock.lock();
    working_.clear();
    if (art.pixels) waiting_ += static_cast<size_t>(job.w) * job.h;
    done_[job.name] = {job.w, job.h, std::move(art)};
    idle_.notify_all();
  }
}

}  // namespace frontend
