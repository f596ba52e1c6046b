/*
 * Gives the player controller a factory for each reward pickup, plus the parent, spawn point and
 * flight targets as scene objects, so a pickup is built only when a factory is called.
 */
#include "scenes/pickup_scene.h"

#include <string>

#include "scenes/build_kit.h"
#include "scenes/hud_scene.h"
#include "training/player_controller.h"
#include "training/reward_spawn_move.h"

namespace scenes {

namespace {

engine::GameObject& pickup(engine::Game& game, const std::string& name, const std::string& spriteName, int kind) {
  engine::GameObject& o = game.createObject(name);
  engine::SpriteRenderer& r = o.addSpriteRenderer();
  r.sprite = spriteName;
  r.size = {0.62f, 0.62f};
  r.sortingOrder = 500;  // over the figure and its sparks
  engine::RigidBody& body = o.addRigidBody();
  body.mass = kPickupMass;
  body.gravityScale = kPickupGravity;
  body.drag = kPickupDrag;
  o.addBehaviour<RewardSpawnMove>(kind);
  return o;
}

}  // namespace

void addPickups(engine::Game& game, PlayerController& pc) {
  // The factories capture nothing and take the game as an argument, so they stay valid after this
  // function returns.
  pc.Exp = [](engine::Game& g) -> engine::GameObject& { return pickup(g, "Exp", "PickupExp", RewardSpawnMove::kExp); };
  pc.Gold = [](engine::Game& g) -> engine::GameObject& { return pickup(g, "Gold", "PickupGold", RewardSpawnMove::kGold); };
  pc.Gem = [](engine::Game& g) -> engine::GameObject& { return pickup(g, "Gem", "PickupGem", RewardSpawnMove::kGem); };

  engine::GameObject& parent = game.createObject("PlayerController.ParentsPos");
  pc.ParentsPos = &parent;
  engine::GameObject& spawn = game.createObject("PlayerController.SpawnPos");
  pc.SpawnPos = &spawn;
  // Copies the hand's position once; nothing here ties the point to later hand movement. Without a
  // hand it keeps its default position.
  if (pc.SpawnRewardHandPos) spawn.localPosition = pc.SpawnRewardHandPos->worldPosition();

  // The targets sit on the counters' icons.
  const engine::Vec2 targets[3] = {hud::kExpIconCentre, hud::kGoldIconCentre, hud::kGemIconCentre};
  // Clearing first keeps a repeated call from appending to old targets: index 0 is experience, 1
  // gold, 2 gem.
  pc.DestiPos.clear();
  for (int k = 0; k < 3; ++k) {
    engine::GameObject& d = game.createObject("PlayerController.DestiPos[" + std::to_string(k) + "]");
    // The icon centres are canvas pixels, so they are converted to world units here.
    d.localPosition = kit::canvasToWorld(targets[k]);
    pc.DestiPos.push_back(&d);
  }
}

}  // namespace scenes
