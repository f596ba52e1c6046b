#include "frontend/text_cache.h"

#include <SDL_ttf.h>

#include <functional>

#include "frontend/hash_mix.h"

namespace frontend {

namespace {
// A text not drawn for this many frames (a few seconds) is let go; counters
// that change every frame would otherwise fill memory.
constexpr uint64_t kKeepFrames = 240;
}  // namespace

size_t TextCache::KeyHash::operator()(const TextKey& k) const {
  uint64_t h = std::hash<std::string>()(k.text);
  for (uint64_t v : {static_cast<uint64_t>(k.pixelSize), static_cast<uint64_t>(k.bold), static_cast<uint64_t>(k.wrapWidth),
                     static_cast<uint64_t>(k.align), static_cast<uint64_t>(k.outline), static_cast<uint64_t>(k.rgb)})
    h = hashMix(h, v);
  return static_cast<size_t>(h);
}

TextCache::TextCache(SDL_Renderer* renderer, FontSet& fonts) : renderer_(renderer), fonts_(fonts) {}
TextCache::~TextCache() = default;

const TextTexture* TextCache::get(const TextKey& key) {
  if (key.text.empty() || key.pixelSize <= 0) return nullptr;
  auto [it, fresh] = entries_.try_emplace(key);
  Entry& e = it->second;
  e.lastUsed = frame_;
  if (!fresh) return e.failed ? nullptr : &e.tex;
  e.failed = true;
  TTF_Font* font = fonts_.get(fonts_.choose(key.text, key.bold), key.bold, key.pixelSize, key.outline);
  if (!font) return nullptr;
  TTF_SetFontWrappedAlign(font, key.align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                : key.align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                : TTF_WRAPPED_ALIGN_CENTER);
  // A text that fits on one line is rendered as wide as it is, not as its box.
  Uint32 wrap = static_cast<Uint32>(key.wrapWidth);
  int tw = 0, th = 0;
  if (wrap > 0 && key.text.find('\n') == std::string::npos && TTF_SizeUTF8(font, key.text.c_str(), &tw, &th) == 0 &&
      tw <= key.wrapWidth)
    wrap = 0;
  SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, key.text.c_str(), SDL_Color{static_cast<Uint8>(key.rgb >> 16), static_cast<Uint8>(key.rgb >> 8), static_cast<Uint8>(key.rgb), 255}, wrap);
  if (!s) return nullptr;
  TiledTexture made = makeTiledTexture(renderer_, s);
  SDL_FreeSurface(s);
  if (!made.texture) return nullptr;
  e.tex.width = made.width;
  e.tex.height = made.height;
  e.tex.tiles = std::move(made.tiles);
  e.tex.texture = made.texture.get();
  e.owned = std::move(made.texture);
  e.failed = false;
  ++renders_;
  return &e.tex;
}

void TextCache::endFrame() {
  ++frame_;
  if (frame_ % 60 != 0) return;
  std::erase_if(entries_, [&](const auto& kv) { return frame_ - kv.second.lastUsed > kKeepFrames; });
}

}  // namespace frontend
