#include "frontend/scene_signature.h"

#include <bit>
#include <functional>
#include <string>
#include <string_view>

#include "frontend/hash_mix.h"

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

uint64_t sceneSignature(const engine::Game& game) {
  Hasher h;
  h.s(game.sceneName());
  h.i(game.sceneLoads());
  h.i(reinterpret_cast<intptr_t>(game.mainCameraObject()));
  for (auto& r : game.roots()) {
    h.i(reinterpret_cast<intptr_t>(r.get()));
    hashObject(*r, h);
  }
  return h.h;
}

}  // namespace frontend
