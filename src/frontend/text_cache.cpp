#include "frontend/text_cache.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "frontend/hash_mix.h"

namespace frontend {

namespace {
// A text drawn on fewer frames than this is a passing value (a counter, a
// number flying off a tap)...
constexpr uint32_t kSettledFrames = 20;
// ...and goes once it has not been drawn for this many frames.
constexpr uint64_t kPassingGraceFrames = 4;
// A settled text (a panel's captions) stays this long after it was last
// drawn, so a panel opened again finds its texts...
constexpr uint64_t kKeepFrames = 60 * 60;
// ...while all the texts kept stay within this many pixels (16 MB); the
// least recently drawn go first.
constexpr size_t kPixelBudget = 4u << 20;

// The first frame at which a text not drawn again goes.
uint64_t expiry(uint64_t lastUsed, uint32_t framesDrawn) {
  return lastUsed + (framesDrawn < kSettledFrames ? kPassingGraceFrames : kKeepFrames) + 1;
}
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
  if (fresh && budget_.over()) {
    entries_.erase(it);
    deferred_ = true;
    return nullptr;
  }
  Entry& e = it->second;
  if (fresh || e.lastUsed != frame_) e.framesDrawn += e.framesDrawn < kSettledFrames;
  e.lastUsed = frame_;
  if (fresh) {
    nextSweep_ = std::min(nextSweep_, expiry(frame_, e.framesDrawn));  // a use only puts it later
    budget_.spend([&] { render(key, e); });
  }
  return e.failed ? nullptr : &e.tex;
}

void TextCache::render(const TextKey& key, Entry& e) {
  e.failed = true;
  TTF_Font* font = fonts_.get(fonts_.choose(key.text, key.bold), key.bold, key.pixelSize, key.outline);
  if (!font) return;
  TTF_SetFontWrappedAlign(font, key.align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                : key.align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                : TTF_WRAPPED_ALIGN_CENTER);
  // A text that fits on one line is rendered as wide as it is, not as its box.
  // The outline layer is wider by the outline on both sides: given that much
  // more room it breaks its lines where the text over it does.
  const int slack = key.wrapWidth > 0 ? 2 * static_cast<int>(key.outline) : 0;
  Uint32 wrap = key.wrapWidth > 0 ? static_cast<Uint32>(key.wrapWidth + slack) : 0;
  int tw = 0, th = 0;
  if (wrap > 0 && key.text.find('\n') == std::string::npos && TTF_SizeUTF8(font, key.text.c_str(), &tw, &th) == 0 &&
      tw <= key.wrapWidth + slack)
    wrap = 0;
  SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, key.text.c_str(), SDL_Color{static_cast<Uint8>(key.rgb >> 16), static_cast<Uint8>(key.rgb >> 8), static_cast<Uint8>(key.rgb), 255}, wrap);
  if (!s) return;
  TiledTexture made = makeTiledTexture(renderer_, s);
  SDL_FreeSurface(s);
  if (!made.texture) return;
  e.tex.width = made.width;
  e.tex.height = made.height;
  e.tex.tiles = std::move(made.tiles);
  e.tex.texture = made.texture.get();
  e.owned = std::move(made.texture);
  e.failed = false;
  e.pixels = static_cast<size_t>(made.width) * made.height;
  pixels_ += e.pixels;
  ++renders_;
}

void TextCache::prepare(const TextKey& key) {
  if (key.text.empty() || key.pixelSize <= 0 || entries_.count(key)) return;
  // A quarter of the budget at most, so what is on screen always has room.
  if (pixels_ + queuedPixels_ > kPixelBudget / 4) return;
  queuedPixels_ += static_cast<size_t>(key.pixelSize) * key.pixelSize * 3 / 4 * (key.text.size() + 1);
  queue_.push_back(key);
}

bool TextCache::prepareSome(std::chrono::steady_clock::time_point until) {
  while (!queue_.empty() && std::chrono::steady_clock::now() < until) {
    TextKey key = std::move(queue_.front());
    queue_.pop_front();
    auto [it, fresh] = entries_.try_emplace(key);
    if (!fresh) continue;
    Entry& e = it->second;
    // Kept as a text that stays on screen: it is there for the panel that shows it.
    e.framesDrawn = kSettledFrames;
    e.lastUsed = frame_;
    nextSweep_ = std::min(nextSweep_, expiry(frame_, e.framesDrawn));
    render(key, e);
  }
  if (queue_.empty()) queuedPixels_ = 0;
  return !queue_.empty();
}

void TextCache::endFrame() {
  ++frame_;
  budget_.newFrame();
  deferredLast_ = deferred_;
  deferred_ = false;
  auto drop = [&](const Entry& e) {
    pixels_ -= e.pixels;
    return true;
  };
  // Nothing can have gone before the soonest expiry the last sweep found (or
  // a text made since): a screen whose texts all stay walks none of them.
  if (frame_ >= nextSweep_) {
    nextSweep_ = UINT64_MAX;
    std::erase_if(entries_, [&](const auto& kv) {
      const Entry& e = kv.second;
      const uint64_t ends = expiry(e.lastUsed, e.framesDrawn);
      if (frame_ >= ends) return drop(e);
      nextSweep_ = std::min(nextSweep_, ends);
      return false;
    });
  }
  if (pixels_ <= kPixelBudget) return;
  // Over the budget: the least recently drawn go, never what this frame drew.
  std::vector<std::pair<uint64_t, const TextKey*>> order;
  for (const auto& [k, e] : entries_)
    if (e.lastUsed + 1 < frame_) order.push_back({e.lastUsed, &k});
  std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<TextKey> gone;
  size_t left = pixels_;
  for (const auto& [used, k] : order) {
    if (left <= kPixelBudget * 3 / 4) break;
    left -= entries_.find(*k)->second.pixels;
    gone.push_back(*k);
  }
  for (const TextKey& k : gone) {
    auto it = entries_.find(k);
    pixels_ -= it->second.pixels;
    entries_.erase(it);
  }
}

}  // namespace frontend
