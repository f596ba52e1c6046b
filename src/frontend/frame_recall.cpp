/*
 * Stores pixels of drawn frames in 32-pixel cells and copies them back when a frame with the same
 * signature returns. restore is tried first; when it fails, the caller draws the frame and passes
 * it to keep. A clock advanced by restore dates each picture, which drives both expiry and
 * eviction. Only surfaces with four bytes per pixel are handled, and a change of size or format
 * drops everything.
 */
#include "frontend/frame_recall.h"

#include <algorithm>
#include <cstring>

#include "frontend/rects.h"

namespace frontend {

namespace {

// The pitch counts bytes, so the row is stepped in bytes before the cast and x in pixels after it.
uint32_t* row(const SDL_Surface& s, int x, int y) {
  return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s.pixels) + static_cast<ptrdiff_t>(y) * s.pitch) + x;
}

}  // namespace

void FrameRecall::fit(const SDL_Surface& screen) {
  if (screen.w == w_ && screen.h == h_ && screen.format->format == format_) return;
  forget();
  w_ = screen.w, h_ = screen.h, format_ = screen.format->format;
  // Rounded up, so a partial cell at the edge counts: 1080 pixels across make 34 columns, the last
  // 24 wide.
  cols_ = (w_ + kCell - 1) / kCell, rows_ = (h_ + kCell - 1) / kCell;
}

void FrameRecall::forget() {
  pictures_.clear();
  std::fill(std::begin(seen_), std::end(seen_), 0);
}

FrameRecall::Picture* FrameRecall::find(uint64_t sig) {
  for (Picture& p : pictures_)
    if (p.sig == sig) return &p;
  return nullptr;
}

bool FrameRecall::seenLately(uint64_t sig) const { return std::find(std::begin(seen_), std::end(seen_), sig) != std::end(seen_); }

// Counts capacity rather than size, since that is the memory actually held.
size_t FrameRecall::bytesOf(const Picture& p) {
  size_t n = p.bands.capacity() * sizeof(Band);
  for (const Band& b : p.bands) n += b.pixels.capacity() * sizeof(uint32_t) + b.rank.capacity() * sizeof(int16_t);
  return n;
}

size_t FrameRecall::bytes() const {
  size_t n = 0;
  for (const Picture& p : pictures_) n += bytesOf(p);
  return n;
}

bool FrameRecall::restore(uint64_t sig, const std::vector<SDL_Rect>& damaged, SDL_Surface& screen) {
  if (screen.w != w_ || screen.h != h_ || screen.format->format != format_ || screen.format->BytesPerPixel != 4) return false;
  // Counted even when no picture is found, because staleness is measured in these ticks.
  ++clock_;
  Picture* p = find(sig);
  if (!p || damaged.empty()) return false;
  const SDL_Rect all{0, 0, w_, h_};
  // A full check before any copying: one cell not kept fails the call while the screen is still
  // untouched.
  for (const SDL_Rect& r : damaged) {
    const SDL_Rect d = meet(r, all);
    for (int cy = d.y / kCell; d.w > 0 && d.h > 0 && cy <= (d.y + d.h - 1) / kCell; ++cy) {
      const Band& b = p->bands[cy];
      for (int cx = d.x / kCell; cx <= (d.x + d.w - 1) / kCell; ++cx)
        if (b.rank.empty() || b.rank[cx] < 0) return false;
    }
  }
  // Every cell of the damage is kept: a damaged row across a band is one run.
  for (const SDL_Rect& r : damaged) {
    const SDL_Rect d = meet(r, all);
    for (int cy = d.y / kCell; d.w > 0 && d.h > 0 && cy <= (d.y + d.h - 1) / kCell; ++cy) {
      const Band& b = p->bands[cy];
      const int stride = b.kept * kCell, cx0 = d.x / kCell;
      const int y0 = std::max(d.y, cy * kCell), y1 = std::min(d.y + d.h, cy * kCell + kCell);
      // Points at the band's first row; the loop adds the rows. With d.x 70 the cell is 2 and the
      // offset 6, so at rank 1 the copy starts at pixel 38. Neighbouring kept cells have
      // neighbouring ranks, so one copy may cross them.
      const uint32_t* from = &b.pixels[static_cast<size_t>(b.rank[cx0]) * kCell + (d.x - cx0 * kCell)];
      for (int y = y0; y < y1; ++y)
        std::memcpy(row(screen, d.x, y), from + static_cast<ptrdiff_t>(y - cy * kCell) * stride, d.w * sizeof(uint32_t));
    }
  }
  p->used = clock_;
  return true;
}

// Evicts until the new bytes fit. It gives up when only the picture of `keep` is left, and those
// erased by then stay erased.
bool FrameRecall::makeRoom(size_t more, uint64_t keep) {
  while (bytes() + more > budget_) {
    auto oldest = pictures_.end();
    for (auto it = pictures_.begin(); it != pictures_.end(); ++it)
      if (it->sig != keep && (oldest == pictures_.end() || it->used < oldest->used)) oldest = it;
    if (oldest == pictures_.end()) return false;
    pictures_.erase(oldest);
  }
  return true;
}

void FrameRecall::keep(uint64_t sig, const std::vector<SDL_Rect>& damaged, const SDL_Surface& screen) {
  if (screen.format->BytesPerPixel != 4) return;
  fit(screen);
  std::erase_if(pictures_, [&](const Picture& p) { return p.used + kStale < clock_; });
  // Asked before the signature is entered below, or every frame would count as seen. A first
  // sighting is thus only noted, and pixels are stored from the second.
  const bool seen = seenLately(sig);
  seen_[seenNext_] = sig;
  seenNext_ = (seenNext_ + 1) % kSeen;
  Picture* p = find(sig);
  if (!p && !seen) return;
  // The cells wanted: those kept already and the damage's.
  std::vector<char> want(static_cast<size_t>(cols_) * rows_, 0);
  if (p)
    for (int cy = 0; cy < rows_; ++cy)
      for (int cx = 0; cx < cols_ && !p->bands[cy].rank.empty(); ++cx) want[cy * cols_ + cx] = p->bands[cy].rank[cx] >= 0;
  long added = 0;
  const SDL_Rect all{0, 0, w_, h_};
  for (const SDL_Rect& r : damaged) {
    const SDL_Rect d = meet(r, all);
    for (int cy = d.y / kCell; d.w > 0 && d.h > 0 && cy <= (d.y + d.h - 1) / kCell; ++cy)
      for (int cx = d.x / kCell; cx <= (d.x + d.w - 1) / kCell; ++cx) {
        added += !want[cy * cols_ + cx];
        want[cy * cols_ + cx] = 1;
      }
  }
  if (added == 0) return;
  // Each added cell costs 32 x 32 x 4 = 4096 bytes; a new picture also pays for its bands and rank
  // tables.
  const size_t more = static_cast<size_t>(added) * kCell * kCell * sizeof(uint32_t) +
                      (p ? 0 : static_cast<size_t>(rows_) * (sizeof(Band) + cols_ * sizeof(int16_t)));
  // Erasing a picture moves the others: this one is found again afterwards.
  if (!makeRoom(more, sig)) return;
  p = find(sig);
  if (!p) {
    p = &pictures_.emplace_back();
    p->sig = sig;
    p->bands.resize(rows_);
  }
  // A band that gains cells is taken anew from the screen, which shows this
  // very frame everywhere now.
  for (int cy = 0; cy < rows_; ++cy) {
    Band& b = p->bands[cy];
    int kept = 0;
    bool grows = false;
    for (int cx = 0; cx < cols_; ++cx) {
      kept += want[cy * cols_ + cx];
      grows = grows || (want[cy * cols_ + cx] && (b.rank.empty() || b.rank[cx] < 0));
    }
    // A band without new cells keeps its pixels and ranks as they are.
    if (!grows) continue;
    b.rank.assign(cols_, -1);
    b.kept = kept;
    b.pixels = std::vector<uint32_t>(static_cast<size_t>(kept) * kCell * kCell);
    // The last band may be cut short: at height 1000, band 31 starts at 992 and has 8 rows to
    // copy.
    const int stride = kept * kCell, h = std::min(kCell, h_ - cy * kCell);
    // Copies each run of wanted cells together. Wanted 0 1 1 0 1 gives ranks -1 0 1 -1 2 and two
    // copies per pixel row.
    for (int cx = 0, at = 0; cx < cols_;) {
      if (!want[cy * cols_ + cx]) {
        ++cx;
        continue;
      }
      int end = cx;
      while (end < cols_ && want[cy * cols_ + end]) b.rank[end] = static_cast<int16_t>(at + end - cx), ++end;
      // Clipped to the screen width, so a partial last column does not read past the row.
      const int x0 = cx * kCell, w = std::min(end * kCell, w_) - x0;
      for (int y = 0; y < h; ++y)
        std::memcpy(&b.pixels[static_cast<size_t>(y) * stride + at * kCell], row(screen, x0, cy * kCell + y), w * sizeof(uint32_t));
      at += end - cx;
      cx = end;
    }
  }
  p->used = clock_;
}

}  // namespace frontend
