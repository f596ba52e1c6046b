#include "frontend/baked_sprites.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "frontend/turned_image.h"

namespace frontend {

namespace {

SurfacePtr argbSurface(int w, int h) {
  return SurfacePtr(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
}

}  // namespace

BakedSprites::BakedSprites(SDL_Renderer* renderer, size_t pixelBudget) : renderer_(renderer), budget_(pixelBudget) {}
BakedSprites::~BakedSprites() = default;

BakedSprites::Entry* BakedSprites::find(const std::string& key) {
  auto it = entries_.find(key);
  if (it == entries_.end()) return nullptr;
  it->second.lastUsed = frame_;
  return &it->second;
}

BakedSprites::Entry& BakedSprites::add(const std::string& key, SurfacePtr surface, int offsetX, int offsetY) {
  Entry& e = entries_[key];
  e.lastUsed = frame_;
  e.failed = true;
  if (!surface) return e;
  SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, surface.get());
  if (!t) return e;
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  e.owned.reset(t);
  e.baked.texture = t;
  e.baked.width = surface->w;
  e.baked.height = surface->h;
  e.baked.offsetX = offsetX;
  e.baked.offsetY = offsetY;
  e.baked.tiles = AlphaTiles::measure(surface.get());
  e.pixels = static_cast<size_t>(surface->w) * surface->h;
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
  char key[96];
  std::snprintf(key, sizeof key, "|%dx%d|%dx%d|%02x%02x%02x", s.texWidth, s.texHeight, w, h, rgb.r, rgb.g, rgb.b);
  const std::string k = name + key;
  if (Entry* e = find(k)) return e->failed ? nullptr : &e->baked;
  Entry& e = add(k, SurfacePtr(stretchedSurface(s, w, h, rgb)), 0, 0);
  return e.failed ? nullptr : &e.baked;
}

const BakedSprite* BakedSprites::turned(const std::string& name, const SpriteTexture& s, int w, int h, SDL_Color rgb,
                                        double angle, SDL_FPoint pivot, int flip) {
  char key[200];
  std::snprintf(key, sizeof key, "|%dx%d|%dx%d|%02x%02x%02x|%.9g|%.9g,%.9g|%d", s.texWidth, s.texHeight, w,
                h, rgb.r, rgb.g, rgb.b, angle, pivot.x, pivot.y, flip);
  const std::string k = name + key;
  if (Entry* e = find(k)) return e->failed ? nullptr : &e->baked;
  // A part that turns every frame keeps its size and tint: stretch it once.
  char flatKey[64];
  std::snprintf(flatKey, sizeof flatKey, "|%dx%d|%dx%d|%02x%02x%02x", s.texWidth, s.texHeight, w, h, rgb.r, rgb.g,
                rgb.b);
  SurfacePtr& flat = flats_[name + flatKey];
  if (!flat) flat.reset(stretchedSurface(s, w, h, rgb));
  SDL_Point corner{0, 0};
  // SDL places the unturned art at the box's whole-pixel corner and turns it
  // about the pivot as given: the turn is all that is left to do.
  SurfacePtr turnedArt(flat ? turnImage(flat.get(), angle, pivot, (flip & SDL_FLIP_HORIZONTAL) != 0,
                                        (flip & SDL_FLIP_VERTICAL) != 0, &corner)
                            : nullptr);
  Entry& e = add(k, std::move(turnedArt), corner.x, corner.y);
  return e.failed ? nullptr : &e.baked;
}

void BakedSprites::endFrame() {
  ++frame_;
  if (flats_.size() > 64) flats_.clear();
  if (pixels_ <= budget_) return;
  // Oldest first, never what this frame drew.
  std::vector<std::pair<uint64_t, const std::string*>> order;
  for (auto& [k, e] : entries_)
    if (e.lastUsed + 1 < frame_) order.push_back({e.lastUsed, &k});
  std::sort(order.begin(), order.end());
  std::vector<std::string> drop;
  size_t left = pixels_;
  for (auto& [used, k] : order) {
    if (left <= budget_ * 3 / 4) break;
    left -= entries_[*k].pixels;
    drop.push_back(*k);
  }
  for (auto& k : drop) {
    pixels_ -= entries_[k].pixels;
    entries_.erase(k);
  }
}

void drawBaked(SDL_Renderer* r, const BakedSprite& b, int x, int y, Uint8 alpha) {
  SDL_SetTextureColorMod(b.texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(b.texture, alpha);
  drawByTiles(r, b.texture, b.tiles, x + b.offsetX, y + b.offsetY, b.width, b.height, alpha < 255);
}

}  // namespace frontend
