/*
 * Offers a bonus of gold or gems from time to time. SpawnStep counts seconds and may show the
 * icon, fixing the kind; opening the panel swaps the icon for it and draws the amount.
 * GetRandomReward then pays through Result at once, or asks for a video whose completion reaches
 * Result through AdsBuffManager. The amounts count only while the panel is open, so it has to stay
 * up until the video ends.
 */
#include "rewards/random_reward_manager.h"

#include "core/data_ctrl.h"
#include "core/stat_count.h"
#include "engine/game.h"
#include "engine/random.h"
#include "localization/language_manager.h"
#include "localization/phrases.h"
#include "presentation/audio_manager.h"
#include "presentation/message_manager.h"
#include "presentation/number_format.h"
#include "presentation/ui_manager.h"
#include "rewards/implementation.h"
#include "shop/shop_manager.h"
#include "challenges/challenge_manager.h"

namespace {

bool shown(const engine::GameObject* o) { return o && o->activeSelf(); }
void show(engine::GameObject* o, bool on) {
  if (o && o->activeSelf() != on) o->setActive(on);
}

std::string goldAmount(double gold) {
  UIManager* ui = UIManager::instance;
  const std::string whole = presentation::formatWhole(gold);
  return ui ? ui->ChangeNumber(whole) : whole;
}

const std::string& text(int n) { return LanguageManager::textOf(n); }

}  // namespace

void RandomRewardManager::start() {
  randomRewardSpawnTime = 0;
  maxTime = 180;
  show(RandomRewardObj, false);
  show(RandomRewardPanel, false);
  startRoutine(spawnRoutine_(), "RandomRewardSpawn");
}

void RandomRewardManager::update() {
  // A challenge that starts while the icon floats takes the offer away.
  if (shown(RandomRewardObj) && ChallengeManager::inAnyChallenge()) show(RandomRewardObj, false);
}

engine::Routine RandomRewardManager::spawnRoutine_() {
  for (;;) {
    co_await engine::waitSeconds(1.0f);
    SpawnStep();
  }
}

void RandomRewardManager::SpawnStep() {
  // The count pauses here and is not reset, so it resumes where it stopped.
  if (shown(RandomRewardObj) || shown(RandomRewardPanel) || ChallengeManager::inAnyChallenge()) return;
  randomRewardSpawnTime += 1;
  // Tested for equality, which works because the count rises by one from 0; maxTime must not be
  // lowered below a count already reached.
  if (randomRewardSpawnTime != maxTime) return;
  // Draws 0 or 1. The count restarts either way, so a lost toss costs another full wait.
  if (random().range(0, 2) == 0) {
    kind = random().range(0, 10) <= 6 ? kGold : kGem;
    if (RandomRewardImage) RandomRewardImage->sprite = kind == kGold ? Gold : Gem;
    show(RandomRewardObj, true);
  }
  randomRewardSpawnTime = 0;
}

// Opening hides the icon, so closing the panel without taking the offer gives it up.
void RandomRewardManager::RandomRewardPanelOnOff() {
  if (shown(RandomRewardPanel)) show(RandomRewardPanel, false);
  else RandomRewardOepn();
  if (AudioManager* audio = AudioManager::instance) audio->PanelEfx(audio->PanelOnEfx);
}

namespace {
// What the shop's 100-gem offer pays right now (its offers worked out first).
double shopGold100() {
  ShopManager* shop = ShopManager::instance;
  if (!shop) return 0;
  shop->UpdateShopPanelText();
  return shop->purchasedGold100;
}
}  // namespace

void RandomRewardManager::RandomRewardOepn() {
  show(RandomRewardPanel, true);
  show(RandomRewardObj, false);
  // One draw serves both kinds, as a percentage for gold or as the number of gems: with 15, a shop
  // amount of 5000 gives 750 gold, while a gem offer gives 15 gems.
  const int a = random().range(10, 21);
  // Both are cleared first, because Result adds both amounts without looking at the kind.
  randomGemReward = 0;
  randomGoldReward = 0;
  if (kind == kGold) {
    // 10 to 20 % of what 100 gems buy in the shop.
    randomGoldReward = shopGold100() / 100 * a;
    if (RandomRewardInfoText) RandomRewardInfoText->text = phrases::goldAmountLabel(goldAmount(randomGoldReward));
  } else {
    randomGemReward = a;
    if (RandomRewardInfoText) RandomRewardInfoText->text = text(66) + " " + std::to_string(a) + text(27);
  }
  if (RandomRewardPanelImage) RandomRewardPanelImage->sprite = kind == kGold ? Gold : Gem;
  if (OkBtnText) OkBtnText->text = text(254);
  if (AdsBtnText) AdsBtnText->text = text(255);
}

// This number is the panel's choice and not an AdsBuffManager kind; the video is requested with
// kAdsKind.
void RandomRewardManager::GetRandomReward(int adsKind) {
  if (adsKind == 1) {
    if (!Implementation::RequestRewardedVideo(kAdsKind))
      if (AudioManager* audio = AudioManager::instance) audio->PlayEfx(audio->BtnNo01Efx);
  } else if (adsKind == 0) {
    Result(1);
  }
}

// The factor is 1 for a plain take and 5 after a video, so an offer of 15 gems pays 15 or 75.
void RandomRewardManager::Result(int pow) {
  // Only an offer on the table pays: a late video for one already taken does not.
  if (!shown(RandomRewardPanel)) return;
  DataCtrl& d = *DataCtrl::dataCtrl;
  d.gold += randomGoldReward * pow;
  stats::earn(&DataCtrl::statGoldEarned, randomGoldReward * pow);
  d.gem += pow * randomGemReward;
  UIManager* ui = UIManager::instance;
  if (randomGoldReward > 0) {
    if (ui && ui->GoldAddAmountText) ui->GoldAddAmountText->text = "+" + goldAmount(randomGoldReward * pow);
    if (ui && ui->GoldAddAmountTextTransform) ui->GoldAddAmountTextTransform->localScale = {1.5f, 1.5f};
    if (ui) ui->GoldUIOff();
    if (MessageManager::instance) MessageManager::instance->MessageOn(35);
  } else if (MessageManager::instance) {
    MessageManager::instance->MessageOn(36);
  }
  // The toggle can only close here, as the panel was found open on entry; on a hidden panel it
  // would draw a new offer.
  RandomRewardPanelOnOff();
  // The wait for the next icon starts over from the moment the offer is taken.
  randomRewardSpawnTime = 0;
  randomGoldReward = 0;
  randomGemReward = 0;
}
