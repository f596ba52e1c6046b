#include "frontend/renderer.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <vector>

#include "frontend/draw_image.h"
#include "frontend/draw_list.h"
#include "frontend/fight_ahead.h"
#include "presentation/camera_shake.h"

namespace frontend {

namespace {
// A screen's worth of pixels of hidden art is made ready ahead.
constexpr float kHiddenArtScreens = 1;
// Art of at least half a screen of pixels counts as a backdrop.
constexpr int kBackdropPixels = 1080 * 1920 / 2;
// An opaque fill hiding this share of the canvas has the world drawn round it...
constexpr float kSplitWorldShare = 0.25f;
// ...and one hiding this much has the shaken world's layer copied round it.
constexpr float kCutCopyShare = 0.05f;
// A layer not used for this many frames (about five seconds) is let go.
constexpr int kShakeLayerIdleFrames = 300;
// World art up to this many pixels a fight makes ready as it starts.
constexpr float kSmallArtPixels = 400 * 400;
}  // namespace

using engine::Color;
using engine::GameObject;
using engine::Rect;
using engine::Vec2;

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, SpriteCache& sprites, TextCache& texts)
    : r_(renderer), sprites_(sprites), texts_(texts), baked_(renderer) {
  SDL_RendererInfo info;
  software_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

float SceneRenderer::canvasPixelsPerUnit(const engine::Camera& cam) {
  const float size = cam.orthographicSize > 0.001f ? cam.orthographicSize : 0.001f;
  return engine::kCanvasHeight / (2 * size);
}

namespace {

void collectWorld(const GameObject& o, std::vector<const GameObject*>& out) {
  if (!o.activeSelf()) return;
  if (o.spriteRenderer || o.skinnedSprite) out.push_back(&o);
  for (auto& c : o.children()) collectWorld(*c, out);
}

const engine::SpriteRenderer kDefaultSprite;

// The parts of `whole` round `hole` (within it, whole pixels): above, below,
// left, right; some may be empty. With no hole, the first is all of it.
void bandsAround(Rect whole, Rect hole, Rect out[4]) {
  if (hole.w <= 0 || hole.h <= 0) hole = {whole.x, whole.y + whole.h, whole.w, 0};
  out[0] = {whole.x, whole.y, whole.w, hole.y - whole.y};
  out[1] = {whole.x, hole.y + hole.h, whole.w, whole.y + whole.h - hole.y - hole.h};
  out[2] = {whole.x, hole.y, hole.x - whole.x, hole.h};
  out[3] = {hole.x + hole.w, hole.y, whole.x + whole.w - hole.x - hole.w, hole.h};
}

}  // namespace

void SceneRenderer::worldItems(const engine::Game& game, std::vector<const GameObject*>& items) {
  items.clear();
  for (auto& root : game.roots())
    if (!root->isCanvasRoot()) collectWorld(*root, items);
  std::stable_sort(items.begin(), items.end(), [](auto* a, auto* b) {
    int sa = a->spriteRenderer ? a->spriteRenderer->sortingOrder : 0;
    int sb = b->spriteRenderer ? b->spriteRenderer->sortingOrder : 0;
    return sa < sb;
  });
}

WorldFrame SceneRenderer::worldFrame(const engine::Game& game, const View& view, const Vec2* from) {
  WorldFrame f;
  f.camPos = from ? *from : game.mainCameraObject()->worldPosition();
  f.centre = view.toPixels(Vec2{engine::kCanvasWidth / 2, engine::kCanvasHeight / 2});
  f.ppu = canvasPixelsPerUnit(*game.mainCamera()) * view.scale;
  f.outW = view.pixelWidth, f.outH = view.pixelHeight;
  return f;
}

bool SceneRenderer::placeWorldSprite(const GameObject& o, const WorldFrame& f, WorldPlacement& out) {
  const engine::SpriteRenderer& sr = o.spriteRenderer ? *o.spriteRenderer : kDefaultSprite;
  const std::string& name = o.skinnedSprite ? o.skinnedSprite->current() : sr.sprite;
  if (name.empty() || sr.color.a <= 0) return false;
  const Vec2 ws = o.worldScale();
  const float w = std::fabs(sr.size.x * ws.x) * f.ppu, h = std::fabs(sr.size.y * ws.y) * f.ppu;
  if (w < 0.5f || h < 0.5f) return false;
  const Vec2 p = o.worldPosition();
  float px = f.centre.x + (p.x - f.camPos.x) * f.ppu, py = f.centre.y - (p.y - f.camPos.y) * f.ppu;
  // A group that moves as one is put on whole pixels as a whole: its parts keep
  // their places against each other and all step together, instead of each
  // crossing a pixel at its own moment (a frame drawn for every part).
  if (f.snapGroups)
    for (const GameObject* g = &o; g; g = g->parent())
      if (g->wholePixels) {
        const Vec2 gp = g->worldPosition();
        const float gx = f.centre.x + (gp.x - f.camPos.x) * f.ppu, gy = f.centre.y - (gp.y - f.camPos.y) * f.ppu;
        px += std::round(gx) - gx;
        py += std::round(gy) - gy;
        break;
      }
  out.name = &name;
  const bool flipX = sr.flipX != (ws.x < 0), flipY = ws.y < 0;
  // The pivot stays on the object's position; a flip mirrors the sprite around it.
  const float pivX = flipX ? 1 - sr.pivot.x : sr.pivot.x;
  const float pivY = flipY ? sr.pivot.y : 1 - sr.pivot.y;  // from the top, in screen terms
  out.dst = {px - pivX * w, py - pivY * h, w, h};
  out.pivot = {pivX * w, pivY * h};
  out.angle = -static_cast<double>(o.worldRotation());
  out.flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
  // Cheap culling: the rotated sprite stays within a circle of its diagonal.
  const float reach = std::sqrt(w * w + h * h);
  out.offscreen = px + reach < 0 || py + reach < 0 || px - reach > f.outW || py - reach > f.outH;
  return true;
}

bool SceneRenderer::shakeLayout(const engine::Game& game, const View& view, ShakeLayout& out) {
  const CameraShake* shake = CameraShake::instance;
  const GameObject* camObj = game.mainCameraObject();
  if (!shake || !shake->isShaking || !camObj || &shake->gameObject() != camObj || camObj->parent()) return false;
  // Every part of the world moves with the camera: seen from where it rests,
  // the world only moves as a whole.
  const Vec2 at = camObj->worldPosition();
  out.rest = shake->OriginalPos;
  const float ppu = canvasPixelsPerUnit(*game.mainCamera()) * view.scale;
  out.dx = std::lround(-(at.x - out.rest.x) * ppu), out.dy = std::lround((at.y - out.rest.y) * ppu);
  return std::labs(out.dx) <= kShakeMargin && std::labs(out.dy) <= kShakeMargin;
}

View SceneRenderer::shakeLayerView(const View& view, Rect canvasPx) {
  const int m = kShakeMargin;
  View inLayer = view;
  inLayer.offsetX += static_cast<float>(m) - canvasPx.x;
  inLayer.offsetY += static_cast<float>(m) - canvasPx.y;
  inLayer.pixelWidth = static_cast<int>(canvasPx.w) + 2 * m, inLayer.pixelHeight = static_cast<int>(canvasPx.h) + 2 * m;
  return inLayer;
}

namespace {

// The texels a stretched copy of `t` into `dst` samples within `view` are all
// solid (a backdrop whose see-through edge strip lies off the screen), with
// a margin for the filter and the rounding of the cut.
bool solidWhereShown(const SpriteTexture& t, const SDL_FRect& dst, Rect view) {
  const float x0 = std::max(dst.x, view.x), y0 = std::max(dst.y, view.y);
  const float x1 = std::min(dst.x + dst.w, view.x + view.w), y1 = std::min(dst.y + dst.h, view.y + view.h);
  if (x1 <= x0 || y1 <= y0 || dst.w <= 0 || dst.h <= 0) return false;
  const float kx = t.texWidth / dst.w, ky = t.texHeight / dst.h;
  return t.tiles.solidWithin(static_cast<int>((x0 - dst.x) * kx) - 2, static_cast<int>((y0 - dst.y) * ky) - 2,
                             static_cast<int>((x1 - dst.x) * kx) + 3, static_cast<int>((y1 - dst.y) * ky) + 3);
}

}  // namespace

bool SceneRenderer::coversCanvas(const GameObject& o) {
  // A plain, opaque, unfilled full-screen image whose art has no see-through pixel.
  if (!o.activeSelf() || !o.image || o.button || o.image->sprite.empty()) return false;
  const engine::Image& img = *o.image;
  if (img.color.a < 1 || img.fillMethod != engine::FillMethod::None || img.preserveAspect) return false;
  const Rect r = o.canvasRect();
  if (r.x > 0 || r.y > 0 || r.x + r.w < engine::kCanvasWidth || r.y + r.h < engine::kCanvasHeight) return false;
  const SpriteTexture* t = sprites_.peek(img.sprite);
  return t && !t->missing && t->tiles.allSolid();
}

namespace {

// The largest plain opaque fill among the widgets drawn, in output pixels.
// Scroll views clip their content, so nothing inside one counts.
void largestFill(const GameObject& o, const View& view, Rect& best) {
  if (!o.activeSelf()) return;
  if (o.image && !o.button && o.image->sprite.empty() && toByte(o.image->color.a) == 255 &&
      (o.image->fillMethod == engine::FillMethod::None || o.image->fillAmount >= 1)) {
    const Rect px = snapToPixels(view.toPixels(o.canvasRect()));
    if (px.w * px.h > best.w * best.h) best = px;
  }
  if (o.scrollView) return;
  for (auto& c : o.children()) largestFill(*c, view, best);
}

}  // namespace

Rect SceneRenderer::hiddenByWidgets(const std::vector<const GameObject*>& canvases, const View& view, Rect canvasPx,
                                    float minShare) {
  Rect best{0, 0, 0, 0};
  for (const GameObject* c : canvases)
    for (auto& k : c->children()) largestFill(*k, view, best);
  // Within the canvas, and big enough to pay for drawing in bands.
  const float x0 = std::max(best.x, canvasPx.x), y0 = std::max(best.y, canvasPx.y);
  const float x1 = std::min(best.x + best.w, canvasPx.x + canvasPx.w), y1 = std::min(best.y + best.h, canvasPx.y + canvasPx.h);
  if (x1 <= x0 || y1 <= y0 || (x1 - x0) * (y1 - y0) < canvasPx.w * canvasPx.h * minShare) return {0, 0, 0, 0};
  return {x0, y0, x1 - x0, y1 - y0};
}

void SceneRenderer::draw(const engine::Game& game, const View& view, double realSeconds) {
  SDL_RenderSetClipRect(r_, nullptr);
  const Rect canvasPx = snapToPixels(view.canvasPixels());
  // The bars beside the canvas (none when the shapes match).
  const Rect bars[4] = {{0, 0, static_cast<float>(view.pixelWidth), canvasPx.y},
                        {0, canvasPx.y + canvasPx.h, static_cast<float>(view.pixelWidth), view.pixelHeight - canvasPx.y - canvasPx.h},
                        {0, canvasPx.y, canvasPx.x, canvasPx.h},
                        {canvasPx.x + canvasPx.w, canvasPx.y, view.pixelWidth - canvasPx.x - canvasPx.w, canvasPx.h}};
  for (const Rect& b : bars) fillRect(r_, b, kBarColor);
  ClipScope canvasClip(r_, canvasPx);

  std::vector<const GameObject*> canvases;
  for (auto& root : game.roots())
    if (root->isCanvasRoot() && root->activeSelf()) canvases.push_back(root.get());
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](auto* a, auto* b) { return a->canvasOrder() < b->canvasOrder(); });
  // Whatever lies under a full-screen opaque backdrop is never seen: start there.
  size_t firstCanvas = 0, firstChild = 0;
  bool covered = false;
  for (size_t c = 0; c < canvases.size(); ++c) {
    const auto& kids = canvases[c]->children();
    for (size_t k = 0; k < kids.size(); ++k)
      if (coversCanvas(*kids[k])) {
        firstCanvas = c;
        firstChild = k;
        covered = true;
      }
  }
  const engine::Camera* cam = game.mainCamera();
  // While the camera zooms (a fight closing in) every part of the figures
  // crosses its next size within a few frames of the others: they grow on
  // the worker thread, the smaller textures serving a frame or two.
  const float ppu = cam ? canvasPixelsPerUnit(*cam) * view.scale : 0;
  zooming_ = worldPpu_ > 0 && ppu != worldPpu_;
  worldPpu_ = ppu;
  if (!covered) {
    Color bg = cam ? cam->background : Color::hex(0x1B2440);
    bg.a = 1;
    // A large opaque fill drawn later (an open panel's body) hides the world
    // under it: the world is drawn only in the bands round it.
    const Rect hidden = hiddenByWidgets(canvases, view, canvasPx, kSplitWorldShare);
    Rect bands[4];
    bandsAround(canvasPx, hidden, bands);
    const bool split = hidden.w > 0 && hidden.h > 0;
    const bool shaken =
        cam && !split && drawShakenWorld(game, view, canvasPx, bg, hiddenByWidgets(canvases, view, canvasPx, kCutCopyShare));
    if (shake_.held() && !shaken && ++shakeIdleFrames_ > kShakeLayerIdleFrames) shake_.release();
    for (const Rect& band : shaken ? std::span<const Rect>{} : std::span<const Rect>{bands}) {
      std::optional<ClipScope> clip;
      if (split) {
        clip.emplace(r_, band);
        if (clip->empty()) continue;
      }
      if (cam) drawWorld(game, view, canvasPx, bg);
      else fillRect(r_, canvasPx, bg);
      if (!split) break;
    }
  }
  for (size_t c = firstCanvas; c < canvases.size(); ++c) {
    const GameObject& canvas = *canvases[c];
    if (!covered || c != firstCanvas) {
      drawWidget(canvas, view, realSeconds);
      continue;
    }
    const auto& kids = canvas.children();
    for (size_t k = firstChild; k < kids.size(); ++k) drawWidget(*kids[k], view, realSeconds);
  }
  // Once another scene than the one shown while they were listed is drawn
  // (the gym), looks not baked in time are left to the drawing.
  // (Once: what is queued after that, a widget drawn straight, waits for time to spare.)
  if (bakesAheadLoads_ < 0) {
    bakesAheadLoads_ = game.sceneLoads();
  } else if (bakesAheadLoads_ != game.sceneLoads()) {
    bakesAhead_.clear(), widgetsAhead_.clear(), aheadTarget_.reset();
    bakesAheadLoads_ = game.sceneLoads();
  }
  texts_.endFrame();
  widgets_.newFrame();
  baked_.endFrame();
  sprites_.endFrame();
  // A scene just loaded: what it has not shown yet (its panels) is made ready
  // in the background.
  if (game.sceneLoads() != preparedLoads_) prepareArt(game, view);
  // So are a fight's faces and hands it shows later, all of them, small as
  // they are, the frame after it starts (its first frame has enough to do).
  fightFrames_ = fightShowing() ? fightFrames_ + 1 : 0;
  if (fightFrames_ == 2) {
    std::vector<ArtUse> small;
    for (ArtUse& use : sceneArt(game, view))
      if (use.scale == 0 && use.width * use.height <= kSmallArtPixels) small.push_back(std::move(use)), small.back().shown = true;
    prepareArt(small);
  }
  // A fight in sight: what it shows first is made ready while the player picks.
  for (const ArtUse& use : fightAheadArt(game, view)) sprites_.prepareForSize(use.sprite, use.width, use.height);
}

void SceneRenderer::prepareArt(const engine::Game& game, const View& view) {
  preparedLoads_ = game.sceneLoads();
  std::vector<LabelUse> labels;
  prepareArt(sceneArt(game, view, &labels));
  // The labels of hidden panels, rendered while the frame thread waits.
  for (const LabelUse& l : labels) {
    TextKey body, outline;
    if (!textKeys(*l.text, l.box, l.scale, body, outline)) continue;
    texts_.prepare(body);
    if (outline.outline > 0) texts_.prepare(outline);
  }
}

void SceneRenderer::prepareArt(const GymArt& gym) {
  prepareArt(gym.sprites);
  for (const TextKey& k : gym.labels) texts_.prepare(k);
  // Baking pays off on the software renderer only, as in the drawing.
  if (software_) bakesAhead_ = gym.world, widgetsAhead_ = gym.widgets, bakesAheadLoads_ = -1;
}

bool SceneRenderer::prepareSome(std::chrono::steady_clock::time_point until) {
  const bool sprites = sprites_.adoptSome(until);
  const bool texts = texts_.prepareSome(until);
  // Bakes wait for their art's texture: after the textures made this time.
  return bakeAheadSome(until) || texts || sprites;
}

bool SceneRenderer::bakeAheadSome(std::chrono::steady_clock::time_point until) {
  size_t kept = 0;
  bool ready = false;
  for (size_t i = 0; i < bakesAhead_.size(); ++i) {
    WorldLook& l = bakesAhead_[i];
    const SpriteTexture* sprite = sprites_.peek(l.sprite);
    const SpriteTexture* t = sprite && sprite->width > 0 && sprite->height > 0
                                 ? readyAt(l.sprite, std::max(l.width / sprite->width, l.height / sprite->height))
                                 : nullptr;
    const bool there = t != nullptr;
    if (!there) {
      if (kept != i) bakesAhead_[kept] = std::move(l);
      ++kept;
      continue;
    }
    if (std::chrono::steady_clock::now() >= until) {
      ready = true;
      if (kept != i) bakesAhead_[kept] = std::move(l);
      ++kept;
      continue;
    }
    const int iw = static_cast<int>(l.width), ih = static_cast<int>(l.height);
    const SDL_Color rgb{toByte(l.tint.r), toByte(l.tint.g), toByte(l.tint.b), 255};
    const bool upright = l.angle == 0 && l.flip == 0;
    // Art at its own size in its own colours is drawn from its texture: nothing to bake.
    if (upright && iw == t->texWidth && ih == t->texHeight && rgb.r == 255 && rgb.g == 255 && rgb.b == 255) continue;
    baked_.bakeAhead(l.sprite, *t, iw, ih, rgb, l.angle, {l.pivotX, l.pivotY}, l.flip, l.slot);
  }
  bakesAhead_.resize(kept);
  if (widgetsAhead_.empty()) return ready;
  SDL_Texture* target = SDL_GetRenderTarget(r_);
  aheadTargetSet_ = false;
  kept = 0;
  widgets_.setAhead(true);
  for (size_t i = 0; i < widgetsAhead_.size(); ++i) {
    WidgetLook& w = widgetsAhead_[i];
    const bool late = std::chrono::steady_clock::now() >= until;
    // No owner: a bake is told by its art, box and tint, not by who draws it.
    if (late || !drawImageAs(w.image, w.pressed, w.disabled, w.box, w.scale, nullptr, true)) {
      ready = ready || late;
      if (kept != i) widgetsAhead_[kept] = std::move(w);
      ++kept;
    }
  }
  widgets_.setAhead(false);
  widgetsAhead_.resize(kept);
  if (aheadTargetSet_) SDL_SetRenderTarget(r_, target);
  aheadTargetSet_ = false;
  if (widgetsAhead_.empty()) aheadTarget_.reset();
  return ready;
}

bool SceneRenderer::drawAhead() {
  if (aheadTargetSet_) return true;
  if (!aheadTarget_) aheadTarget_.reset(SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 1, 1));
  aheadTargetSet_ = aheadTarget_ && SDL_SetRenderTarget(r_, aheadTarget_.get()) == 0;
  return aheadTargetSet_;
}

const SpriteTexture* SceneRenderer::readyAt(const std::string& name, float pixelsPerUnit) const {
  const SpriteTexture* t = sprites_.peek(name);
  if (!t || !t->texture || !t->pixels || t->missing) return nullptr;
  return t->pixelsPerUnit >= std::max(pixelsPerUnit, 1.0f / 64) * 0.98f ? t : nullptr;
}

void SceneRenderer::prepareArt(const std::vector<ArtUse>& uses) {
  // Hidden art is made ready up to a screen's worth, none of it larger than
  // the screen (a fight's backdrop waits for its fight): memory follows what shows.
  const float screen = engine::kCanvasWidth * engine::kCanvasHeight;
  float hiddenLeft = kHiddenArtScreens * screen;
  for (const ArtUse& use : uses) {
    SpriteInfo info;
    if (!sprites_.describe(use.sprite, info)) continue;
    // Stretchable art (a panel's nine-slice frame) is rasterised at the widget's
    // scale, not at its box: it costs what its texture holds.
    const bool stretchable = use.scale > 0 && (use.sliced || info.slice.x > 0 || info.slice.y > 0);
    if (!use.shown) {
      const float area = stretchable ? info.width * info.height * use.scale * use.scale : use.width * use.height;
      if (area > screen || area > hiddenLeft) continue;
      hiddenLeft -= area;
    }
    // As the drawing asks for it: stretchable art at the widget's scale, the rest for its box.
    if (stretchable) {
      sprites_.prepare(use.sprite, use.scale);
    } else if (use.fit && info.width > 0 && info.height > 0) {
      sprites_.prepare(use.sprite, std::min(use.width / info.width, use.height / info.height));
    } else {
      sprites_.prepareForSize(use.sprite, use.width, use.height);
    }
  }
}

bool SceneRenderer::drawShakenWorld(const engine::Game& game, const View& view, Rect canvasPx, Color bg, Rect hidden) {
  // While the camera zooms every part changes anyway: the layer would only add a copy.
  ShakeLayout shake;
  if (zooming_ || !software_ || !shakeLayout(game, view, shake)) return false;
  const Vec2 rest = shake.rest;
  const long dx = shake.dx, dy = shake.dy;
  const int m = kShakeMargin, cw = static_cast<int>(canvasPx.w), ch = static_cast<int>(canvasPx.h);
  shakeIdleFrames_ = 0;
  const View inLayer = shakeLayerView(view, canvasPx);
  const Rect whole{0, 0, static_cast<float>(cw + 2 * m), static_cast<float>(ch + 2 * m)};
  // A frame drawn whole draws the layer whole too.
  SDL_Texture* layer = shake_.draw(cw + 2 * m, ch + 2 * m, !DrawList::isRecording(r_),
                                   [&] { drawWorld(game, inLayer, whole, bg, &rest); });
  if (!layer) return false;
  SDL_SetTextureBlendMode(layer, SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(layer, 255, 255, 255);
  SDL_SetTextureAlphaMod(layer, 255);
  // What an opaque fill will hide (the fight's bottom bar) is not copied.
  Rect bands[4];
  bandsAround(canvasPx, hidden, bands);
  for (const Rect& b : bands) {
    if (b.w <= 0 || b.h <= 0) continue;
    const int x = static_cast<int>(b.x - canvasPx.x), y = static_cast<int>(b.y - canvasPx.y);
    const SDL_Rect src{m - static_cast<int>(dx) + x, m - static_cast<int>(dy) + y, static_cast<int>(b.w), static_cast<int>(b.h)};
    const SDL_Rect dst{static_cast<int>(b.x), static_cast<int>(b.y), src.w, src.h};
    gfx::copy(r_, layer, &src, &dst);
  }
  return true;
}

void SceneRenderer::drawWorld(const engine::Game& game, const View& view, Rect canvasPx, Color bg, const Vec2* from) {
  std::vector<const GameObject*>& items = worldScratch_;
  worldItems(game, items);
  WorldFrame frame = worldFrame(game, view, from);
  frame.snapGroups = software_;
  bool filled = false;
  for (const GameObject* o : items) {
    WorldPlacement at;
    if (!placeWorldSprite(*o, frame, at) || at.offscreen) continue;
    const engine::SpriteRenderer& sr = o->spriteRenderer ? *o->spriteRenderer : kDefaultSprite;
    const std::string& name = *at.name;
    const SDL_FRect dst = at.dst;
    const float w = dst.w, h = dst.h;
    const SpriteTexture& t = sprites_.getForSize(name, w, h, zooming_);
    if (!t.texture) continue;
    const Color c = t.missing ? Color::white() : sr.color;
    SDL_FPoint pivot = at.pivot;
    const double angle = at.angle;
    const int flip = at.flip;
    // SDL truncates the box to whole pixels; the baked art is made for that box.
    const int ix = static_cast<int>(dst.x), iy = static_cast<int>(dst.y);
    const int iw = static_cast<int>(dst.w), ih = static_cast<int>(dst.h);
    const float fx = std::floor(dst.x), fy = std::floor(dst.y);
    if (!filled) {
      // The camera's colour first, unless this sprite hides all of it (the gym's backdrop).
      filled = true;
      const bool plain = angle == 0 && flip == 0 && !t.missing && iw == t.texWidth && ih == t.texHeight &&
                         toByte(c.r) == 255 && toByte(c.g) == 255 && toByte(c.b) == 255 && toByte(c.a) == 255;
      const bool hides = plain && t.tiles.allSolid() && ix <= canvasPx.x && iy <= canvasPx.y &&
                         ix + iw >= canvasPx.x + canvasPx.w && iy + ih >= canvasPx.y + canvasPx.h;
      if (!hides) fillRect(r_, canvasPx, bg);
    }
    // Art that changes size every frame (a spark shrinking) is drawn straight:
    // a bake would be used once.
    const SDL_Color rgb{toByte(c.r), toByte(c.g), toByte(c.b), 255};
    const BakedSprites::Motion motion = software_ ? baked_.watch(o, iw, ih, rgb) : BakedSprites::Motion{};
    const bool drawable = software_ && !t.missing && t.pixels && iw > 0 && ih > 0;
    // ...unless it comes back to this very look (each burst's ring and sparks
    // grow, shrink and spin through the same steps): then one bake a step serves them all.
    // Only in the shaken fight, where every critical roll bursts and every
    // burst is drawn whole: in the gym only a burst's damage is drawn, and its
    // memory stays with the gym's own art.
    const bool recurs = from && drawable && baked_.seenBefore(name, t, iw, ih, rgb, angle, pivot, flip) && motion.size;
    if (drawable && (!motion.size || recurs)) {
      const Uint8 alpha = toByte(c.a);
      // A tint that moves every frame (the fever pulse) is applied as the art is
      // drawn, over art baked white, so one bake serves every shade of it.
      const SDL_Color white{255, 255, 255, 255};
      const SDL_Color baked = motion.tint ? white : rgb, applied = motion.tint ? rgb : white;
      const bool upright = angle == 0 && flip == 0;
      if (upright && iw == t.texWidth && ih == t.texHeight && baked.r == 255 && baked.g == 255 && baked.b == 255) {
        SDL_SetTextureColorMod(t.texture, applied.r, applied.g, applied.b);
        SDL_SetTextureAlphaMod(t.texture, alpha);
        drawByTiles(r_, t.texture, t.tiles, ix, iy, iw, ih, alpha < 255);
        continue;
      }
      const BakedSprite* b = upright  ? baked_.stretched(name, t, iw, ih, baked)
                             : recurs ? baked_.turnedAt(name, t, iw, ih, baked, angle, pivot, flip)
                                      : baked_.turned(name, t, iw, ih, baked, angle, pivot, flip);
      if (b) {
        drawBaked(r_, *b, upright ? ix : static_cast<int>(fx), upright ? iy : static_cast<int>(fy), alpha, applied);
        continue;
      }
    }
    SDL_SetTextureColorMod(t.texture, toByte(c.r), toByte(c.g), toByte(c.b));
    SDL_SetTextureAlphaMod(t.texture, toByte(c.a));
    if (angle == 0 && flip == 0) {
      // Opaque art in its own colours (a backdrop under the moving camera)
      // is stretched straight onto the image, with no blending pass after.
      // A backdrop whose size changes every frame (the camera closing in) is
      // stretched by the nearest texel, in a fraction of the time, for
      // frames that pass in a blink.
      const bool opaque = !t.missing && toByte(c.r) == 255 && toByte(c.g) == 255 && toByte(c.b) == 255 &&
                          toByte(c.a) == 255 && solidWhereShown(t, dst, canvasPx);
      const bool nearest = opaque && motion.size && t.texWidth * t.texHeight >= kBackdropPixels;
      if (opaque) SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_NONE);
      if (nearest) SDL_SetTextureScaleMode(t.texture, SDL_ScaleModeNearest);
      gfx::copyF(r_, t.texture, nullptr, &dst);
      if (nearest) SDL_SetTextureScaleMode(t.texture, SDL_ScaleModeLinear);
      if (opaque) SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
    } else {
      gfx::copyExF(r_, t.texture, nullptr, &dst, angle, &pivot, static_cast<SDL_RendererFlip>(flip));
    }
  }
  if (!filled) fillRect(r_, canvasPx, bg);
}

}  // namespace frontend
