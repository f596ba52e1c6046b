/*
 * Lays a sprite's pieces out once, tint included, into a texture of the size it is shown at, and
 * hands that texture back on later draws. A lookup first notes whether the widget asking keeps
 * changing, then searches the cache; on a miss it bakes now, or returns null so that the caller
 * draws straight. Each new bake may push out older ones, by a draw counter that also ages the
 * small, separate cache of plain colour tiles. Drawing a bake cuts its tile grid down to the
 * renderer's clip.
 */
#include "frontend/widget_bakes.h"

#include <algorithm>
#include <vector>

#include "frontend/draw_list.h"
#include "frontend/hash_mix.h"

namespace frontend {

namespace {

// A widget that drew something new this many draws in a row is restless...
constexpr int kRestless = 3;
// ...until it has drawn the same for this many.
constexpr int kSettle = 30;
// Beyond these the bookkeeping starts afresh or lets go of the oldest bakes.
constexpr size_t kMaxOwners = 4096;
constexpr size_t kMaxEntries = 2048;
// With a frame budget, a bake this large (a third of a million pixels, a few
// milliseconds) is made in time to spare, not in a drawn frame.
constexpr long kLargestFrameBake = 320 * 1024;
// Fill tiles: opaque, so SDL blends them with its per-surface alpha blitter.
constexpr int kSwatchW = 512, kSwatchH = 128;
// A tile takes 512 x 128 x 4 bytes = 256 KB, so sixteen colours hold 4 MB.
constexpr size_t kMaxSwatches = 16;

SurfacePtr argbSurface(int w, int h) {
  return SurfacePtr(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
}

// What the software renderer blends for each piece: the piece stretched
// linearly from its source rectangle to its box (copied when the sizes match).
SurfacePtr layOut(SDL_Surface* src, const ArtLayout& layout) {
  SurfacePtr out = argbSurface(layout.width, layout.height);  // starts clear
  if (!out) return nullptr;
  // Blending off, so the art's alpha is copied as it is instead of being mixed with the clear
  // surface. SDL keeps these settings on the surface, so all three are set on each call.
  SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_NONE);
  SDL_SetSurfaceColorMod(src, 255, 255, 255);
  SDL_SetSurfaceAlphaMod(src, 255);
  bool ok = true;
  for (int i = 0; i < layout.count && ok; ++i) {
    SDL_Rect from = layout.pieces[i].src, to = layout.pieces[i].dst;
    // SDL_BlitSurface writes the clipped rectangle back into `to`, hence the copies of the
    // layout's own. The stretch needs both surfaces in the same pixel format; a refusal ends the
    // loop and gives null.
    ok = from.w == to.w && from.h == to.h ? SDL_BlitSurface(src, &from, out.get(), &to) == 0
                                          : SDL_SoftStretchLinear(src, &from, out.get(), &to) == 0;
  }
  SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_BLEND);
  return ok ? std::move(out) : nullptr;
}

// Each colour multiplied as SDL's modulating blitter does it.
SurfacePtr tinted(SDL_Surface* plain, SDL_Color rgb) {
  SurfacePtr out = argbSurface(plain->w, plain->h);
  if (!out) return nullptr;
  SDL_SetSurfaceBlendMode(plain, SDL_BLENDMODE_NONE);
  // A channel of 200 under a tint of 128 comes out near 200 * 128 / 255 = 100. Alpha is left
  // alone. The tint stays set on `plain`, which bake() drops straight afterwards.
  SDL_SetSurfaceColorMod(plain, rgb.r, rgb.g, rgb.b);
  return SDL_BlitSurface(plain, nullptr, out.get(), nullptr) == 0 ? std::move(out) : nullptr;
}

}  // namespace

bool WidgetBakes::Key::operator==(const Key& o) const {
  if (sprite != o.sprite || texture != o.texture || texWidth != o.texWidth || texHeight != o.texHeight ||
      rgb != o.rgb || layout.width != o.layout.width ||
      layout.height != o.layout.height || layout.count != o.layout.count)
    return false;
  // Pieces past `count` are uninitialised, so neither this nor the hash may read them.
  for (int i = 0; i < layout.count; ++i)
    if (!SDL_RectEquals(&layout.pieces[i].src, &o.layout.pieces[i].src) ||
        !SDL_RectEquals(&layout.pieces[i].dst, &o.layout.pieces[i].dst))
      return false;
  return true;
}

size_t WidgetBakes::KeyHash::operator()(const Key& k) const {
  size_t h = hashMix(reinterpret_cast<uintptr_t>(k.sprite), reinterpret_cast<uintptr_t>(k.texture));
  // Going through uint32_t keeps a negative int from spreading its sign over the upper half.
  h = hashMix(h, (static_cast<uint64_t>(static_cast<uint32_t>(k.texWidth)) << 32) | static_cast<uint32_t>(k.texHeight));
  h = hashMix(h, (static_cast<uint64_t>(k.rgb) << 32) | static_cast<uint32_t>(k.layout.count));
  h = hashMix(h, (static_cast<uint64_t>(static_cast<uint32_t>(k.layout.width)) << 32) | static_cast<uint32_t>(k.layout.height));
  for (int i = 0; i < k.layout.count; ++i) h = hashMix(hashMix(h, packRect(k.layout.pieces[i].src)), packRect(k.layout.pieces[i].dst));
  return h;
}

WidgetBakes::WidgetBakes(SDL_Renderer* renderer, size_t pixelBudget) : renderer_(renderer), budget_(pixelBudget) {}

// Looks at hashes only. An owner drawing A, B, C, D has 1, 2, 3 changes and is restless at D; the
// 30th repeat of D settles it. Shorter pauses do not reset the count, but the first change after
// settling starts again at 1.
bool WidgetBakes::restless(const void* owner, size_t keyHash) {
  if (!owner) return false;
  // Forgetting everyone is harmless to the drawing: each owner's next draw counts as its first, so
  // it may bake again.
  if (owners_.size() > kMaxOwners) owners_.clear();
  auto [it, fresh] = owners_.try_emplace(owner);
  Owner& o = it->second;
  if (fresh) {
    o.lastKey = keyHash;
    return false;
  }
  if (o.lastKey == keyHash) {
    if (o.steady < kSettle) ++o.steady;
  } else {
    o.changes = o.steady < kSettle ? o.changes + 1 : 1;
    o.steady = 0;
    o.lastKey = keyHash;
  }
  return o.changes >= kRestless && o.steady < kSettle;
}

// The pointer returned stays good until a later call evicts its entry; the map growing does not
// move it.
const WidgetBake* WidgetBakes::get(const SpriteTexture& s, const ArtLayout& layout, SDL_Color rgb, const void* owner) {
  declined_ = false;
  if (!s.pixels || !s.texture || layout.count <= 0 || layout.width <= 0 || layout.height <= 0) return nullptr;
  Key key;
  key.sprite = &s;
  key.texture = s.texture;
  key.texWidth = s.texWidth;
  key.texHeight = s.texHeight;
  // Alpha is left out, so one bake serves every opacity.
  key.rgb = (static_cast<uint32_t>(rgb.r) << 16) | (static_cast<uint32_t>(rgb.g) << 8) | rgb.b;
  key.layout = layout;
  ++tick_;
  const size_t hash = KeyHash{}(key);
  // Asked before the lookup, so draws answered from the cache count towards settling too.
  const bool unsettled = restless(owner, hash);
  auto it = entries_.find(key);
  if (it != entries_.end()) {
    it->second.lastUsed = tick_;
    // Its first real draw ends the protection from eviction.
    if (!ahead_) it->second.ahead = false;
    return it->second.failed ? nullptr : &it->second.bake;
  }
  // `declined_` stays false here, so the caller does not take a changing size for a bake worth
  // making later.
  if (unsettled) return nullptr;
  // 640 x 512 is exactly the limit and is still baked; 700 x 500 = 350000 waits.
  if (!ahead_ && (frameBudget_.over() ||
                  (frameBudget_.limited() && static_cast<long>(layout.width) * layout.height > kLargestFrameBake))) {
    declined_ = true;
    return nullptr;
  }
  Entry* made = nullptr;
  if (ahead_) made = &bake(key, s);
  else frameBudget_.spend([&] { made = &bake(key, s); });
  Entry& e = *made;
  e.ahead = ahead_ && !e.failed;
  evict(key);
  return e.failed ? nullptr : &e.bake;
}

WidgetBakes::Entry& WidgetBakes::bake(const Key& key, const SpriteTexture& s) {
  // The entry exists, marked failed, before any work. Each early return thus leaves a remembered
  // failure, and get() answers null without trying again until the entry is evicted.
  Entry& e = entries_[key];
  e.lastUsed = tick_;
  e.failed = true;
  SurfacePtr art = layOut(s.pixels, key.layout);
  if (art && (key.rgb & 0xFFFFFF) != 0xFFFFFF)
    art = tinted(art.get(), {static_cast<Uint8>(key.rgb >> 16), static_cast<Uint8>(key.rgb >> 8),
                             static_cast<Uint8>(key.rgb), 255});
  if (!art) return e;
  // Whole art is measured with its looks: a widget that swaps it (the title's
  // figure) redraws only the tiles where the two differ. A stretched frame never swaps.
  TiledTexture made = makeTiledTexture(renderer_, art.get(), AlphaTiles::measure(art.get(), key.layout.count == 1));
  if (!made.texture) return e;
  // `bake` only borrows the texture and `owned` keeps it alive; the pointer must be read before
  // the move below empties `made`.
  e.bake.texture = made.texture.get();
  e.bake.width = made.width;
  e.bake.height = made.height;
  e.bake.tiles = std::move(made.tiles);
  e.owned = std::move(made.texture);
  e.pixels = static_cast<size_t>(made.width) * made.height;
  e.failed = false;
  // Counted on success only; a failed entry holds 0 pixels, so eviction subtracts just what was
  // added.
  pixels_ += e.pixels;
  ++bakes_;
  return e;
}

// Least recently drawn first, never the bake just made.
void WidgetBakes::evict(const Key& keep) {
  // Once over a limit it trims to three quarters of both, 1536 entries for one, so that the next
  // bake does not sort everything again. Bakes made ahead are skipped, so the total can stay above
  // the budget.
  if (pixels_ <= budget_ && entries_.size() <= kMaxEntries) return;
  std::vector<std::pair<uint64_t, const Key*>> order;
  order.reserve(entries_.size());
  for (auto& [k, e] : entries_)
    if (!(k == keep) && !e.ahead) order.push_back({e.lastUsed, &k});
  std::sort(order.begin(), order.end(), [](auto& a, auto& b) { return a.first < b.first; });
  // Keys are copied because the pointers in `order` lead into the entries about to be erased.
  std::vector<Key> drop;
  size_t left = pixels_, count = entries_.size();
  for (auto& [used, k] : order) {
    if (left <= budget_ * 3 / 4 && count <= kMaxEntries * 3 / 4) break;
    left -= entries_.find(*k)->second.pixels;
    --count;
    drop.push_back(*k);
  }
  for (const Key& k : drop) {
    auto it = entries_.find(k);
    pixels_ -= it->second.pixels;
    entries_.erase(it);
  }
}

// True means nothing is left for the caller to draw, also when the box is empty or clipped away.
// `r` must be the renderer given to the constructor, as the tiles' textures belong to it.
bool WidgetBakes::fill(SDL_Renderer* r, SDL_Rect box, SDL_Color c) {
  if (direct_) return false;
  if (box.w <= 0 || box.h <= 0 || c.a == 0) return true;
  const uint32_t rgb = (static_cast<uint32_t>(c.r) << 16) | (static_cast<uint32_t>(c.g) << 8) | c.b;
  ++tick_;
  auto it = swatches_.find(rgb);
  if (it == swatches_.end()) {
    if (swatches_.size() >= kMaxSwatches) {
      auto oldest = std::min_element(swatches_.begin(), swatches_.end(),
                                     [](auto& a, auto& b) { return a.second.lastUsed < b.second.lastUsed; });
      swatches_.erase(oldest);
    }
    TexturePtr t(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STATIC, kSwatchW, kSwatchH));
    if (!t) return false;
    std::vector<Uint32> px(static_cast<size_t>(kSwatchW) * kSwatchH, 0xFF000000u | rgb);
    if (SDL_UpdateTexture(t.get(), nullptr, px.data(), kSwatchW * 4) != 0) return false;
    // Stored only after the upload worked, so a failed tile is tried afresh next time.
    it = swatches_.emplace(rgb, Swatch{std::move(t), 0}).first;
  }
  it->second.lastUsed = tick_;
  SDL_Texture* t = it->second.texture.get();
  SDL_SetTextureBlendMode(t, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetTextureColorMod(t, 255, 255, 255);
  SDL_SetTextureAlphaMod(t, c.a);
  // Only the part the clip lets through.
  SDL_Rect area = box;
  if (SDL_RenderIsClipEnabled(r)) {
    SDL_Rect clip;
    SDL_RenderGetClipRect(r, &clip);
    if (!SDL_IntersectRect(&box, &clip, &area)) return true;
  }
  for (int y = area.y; y < area.y + area.h; y += kSwatchH)
    for (int x = area.x; x < area.x + area.w; x += kSwatchW) {
      // An area of 700 x 200 takes four copies: widths 512 and 188, heights 128 and 72. The tile
      // is one flat colour, so any part of it will do.
      const SDL_Rect src{0, 0, std::min(kSwatchW, area.x + area.w - x), std::min(kSwatchH, area.y + area.h - y)};
      const SDL_Rect dst{x, y, src.w, src.h};
      gfx::copy(r, t, &src, &dst);
    }
  return true;
}

void drawWidgetBake(SDL_Renderer* r, const WidgetBake& b, int x, int y, Uint8 alpha) {
  SDL_SetTextureColorMod(b.texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(b.texture, alpha);
  const AlphaTiles& tiles = b.tiles;
  if (!tiles.empty() && SDL_RenderIsClipEnabled(r)) {
    SDL_Rect clip;
    SDL_RenderGetClipRect(r, &clip);
    const int k = AlphaTiles::kTile;
    // The tile columns and rows the clip reaches.
    auto first = [k](int from) { return from <= 0 ? 0 : from / k; };
    // The end is exclusive and rounds up while the start rounds down: a clip from k + 1 to 2k + 1
    // gives columns 1 and 2. Clamping keeps the indices inside the grid.
    auto end = [k](int to, int n) { return to <= 0 ? 0 : std::min(n, (to + k - 1) / k); };
    const int c0 = first(clip.x - x), c1 = end(clip.x + clip.w - x, tiles.cols);
    const int r0 = first(clip.y - y), r1 = end(clip.y + clip.h - y, tiles.rows);
    if (c0 >= c1 || r0 >= r1) return;
    if (c0 > 0 || r0 > 0 || c1 < tiles.cols || r1 < tiles.rows) {
      // Kept between calls so its buffers are reused. Tiles outside the clip are marked Empty,
      // while the grid keeps its full size so positions still match the texture.
      thread_local AlphaTiles shown;
      shown.cols = tiles.cols;
      shown.rows = tiles.rows;
      shown.kinds.assign(tiles.kinds.size(), AlphaTiles::Empty);
      shown.looks = tiles.looks;
      for (int row = r0; row < r1; ++row)
        for (int col = c0; col < c1; ++col) {
          const size_t i = static_cast<size_t>(row) * tiles.cols + col;
          shown.kinds[i] = tiles.kinds[i];
        }
      drawByTiles(r, b.texture, shown, x, y, b.width, b.height, alpha < 255);
      return;
    }
  }
  drawByTiles(r, b.texture, tiles, x, y, b.width, b.height, alpha < 255);
}

}  // namespace frontend
