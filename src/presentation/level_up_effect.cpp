#include "presentation/level_up_effect.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/game.h"
#include "training/player_controller.h"

namespace {

constexpr engine::Color kGold = engine::Color::hex(0xFFC93C);
constexpr float kTwoPi = 6.2831853f;
// The burst sits on the chest, this far above the figure's feet (world units).
constexpr float kChestHeight = 3.6f;

engine::GameObject& sprite(engine::GameObject& parent, const std::string& name, const char* art, float size, int order,
                           engine::Color color) {
  engine::GameObject& o = parent.createChild(name);
  engine::SpriteRenderer& r = o.addSpriteRenderer();
  r.sprite = art;
  r.size = {size, size};
  r.sortingOrder = order;
  r.color = color;
  o.setActive(false);
  return o;
}

}  // namespace

void LevelUpEffect::build_() {
  engine::GameObject& self = gameObject();
  // The glow behind the figure's parts, the ring and stars in front of them.
  glow_.obj = &sprite(self, "LevelUpGlow", "ParticleGlow", 6.5f, -6, kGold);
  ring_.obj = &sprite(self, "LevelUpRing", "ParticleRing", 2.4f, 310, kGold);
  for (int i = 0; i < kStars; ++i) {
    const float a = kTwoPi * static_cast<float>(i) / kStars;
    const float speed = i % 2 ? 3.2f : 4.4f;
    stars_.push_back({&sprite(self, "LevelUpStar" + std::to_string(i), "ParticleStar", 0.6f, 311, kGold),
                      {std::cos(a) * speed, std::sin(a) * speed}});
  }
}

void LevelUpEffect::play() {
  if (!figure && PlayerController::instance) figure = PlayerController::instance->PlayerTrasform;
  if (!glow_.obj) build_();
  // A pop still running keeps the figure's own scale as the one to return to.
  if (!playing() && figure) figureScale_ = figure->localScale;
  if (figure) gameObject().setWorldPosition(figure->worldPosition() + engine::Vec2{0, kChestHeight});
  age_ = 0;
  for (Part* p : {&glow_, &ring_}) p->obj->setActive(true);
  for (Part& s : stars_) s.obj->setActive(true);
  update();
}

void LevelUpEffect::update() {
  if (!playing()) return;
  const float t = std::min(1.0f, age_ / kSeconds);
  const float ease = 1 - (1 - t) * (1 - t);
  if (figure) {
    // In three steps up and down, not smoothly: the figure's art is baked
    // per size, and three sizes stay baked from one level-up to the next.
    const float swell = age_ < kPopSeconds ? std::sin(3.1415927f * age_ / kPopSeconds) : 0;
    const float pop = kPopSwell * std::round(swell * 3) / 3;
    figure->localScale = figureScale_ * (1 + pop);
  }
  // The glow flares at once and fades; the ring grows; the stars fly out and shrink.
  glow_.obj->spriteRenderer->color.a = 0.85f * (1 - t);
  glow_.obj->localScale = engine::Vec2{1, 1} * (0.8f + 0.4f * ease);
  ring_.obj->spriteRenderer->color.a = 1 - t;
  ring_.obj->localScale = engine::Vec2{1, 1} * (0.3f + 1.6f * ease);
  for (Part& s : stars_) {
    s.obj->localPosition = s.velocity * (kSeconds * ease);
    s.obj->localRotation = 360 * t;
    s.obj->localScale = engine::Vec2{1, 1} * (1.2f - 0.8f * t);
    s.obj->spriteRenderer->color.a = 1 - t * t;
  }
  if (t >= 1) finish_();
  else age_ += deltaTime();
}

void LevelUpEffect::finish_() {
  age_ = -1;
  if (figure) figure->localScale = figureScale_;
  for (Part* p : {&glow_, &ring_}) p->obj->setActive(false);
  for (Part& s : stars_) s.obj->setActive(false);
}
