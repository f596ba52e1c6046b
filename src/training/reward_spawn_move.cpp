#include "training/reward_spawn_move.h"

#include "core/data_ctrl.h"
#include "core/stat_count.h"
#include "core/game_manager.h"
#include "core/player_manager.h"
#include "engine/game.h"
#include "presentation/audio_manager.h"
#include "presentation/calm_motion.h"
#include "presentation/number_format.h"
#include "presentation/ui_manager.h"
#include "training/player_controller.h"

namespace {

// The engine's vector equality: equal when closer than 1e-5.
bool nearlyEqual(engine::Vec2 a, engine::Vec2 b) {
  const engine::Vec2 d = a - b;
  return d.x * d.x + d.y * d.y < 1e-10f;
}

engine::Vec2 moveTowards(engine::Vec2 from, engine::Vec2 to, float maxStep) {
  const engine::Vec2 d = to - from;
  const float dist = d.length();
  if (dist <= maxStep || dist == 0) return to;
  return from + d * (maxStep / dist);
}

// "+" and the amount as every label writes it, and the pop of the text.
void showAddAmount(engine::Text* label, engine::GameObject* transform, double amount) {
  UIManager* ui = UIManager::instance;
  if (!ui) return;
  if (label) label->text = "+" + ui->ChangeNumber(presentation::formatWhole(amount));
  if (transform) transform->localScale = {1.5f, 1.5f};
}

}  // namespace

void RewardSpawnMove::start() {
  xPos = random().range(-3.0f, 3.0f);
  yPos = random().range(-3.0f, 3.0f);
  rb = gameObject().rigidBody.get();
  // Calmer screens: no burst out of the hand, and a pull that grows faster
  // (the impulse is still drawn, so every later roll stays the same).
  calm_ = presentation::reduceMotion();
  if (rb && !calm_) rb->addImpulse({-xPos, yPos});
  if (PlayerController* pc = PlayerController::instance)
    if (kind >= 0 && kind < static_cast<int>(pc->DestiPos.size())) DestiPos = pc->DestiPos[kind];
}

void RewardSpawnMove::update() {
  if (PlayerManager::instance) {
    lastGoldReward_ = PlayerManager::instance->goldRewardSum;
    seenStats_ = true;
  }
  speed += calm_ ? kSpeedStepPerFrame * kCalmPullFactor : kSpeedStepPerFrame;
  if (!DestiPos) return;
  engine::GameObject& self = gameObject();
  const engine::Vec2 target = DestiPos->worldPosition();
  self.setWorldPosition(moveTowards(self.worldPosition(), target, speed * deltaTime()));
  if (!arrived_ && nearlyEqual(self.worldPosition(), target)) {
    arrived_ = true;
    invoke("Remove", kRemoveDelaySeconds, [this] { game().destroy(&gameObject()); });
  }
}

void RewardSpawnMove::onDestroy() { payOut_(); }

void RewardSpawnMove::payOut_() {
  if (paid_ || !DataCtrl::dataCtrl) return;
  paid_ = true;
  DataCtrl& d = *DataCtrl::dataCtrl;
  PlayerManager* pm = PlayerManager::instance;
  AudioManager* audio = AudioManager::instance;
  UIManager* ui = UIManager::instance;
  switch (kind) {
    case kGem:
      d.gem += 1;
      if (audio) audio->ExpGemRewardEfx(audio->PurchaseItem);
      break;
    case kGold: {
      // The reward current as it lands; after the stats have gone with the scene, the last one seen.
      const double reward = pm ? pm->goldRewardSum : (seenStats_ ? lastGoldReward_ : 0.0);
      d.gold += reward;
      stats::earn(&DataCtrl::statGoldEarned, reward);
      if (ui) {
        showAddAmount(ui->GoldAddAmountText, ui->GoldAddAmountTextTransform, reward);
        ui->GoldUIOff();
      }
      if (audio) audio->PlayRewardEfx(audio->Coin01Efx);
      break;
    }
    case kExp:
    default: {
      // Experience waiting in the target is not stored, so without the player stats there is nothing to add to.
      if (!pm) break;
      pm->ExpGrant(pm->expRewardSum);
      stats::earn(&DataCtrl::statExpEarned, pm->expRewardSum);
      if (ui) {
        showAddAmount(ui->ExpAddAmountText, ui->ExpAddAmountTextTransfom, pm->expRewardSum);
        ui->ExpUIOff();
      }
      if (audio) audio->ExpGemRewardEfx(audio->ExpEfx);
      break;
    }
  }
}
