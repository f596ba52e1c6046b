#include "frontend/baked_sprites.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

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
                                        double angle, SDL_FPoint pivot, int flip, SDL_FRect frac) {
  char key[200];
  std::snprintf(key, sizeof key, "|%dx%d|%dx%d|%02x%02x%02x|%.9g|%.9g,%.9g|%d|%.9g,%.9g,%.9g,%.9g", s.texWidth,
                s.texHeight, w, h, rgb.r, rgb.g, rgb.b, angle, pivot.x, pivot.y, flip, frac.x, frac.y, frac.w, frac.h);
  const std::string k = name + key;
  if (Entry* e = find(k)) return e->failed ? nullptr : &e->baked;
  SurfacePtr flat(stretchedSurface(s, w, h, rgb));
  if (!flat) return &add(k, nullptr, 0, 0).baked, nullptr;
  // SDL turns the box about the pivot; the turned art stays within the
  // box's diagonal of the pivot, so a square of twice that holds it.
  const int reach = static_cast<int>(std::ceil(std::hypot(static_cast<double>(w), static_cast<double>(h)))) + 2;
  const int side = 2 * reach;
  SurfacePtr canvas = argbSurface(side, side);
  if (!canvas) return &add(k, nullptr, 0, 0).baked, nullptr;
  SDL_FillRect(canvas.get(), nullptr, 0);
  RendererPtr scratch(SDL_CreateSoftwareRenderer(canvas.get()));
  TexturePtr tex(scratch ? SDL_CreateTextureFromSurface(scratch.get(), flat.get()) : nullptr);
  if (!tex) return &add(k, nullptr, 0, 0).baked, nullptr;
  SDL_SetTextureBlendMode(tex.get(), SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(tex.get(), SDL_ScaleModeLinear);  // smooth turns, as the sprites have
  const int ox = reach - static_cast<int>(std::floor(pivot.x)), oy = reach - static_cast<int>(std::floor(pivot.y));
  const SDL_FRect dst{static_cast<float>(ox) + frac.x, static_cast<float>(oy) + frac.y, frac.w, frac.h};
  SDL_RenderCopyExF(scratch.get(), tex.get(), nullptr, &dst, angle, &pivot, static_cast<SDL_RendererFlip>(flip));
  SDL_RenderPresent(scratch.get());
  tex.reset();
  scratch.reset();
  // Blended onto clear black the colours come out multiplied by their alpha:
  // undo that, and keep only the rows and columns with something in them.
  SDL_LockSurface(canvas.get());
  int x0 = side, y0 = side, x1 = -1, y1 = -1;
  for (int y = 0; y < side; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(canvas->pixels) + static_cast<size_t>(y) * canvas->pitch);
    for (int x = 0; x < side; ++x) {
      const Uint32 p = row[x];
      const Uint32 a = p >> 24;
      if (!a) continue;
      x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
      if (a == 255) continue;
      auto un = [a](Uint32 c) { return std::min<Uint32>(255, (c * 255 + a / 2) / a); };
      row[x] = (a << 24) | (un((p >> 16) & 255) << 16) | (un((p >> 8) & 255) << 8) | un(p & 255);
    }
  }
  SDL_UnlockSurface(canvas.get());
  if (x1 < 0) return &add(k, nullptr, 0, 0).baked, nullptr;  // nothing visible
  SurfacePtr crop = argbSurface(x1 - x0 + 1, y1 - y0 + 1);
  if (!crop) return &add(k, nullptr, 0, 0).baked, nullptr;
  SDL_SetSurfaceBlendMode(canvas.get(), SDL_BLENDMODE_NONE);
  SDL_Rect from{x0, y0, crop->w, crop->h};
  SDL_BlitSurface(canvas.get(), &from, crop.get(), nullptr);
  Entry& e = add(k, std::move(crop), x0 - ox, y0 - oy);
  return e.failed ? nullptr : &e.baked;
}

void BakedSprites::endFrame() {
  ++frame_;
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
