#include "frontend/draw_list.h"

#include "frontend/hash_mix.h"
#include "frontend/rects.h"
#include "frontend/sdl_handles.h"
#include "frontend/soft_blit.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace frontend {

namespace {

thread_local DrawList* gRecording = nullptr;
// Textures let go of between the start of a recording and the end of its run.
thread_local bool gHolding = false;
thread_local std::vector<SDL_Texture*> gHeld;
// The look of the copy being recorded (gfx::copyLooking).
thread_local uint64_t gLook = 0;

void releaseHeld() {
  gHolding = false;
  for (SDL_Texture* t : gHeld) SDL_DestroyTexture(t);
  gHeld.clear();
}
std::atomic<uintptr_t> gSerials{0};

uintptr_t serialOf(SDL_Texture* t) {
  if (!t) return 0;
  void* u = SDL_GetTextureUserData(t);
  if (!u) {
    u = reinterpret_cast<void*>(++gSerials);
    SDL_SetTextureUserData(t, u);
  }
  return reinterpret_cast<uintptr_t>(u);
}

inline uint64_t bits(float f) { return std::bit_cast<uint32_t>(f); }
inline uint64_t bits(double d) { return std::bit_cast<uint64_t>(d); }


// Damage is kept on a grid of square cells, then read back as rectangles: runs
// of cells along a row, stacked while the rows below run the same. Far apart
// changes stay apart, and the tiles of a turned arm become a few rectangles.
class DamageGrid {
 public:
  static constexpr int kCell = 32;
  explicit DamageGrid(SDL_Rect output)
      : out_(output), cols_((output.w + kCell - 1) / kCell), rows_((output.h + kCell - 1) / kCell),
        cells_(static_cast<size_t>(cols_) * rows_, 0) {}
  void mark(const SDL_Rect& b) {
    const SDL_Rect r = meet(b, out_);
    if (r.w <= 0 || r.h <= 0) return;
    const int c0 = (r.x - out_.x) / kCell, c1 = (r.x - out_.x + r.w - 1) / kCell;
    const int r0 = (r.y - out_.y) / kCell, r1 = (r.y - out_.y + r.h - 1) / kCell;
    for (int row = r0; row <= r1; ++row)
      std::fill_n(cells_.begin() + static_cast<long>(row) * cols_ + c0, c1 - c0 + 1, 1);
  }
  std::vector<SDL_Rect> rects() const {
    std::vector<SDL_Rect> done, open;  // open: reaching down to the row above
    for (int row = 0; row <= rows_; ++row) {
      std::vector<SDL_Rect> runs;
      for (int c = 0; row < rows_ && c < cols_;) {
        if (!cells_[static_cast<size_t>(row) * cols_ + c]) {
          ++c;
          continue;
        }
        int e = c;
        while (e < cols_ && cells_[static_cast<size_t>(row) * cols_ + e]) ++e;
        runs.push_back({c, row, e - c, 1});
        c = e;
      }
      std::vector<SDL_Rect> next;
      for (SDL_Rect run : runs) {
        auto same = std::find_if(open.begin(), open.end(), [&](const SDL_Rect& o) { return o.x == run.x && o.w == run.w; });
        if (same != open.end()) {
          run = {same->x, same->y, same->w, same->h + 1};
          open.erase(same);
        }
        next.push_back(run);
      }
      done.insert(done.end(), open.begin(), open.end());
      open = std::move(next);
    }
    for (SDL_Rect& d : done)
      d = meet({out_.x + d.x * kCell, out_.y + d.y * kCell, d.w * kCell, d.h * kCell}, out_);
    return done;
  }

 private:
  SDL_Rect out_;
  int cols_, rows_;
  std::vector<uint8_t> cells_;
};

}  // namespace

void releaseTexture(SDL_Texture* t) {
  if (!t) return;
  if (gHolding) gHeld.push_back(t);
  else SDL_DestroyTexture(t);
}

void textureChanged(SDL_Texture* t) {
  if (t) SDL_SetTextureUserData(t, reinterpret_cast<void*>(++gSerials));
}

DrawList* DrawList::recording(SDL_Renderer* r) { return gRecording && gRecording->renderer_ == r ? gRecording : nullptr; }

void DrawList::begin(SDL_Renderer* r) {
  clear();
  renderer_ = r;
  forImage_ = false;
  // A list recorded and run while another records (a layer drawn into its
  // own image within the frame) hands the recording back when it ends.
  outer_ = gRecording != this ? gRecording : nullptr;
  gRecording = this;
  gHolding = true;
}

void DrawList::end() {
  if (gRecording == this) gRecording = outer_;
  outer_ = nullptr;
}

void DrawList::clear() {
  ops_.clear();
  vertices_.clear();
  indices_.clear();
}

DrawList::Op& DrawList::add(Kind kind, SDL_Texture* t) {
  Op& op = ops_.emplace_back();
  op.kind = kind;
  op.tex = t;
  op.look = gLook;
  gLook = 0;
  if (t) {
    op.serial = serialOf(t);
    SDL_GetTextureColorMod(t, &op.r, &op.g, &op.b);
    SDL_GetTextureAlphaMod(t, &op.a);
    SDL_GetTextureBlendMode(t, &op.blend);
    SDL_GetTextureScaleMode(t, &op.scale);
  } else {
    SDL_GetRenderDrawColor(renderer_, &op.r, &op.g, &op.b, &op.a);
    SDL_GetRenderDrawBlendMode(renderer_, &op.blend);
  }
  op.clipped = SDL_RenderIsClipEnabled(renderer_) == SDL_TRUE;
  if (op.clipped) SDL_RenderGetClipRect(renderer_, &op.clip);
  return op;
}

// The pixels a call can touch: its reach rounded outwards, within its clip.
void DrawList::finish(Op& op, SDL_FRect reach) {
  const int x0 = static_cast<int>(std::floor(reach.x)) - 1, y0 = static_cast<int>(std::floor(reach.y)) - 1;
  const int x1 = static_cast<int>(std::ceil(reach.x + reach.w)) + 1, y1 = static_cast<int>(std::ceil(reach.y + reach.h)) + 1;
  op.bounds = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  if (op.clipped) op.bounds = meet(op.bounds, op.clip);
  uint64_t h = op.look ? hashMix(op.kind, op.look) : hashMix(hashMix(op.kind, reinterpret_cast<uintptr_t>(op.tex)), op.serial);
  h = hashMix(h, (static_cast<uint64_t>(op.r) << 24) | (op.g << 16) | (op.b << 8) | op.a);
  h = hashMix(h, static_cast<uint64_t>(op.blend) | (static_cast<uint64_t>(op.flip) << 32) | (op.hasSrc ? 1ULL << 40 : 0) |
                    (static_cast<uint64_t>(op.scale) << 48));
  h = hashMix(h, op.hasSrc ? packRect(op.src) : 0);
  h = hashMix(h, op.clipped ? packRect(op.clip) | 1 : 0);
  h = hashMix(h, bits(op.dst.x) | (bits(op.dst.y) << 32));
  h = hashMix(h, bits(op.dst.w) | (bits(op.dst.h) << 32));
  h = hashMix(h, bits(op.angle));
  h = hashMix(h, bits(op.centre.x) | (bits(op.centre.y) << 32));
  for (uint32_t i = 0; i < op.vertexCount; ++i) {
    const SDL_Vertex& v = vertices_[op.firstVertex + i];
    h = hashMix(h, bits(v.position.x) | (bits(v.position.y) << 32));
    h = hashMix(h, bits(v.tex_coord.x) | (bits(v.tex_coord.y) << 32));
    uint32_t c;
    std::memcpy(&c, &v.color, sizeof c);
    h = hashMix(h, c);
  }
  for (uint32_t i = 0; i < op.indexCount; ++i) h = hashMix(h, static_cast<uint32_t>(indices_[op.firstIndex + i]));
  op.hash = h;
}

namespace {

// Whole pixels surely inside `f` however the renderer rounds it, within the call's clip.
SDL_Rect innerPixels(const SDL_FRect& f, const DrawList::Op& op) {
  const int x0 = static_cast<int>(std::ceil(f.x)), y0 = static_cast<int>(std::ceil(f.y));
  const int x1 = std::min(static_cast<int>(std::floor(f.x + f.w)), static_cast<int>(f.x) + static_cast<int>(f.w));
  const int y1 = std::min(static_cast<int>(std::floor(f.y + f.h)), static_cast<int>(f.y) + static_cast<int>(f.h));
  SDL_Rect r{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  return op.clipped ? meet(r, op.clip) : r;
}

// The part of a stretched copy inside the clip and the image: the box as the
// software renderer truncates it, cut there, and the source cut to match (to
// the nearest texel). The cut depends on the call alone, never on the damage,
// so a damaged frame and a whole one stretch alike. False: nothing to cut.
bool cutToView(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* src, const SDL_FRect& dst, SDL_Rect& cutSrc,
               SDL_FRect& cutDst) {
  SDL_Rect s{0, 0, 0, 0};
  if (src) s = *src;
  else if (SDL_QueryTexture(t, nullptr, nullptr, &s.w, &s.h) != 0) return false;
  const SDL_Rect box{static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(dst.w), static_cast<int>(dst.h)};
  if (box.w <= 0 || box.h <= 0 || s.w <= 0 || s.h <= 0 || (box.w == s.w && box.h == s.h)) return false;
  SDL_Rect view{0, 0, 0, 0};
  if (SDL_GetRendererOutputSize(r, &view.w, &view.h) != 0 || SDL_GetRenderTarget(r)) return false;
  if (box.x >= 0 && box.y >= 0 && box.x + box.w <= view.w && box.y + box.h <= view.h && SDL_RenderIsClipEnabled(r) != SDL_TRUE)
    return false;
  float sx = 1, sy = 1;
  SDL_RenderGetScale(r, &sx, &sy);
  SDL_Rect port;
  SDL_RenderGetViewport(r, &port);
  if (sx != 1 || sy != 1 || port.x != 0 || port.y != 0) return false;
  if (SDL_RenderIsClipEnabled(r) == SDL_TRUE) {
    SDL_Rect clip;
    SDL_RenderGetClipRect(r, &clip);
    view = meet(view, clip);
  }
  const SDL_Rect v = meet(box, view);
  if (v.w <= 0 || v.h <= 0 || contains(v, box)) return false;
  const double kx = static_cast<double>(s.w) / box.w, ky = static_cast<double>(s.h) / box.h;
  const int x0 = static_cast<int>(std::lround(s.x + (v.x - box.x) * kx));
  const int x1 = static_cast<int>(std::lround(s.x + (v.x + v.w - box.x) * kx));
  const int y0 = static_cast<int>(std::lround(s.y + (v.y - box.y) * ky));
  const int y1 = static_cast<int>(std::lround(s.y + (v.y + v.h - box.y) * ky));
  cutSrc = {x0, y0, std::max(1, std::min(x1, s.x + s.w) - x0), std::max(1, std::min(y1, s.y + s.h) - y0)};
  cutDst = {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.w), static_cast<float>(v.h)};
  return true;
}

}  // namespace

namespace gfx {

void copy(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* src, const SDL_Rect* dst) {
  if (!dst) {
    SDL_RenderCopy(r, t, src, dst);
    return;
  }
  const SDL_FRect f{static_cast<float>(dst->x), static_cast<float>(dst->y), static_cast<float>(dst->w),
                    static_cast<float>(dst->h)};
  copyF(r, t, src, &f);
}

void copyLooking(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* src, const SDL_Rect* dst, uint64_t look) {
  gLook = DrawList::isRecording(r) ? look : 0;
  copy(r, t, src, dst);
  gLook = 0;
}

void copyF(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* src, const SDL_FRect* dst) {
  // A stretched copy reaching out of the image (a backdrop under the zoomed
  // fight camera) is cut to what shows first: SDL would stretch all of it on
  // a scratch image.
  SDL_Rect cutSrc;
  SDL_FRect cutDst;
  DrawList* list = DrawList::recording(r);
  if (t && dst && !(list && list->forImage_) && cutToView(r, t, src, *dst, cutSrc, cutDst)) {
    src = &cutSrc;
    dst = &cutDst;
  }
  if (!list || !dst || !t) {
    SDL_RenderCopyF(r, t, src, dst);
    return;
  }
  DrawList::Op& op = list->add(DrawList::Copy, t);
  op.hasSrc = src != nullptr;
  int sw = 0, sh = 0;
  if (src) {
    op.src = *src;
    sw = src->w, sh = src->h;
  } else {
    SDL_QueryTexture(t, nullptr, nullptr, &sw, &sh);
  }
  op.dst = *dst;
  // The software renderer truncates the box; at the art's own size a copy is
  // a plain blit, which a clip cuts without moving a pixel.
  op.exact = static_cast<int>(dst->w) == sw && static_cast<int>(dst->h) == sh;
  list->finish(op, *dst);
  // Such a copy touches its truncated box and nothing round it.
  if (op.exact) {
    const SDL_Rect box{static_cast<int>(dst->x), static_cast<int>(dst->y), sw, sh};
    op.bounds = op.clipped ? meet(box, op.clip) : box;
  }
  // A plain copy at its own size replaces what it covers.
  if (op.exact && op.blend == SDL_BLENDMODE_NONE) op.cover = innerPixels(*dst, op);
}

void copyExF(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* src, const SDL_FRect* dst, double angle,
             const SDL_FPoint* centre, SDL_RendererFlip flip) {
  DrawList* list = DrawList::recording(r);
  if (!list || !dst || !t) {
    SDL_RenderCopyExF(r, t, src, dst, angle, centre, flip);
    return;
  }
  DrawList::Op& op = list->add(DrawList::CopyEx, t);
  op.hasSrc = src != nullptr;
  if (src) op.src = *src;
  op.dst = *dst;
  op.angle = angle;
  op.centre = centre ? *centre : SDL_FPoint{dst->w / 2, dst->h / 2};
  op.flip = flip;
  // Turned copies are made whole on a scratch image, then blitted: a clip cuts them exactly.
  // The turned box's corners about the centre.
  const double rad = angle * M_PI / 180, cs = std::cos(rad), sn = std::sin(rad);
  const double cx = dst->x + op.centre.x, cy = dst->y + op.centre.y;
  double x0 = 1e30, y0 = 1e30, x1 = -1e30, y1 = -1e30;
  for (double px : {static_cast<double>(dst->x), static_cast<double>(dst->x + dst->w)})
    for (double py : {static_cast<double>(dst->y), static_cast<double>(dst->y + dst->h)}) {
      const double tx = cx + (px - cx) * cs - (py - cy) * sn, ty = cy + (px - cx) * sn + (py - cy) * cs;
      x0 = std::min(x0, tx), y0 = std::min(y0, ty), x1 = std::max(x1, tx), y1 = std::max(y1, ty);
    }
  list->finish(op, SDL_FRect{static_cast<float>(x0) - 1, static_cast<float>(y0) - 1, static_cast<float>(x1 - x0) + 2,
                             static_cast<float>(y1 - y0) + 2});
}

void fillRectF(SDL_Renderer* r, const SDL_FRect* rect) {
  DrawList* list = DrawList::recording(r);
  if (!list || !rect) {
    SDL_RenderFillRectF(r, rect);
    return;
  }
  DrawList::Op& op = list->add(DrawList::Fill, nullptr);
  op.dst = *rect;
  list->finish(op, *rect);
  if (op.blend == SDL_BLENDMODE_NONE || (op.blend == SDL_BLENDMODE_BLEND && op.a == 255)) op.cover = innerPixels(*rect, op);
}

void geometry(SDL_Renderer* r, SDL_Texture* t, const SDL_Vertex* vertices, int count, const int* indices,
              int indexCount) {
  DrawList* list = DrawList::recording(r);
  if (!list || count <= 0) {
    SDL_RenderGeometry(r, t, vertices, count, indices, indexCount);
    return;
  }
  DrawList::Op& op = list->add(DrawList::Geometry, t);  // triangles are filled pixel by pixel: clips cut them exactly
  op.firstVertex = static_cast<uint32_t>(list->vertices_.size());
  op.vertexCount = static_cast<uint32_t>(count);
  list->vertices_.insert(list->vertices_.end(), vertices, vertices + count);
  op.firstIndex = static_cast<uint32_t>(list->indices_.size());
  op.indexCount = indices ? static_cast<uint32_t>(indexCount) : 0;
  if (indices) list->indices_.insert(list->indices_.end(), indices, indices + indexCount);
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (int i = 0; i < count; ++i) {
    x0 = std::min(x0, vertices[i].position.x), x1 = std::max(x1, vertices[i].position.x);
    y0 = std::min(y0, vertices[i].position.y), y1 = std::max(y1, vertices[i].position.y);
  }
  list->finish(op, SDL_FRect{x0, y0, x1 - x0, y1 - y0});
}

}  // namespace gfx

bool DrawList::same(const Op& a, const DrawList& other, const Op& b) const {
  if (a.look != b.look || (!a.look && (a.tex != b.tex || a.serial != b.serial))) return false;
  if (a.hash != b.hash || a.kind != b.kind || a.r != b.r || a.g != b.g ||
      a.b != b.b || a.a != b.a || a.blend != b.blend || a.scale != b.scale || a.flip != b.flip || a.hasSrc != b.hasSrc ||
      a.clipped != b.clipped || a.angle != b.angle || a.vertexCount != b.vertexCount || a.indexCount != b.indexCount)
    return false;
  if ((a.hasSrc && !SDL_RectEquals(&a.src, &b.src)) || (a.clipped && !SDL_RectEquals(&a.clip, &b.clip))) return false;
  if (std::memcmp(&a.dst, &b.dst, sizeof a.dst) != 0 || std::memcmp(&a.centre, &b.centre, sizeof a.centre) != 0)
    return false;
  if (a.vertexCount &&
      std::memcmp(&vertices_[a.firstVertex], &other.vertices_[b.firstVertex], a.vertexCount * sizeof(SDL_Vertex)) != 0)
    return false;
  return a.indexCount == 0 ||
         std::memcmp(&indices_[a.firstIndex], &other.indices_[b.firstIndex], a.indexCount * sizeof(int)) == 0;
}

bool DrawList::damage(const DrawList& previous, SDL_Rect output, std::vector<SDL_Rect>& out) const {
  // The last frame's calls by fingerprint: the first of each, the rest of it
  // chained in the order drawn, each tried once. The table and the chain are
  // kept from frame to frame, so that matching allocates nothing.
  const uint32_t n = static_cast<uint32_t>(previous.ops_.size());
  constexpr uint32_t kNone = ~0u;
  // An open table of at least twice as many slots as calls, probed in turn.
  std::vector<Matching::Slot>& table = matching_.table;
  const size_t slots = std::bit_ceil(std::max<size_t>(16, 2 * static_cast<size_t>(n)));
  table.assign(slots, Matching::Slot{0, kNone, false});
  const size_t mask = slots - 1;
  auto slotOf = [&](uint64_t hash) -> Matching::Slot& {
    size_t at = static_cast<size_t>(hash ^ (hash >> 29)) & mask;
    while (table[at].used && table[at].hash != hash) at = (at + 1) & mask;
    return table[at];
  };
  std::vector<uint32_t>& chain = matching_.chain;
  chain.assign(n, kNone);
  for (uint32_t i = n; i-- > 0;) {
    Matching::Slot& slot = slotOf(previous.ops_[i].hash);
    slot.hash = previous.ops_[i].hash;
    slot.used = true;
    chain[i] = slot.first;
    slot.first = i;
  }
  std::vector<char>& kept = matching_.kept;
  kept.assign(n, 0);
  long last = -1;
  DamageGrid grid(output);
  for (const Op& op : ops_) {
    bool matched = false;
    {
      uint32_t& next = slotOf(op.hash).first;  // the fingerprint's next call not yet tried
      while (next != kNone && !matched) {
        const uint32_t i = next;
        next = chain[i];
        if (!same(op, previous, previous.ops_[i])) continue;
        matched = true;
        kept[i] = 1;
        // Calls kept from the last frame in another order may overlap the other way round.
        if (static_cast<long>(i) < last) return false;
        last = i;
      }
    }
    if (!matched) grid.mark(op.bounds);
  }
  for (size_t i = 0; i < previous.ops_.size(); ++i)
    if (!kept[i]) grid.mark(previous.ops_[i].bounds);
  out = grid.rects();
  // A stretched copy cut by a clip may sample its art a pixel off:
  // one rectangle takes it whole, with every rectangle it reaches into.
  for (int round = 0;; ++round) {
    bool grew = false;
    for (const Op& op : ops_) {
      if (op.exact) continue;
      SDL_Rect b = meet(op.bounds, output);
      // Every rectangle reaching into it draws it cut: one holding it whole is
      // not enough while another cuts it (its rows would be drawn twice, unlike).
      bool cut = false;
      for (const SDL_Rect& d : out) cut = cut || (intersects(d, b) && !contains(d, b));
      if (!cut) continue;
      for (size_t i = 0; i < out.size();) {
        if (intersects(out[i], b)) {
          b = unite(b, out[i]);
          out.erase(out.begin() + static_cast<long>(i));
        } else {
          ++i;
        }
      }
      out.push_back(b);
      grew = true;
    }
    if (!grew) break;
    if (round == 8) return false;
  }
  long total = 0;
  for (const SDL_Rect& d : out) total += area(d);
  return total * 10 < area(output) * 7;  // most of the screen: one plain pass is cheaper
}

namespace {

bool plainFormat(Uint32 f) { return f == SDL_PIXELFORMAT_ARGB8888 || f == SDL_PIXELFORMAT_RGB888; }

// The image a software renderer draws on, when copies can go straight into
// it: a format the straight copies know, no scale and no viewport offset.
SDL_Surface* straightTarget(SDL_Renderer* r, SDL_Surface* screen, SDL_Rect output) {
  if (!screen || SDL_GetRenderTarget(r) || SDL_MUSTLOCK(screen) || !plainFormat(screen->format->format) || screen->w != output.w ||
      screen->h != output.h)
    return nullptr;
  float sx = 1, sy = 1;
  SDL_RenderGetScale(r, &sx, &sy);
  SDL_Rect port;
  SDL_RenderGetViewport(r, &port);
  return sx == 1 && sy == 1 && port.x == 0 && port.y == 0 ? screen : nullptr;
}

}  // namespace

namespace {

// A fill that replaces what it covers, in the pixel it leaves there.
bool solidFill(const DrawList::Op& op) {
  return op.kind == DrawList::Fill && (op.blend == SDL_BLENDMODE_NONE || (op.blend == SDL_BLENDMODE_BLEND && op.a == 255));
}

}  // namespace

bool DrawList::goesStraight(const Op& op, Uint32& format, int& tw, int& th) {
  if (solidFill(op)) return true;
  if (op.kind != Copy || !op.exact || (op.blend != SDL_BLENDMODE_NONE && op.blend != SDL_BLENDMODE_BLEND)) return false;
  int access = 0;
  // Streaming textures of the software renderer keep their pixels where a lock finds them.
  if (SDL_QueryTexture(op.tex, &format, &access, &tw, &th) != 0 || access != SDL_TEXTUREACCESS_STREAMING ||
      !plainFormat(format))
    return false;
  const SDL_Rect src = op.hasSrc ? op.src : SDL_Rect{0, 0, tw, th};
  return src.x >= 0 && src.y >= 0 && src.x + src.w <= tw && src.y + src.h <= th;
}

void DrawList::flushQueued() const {
  if (queued_) SDL_RenderFlush(renderer_);
  queued_ = false;
}

bool DrawList::copyStraight(const Op& op, const SDL_Rect* within) const {
  Uint32 format = 0;
  int tw = 0, th = 0;
  if (!goesStraight(op, format, tw, th)) return false;
  softblit::Pixels to{static_cast<uint32_t*>(screen_->pixels), screen_->pitch / 4, screen_->w, screen_->h,
                      screen_->format->format == SDL_PIXELFORMAT_ARGB8888};
  if (op.kind == Fill) {
    // The box as the software renderer truncates it, a pixel at the least.
    const SDL_Rect box{static_cast<int>(op.dst.x), static_cast<int>(op.dst.y), std::max(static_cast<int>(op.dst.w), 1),
                       std::max(static_cast<int>(op.dst.h), 1)};
    SDL_Rect v = meet(box, {0, 0, screen_->w, screen_->h});
    if (op.clipped) v = meet(v, op.clip);
    if (within) v = meet(v, *within);
    if (v.w <= 0 || v.h <= 0) return true;
    flushQueued();
    const uint32_t rgb = (static_cast<uint32_t>(op.r) << 16) | (op.g << 8) | op.b;
    const uint32_t a = op.blend == SDL_BLENDMODE_NONE ? op.a : 255;
    softblit::fill(to, v.x, v.y, v.w, v.h, to.alpha ? (a << 24) | rgb : rgb);
    ++straight_;
    return true;
  }
  const SDL_Rect src = op.hasSrc ? op.src : SDL_Rect{0, 0, tw, th};
  // Where the software renderer puts it: the box truncated, the clip, the damage.
  const SDL_Rect box{static_cast<int>(op.dst.x), static_cast<int>(op.dst.y), src.w, src.h};
  SDL_Rect v = meet(box, {0, 0, screen_->w, screen_->h});
  if (op.clipped) v = meet(v, op.clip);
  if (within) v = meet(v, *within);
  if (v.w <= 0 || v.h <= 0) return true;
  void* px = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(op.tex, nullptr, &px, &pitch) != 0) return false;
  flushQueued();
  const softblit::Pixels from{static_cast<uint32_t*>(px), pitch / 4, tw, th, format == SDL_PIXELFORMAT_ARGB8888};
  softblit::copy(from, src.x + v.x - box.x, src.y + v.y - box.y, to, v.x, v.y, v.w, v.h, {op.r, op.g, op.b, op.a},
                 op.blend == SDL_BLENDMODE_BLEND);
  SDL_UnlockTexture(op.tex);
  ++straight_;
  return true;
}

void DrawList::runOp(const Op& op, const SDL_Rect* within) const {
  if (screen_ && copyStraight(op, within)) return;
  if (straightOnly_) {  // SDL would draw on the renderer's own output
    missed_ = true;
    return;
  }
  queued_ = true;
  SDL_Rect clip{};
  const bool clipped = op.clipped || within;
  if (op.clipped) clip = op.clip;
  if (within) clip = op.clipped ? meet(op.clip, *within) : *within;
  if (clipped && (clip.w <= 0 || clip.h <= 0)) return;
  SDL_RenderSetClipRect(renderer_, clipped ? &clip : nullptr);
  if (op.tex) {
    SDL_SetTextureColorMod(op.tex, op.r, op.g, op.b);
    SDL_SetTextureAlphaMod(op.tex, op.a);
    SDL_SetTextureBlendMode(op.tex, op.blend);
    SDL_SetTextureScaleMode(op.tex, op.scale);
  }
  const SDL_Rect* src = op.hasSrc ? &op.src : nullptr;
  switch (op.kind) {
    case Copy: SDL_RenderCopyF(renderer_, op.tex, src, &op.dst); break;
    case CopyEx:
      SDL_RenderCopyExF(renderer_, op.tex, src, &op.dst, op.angle, &op.centre, static_cast<SDL_RendererFlip>(op.flip));
      break;
    case Fill:
      SDL_SetRenderDrawBlendMode(renderer_, op.blend);
      SDL_SetRenderDrawColor(renderer_, op.r, op.g, op.b, op.a);
      SDL_RenderFillRectF(renderer_, &op.dst);
      break;
    case Geometry:
      if (!op.tex) SDL_SetRenderDrawBlendMode(renderer_, op.blend);
      SDL_RenderGeometry(renderer_, op.tex, &vertices_[op.firstVertex], static_cast<int>(op.vertexCount),
                         op.indexCount ? &indices_[op.firstIndex] : nullptr, static_cast<int>(op.indexCount));
      break;
  }
}

size_t DrawList::firstVisible(const SDL_Rect& d) const {
  for (size_t i = ops_.size(); i-- > 0;)
    if (ops_[i].cover.w > 0 && contains(ops_[i].cover, d)) return i;
  return 0;
}

namespace {

// The parts of `r` outside `c`, added to `out` (at most four).
void cutAway(const SDL_Rect& r, const SDL_Rect& c, std::vector<SDL_Rect>& out) {
  const SDL_Rect m = meet(r, c);
  if (m.w <= 0 || m.h <= 0) {
    out.push_back(r);
    return;
  }
  if (m.y > r.y) out.push_back({r.x, r.y, r.w, m.y - r.y});
  if (m.y + m.h < r.y + r.h) out.push_back({r.x, m.y + m.h, r.w, r.y + r.h - m.y - m.h});
  if (m.x > r.x) out.push_back({r.x, m.y, m.x - r.x, m.h});
  if (m.x + m.w < r.x + r.w) out.push_back({m.x + m.w, m.y, r.x + r.w - m.x - m.w, m.h});
}

}  // namespace

int DrawList::runWithin(const SDL_Rect& d, const SDL_Rect* within) const {
  // The calls reaching into `d`, from the last that hides all of it.
  Culling& c = culling_;
  c.calls.clear();
  for (size_t i = firstVisible(d); i < ops_.size(); ++i)
    if (intersects(ops_[i].bounds, d)) c.calls.push_back(static_cast<uint32_t>(i));
  // From the top down: what each call still shows once the solid calls above
  // it have covered what they cover. A call cut by a clip exactly is drawn
  // only there; a stretched one whole, under the others as before.
  constexpr size_t kMostPieces = 12;
  c.covered.clear();
  c.pieces.clear();
  c.firstPiece.assign(c.calls.size() + 1, 0);
  for (size_t k = c.calls.size(); k-- > 0;) {
    const Op& op = ops_[c.calls[k]];
    c.firstPiece[k + 1] = static_cast<uint32_t>(c.pieces.size());  // pieces are kept top down, read back per call
    const size_t start = c.pieces.size();
    const SDL_Rect reach = meet(op.bounds, d);
    c.pieces.push_back(reach);
    for (size_t j = 0; op.exact && j < c.covered.size() && c.pieces.size() > start; ++j) {
      c.scratch.assign(c.pieces.begin() + static_cast<long>(start), c.pieces.end());
      c.pieces.resize(start);
      for (const SDL_Rect& p : c.scratch) cutAway(p, c.covered[j], c.pieces);
      if (c.pieces.size() - start > kMostPieces) {  // too fine to be worth it
        c.pieces.resize(start);
        c.pieces.push_back(reach);
        break;
      }
    }
    if (!op.exact) {
      c.pieces.resize(start);
      c.pieces.push_back(d);
    }
    c.firstPiece[k] = static_cast<uint32_t>(c.pieces.size());
    const SDL_Rect hides = meet(op.cover, d);
    if (op.cover.w > 0 && hides.w > 0 && hides.h > 0) c.covered.push_back(hides);
  }
  // Then drawn from the bottom up, each in its pieces.
  int calls = 0;
  for (size_t k = 0; k < c.calls.size(); ++k) {
    const Op& op = ops_[c.calls[k]];
    const uint32_t from = c.firstPiece[k + 1], to = c.firstPiece[k];
    for (uint32_t p = from; p < to; ++p) {
      const bool whole = !op.exact && within == nullptr;
      runOp(op, whole ? nullptr : &c.pieces[p]);
    }
    calls += to > from;
  }
  return calls;
}

uint64_t DrawList::signature() const {
  uint64_t h = ops_.size();
  for (const Op& op : ops_) h = hashMix(h, op.hash);
  return h | 1;  // never 0, which stands for none
}

bool DrawList::runOnImage(const DrawList* previous, SDL_Surface& image, DamageStats& st) {
  const SDL_Rect output{0, 0, image.w, image.h};
  if (!straightTarget(renderer_, &image, output)) return false;
  Uint32 format;
  int tw, th;
  for (const Op& op : ops_)
    if (!goesStraight(op, format, tw, th)) return false;
  straightOnly_ = true;
  st = run(previous, output, &image);
  straightOnly_ = false;
  return true;
}

DamageStats DrawList::run(const DrawList* previous, SDL_Rect output, SDL_Surface* screen, FrameRecall* recall) {
  DamageStats st;
  missed_ = false;
  screen_ = straightTarget(renderer_, screen, output);
  if (screen_) SDL_RenderFlush(renderer_);
  queued_ = false;
  straight_ = 0;
  std::vector<SDL_Rect> rects;
  st.full = !previous || previous->renderer_ != renderer_ || previous->empty() || !damage(*previous, output, rects);
  if (st.full) {
    st.calls = runWithin(output, nullptr);
    st.rects = 1;
    st.pixels = area(output);
  } else {
    // A frame alike in all its calls to the last one has nothing to put back.
    const uint64_t sig = recall && screen_ && !rects.empty() ? signature() : 0;
    st.recalled = sig && recall->restore(sig, rects, *screen_);
    for (const SDL_Rect& d : rects) {
      st.pixels += area(d);
      if (!st.recalled) st.calls += runWithin(d, &d);
    }
    if (sig && !st.recalled) {
      flushQueued();
      recall->keep(sig, rects, *screen_);
    }
    st.rects = static_cast<int>(rects.size());
    st.damaged = std::move(rects);
  }
  // (SDL drew nothing on an image of its own: the clip stays the output's.)
  if (!straightOnly_) SDL_RenderSetClipRect(renderer_, nullptr);
  screen_ = nullptr;
  st.straight = straight_;
  st.missed = missed_;
  // Textures let go of stay until the list recording round this one has run too.
  if (!gRecording) releaseHeld();
  return st;
}

}  // namespace frontend
