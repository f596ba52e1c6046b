// The canvas half of SceneRenderer: widgets in tree order.
#include <algorithm>
#include <cmath>
#include <optional>

#include "frontend/draw_image.h"
#include "frontend/renderer.h"

namespace frontend {

using engine::Color;
using engine::GameObject;
using engine::Rect;

namespace {

// A held button is drawn this much darker; one that cannot be pressed a little dimmer.
constexpr float kPressedShade = 0.78f;
constexpr float kDisabledShade = 0.85f;
// The rim of a bar's track (BarFrame) that its fill stays inside (canvas px).
constexpr float kSliderRim = 5.0f;
// Text of an input field starts this far in (canvas px).
constexpr float kFieldPadding = 18.0f;

Color shade(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

TextAlign alignOf(engine::HAlign a) {
  return a == engine::HAlign::Left ? TextAlign::Left : a == engine::HAlign::Right ? TextAlign::Right : TextAlign::Center;
}

uint32_t packRgb(Color c) {
  return (static_cast<uint32_t>(toByte(c.r)) << 16) | (static_cast<uint32_t>(toByte(c.g)) << 8) | toByte(c.b);
}

// Text textures carry their colour; only the opacity is applied here.
void fade(SDL_Texture* t, float alpha) {
  SDL_SetTextureColorMod(t, 255, 255, 255);
  SDL_SetTextureAlphaMod(t, toByte(alpha));
}

void blit(SDL_Renderer* r, const TextTexture& t, float x, float y, float alpha) {
  drawByTiles(r, t.texture, t.tiles, static_cast<int>(std::round(x)), static_cast<int>(std::round(y)), t.width,
              t.height, toByte(alpha) < 255);
}

bool overlaps(const Rect& a, int w, int h) { return a.x < w && a.y < h && a.x + a.w > 0 && a.y + a.h > 0; }

}  // namespace

void SceneRenderer::drawWidget(const GameObject& o, const View& view, double realSeconds) {
  if (!o.activeSelf()) return;
  const Rect px = view.toPixels(o.canvasRect());
  const engine::Vec2 cs = o.isCanvasRoot() ? engine::Vec2{1, 1} : o.canvasScale();
  const float scale = std::min(std::fabs(cs.x), std::fabs(cs.y)) * view.scale;  // output px per canvas px
  if (overlaps(px, view.pixelWidth, view.pixelHeight)) {
    if (o.image) drawImageComponent(o, *o.image, px, scale);
    if (o.slider) drawSlider(*o.slider, px, scale);
    if (o.text) drawText(*o.text, px, std::fabs(cs.y) * view.scale);
    if (o.inputField) drawInputField(*o.inputField, px, std::fabs(cs.y) * view.scale, realSeconds);
  }
  std::optional<ClipScope> clip;
  if (o.scrollView) {
    clip.emplace(r_, px);
    if (clip->empty()) return;
  }
  const GameObject* content = o.scrollView ? o.scrollView->content : nullptr;
  for (auto& c : o.children()) {
    if (c.get() == content) drawScrolledContent(*c, px, view, realSeconds);
    else drawWidget(*c, view, realSeconds);
  }
}

// A long list draws only the rows that reach into its viewport; the rest are
// clipped away anyway.
void SceneRenderer::drawScrolledContent(const GameObject& content, const Rect& viewport, const View& view,
                                        double realSeconds) {
  if (!content.activeSelf()) return;
  const Rect px = view.toPixels(content.canvasRect());
  const engine::Vec2 cs = content.canvasScale();
  const float scale = std::min(std::fabs(cs.x), std::fabs(cs.y)) * view.scale;
  if (content.image) drawImageComponent(content, *content.image, px, scale);
  if (content.text) drawText(*content.text, px, std::fabs(cs.y) * view.scale);
  for (auto& row : content.children()) {
    if (!row->activeSelf()) continue;
    const Rect rp = view.toPixels(row->canvasRect());
    if (rp.y + rp.h <= viewport.y || rp.y >= viewport.y + viewport.h) continue;
    drawWidget(*row, view, realSeconds);
  }
}

void SceneRenderer::drawImageComponent(const GameObject& o, const engine::Image& img, Rect px, float scale) {
  drawImageAs(img, o.button && o.button->pressed, o.button && !o.button->interactable, px, scale, &o, false);
}

bool SceneRenderer::drawImageAs(const engine::Image& img, bool pressed, bool disabled, Rect px, float scale,
                                const void* owner, bool ahead) {
  const Rect asked = px;
  ImageStyle st;
  st.color = img.color;
  if (pressed) st.color = shade(st.color, kPressedShade);
  else if (disabled) st.color = shade(st.color, kDisabledShade);
  st.fill = img.fillMethod;
  st.amount = img.fillAmount;
  st.origin = img.fillOrigin;
  st.preserveAspect = img.preserveAspect;
  if (img.sprite.empty()) {
    if (!ahead) drawImage(r_, snapToPixels(px), nullptr, st, bakes(), owner);
    return !ahead;
  }
  // Stretchable art is rasterised at the screen's scale so its corners stay sharp.
  const SpriteTexture* t = nullptr;
  SpriteInfo info;
  const bool known = sprites_.describe(img.sprite, info);
  // The widget's own inset, else the art's.
  const engine::Vec2 inset =
      img.sliceInset > 0 ? engine::Vec2{img.sliceInset, img.sliceInset} : engine::Vec2{info.slice.x, info.slice.y};
  if (known && (inset.x > 0 || inset.y > 0) && st.fill != engine::FillMethod::Radial360) {
    t = ahead ? readyAt(img.sprite, scale) : &sprites_.get(img.sprite, scale);
    st.insetUnits = {std::min(inset.x, info.width / 2), std::min(inset.y, info.height / 2)};
    st.insetPixels = st.insetUnits * scale;
  } else {
    // Fitted first, so the art is rasterised for the size it is really shown at.
    if (known && st.preserveAspect && info.width > 0 && info.height > 0) {
      const float k = std::min(px.w / info.width, px.h / info.height);
      px = {px.x + (px.w - info.width * k) / 2, px.y + (px.h - info.height * k) / 2, info.width * k, info.height * k};
      st.preserveAspect = false;
    }
    t = ahead ? (known && info.width > 0 && info.height > 0
                     ? readyAt(img.sprite, std::max(px.w / info.width, px.h / info.height))
                     : nullptr)
              : &sprites_.getForSize(img.sprite, px.w, px.h);
  }
  if (!t || (ahead && !drawAhead())) return false;
  drawImage(r_, snapToPixels(px), t, st, bakes(), owner);
  // Drawn straight: its bake was left for time to spare.
  if (!ahead && software_ && widgets_.declined()) bakeLater(img, pressed, disabled, asked, scale);
  return true;
}

void SceneRenderer::bakeLater(const engine::Image& img, bool pressed, bool disabled, Rect px, float scale) {
  constexpr size_t kMostWaiting = 64;
  if (widgetsAhead_.size() >= kMostWaiting) return;
  for (const WidgetLook& w : widgetsAhead_)
    if (w.image.sprite == img.sprite && w.pressed == pressed && w.disabled == disabled && w.box.x == px.x &&
        w.box.y == px.y && w.box.w == px.w && w.box.h == px.h && w.scale == scale)
      return;
  widgetsAhead_.push_back({img, px, scale, pressed, disabled});
}

void SceneRenderer::drawSlider(const engine::Slider& s, Rect px, float scale) {
  // The track and the fill are told apart as owners of their bakes.
  auto part = [&](const std::string& sprite, Color color, Rect where, const void* owner) {
    ImageStyle st;
    st.color = color;
    if (sprite.empty()) {
      drawImage(r_, snapToPixels(where), nullptr, st, bakes(), owner);
      return;
    }
    const SpriteTexture* t;
    SpriteInfo info;
    if (sprites_.describe(sprite, info) && (info.slice.x > 0 || info.slice.y > 0)) {
      t = &sprites_.get(sprite, scale);
      // The fill of a nearly empty bar is narrower than its two caps: the caps shrink.
      st.insetUnits = {info.slice.x, info.slice.y};
      st.insetPixels = st.insetUnits * scale;
    } else {
      t = &sprites_.getForSize(sprite, where.w, where.h);
    }
    drawImage(r_, snapToPixels(where), t, st, bakes(), owner);
  };
  part(s.backgroundSprite, s.backgroundColor, px, &s.backgroundSprite);
  // A drawn track has a rim: the fill runs inside it.
  Rect inner = px;
  if (!s.backgroundSprite.empty()) {
    const float rim = kSliderRim * scale;
    inner = {px.x + rim, px.y + rim, std::max(0.0f, px.w - 2 * rim), std::max(0.0f, px.h - 2 * rim)};
  }
  const float n = s.normalized();
  if (n > 0) part(s.fillSprite, s.fillColor, {inner.x, inner.y, inner.w * n, inner.h}, &s.fillSprite);
}

bool SceneRenderer::textKeys(const engine::Text& t, Rect px, float scale, TextKey& body, TextKey& outline) {
  if (t.text.empty() || t.color.a <= 0) return false;
  body.text = t.text;
  // The size the fit step chose.
  body.pixelSize = static_cast<int>(std::lround(t.drawnFontSize() * scale));
  if (body.pixelSize < 2) return false;
  body.bold = t.bold;
  body.wrapWidth = t.wrap ? std::max(1, static_cast<int>(std::lround(px.w))) : 0;
  body.align = alignOf(t.align);
  body.rgb = packRgb(t.color);
  outline = body;
  outline.outline = t.outlineColor.a > 0 ? static_cast<int>(std::lround(t.outline * scale)) : 0;
  outline.rgb = packRgb(t.outlineColor);
  return true;
}

void SceneRenderer::drawText(const engine::Text& t, Rect px, float scale) {
  TextKey key, ok;
  if (!textKeys(t, px, scale, key, ok)) return;
  // A label that must stay in its box is cut at its edges.
  std::optional<ClipScope> clip;
  if (t.fitToBox) {
    clip.emplace(r_, px);
    if (clip->empty()) return;
  }
  const TextTexture* body = texts_.get(key);
  if (!body) return;
  auto place = [&](const TextTexture& tex, float& x, float& y) {
    x = t.align == engine::HAlign::Left ? px.x
        : t.align == engine::HAlign::Right ? px.x + px.w - tex.width
                                           : px.x + (px.w - tex.width) / 2;
    y = t.valign == engine::VAlign::Top ? px.y
        : t.valign == engine::VAlign::Bottom ? px.y + px.h - tex.height
                                             : px.y + (px.h - tex.height) / 2;
  };
  float x, y;
  place(*body, x, y);
  const int outline = ok.outline;
  if (outline > 0) {
    const bool leftBefore = texts_.deferring();
    if (const TextTexture* ot = texts_.get(ok)) {
      const float a = t.outlineColor.a * t.color.a;
      fade(ot->texture, a);
      // The outlined glyphs are `outline` larger on every side.
      blit(r_, *ot, std::round(x) - outline, std::round(y) - outline, a);
    } else if (!leftBefore && texts_.deferring()) {
      return;  // its outline is left for the next frame: so is the text
    }
  }
  fade(body->texture, t.color.a);
  blit(r_, *body, x, y, t.color.a);
}

void SceneRenderer::drawInputField(const engine::InputField& f, Rect px, float scale, double realSeconds) {
  const bool showPlaceholder = f.text.empty();
  TextKey key;
  key.text = showPlaceholder ? f.placeholder : f.text;
  key.pixelSize = static_cast<int>(std::lround(f.fontSize * scale));
  if (key.pixelSize < 2) return;
  key.align = TextAlign::Left;
  key.rgb = packRgb(f.color);
  ClipScope clip(r_, px);
  if (clip.empty()) return;
  const float pad = kFieldPadding * scale;
  const TextTexture* tex = key.text.empty() ? nullptr : texts_.get(key);
  const int textW = tex && !showPlaceholder ? tex->width : 0;
  // Long input scrolls left so the caret stays in view.
  float x = px.x + pad;
  if (f.focused && x + textW > px.x + px.w - pad) x = px.x + px.w - pad - textW;
  if (tex) {
    const float a = f.color.a * (showPlaceholder ? 0.45f : 1.0f);
    fade(tex->texture, a);
    blit(r_, *tex, x, px.y + (px.h - tex->height) / 2, a);
  }
  if (f.focused && std::fmod(realSeconds, 1.0) < 0.6) {
    const float caretH = key.pixelSize * 1.25f;
    fillRect(r_, snapToPixels({x + textW + 1, px.y + (px.h - caretH) / 2, std::max(2.0f, 3 * scale), caretH}), f.color);
  }
}

}  // namespace frontend
