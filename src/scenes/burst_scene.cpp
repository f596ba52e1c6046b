/*
 * Assembles the particle bursts from child objects and lists each child in ParticleBurst with its
 * starting velocity. makeBurst works in world units with sprites around the root; makeCanvasBurst
 * works in pixels with images on a layer. Both spread their sparks around a full circle with some
 * randomness, and both build the object inside a function passed to instantiate.
 */
#include "scenes/burst_scene.h"

#include <cmath>
#include <string>

#include "engine/random.h"
#include "presentation/particle_burst.h"
#include "presentation/particle_manager.h"
#include "scenes/build_kit.h"

namespace scenes {

engine::GameObject& makeBurst(engine::Game& game, BurstKind kind, engine::Vec2 at) {
  return game.instantiate([kind, at](engine::Game& g) -> engine::GameObject& {
    engine::GameObject& root = g.createObject(kind == BurstKind::Lift ? "LiftBurst" : "CriticalBurst");
    root.localPosition = at;
    ParticleBurst& burst = root.addBehaviour<ParticleBurst>();
    root.addBehaviour<ParticleManager>();
    const bool lift = kind == BurstKind::Lift;
    const engine::Color tint = lift ? engine::Color::hex(0xFFC93C) : engine::Color::hex(0xFFF3A0);
    const int n = lift ? 8 : 10;
    kit::sprite(root, "Ring", "ParticleRing", {0, 0}, {lift ? 1.1f : 1.5f, lift ? 1.1f : 1.5f}, 300, {0.5f, 0.5f},
                engine::Color{tint.r, tint.g, tint.b, 0.8f});
    // children().back() is the sprite just created, so this has to follow its creation directly.
    // The ring is entered with no velocity and with the ring flag set.
    burst.sparks.push_back({root.children().back().get(), {0, 0}, 0, true, {0, 0}});
    for (int i = 0; i < n; ++i) {
      // Each spark gets an equal slice of the circle and starts somewhere in the slice's first
      // half. With 8 sparks a slice is 45 degrees, so spark 2 flies at 90 to 112.5 degrees and
      // neighbours never coincide.
      const float a = 6.2831853f * (static_cast<float>(i) + g.random().range(0.0f, 0.5f)) / static_cast<float>(n);
      // A critical burst is faster by 1.3: 2.86 to 4.42 units per second against 2.2 to 3.4 for a
      // lift.
      const float speed = g.random().range(2.2f, 3.4f) * (lift ? 1.0f : 1.3f);
      const char* sprite = lift ? "ParticleSpark" : (i % 2 ? "ParticleStar" : "ParticleSpark");
      const float size = lift ? 0.42f : 0.5f;
      kit::sprite(root, "Spark" + std::to_string(i), sprite, {0, 0}, {size, size}, 301, {0.5f, 0.5f}, tint);
      burst.sparks.push_back({root.children().back().get(), {std::cos(a) * speed, std::sin(a) * speed}, 200, false, {0, 0}});
    }
    return root;
  });
}

engine::GameObject& makeCanvasBurst(engine::GameObject& layer, CanvasBurstSize size, engine::Vec2 centre) {
  return layer.game().instantiate([&layer, size, centre](engine::Game& g) -> engine::GameObject& {
    struct Look {
      int sparks;
      float spark, glow, speed;  // px, px, px per second
    };
    // Indexed by the value of CanvasBurstSize, so the rows must keep the enum's order: Big,
    // Medium, Small.
    static constexpr Look kLooks[3] = {{14, 64, 300, 620}, {8, 40, 170, 340}, {5, 28, 0, 190}};
    const Look& look = kLooks[static_cast<int>(size)];
    engine::GameObject& root = layer.createChild("GachaBurst");
    // The root covers the layer exactly, so a point in the layer's pixels can be used unchanged
    // for its children.
    root.localPosition = {0, 0};
    root.size = layer.size;
    ParticleBurst& burst = root.addBehaviour<ParticleBurst>();
    burst.life = size == CanvasBurstSize::Big ? 0.8f : size == CanvasBurstSize::Medium ? 0.6f : 0.45f;
    root.addBehaviour<ParticleManager>();
    auto add = [&root, &burst](const std::string& name, const char* sprite, float px, engine::Color c, engine::Vec2 at,
                               engine::Vec2 v, bool ring) {
      // Widgets are placed by their top-left corner, so half the size is taken off: a 300 px glow
      // centred at (500, 300) starts at (350, 150). That corner is also stored with the spark as
      // its starting position.
      engine::GameObject& o = kit::widget(root, name, {at.x - px / 2, at.y - px / 2, px, px});
      engine::Image& img = o.addImage();
      img.sprite = sprite;
      img.color = c;
      burst.sparks.push_back({&o, v, 0, ring, o.localPosition});
    };
    // The grid of 55 has no glow: thirty bursts at once would blend a glow each.
    if (look.glow > 0) add("Glow", "ParticleGlow", look.glow, engine::Color::hex(0xFFF3A0, 0.9f), centre, {0, 0}, true);
    for (int i = 0; i < look.sparks; ++i) {
      const float a = 6.2831853f * (static_cast<float>(i) + g.random().range(0.0f, 0.5f)) / static_cast<float>(look.sparks);
      // The table's speed is the upper limit: a big burst's sparks fly at 434 to 620 px per
      // second.
      const float speed = look.speed * g.random().range(0.7f, 1.0f);
      const engine::Color c = i % 2 ? engine::Color::hex(0xFFC93C) : engine::Color::hex(0xFFFFFF);
      add("Spark" + std::to_string(i), i % 2 ? "ParticleStar" : "ParticleSpark", look.spark, c, centre,
          {std::cos(a) * speed, std::sin(a) * speed}, false);
    }
    return root;
  });
}

}  // namespace scenes
