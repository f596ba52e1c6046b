/*
 * Flies one reward gem and credits it. A random burst set at the start fades while the homing step
 * grows, and both move the gem's centre each frame until it lands. Payment sits in onDestroy, so
 * landing merely schedules the removal that pays.
 */
#include "rewards/achieve_gem_move.h"

#include <algorithm>
#include <cmath>

#include "core/data_ctrl.h"
#include "engine/game.h"
#include "engine/game_object.h"
#include "engine/random.h"
#include "presentation/audio_manager.h"

engine::Vec2 AchieveGemMove::centre_() const {
  const engine::GameObject& o = gameObject();
  return o.localPosition + o.size * 0.5f;
}

void AchieveGemMove::start() {
  // x and y drawn independently; up the screen is negative y on the canvas.
  const float x = random().range(-kBurst, kBurst), y = random().range(-kBurst, kBurst);
  velocity = {-x, -std::abs(y)};
}

void AchieveGemMove::update() {
  engine::GameObject& o = gameObject();
  const float dt = deltaTime();
  speed += kSpeedStepPerFrame;
  engine::Vec2 c = centre_() + velocity * dt;
  velocity = velocity * std::max(0.0f, 1 - kBurstDragPerSecond * dt);
  const engine::Vec2 d = target - c;
  const float dist = d.length(), step = speed * dt;
  // A step that covers the remaining distance lands exactly on the target. That stops overshoot
  // and lets the exact float comparison below detect arrival.
  c = dist <= step || dist == 0 ? target : c + d * (step / dist);
  o.localPosition = c - o.size * 0.5f;
  if (!arrived_ && c.x == target.x && c.y == target.y) {
    arrived_ = true;
    velocity = {};
    invoke("Remove", kRemoveDelaySeconds, [this] { game().destroy(&gameObject()); });
  }
}

void AchieveGemMove::onDestroy() {
  if (paid_) return;
  paid_ = true;
  if (DataCtrl::dataCtrl) DataCtrl::dataCtrl->gem += 1;
  if (AudioManager* audio = AudioManager::instance) audio->ExpGemRewardEfx(audio->PurchaseItem);
}
