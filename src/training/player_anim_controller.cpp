/*
 * Holds the win and lose flags of a fight and swaps which arm meshes are visible by writing their
 * frames through PlayerController. PlayerResultArmOn() shows the result arms and blanks the fight
 * arms, and PlayerResultArmOff() does the reverse. Neither touches the flags.
 */
#include "training/player_anim_controller.h"

#include "items/item_manager.h"
#include "challenges/challenge_manager.h"
#include "training/player_controller.h"


namespace {
// Frame 0 of the arm meshes shows nothing; frame costume + 1 is the player's arm.
int costumeFrame() { return ItemManager::instance ? static_cast<int>(ItemManager::instance->currentCostume) + 1 : 1; }
// The opponent's arm frame: stage opponents first, then the BJ roster; -1 outside fights.
int opponentFrame() {
  // Stage opponent 3 gives frame 4 and BJ opponent 3 gives 64; the + 1 skips the blank frame 0.
  if (ChallengeManager::instance->isChallenge) return ChallengeManager::instance->currentOpponent + 1;
  if (ChallengeManager::instance->isBjChallenge) return 60 + ChallengeManager::instance->currentOpponent + 1;
  return -1;
}
}  // namespace

// Leaves the lose flag as it is, so IsWinLoseFalse() has to run between two results; with both
// set, PlayerController shows the win.
void PlayerAnimController::IsWinTrue() { isWinAnim = true; }
void PlayerAnimController::IsLoseTrue() { isLoseAnim = true; }
void PlayerAnimController::IsWinLoseFalse() {
  isWinAnim = false;
  isLoseAnim = false;
}

void PlayerAnimController::PlayerResultArmOn() {
  PlayerController* pc = PlayerController::instance;
  if (!pc) return;
  if (pc->ResultPlayerArm) pc->ResultPlayerArm->frame = costumeFrame();
  if (pc->ResultPlayerHand) pc->ResultPlayerHand->frame = 1;
  if (pc->FightPlayerArm) pc->FightPlayerArm->frame = 0;
  const int opp = opponentFrame();
  if (opp >= 0) {
    if (pc->ResultOpponentArm) pc->ResultOpponentArm->frame = opp;
    if (pc->ResultOpponentHand) pc->ResultOpponentHand->frame = opp;
  }
  if (pc->FightOpponentArm) pc->FightOpponentArm->frame = 0;
}

void PlayerAnimController::PlayerResultArmOff() {
  PlayerController* pc = PlayerController::instance;
  if (!pc) return;
  if (pc->ResultPlayerArm) pc->ResultPlayerArm->frame = 0;
  if (pc->ResultPlayerHand) pc->ResultPlayerHand->frame = 0;
  if (pc->ResultOpponentArm) pc->ResultOpponentArm->frame = 0;
  if (pc->ResultOpponentHand) pc->ResultOpponentHand->frame = 0;
  if (pc->FightPlayerArm) pc->FightPlayerArm->frame = costumeFrame();
  // The opponent's arm comes back only while a fight flag is still set, so this has to run before
  // those flags are cleared.
  const int opp = opponentFrame();
  if (opp >= 0 && pc->FightOpponentArm) pc->FightOpponentArm->frame = opp;
}
