/*
 * Creates the core managers, each on a game object that carries its class name.
 */
#include "scenes/core_managers.h"

#include "challenges/bj_challenge_manager.h"
#include "challenges/challenge_manager.h"
#include "challenges/opponent_data.h"
#include "core/game_manager.h"
#include "core/player_manager.h"
#include "dumbbells/dumbbell_manager.h"
#include "items/item_manager.h"

namespace scenes {

// The order of these lines matters: a manager that reads another's tables as it starts must be
// added after the one that fills them.
void addCoreManagers(engine::Game& game) {
  game.createObject("ItemManager").addBehaviour<ItemManager>();
  game.createObject("OpponentData").addBehaviour<OpponentData>();
  game.createObject("DumbbellManager").addBehaviour<DumbbellManager>();
  game.createObject("BJChallengeManager").addBehaviour<BJChallengeManager>();
  game.createObject("ChallengeManager").addBehaviour<ChallengeManager>();
  game.createObject("GameManager").addBehaviour<GameManager>();
  game.createObject("PlayerManager").addBehaviour<PlayerManager>();
}

}  // namespace scenes
