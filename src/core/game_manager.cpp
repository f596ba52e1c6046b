#include "core/game_manager.h"

#include <climits>
#include <iostream>

#include "challenges/bj_challenge_manager.h"
#include "challenges/challenge_manager.h"
#include "challenges/opponent_data.h"
#include "core/app_services.h"
#include "core/data_ctrl.h"
#include "core/player_manager.h"
#include "core/stored_value.h"
#include "dumbbells/dumbbell_manager.h"
#include "dumbbells/dumbbell_panel.h"
#include "engine/game.h"
#include "items/gacha_manager.h"
#include "items/item_manager.h"
#include "platform/settings_store.h"
#include "presentation/ui_manager.h"
#include "rewards/ads_buff_manager.h"
#include "rewards/random_reward_manager.h"
#include "training/click_screen.h"
#include "training/gold_mode_manager.h"

void GameManager::start() {
  TestText = game().find("GameManager.TestText");
  isTest = TestText && TestText->activeSelf();
  if (ChallengeManager* cm = ChallengeManager::instance) cm->challengeCoolTimeMax = isTest ? 5 : 60;
  if (GachaManager* gm = GachaManager::instance) gm->adsGachaMaxCoolTime = isTest ? 10 : 600;

  const int maxLv = PlayerManager::instance ? PlayerManager::instance->playerMaxLv : 1000;
  lvExp.assign(static_cast<size_t>(maxLv > 0 ? maxLv : 0), 0.0);
  LvExpSetting();
  // The experience bar's range reads the table just built.
  if (UIManager* ui = UIManager::instance) ui->SliderSetting();
  startRoutine(PlayTime(), "PlayTime");
}

void GameManager::LvExpSetting() {
  if (lvExp.empty()) return;
  lvExp[0] = 0;  // level 0 never occurs
  if (lvExp.size() > 1) lvExp[1] = 50;
  // Doubles every level: entry 999 is about 1.339e302, still finite.
  for (size_t n = 2; n < lvExp.size(); ++n) lvExp[n] = lvExp[n - 1] * 2;
}

engine::Routine GameManager::PlayTime() {
  for (;;) {
    co_await engine::waitSeconds(1.0f);
    // A stored count at the 32-bit limit stays there instead of wrapping.
    if (DataCtrl::dataCtrl->playTime < INT_MAX) DataCtrl::dataCtrl->playTime += 1;
  }
}

void GameManager::update() {
  KeyboardCheat();
  if (input().getKeyDown("escape")) backKey_();
}

void GameManager::backKey_() {
  const bool shown = exitPanelShowing ? exitPanelShowing() : exitAsked_;
  if (shown) {
    if (core::appServices().quit) core::appServices().quit();
    return;
  }
  // Only with nothing open does the back key ask to quit.
  if (closeOpenPanel && closeOpenPanel()) return;
  if (openExitPanel) openExitPanel();
  exitAsked_ = true;
}

void GameManager::ResetGame() {
  core::saveStore().deleteAll();
  // Back at level 1: the experience bar takes that level's range.
  if (UIManager* ui = UIManager::instance) ui->SliderSetting();
}

void GameManager::ItemAddCheatBtn() {
  ItemManager* im = ItemManager::instance;
  if (!im) return;
  const int kind = im->currentItemKind;
  im->ItemSumGet(kind);
  if (kind >= 0 && kind <= 2) {
    for (int& n : im->itemSum) n += 1;
  } else if (kind == 3) {
    for (int& n : im->relicSum) n += random().range(1, 5);  // 1..4, each drawn separately
  }
  im->ItemSumSet(kind);
}

void GameManager::KeyboardCheat() {
  if (!isTest) return;
  const engine::Input& in = input();
  DataCtrl& d = *DataCtrl::dataCtrl;
  // G and F leave the gold-mode and fever gauges a few taps short of full.
  if (in.getKeyDown("g") && GoldModeManager::instance)
    d.goldModeCount = static_cast<float>(GoldModeManager::instance->goldModMaxCount - 1);
  if (in.getKeyDown("i")) ItemAddCheatBtn();
  if (in.getKeyDown("f") && UIManager::instance)
    d.feverCount = static_cast<float>(UIManager::instance->feverMaxCount - 5);
  // R shows the floating random reward at once; A turns auto touch on or off.
  if (in.getKeyDown("r") && RandomRewardManager::instance && RandomRewardManager::instance->RandomRewardObj)
    RandomRewardManager::instance->RandomRewardObj->setActive(true);
  if (in.getKeyDown("a") && AdsBuffManager::instance)
    AdsBuffManager::instance->isAuto = !AdsBuffManager::instance->isAuto;

  const int bjLimit = BJChallengeManager::instance ? BJChallengeManager::instance->bjLimit : 9;
  const int dumbbellLimit = DumbbellManager::instance ? DumbbellManager::instance->dumbbellLimit : 60;
  const int opponentLimit = OpponentData::instance ? OpponentData::instance->opponentLimit : 60;
  auto bjChanged = [&] {
    if (BJChallengeManager::instance) BJChallengeManager::instance->UpdateBjChallengePanel();
    std::clog << "BJ 레벨: " << d.bjChallengeLv << "\n";
  };
  auto dumbbellChanged = [&] {
    if (DumbbellPanel::instance) DumbbellPanel::instance->UpdatePanel();
    std::clog << "아령 레벨: " << d.dumbbellchallengeLv << "\n";
  };
  auto challengeChanged = [&] {
    if (ChallengeManager::instance) ChallengeManager::instance->UpdateChallengePanel();
    std::clog << "팔씨름 레벨: " << d.challengeLv << "\n";
  };
  if (in.getKeyDown("right") && d.bjChallengeLv < bjLimit + 1) {
    d.bjChallengeLv += 1;
    bjChanged();
  }
  if (in.getKeyDown("left") && d.bjChallengeLv > 1) {
    d.bjChallengeLv -= 1;
    bjChanged();
  }
  if (in.getKeyDown("right") && d.dumbbellchallengeLv < dumbbellLimit + 1) {
    d.dumbbellchallengeLv += 1;
    dumbbellChanged();
  }
  if (in.getKeyDown("left") && d.dumbbellchallengeLv > 1) {
    d.dumbbellchallengeLv -= 1;
    dumbbellChanged();
  }
  if (in.getKeyDown("up") && d.challengeLv < opponentLimit + 1) {
    d.challengeLv += 1;
    challengeChanged();
  }
  if (in.getKeyDown("down") && d.challengeLv > 1) {
    d.challengeLv -= 1;
    challengeChanged();
  }
  // Holding space taps every frame (the tap's own rate limit still applies).
  if (in.getKey("space") && ClickScreen::instance) ClickScreen::instance->ScreenClick();
}
