#include "frontend/scene_signature.h"

#include <bit>
#include <cmath>
#include <vector>
#include <functional>
#include <string>
#include <string_view>

#include "frontend/draw_image.h"
#include "frontend/hash_mix.h"
#include "frontend/renderer.h"

namespace frontend {

namespace {

// A word at a time, and each text through the library's string hash (several
// bytes a cycle), not a byte at a time: the walk runs every logic frame.
struct Hasher {
  uint64_t h = 1469598103934665603ULL;
  void i(int64_t v) { h = hashMix(h, static_cast<uint64_t>(v)); }
  void f(float v) { i(std::bit_cast<uint32_t>(v)); }
  void s(const std::string& v) { i(static_cast<int64_t>(std::hash<std::string_view>()(v) ^ v.size())); }
  void v2(engine::Vec2 v) { i((static_cast<int64_t>(std::bit_cast<uint32_t>(v.x)) << 32) | std::bit_cast<uint32_t>(v.y)); }
  void c(const engine::Color& v) { v2({v.r, v.g}); v2({v.b, v.a}); }
  void bytes(const engine::Color& v) {
    i(static_cast<int64_t>(static_cast<uint32_t>(toByte(v.r)) << 24 | static_cast<uint32_t>(toByte(v.g)) << 16 |
                           static_cast<uint32_t>(toByte(v.b)) << 8 | toByte(v.a)));
  }
};

void hashObject(const engine::GameObject& o, Hasher& h) {
  h.i(o.activeSelf());
  if (!o.activeSelf()) return;  // nothing under a hidden object is drawn
  h.v2(o.localPosition);
  h.v2(o.localScale);
  h.f(o.localRotation);
  h.v2(o.size);
  h.i(o.canvasOrder());
  if (auto* t = o.text.get()) {
    h.s(t->text); h.f(t->fontSize); h.c(t->color); h.i(static_cast<int>(t->align)); h.i(static_cast<int>(t->valign));
    h.i(t->wrap); h.i(t->bold); h.f(t->outline); h.c(t->outlineColor); h.i(t->fitToBox); h.f(t->drawnFontSize());
  }
  if (auto* m = o.image.get()) {
    h.s(m->sprite); h.c(m->color); h.i(static_cast<int>(m->fillMethod)); h.f(m->fillAmount); h.i(m->fillOrigin);
    h.f(m->sliceInset); h.i(m->preserveAspect);
  }
  if (auto* s = o.slider.get()) {
    h.f(s->normalized()); h.s(s->backgroundSprite); h.s(s->fillSprite); h.c(s->backgroundColor); h.c(s->fillColor);
  }
  if (auto* b = o.button.get()) { h.i(b->pressed); h.i(b->interactable); }
  if (auto* f = o.inputField.get()) { h.s(f->text); h.s(f->placeholder); h.i(f->focused); h.f(f->fontSize); h.c(f->color); }
  if (auto* r = o.spriteRenderer.get()) {
    h.s(r->sprite); h.c(r->color); h.v2(r->size); h.v2(r->pivot); h.i(r->sortingOrder); h.i(r->flipX);
  }
  if (auto* k = o.skinnedSprite.get()) h.s(k->current());
  if (auto* c = o.camera.get()) { h.f(c->orthographicSize); h.c(c->background); }
  if (auto* v = o.scrollView.get()) h.f(v->scrollY);
  h.i(static_cast<int64_t>(o.children().size()));
  for (auto& c : o.children()) hashObject(*c, h);
}

}  // namespace

namespace {

void hashScene(const engine::Game& game, Hasher& h) {
  h.s(game.sceneName());
  h.i(game.sceneLoads());
  h.i(reinterpret_cast<intptr_t>(game.mainCameraObject()));
}

// The world's sprites where the renderer puts them, in drawing order: the
// whole-pixel box SDL truncates to (and its floor, where a turned bake is
// placed), the turn and its pivot for turned or flipped art, the tint in bytes.
void hashWorld(const engine::Game& game, const View& view, const engine::Vec2* from, Hasher& h,
               std::vector<const engine::GameObject*>& items) {
  WorldFrame f = SceneRenderer::worldFrame(game, view, from);
  f.snapGroups = true;
  h.f(f.ppu);
  for (const engine::GameObject* o : items) {
    WorldPlacement at;
    if (!SceneRenderer::placeWorldSprite(*o, f, at)) continue;
    h.i(reinterpret_cast<intptr_t>(o));
    h.i(at.offscreen);
    if (at.offscreen) continue;
    h.s(*at.name);
    const SDL_FRect& d = at.dst;
    h.i((static_cast<int64_t>(static_cast<int>(d.x)) << 32) | static_cast<uint32_t>(static_cast<int>(d.y)));
    h.i((static_cast<int64_t>(static_cast<int>(d.w)) << 32) | static_cast<uint32_t>(static_cast<int>(d.h)));
    h.i((static_cast<int64_t>(std::floor(d.x)) << 32) | static_cast<uint32_t>(static_cast<int>(std::floor(d.y))));
    h.i(at.flip);
    if (at.angle != 0 || at.flip != 0) {
      h.i(std::bit_cast<int64_t>(at.angle));
      h.v2({at.pivot.x, at.pivot.y});
    }
    h.bytes(o->spriteRenderer ? o->spriteRenderer->color : engine::Color::white());
  }
}

}  // namespace

uint64_t sceneSignature(const engine::Game& game) {
  Hasher h;
  hashScene(game, h);
  for (auto& r : game.roots()) {
    h.i(reinterpret_cast<intptr_t>(r.get()));
    hashObject(*r, h);
  }
  return h.h;
}

uint64_t sceneSignature(const engine::Game& game, const View& view, bool wholePixels) {
  if (!wholePixels) return sceneSignature(game);
  Hasher h;
  hashScene(game, h);
  h.v2({view.scale, view.offsetX});
  h.v2({view.offsetY, static_cast<float>(view.pixelWidth * 65536 + view.pixelHeight)});
  // Widgets as they are: only canvases hold them.
  for (auto& r : game.roots())
    if (r->isCanvasRoot()) {
      h.i(reinterpret_cast<intptr_t>(r.get()));
      hashObject(*r, h);
    }
  const engine::Camera* cam = game.mainCamera();
  if (!cam || !game.mainCameraObject()) return h.h;
  h.c(cam->background);
  thread_local std::vector<const engine::GameObject*> items;
  SceneRenderer::worldItems(game, items);
  hashWorld(game, view, nullptr, h, items);
  // While the camera shakes the world may come from a layer drawn from where
  // the camera rests, copied moved by whole pixels.
  ShakeLayout shake;
  if (SceneRenderer::shakeLayout(game, view, shake)) {
    h.i((static_cast<int64_t>(shake.dx) << 32) | static_cast<uint32_t>(shake.dy));
    hashWorld(game, SceneRenderer::shakeLayerView(view, snapToPixels(view.canvasPixels())), &shake.rest, h, items);
  }
  return h.h;
}

}  // namespace frontend
