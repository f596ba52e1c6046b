#include "frontend/draw_image.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "frontend/draw_list.h"
#include "frontend/widget_bakes.h"

namespace frontend {

using engine::Color;
using engine::FillMethod;
using engine::Rect;

Rect snapToPixels(Rect r) {
  float x0 = std::round(r.x), y0 = std::round(r.y);
  float x1 = std::round(r.x + r.w), y1 = std::round(r.y + r.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

ClipScope::ClipScope(SDL_Renderer* r, Rect rect) : r_(r), had_(SDL_RenderIsClipEnabled(r) == SDL_TRUE) {
  if (had_) SDL_RenderGetClipRect(r, &old_);
  Rect s = snapToPixels(rect);
  SDL_Rect want{static_cast<int>(s.x), static_cast<int>(s.y), std::max(0, static_cast<int>(s.w)),
                std::max(0, static_cast<int>(s.h))};
  SDL_Rect use = want;
  if (had_ && !SDL_IntersectRect(&old_, &want, &use)) use = {0, 0, 0, 0};
  empty_ = use.w <= 0 || use.h <= 0;
  SDL_RenderSetClipRect(r, &use);
}

ClipScope::~ClipScope() { SDL_RenderSetClipRect(r_, had_ ? &old_ : nullptr); }

void fillRect(SDL_Renderer* r, Rect dst, Color c) {
  if (c.a <= 0 || dst.w <= 0 || dst.h <= 0) return;
  // An opaque fill is a plain copy: far cheaper than blending on the software renderer.
  SDL_SetRenderDrawBlendMode(r, toByte(c.a) == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(r, toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a));
  SDL_FRect f{dst.x, dst.y, dst.w, dst.h};
  gfx::fillRectF(r, &f);
}

namespace {

void tint(SDL_Texture* t, Color c) {
  SDL_SetTextureColorMod(t, toByte(c.r), toByte(c.g), toByte(c.b));
  SDL_SetTextureAlphaMod(t, toByte(c.a));
}

// One copy of part of a texture into part of the box.
struct Piece {
  SDL_Rect src;
  SDL_FRect dst;
};

// The source edges rounded to whole texture pixels, at least one wide.
SDL_Rect sourceRect(float sx, float sy, float sw, float sh) {
  return {static_cast<int>(std::round(sx)), static_cast<int>(std::round(sy)),
          std::max(1, static_cast<int>(std::round(sx + sw)) - static_cast<int>(std::round(sx))),
          std::max(1, static_cast<int>(std::round(sy + sh)) - static_cast<int>(std::round(sy)))};
}

// Nine pieces: the corners keep their size, the edges stretch one way, the
// middle both. An inset of 0 in one direction stretches that direction whole.
int slicePieces(Rect d, const SpriteTexture& s, engine::Vec2 units, engine::Vec2 px, Piece out[9]) {
  const float six = std::min(units.x * s.pixelsPerUnit, s.texWidth / 2.0f);
  const float siy = std::min(units.y * s.pixelsPerUnit, s.texHeight / 2.0f);
  // A widget smaller than its two corners shrinks the corners with it, evenly.
  float k = 1;
  if (px.x > 0) k = std::min(k, d.w / 2 / px.x);
  if (px.y > 0) k = std::min(k, d.h / 2 / px.y);
  const float dix = std::floor(px.x * k + 0.5f), diy = std::floor(px.y * k + 0.5f);
  const float sx[4] = {0, six, s.texWidth - six, static_cast<float>(s.texWidth)};
  const float sy[4] = {0, siy, s.texHeight - siy, static_cast<float>(s.texHeight)};
  const float dx[4] = {d.x, d.x + dix, d.x + d.w - dix, d.x + d.w};
  const float dy[4] = {d.y, d.y + diy, d.y + d.h - diy, d.y + d.h};
  int n = 0;
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      const float sw = sx[col + 1] - sx[col], sh = sy[row + 1] - sy[row];
      const float dw = dx[col + 1] - dx[col], dh = dy[row + 1] - dy[row];
      if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) continue;
      out[n++] = {sourceRect(sx[col], sy[row], sw, sh), {dx[col], dy[row], dw, dh}};
    }
  return n;
}

// The pieces as the software renderer places them (it truncates each one's box
// to whole pixels), from the corner of `box`; false when one falls outside it
// or two overlap.
bool layoutOf(const Piece* pieces, int n, SDL_Rect box, ArtLayout& out) {
  out.width = box.w;
  out.height = box.h;
  out.count = 0;
  if (box.w <= 0 || box.h <= 0) return false;
  for (int i = 0; i < n; ++i) {
    const SDL_FRect& f = pieces[i].dst;
    const SDL_Rect d{static_cast<int>(f.x) - box.x, static_cast<int>(f.y) - box.y, static_cast<int>(f.w),
                     static_cast<int>(f.h)};
    if (d.w <= 0 || d.h <= 0) continue;  // SDL draws nothing for it either
    if (d.x < 0 || d.y < 0 || d.x + d.w > box.w || d.y + d.h > box.h) return false;
    // Shrunk corners of an odd-sized widget can overlap by a pixel, which SDL
    // blends twice: such a widget is drawn straight.
    for (int j = 0; j < out.count; ++j)
      if (SDL_HasIntersection(&out.pieces[j].dst, &d)) return false;
    out.add(pieces[i].src, d);
  }
  return out.count > 0;
}

bool whole(float v) { return std::floor(v) == v; }

// A pie from 12 o'clock clockwise over `amount` of the turn, cut to the rectangle.
void drawRadial(SDL_Renderer* r, Rect d, SDL_Texture* tex, Color c, float amount) {
  const float kTau = 6.28318530718f;
  const float cx = d.x + d.w / 2, cy = d.y + d.h / 2, hw = d.w / 2, hh = d.h / 2;
  const float sweep = amount * kTau;
  const float corner = std::atan2(hw, hh);  // angle of the top-right corner from the top
  std::vector<float> angles = {0};
  for (float a : {corner, kTau / 2 - corner, kTau / 2 + corner, kTau - corner})
    if (a > 0 && a < sweep) angles.push_back(a);
  angles.push_back(sweep);
  SDL_Color col{toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)};
  auto vertex = [&](float x, float y) {
    return SDL_Vertex{{x, y}, col, {(x - d.x) / d.w, (y - d.y) / d.h}};
  };
  std::vector<SDL_Vertex> v;
  v.push_back(vertex(cx, cy));
  for (float a : angles) {
    float dxn = std::sin(a), dyn = -std::cos(a);
    float t = std::min(std::fabs(dxn) > 1e-6f ? hw / std::fabs(dxn) : 1e30f,
                       std::fabs(dyn) > 1e-6f ? hh / std::fabs(dyn) : 1e30f);
    v.push_back(vertex(cx + dxn * t, cy + dyn * t));
  }
  std::vector<int> idx;
  for (size_t i = 1; i + 1 < v.size(); ++i) idx.insert(idx.end(), {0, static_cast<int>(i), static_cast<int>(i + 1)});
  if (tex) {
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
  } else {
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  }
  gfx::geometry(r, tex, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
}

SDL_Color rgbOf(Color c) { return {toByte(c.r), toByte(c.g), toByte(c.b), 255}; }
bool isWhite(SDL_Color c) { return c.r == 255 && c.g == 255 && c.b == 255; }

}  // namespace

void drawImage(SDL_Renderer* r, Rect dst, const SpriteTexture* sprite, const ImageStyle& st, WidgetBakes* bakes,
               const void* owner) {
  if (st.color.a <= 0 || dst.w <= 0 || dst.h <= 0) return;
  if (sprite && !sprite->texture) sprite = nullptr;
  const bool real = sprite && !sprite->missing;
  if (real && st.preserveAspect && sprite->width > 0 && sprite->height > 0) {
    float k = std::min(dst.w / sprite->width, dst.h / sprite->height);
    float w = sprite->width * k, h = sprite->height * k;
    dst = {dst.x + (dst.w - w) / 2, dst.y + (dst.h - h) / 2, w, h};
  }
  if (bakes && bakes->direct()) bakes = nullptr;
  // Baked art is made from the sprite's kept pixels; the placeholder is drawn as it is.
  WidgetBakes* const art = real && sprite->pixels ? bakes : nullptr;
  const SDL_Color rgb = real ? rgbOf(st.color) : SDL_Color{255, 255, 255, 255};
  const Uint8 alpha = toByte(st.color.a);
  // The whole sprite stretched to the box SDL truncates `dst` to.
  const SDL_Rect box{static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(dst.w), static_cast<int>(dst.h)};
  auto bakedWhole = [&]() -> const WidgetBake* {
    const Piece all{{0, 0, sprite->texWidth, sprite->texHeight}, {dst.x, dst.y, dst.w, dst.h}};
    ArtLayout layout;
    return layoutOf(&all, 1, box, layout) ? art->get(*sprite, layout, rgb, owner) : nullptr;
  };
  // The texture as it is with the tint multiplied in (nothing to bake for white).
  auto bakedTint = [&]() -> const WidgetBake* {
    if (isWhite(rgb)) return nullptr;
    ArtLayout layout;
    layout.width = sprite->texWidth;
    layout.height = sprite->texHeight;
    layout.add({0, 0, sprite->texWidth, sprite->texHeight}, {0, 0, sprite->texWidth, sprite->texHeight});
    return art->get(*sprite, layout, rgb, owner);
  };
  const float amount = std::clamp(st.amount, 0.0f, 1.0f);
  if (st.fill != FillMethod::None && amount <= 0) return;
  if (st.fill == FillMethod::Radial360 && amount < 1) {
    // The pie samples the texture itself: only its tint is baked.
    if (art)
      if (const WidgetBake* b = bakedTint()) {
        drawRadial(r, dst, b->texture, Color{1, 1, 1, st.color.a}, amount);
        return;
      }
    drawRadial(r, dst, sprite ? sprite->texture : nullptr, st.color, amount);
    return;
  }
  // Horizontal and vertical fills show part of the image through a clip.
  Rect part = dst;
  if (st.fill == FillMethod::Horizontal && amount < 1) {
    part.w = dst.w * amount;
    if (st.origin == 1) part.x = dst.x + dst.w - part.w;
  } else if (st.fill == FillMethod::Vertical && amount < 1) {
    part.h = dst.h * amount;
    if (st.origin != 1) part.y = dst.y + dst.h - part.h;  // 0 grows from the bottom
  }
  const bool clipped = !(part.x == dst.x && part.y == dst.y && part.w == dst.w && part.h == dst.h);
  std::optional<ClipScope> clip;
  if (clipped) {
    clip.emplace(r, part);
    if (clip->empty()) return;
  }
  if (!sprite) {
    // See-through fills (covers, backdrops) are the costly ones to blend.
    const SDL_Rect fillBox{box.x, box.y, std::max(1, box.w), std::max(1, box.h)};  // as SDL truncates a fill
    SDL_Color c = rgbOf(st.color);
    c.a = alpha;
    if (!(bakes && alpha < 255 && bakes->fill(r, fillBox, c))) fillRect(r, dst, st.color);
    return;
  }
  if (real && (st.insetUnits.x > 0 || st.insetUnits.y > 0)) {
    Piece pieces[9];
    const int n = slicePieces(dst, *sprite, st.insetUnits, st.insetPixels, pieces);
    ArtLayout layout;
    // Whole-pixel boxes only: then every piece lands where SDL would put it.
    if (art && whole(dst.x) && whole(dst.y) && whole(dst.w) && whole(dst.h) && layoutOf(pieces, n, box, layout))
      if (const WidgetBake* b = art->get(*sprite, layout, rgb, owner)) {
        drawWidgetBake(r, *b, box.x, box.y, alpha);
        return;
      }
    tint(sprite->texture, st.color);
    for (int i = 0; i < n; ++i) gfx::copyF(r, sprite->texture, &pieces[i].src, &pieces[i].dst);
  } else if (real && !sprite->tiles.empty() && std::fabs(dst.w - sprite->texWidth) <= 1 &&
             std::fabs(dst.h - sprite->texHeight) <= 1) {
    // At its own size (the usual case: art is rasterised for the size it is shown at).
    const int x = static_cast<int>(std::round(dst.x)), y = static_cast<int>(std::round(dst.y));
    if (art)
      if (const WidgetBake* b = bakedTint()) {
        drawWidgetBake(r, *b, x, y, alpha);
        return;
      }
    tint(sprite->texture, st.color);
    drawByTiles(r, sprite->texture, sprite->tiles, x, y, sprite->texWidth, sprite->texHeight, alpha < 255);
  } else {
    if (art)
      if (const WidgetBake* b = bakedWhole()) {
        drawWidgetBake(r, *b, box.x, box.y, alpha);
        return;
      }
    tint(sprite->texture, real ? st.color : Color::white());
    SDL_FRect f{dst.x, dst.y, dst.w, dst.h};
    gfx::copyF(r, sprite->texture, nullptr, &f);
  }
}

}  // namespace frontend
