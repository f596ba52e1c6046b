#include "frontend/baked_sprites.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "frontend/draw_list.h"
#include "frontend/hash_mix.h"

namespace frontend {

namespace {

SurfacePtr argbSurface(int w, int h) {
  return SurfacePtr(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
}

// A part whose tint or size changed on this many draws in a row moves...
constexpr uint8_t kMoving = 2;
// ...until it has stayed the same for this many.
constexpr uint8_t kSettled = 30;
// Beyond this many parts watched the bookkeeping starts afresh.
constexpr size_t kMaxWatched = 4096;
// A look not drawn again within this many frames (about ten seconds) is forgotten.
constexpr uint64_t kSeenFrames = 600;

// One property's run of changes and of sameness; true while it moves.
bool moving(bool changed, uint8_t& changes, uint8_t& steady) {
  if (changed) {
    changes = steady < kSettled ? static_cast<uint8_t>(std::min(255, changes + 1)) : 1;
    steady = 0;
  } else if (steady < kSettled) {
    ++steady;
  }
  return changes >= kMoving && steady < kSettled;
}

}  // namespace

BakedSprites::Motion BakedSprites::watch(const void* owner, int w, int h, SDL_Color rgb) {
  if (!owner) return {};
  if (watched_.size() > kMaxWatched) watched_.clear();
  const uint32_t packed = (static_cast<uint32_t>(rgb.r) << 16) | (static_cast<uint32_t>(rgb.g) << 8) | rgb.b;
  auto [it, fresh] = watched_.try_emplace(owner);
  Watched& p = it->second;
  if (fresh || p.lastFrame == frame_) {
    // First seen, or drawn twice in one frame (its parts told apart by slot): no history to go by.
    if (fresh) p.w = w, p.h = h, p.rgb = packed;
    p.lastFrame = frame_;
    return {p.tintChanges >= kMoving && p.tintSteady < kSettled, p.sizeChanges >= kMoving && p.sizeSteady < kSettled};
  }
  p.lastFrame = frame_;
  Motion m;
  m.tint = moving(p.rgb != packed, p.tintChanges, p.tintSteady);
  m.size = moving(p.w != w || p.h != h, p.sizeChanges, p.sizeSteady);
  p.w = w, p.h = h, p.rgb = packed;
  return m;
}

BakedSprites::BakedSprites(SDL_Renderer* renderer, size_t pixelBudget) : renderer_(renderer), budget_(pixelBudget) {
  // The software renderer locks a streaming texture's own pixels, so a slot
  // is turned again over what it holds.
  SDL_RendererInfo info;
  keepsPixels_ = renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}
BakedSprites::~BakedSprites() = default;

size_t BakedSprites::KeyHash::operator()(const KeyView& k) const {
  const Look& l = k.look;
  uint64_t h = hashMix(std::hash<std::string_view>{}(k.name), (static_cast<uint64_t>(l.kind) << 40) |
                                                                 (static_cast<uint64_t>(l.slot) << 32) |
                                                                 static_cast<uint32_t>(l.flip));
  h = hashMix(h, (static_cast<uint64_t>(static_cast<uint32_t>(l.texWidth)) << 32) | static_cast<uint32_t>(l.texHeight));
  h = hashMix(h, (static_cast<uint64_t>(static_cast<uint32_t>(l.w)) << 32) | static_cast<uint32_t>(l.h));
  h = hashMix(h, l.rgb);
  h = hashMix(h, std::bit_cast<uint64_t>(l.angle));
  h = hashMix(h, (static_cast<uint64_t>(std::bit_cast<uint32_t>(l.pivotX)) << 32) | std::bit_cast<uint32_t>(l.pivotY));
  return static_cast<size_t>(h);
}

BakedSprites::KeyView BakedSprites::keyOf(const std::string& name, const SpriteTexture& s, int w, int h, SDL_Color rgb) {
  KeyView k{name, {}};
  k.look.texWidth = s.texWidth, k.look.texHeight = s.texHeight, k.look.w = w, k.look.h = h;
  k.look.rgb = (static_cast<uint32_t>(rgb.r) << 16) | (static_cast<uint32_t>(rgb.g) << 8) | rgb.b;
  return k;
}

BakedSprites::Entry* BakedSprites::find(const KeyView& key) {
  auto it = entries_.find(key);
  if (it == entries_.end()) return nullptr;
  it->second.lastUsed = frame_;
  it->second.ahead = false;
  return &it->second;
}

BakedSprites::Entry& BakedSprites::add(const KeyView& key, SurfacePtr surface, int offsetX, int offsetY) {
  Entry& e = entries_.try_emplace(Key{std::string(key.name), key.look}).first->second;
  e.lastUsed = frame_;
  e.failed = true;
  if (!surface) return e;
  TiledTexture art = makeTiledTexture(renderer_, surface.get());
  if (!art.texture) return e;
  e.baked.texture = art.texture.get();
  e.baked.width = art.width;
  e.baked.height = art.height;
  e.baked.offsetX = offsetX;
  e.baked.offsetY = offsetY;
  e.baked.tiles = std::move(art.tiles);
  e.owned = std::move(art.texture);
  e.pixels = static_cast<size_t>(art.width) * art.height;
  pixels_ += e.pixels;
  e.failed = false;
  ++bakes_;
  return e;
}

// What SDL's software renderer blends for a stretched, tinted copy: a linear
// stretch of the whole texture to the box, then each colour multiplied.
SDL_Surface* BakedSprites::stretchedSurface(const SpriteTexture& s, int w, int h, SDL_Color rgb) {
  if (!s.pixels || w <= 0 || h <= 0) return nullptr;
  SurfacePtr scaled;
  SDL_Surface* src = s.pixels;
  if (w != src->w || h != src->h) {
    scaled = argbSurface(w, h);
    if (!scaled || SDL_SoftStretchLinear(src, nullptr, scaled.get(), nullptr) != 0) return nullptr;
    src = scaled.get();
  }
  SurfacePtr out = argbSurface(w, h);
  if (!out) return nullptr;
  SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_NONE);
  SDL_SetSurfaceColorMod(src, rgb.r, rgb.g, rgb.b);
  SDL_SetSurfaceAlphaMod(src, 255);
  const int ok = SDL_BlitSurface(src, nullptr, out.get(), nullptr);
  SDL_SetSurfaceColorMod(src, 255, 255, 255);
  SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_BLEND);
  return ok == 0 ? out.release() : nullptr;
}

const BakedSprite* BakedSprites::stretched(const std::string& name, const SpriteTexture& s, int w, int h,
                                           SDL_Color rgb) {
  const KeyView k = keyOf(name, s, w, h, rgb);
  if (Entry* e = find(k)) return e->failed ? nullptr : &e->baked;
  Entry& e = add(k, SurfacePtr(stretchedSurface(s, w, h, rgb)), 0, 0);
  return e.failed ? nullptr : &e.baked;
}

const BakedSprite* BakedSprites::turned(const std::string& name, const SpriteTexture& s, int w, int h, SDL_Color rgb,
                                        double angle, SDL_FPoint pivot, int flip) {
  KeyView k = keyOf(name, s, w, h, rgb);
  k.look.kind = Look::Slot;
  k.look.flip = static_cast<int16_t>(flip);
  // A slot that holds this very turn serves again (the world drawn in bands
  // round an open panel draws each part once a band); otherwise the n-th part
  // drawn with this art in a frame takes the n-th slot, so two alike parts at
  // different angles do not turn one slot back and forth.
  constexpr int kMaxSlots = 16;
  Entry *e = nullptr, *spare = nullptr;
  for (int i = 0; i < kMaxSlots; ++i) {
    k.look.slot = static_cast<uint8_t>(i);
    auto it = entries_.find(k);
    if (it == entries_.end()) break;
    Entry& slot = it->second;
    if (slot.turn && slot.turn->done && slot.turn->angle == angle && slot.turn->pivot.x == pivot.x &&
        slot.turn->pivot.y == pivot.y) {
      e = &slot;
      break;
    }
    if (!spare && (slot.lastUsed != frame_ || i == kMaxSlots - 1)) spare = &slot;
  }
  if (!e) e = spare;
  if (e) e->lastUsed = frame_, e->ahead = false;
  else e = &addSlot(k, SurfacePtr(stretchedSurface(s, w, h, rgb)));
  if (e->failed || !turnSlot(*e, angle, pivot, flip)) return nullptr;
  return &e->baked;
}

bool BakedSprites::bakeAhead(const std::string& name, const SpriteTexture& s, int w, int h, SDL_Color rgb,
                             double angle, SDL_FPoint pivot, int flip, int slot) {
  KeyView k = keyOf(name, s, w, h, rgb);
  const bool upright = angle == 0 && flip == 0;
  if (!upright) {
    k.look.kind = Look::Slot;
    k.look.flip = static_cast<int16_t>(flip);
    k.look.slot = static_cast<uint8_t>(slot);
  }
  if (slot < 0 || slot > 255 || entries_.contains(k)) return false;
  if (upright) {
    Entry& e = add(k, SurfacePtr(stretchedSurface(s, w, h, rgb)), 0, 0);
    e.ahead = !e.failed;
    return e.ahead;
  }
  Entry& e = addSlot(k, SurfacePtr(stretchedSurface(s, w, h, rgb)));
  e.ahead = !e.failed && turnSlot(e, angle, pivot, flip);
  return e.ahead;
}

const BakedSprite* BakedSprites::turnedAt(const std::string& name, const SpriteTexture& s, int w, int h,
                                          SDL_Color rgb, double angle, SDL_FPoint pivot, int flip) {
  KeyView k = keyOf(name, s, w, h, rgb);
  k.look.kind = Look::Turn;
  k.look.flip = static_cast<int16_t>(flip);
  k.look.angle = angle, k.look.pivotX = pivot.x, k.look.pivotY = pivot.y;
  if (Entry* e = find(k)) return e->failed ? nullptr : &e->baked;
  SurfacePtr flat(stretchedSurface(s, w, h, rgb));
  SDL_Point corner{0, 0};
  SurfacePtr turnedArt(flat ? turnImage(flat.get(), angle, pivot, (flip & SDL_FLIP_HORIZONTAL) != 0,
                                        (flip & SDL_FLIP_VERTICAL) != 0, &corner)
                            : nullptr);
  Entry& e = add(k, std::move(turnedArt), corner.x, corner.y);
  return e.failed ? nullptr : &e.baked;
}

bool BakedSprites::seenBefore(const std::string& name, const SpriteTexture& s, int w, int h, SDL_Color rgb,
                              double angle, SDL_FPoint pivot, int flip) {
  uint64_t k = hashMix(std::hash<std::string>{}(name), (static_cast<uint64_t>(s.texWidth) << 32) | static_cast<uint32_t>(s.texHeight));
  k = hashMix(k, (static_cast<uint64_t>(w) << 32) | static_cast<uint32_t>(h));
  k = hashMix(k, (static_cast<uint64_t>(rgb.r) << 24) | (rgb.g << 16) | (rgb.b << 8) | static_cast<uint64_t>(flip & 0xff));
  k = hashMix(k, std::bit_cast<uint64_t>(angle));
  k = hashMix(k, (static_cast<uint64_t>(std::bit_cast<uint32_t>(pivot.x)) << 32) | std::bit_cast<uint32_t>(pivot.y));
  if (seen_.size() > kMaxWatched * 16) seen_.clear();
  auto [it, fresh] = seen_.try_emplace(k, frame_);
  it->second = frame_;
  return !fresh;
}

BakedSprites::Entry& BakedSprites::addSlot(const KeyView& key, SurfacePtr flat) {
  Entry& e = entries_.try_emplace(Key{std::string(key.name), key.look}).first->second;
  e.lastUsed = frame_;
  e.failed = true;
  if (!flat) return e;
  // Square, to hold the turn at any angle: it is never made again.
  const int side = ImageTurner::reach(flat->w, flat->h);
  TexturePtr t(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, side, side));
  if (!t) return e;
  void* px = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(t.get(), nullptr, &px, &pitch) != 0) return e;
  std::memset(px, 0, static_cast<size_t>(pitch) * side);
  SDL_UnlockTexture(t.get());
  SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
  e.baked.texture = t.get();
  e.baked.width = e.baked.height = side;
  e.owned = std::move(t);
  e.pixels = static_cast<size_t>(side) * side + static_cast<size_t>(flat->w) * flat->h;
  e.turn = std::make_unique<TurnSlot>();
  e.turn->flat = std::move(flat);
  pixels_ += e.pixels;
  e.failed = false;
  return e;
}

// SDL places the unturned art at the box's whole-pixel corner and turns it
// about the pivot as given: the turn is all that is left to do.
bool BakedSprites::turnSlot(Entry& e, double angle, SDL_FPoint pivot, int flip) {
  TurnSlot& slot = *e.turn;
  if (slot.done && slot.angle == angle && slot.pivot.x == pivot.x && slot.pivot.y == pivot.y) return true;
  void* px = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(e.baked.texture, nullptr, &px, &pitch) != 0) return false;
  if (!keepsPixels_) {
    // A graphics card's staging memory is not ours to read back: start clear.
    std::memset(px, 0, static_cast<size_t>(pitch) * e.baked.height);
    slot.turner.forget();
  }
  SDL_Point corner{0, 0};
  AlphaTiles tiles;
  slot.done = slot.turner.turn(slot.flat.get(), angle, pivot, (flip & SDL_FLIP_HORIZONTAL) != 0,
                               (flip & SDL_FLIP_VERTICAL) != 0, static_cast<Uint32*>(px), pitch, e.baked.width,
                               e.baked.height, &corner, &tiles);
  SDL_UnlockTexture(e.baked.texture);
  textureChanged(e.baked.texture);  // new pixels under the same texture: frames drawn in part must see it
  if (!slot.done) return false;
  slot.angle = angle, slot.pivot = pivot;
  e.baked.offsetX = corner.x, e.baked.offsetY = corner.y;
  e.baked.tiles = std::move(tiles);
  ++bakes_;
  return true;
}

void BakedSprites::drop(const KeyView& key) {
  auto it = entries_.find(key);
  if (it == entries_.end()) return;
  pixels_ -= it->second.pixels;
  entries_.erase(it);
}

void BakedSprites::endFrame() {
  ++frame_;
  std::vector<Key> gone;
  // A part that stopped turning lets its slot go before long.
  if (frame_ % 32 == 0) {
    for (auto& [k, e] : entries_)
      if (e.turn && !e.ahead && e.lastUsed + kIdleTurnFrames < frame_) gone.push_back(k);
    std::erase_if(watched_, [&](const auto& kv) { return kv.second.lastFrame + kIdleTurnFrames < frame_; });
    std::erase_if(seen_, [&](const auto& kv) { return kv.second + kSeenFrames < frame_; });
  }
  for (auto& k : gone) drop(k);
  if (pixels_ <= budget_) return;
  // Oldest first, never what this frame drew.
  std::vector<std::pair<uint64_t, const Key*>> order;
  for (auto& [k, e] : entries_)
    if (!e.ahead && e.lastUsed + 1 < frame_) order.push_back({e.lastUsed, &k});
  std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  gone.clear();
  size_t left = pixels_;
  for (auto& [used, k] : order) {
    if (left <= budget_ * 3 / 4) break;
    left -= entries_.find(KeyView(*k))->second.pixels;
    gone.push_back(*k);
  }
  for (auto& k : gone) drop(k);
}

void drawBaked(SDL_Renderer* r, const BakedSprite& b, int x, int y, Uint8 alpha, SDL_Color rgb) {
  SDL_SetTextureColorMod(b.texture, rgb.r, rgb.g, rgb.b);
  SDL_SetTextureAlphaMod(b.texture, alpha);
  drawByTiles(r, b.texture, b.tiles, x + b.offsetX, y + b.offsetY, b.width, b.height, alpha < 255);
}

}  // namespace frontend
