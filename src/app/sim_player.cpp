#include "app/sim_player.h"

#include <algorithm>
#include <cmath>

#include "app/game_app.h"
#include "challenges/bj_challenge_manager.h"
#include "challenges/challenge_manager.h"
#include "challenges/opponent_data.h"
#include "core/data_ctrl.h"
#include "core/player_manager.h"
#include "dumbbells/dumbbell_manager.h"
#include "dumbbells/dumbbell_panel.h"
#include "engine/game.h"
#include "items/gacha_manager.h"
#include "items/item_manager.h"
#include "platform/ad_service.h"
#include "upgrades/upgrade_manager.h"

namespace app {

namespace {

std::string at(const std::string& field, int i) { return field + "[" + std::to_string(i) + "]"; }

// A press that plays the refusal sound this many times in a row is a loop the
// player cannot get out of.
constexpr int kRefusalLoop = 200;

}  // namespace

SimPlayer::SimPlayer(GameApp& app, const SimPolicy& policy) : app_(app), policy_(policy) {}

bool SimPlayer::shown(const std::string& name) const { return app_.game().findWidget(name) != nullptr; }

bool SimPlayer::pressable(const std::string& name) const {
  const engine::Game& g = app_.game();
  const engine::GameObject* w = g.findWidget(name);
  // Not under a lock cover, a message or the edge of a scrolled list.
  return w && g.hitTest(w->canvasRect().center()) == w;
}

bool SimPlayer::tap(const std::string& name) {
  engine::Game& g = app_.game();
  engine::GameObject* w = g.findWidget(name);
  if (!w) return false;
  g.clearPlayedClips();
  g.pressWidget(*w);
  g.releaseWidget(*w);
  app_.stepFrame();
  if (name == "TapArea") return true;
  const auto& clips = g.playedClips();
  const bool refused = std::find(clips.begin(), clips.end(), "BtnNo01Efx") != clips.end();
  int& streak = refusedInARow_[name];
  streak = refused ? streak + 1 : 0;
  if (streak >= kRefusalLoop && stuck_.empty())
    stuck_ = "\"" + name + "\" was refused " + std::to_string(streak) + " times in a row";
  return true;
}

bool SimPlayer::inChallenge() const {
  const ChallengeManager* cm = ChallengeManager::instance;
  return cm && (cm->isChallenge || cm->isBjChallenge || cm->isDumbbellChallenge);
}

void SimPlayer::frame() {
  tapDebt_ += policy_.tapsPerSecond / engine::kFramesPerSecond;
  if (tapDebt_ >= 1 && tap("TapArea")) {
    tapDebt_ -= 1;
    ++taps_;
  } else {
    tapDebt_ = std::min(tapDebt_, 1.0);
    app_.stepFrame();
  }
}

void SimPlayer::play() {
  if (app_.ads().isShowing()) return waitForVideo();
  sinceDecision_ += 1.0 / engine::kFramesPerSecond;
  if (sinceDecision_ >= policy_.decideEverySeconds) {
    sinceDecision_ = 0;
    decide();
  }
  frame();
}

void SimPlayer::waitForVideo() {
  // Watching to the end: the video runs on while the game steps.
  while (app_.ads().isShowing() && !app_.quitRequested()) app_.stepFrame();
}

void SimPlayer::closePanels() {
  if (shown("PanelOnOffManager.Xbtn")) tap("PanelOnOffManager.Xbtn");
}

void SimPlayer::decide() {
  finishResults();
  if (inChallenge()) return;
  if (policy_.spendGold) buyUpgrades();
  if (policy_.equipNewest) equipNewestDumbbell();
  if (policy_.watchVideos) watchBuffVideos();
  if (policy_.gacha) drawGacha();
  // The inventory changes only with draws: a look once a game-minute is plenty.
  if ((policy_.combine || policy_.refine) && app_.game().time() >= nextItemsVisit_) {
    nextItemsVisit_ = app_.game().time() + 60;
    combineAndRefine();
  }
  // Challenges last: they take the screen for a while.
  challengeNewestOpponent();
  if (!inChallenge() && policy_.dumbbellChallenges) takeDumbbellChallenge();
  if (!inChallenge() && policy_.bjChallenges) climbBjLadder();
}

void SimPlayer::finishResults() {
  // The reward of a finished challenge: tripled after a video where offered.
  if (policy_.watchVideos && tap("ChallengeManager.AdsRewardBtn")) {
    waitForVideo();
    return;
  }
  if (tap("ChallengeManager.RewardBtn")) return;
  tap("ChallengeManager.OkBtn");
}

void SimPlayer::buyUpgrades() {
  UpgradeManager* um = UpgradeManager::instance;
  DataCtrl* d = DataCtrl::dataCtrl;
  if (!um || !d) return;
  // The panel is opened only when something on it can be bought.
  um->UpdateUpgradeCost();
  bool any = false;
  for (int s = 0; s < static_cast<int>(um->upgradeCost.size()); ++s)
    any = any || (s != UpgradeManager::kGemSlot && um->upgradeCost[s] > 0 && um->upgradeCost[s] <= d->gold);
  if (!any || !tap("PanelOnOffManager.BottomBtn[1]")) return;
  for (int bought = 0; bought < 200; ++bought) {
    um->UpdateUpgradeCost();
    int pick = -1;
    const double gold = d->gold;
    auto affordable = [&](int slot) {
      const std::string name = at("UpgradeManager.BtnImage", slot);
      if (!pressable(name) || slot >= static_cast<int>(um->upgradeCost.size())) return false;
      // The gem-priced slot is left to the gem plan.
      if (slot == UpgradeManager::kGemSlot) return false;
      return um->upgradeCost[slot] > 0 && um->upgradeCost[slot] <= gold;
    };
    if (policy_.cheapestFirst) {
      for (int s = 0; s < UpgradeManager::kSlotCount; ++s)
        if (affordable(s) && (pick < 0 || um->upgradeCost[s] < um->upgradeCost[pick])) pick = s;
    } else {
      for (int s : policy_.upgradeOrder)
        if (affordable(s)) {
          pick = s;
          break;
        }
    }
    if (pick < 0) break;
    const double before = d->gold;
    tap(at("UpgradeManager.BtnImage", pick));
    if (!(d->gold < before)) break;  // refused: nothing more to buy now
  }
  closePanels();
}

void SimPlayer::equipNewestDumbbell() {
  DataCtrl* d = DataCtrl::dataCtrl;
  // Dumbbell k opens once k dumbbell challenges are won: nothing newer, no visit.
  if (!d || d->currentDumbbell >= d->dumbbellchallengeLv - 1 || !tap("PanelOnOffManager.BottomBtn[2]")) return;
  // The newest dumbbell whose equip button is not under a lock.
  for (int i = std::min(59, static_cast<int>(d->dumbbellchallengeLv) - 1); i > d->currentDumbbell; --i) {
    const std::string name = at("DumbbellManager.EquipBtnImage", i);
    // The list is scrolled to the row first, as a finger would drag it.
    if (DumbbellPanel::instance) DumbbellPanel::instance->ScrollToRow(i);
    app_.stepFrame();
    if (!pressable(name)) continue;
    tap(name);
    break;
  }
  closePanels();
}

void SimPlayer::challengeNewestOpponent() {
  DataCtrl* d = DataCtrl::dataCtrl;
  const OpponentData* od = OpponentData::instance;
  const PlayerManager* pm = PlayerManager::instance;
  if (!d || !od || !pm || d->challengeCoolTimeRemain > 0) return;
  const int next = d->challengeLv - 1;  // the newest opponent not beaten yet
  if (next < 0 || next >= static_cast<int>(od->opponentPower.size())) return;
  if (pm->playerPowerSum < policy_.challengeShare * od->opponentPower[next]) return;
  if (!tap("UIManager.ChallengeBtnImage")) return;
  tap(at("ChallengeManager.TapBtnObj", next / 10));
  if (!tap(at("ChallengeManager.SlotBtn", next % 10))) closePanels();
}

void SimPlayer::takeDumbbellChallenge() {
  DataCtrl* d = DataCtrl::dataCtrl;
  const ChallengeManager* cm = ChallengeManager::instance;
  if (!d || !cm || d->dumbbellchallengeCoolTimeRemain > 0) return;
  // A dumbbell whose four challenges are all won has nothing left to take.
  const int current = d->currentDumbbell;
  if (current < 0 || current >= static_cast<int>(cm->dumbbellChallengeLv.size()) || cm->dumbbellChallengeLv[current] > 100)
    return;
  tap("UIManager.DumbbellChallengeBtnImage");
}

void SimPlayer::climbBjLadder() {
  DataCtrl* d = DataCtrl::dataCtrl;
  const BJChallengeManager* bj = BJChallengeManager::instance;
  const PlayerManager* pm = PlayerManager::instance;
  if (!d || !bj || !pm || d->bjChallengeCoolTimeRemain > 0 || d->challengeLv <= 10) return;
  // The strongest open BJ whose next grade (ten times the last) the player can push.
  int pick = -1;
  const int open = std::min<int>(d->bjChallengeLv, static_cast<int>(bj->bjPower.size()));
  for (int i = open - 1; i >= 0 && pick < 0; --i) {
    const int grade = i < static_cast<int>(bj->bjLv.size()) ? bj->bjLv[i] : 0;
    if (grade < bj->gradeCount && pm->playerPowerSum >= policy_.challengeShare * bj->bjPower[i] * std::pow(10.0, grade))
      pick = i;
  }
  if (pick < 0 || !tap("UIManager.BjChallengeBtnImage")) return;
  if (!pressable(at("BJChallengeManager.BtnImage", pick)) || !tap(at("BJChallengeManager.BtnImage", pick))) closePanels();
}

void SimPlayer::drawGacha() {
  DataCtrl* d = DataCtrl::dataCtrl;
  const GachaManager* gm = GachaManager::instance;
  if (!d || !gm) return;
  const int spare = d->gem - policy_.gachaReserveGems;
  // Hair, costume, shoes and relics in turn; the biggest batch the gems pay
  // for (11 cost as much as 10, 55 as much as 50).
  const int column = gachaColumn_ % 4;
  const int each = column == 3 ? gm->relicCost : gm->gachaCostBasic;
  const char* button = spare >= 50 * each   ? "GachaManager.Gacha55Btn"
                       : spare >= 10 * each ? "GachaManager.Gacha11Btn"
                       : spare >= each      ? "GachaManager.Gacha1Btn"
                                            : nullptr;
  if (!button || !tap("PanelOnOffManager.BottomBtn[4]")) return;
  ++gachaColumn_;
  if (pressable(at(button, column)) && tap(at(button, column))) {
    // The slots turn up one after another and the result stays locked a moment:
    // OK is pressed until the result panel is gone.
    for (int f = 0; f < 10 * engine::kFramesPerSecond; ++f) {
      bool open = false;
      for (int s = 0; s < 3; ++s) {
        const std::string ok = at("GachaManager.OkBtn", s);
        if (!shown(ok)) continue;
        open = true;
        if (pressable(ok)) tap(ok);
      }
      if (!open) break;
      app_.stepFrame();
    }
  }
  closePanels();
}

void SimPlayer::combineAndRefine() {
  if (!tap("PanelOnOffManager.BottomBtn[3]")) return;
  for (int kind = 0; kind < 4; ++kind) {
    if (!tap(at("ItemManager.TabBtnImage", kind))) continue;
    if (kind < 3 && policy_.combine) tap("ItemManager.CombineAllBtn");
    ItemManager* im = ItemManager::instance;
    if (kind == 3 && policy_.refine && im)
      for (int j = 0; j < 10; ++j)
        // A refine spends a spare copy (one is always kept) and stops at the player's level.
        for (int k = 0; k < 20; ++k) {
          im->ItemSumGet(3);
          if (im->relicSum[j] < 2 || im->relicLv[j] >= DataCtrl::dataCtrl->playerLv) break;
          if (!tap(at("ItemManager.RelicRefineBtnImage", j))) break;
        }
  }
  closePanels();
}

void SimPlayer::watchBuffVideos() {
  DataCtrl* d = DataCtrl::dataCtrl;
  if (!d) return;
  const int remain[4] = {d->adsRandomGemRemainTime, d->adsAutoTouchRemainTime, d->adsX2BuffRemainTime,
                         d->adsX2GoldRemainTime};
  if ((remain[0] > 0 && remain[1] > 0 && remain[2] > 0 && remain[3] > 0) || !tap("PanelOnOffManager.PanelBtn[7]")) return;
  for (int i = 0; i < 4; ++i)
    if (remain[i] <= 0 && tap(at("AdsBuffManager.AdsBtnImage", i))) {
      waitForVideo();
      break;  // one video per look
    }
  closePanels();
}

}  // namespace app
