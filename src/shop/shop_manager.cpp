/*
 * Prices the gem-for-gold offers and carries out the trade. Each refresh takes a base reward from
 * the dumbbell table by challenge level, scales it by the player's exchange multiplier and stores
 * the results in fields that the labels and the trade share. It runs once at start and then every
 * frame while the shop panel is shown. Labels are rewritten only when an amount, the language or
 * the notation changes, while button looks are checked against the gem count on every refresh.
 */
#include "shop/shop_manager.h"

#include <algorithm>

#include "core/data_ctrl.h"
#include "core/stat_count.h"
#include "core/player_manager.h"
#include "dumbbells/dumbbell_manager.h"
#include "localization/phrases.h"
#include "presentation/message_manager.h"
#include "presentation/number_format.h"
#include "presentation/panel_on_off_manager.h"
#include "presentation/ui_manager.h"

void ShopManager::start() {
  if (UIManager* ui = UIManager::instance) {
    OnImage = ui->BtnBlue;
    OffImage = ui->BtnRed;
  }
  // Set before the first refresh, which computes with them. Larger offers pay more per gem:
  // 100/100 is 1, 700/500 is 1.4 and 1500/1000 is 1.5.
  purchaseGold100Pow = 100;
  purchaseGold500Pow = 700;
  purchaseGold1000Pow = 1500;
  UpdateShopPanelText();
}

void ShopManager::update() {
  if (PanelOnOffManager* pm = PanelOnOffManager::instance; pm && pm->isShown(PanelOnOffManager::kShop))
    UpdateShopPanelText();
}

void ShopManager::UpdateShopPanelText() {
  const DataCtrl& d = *DataCtrl::dataCtrl;
  const DumbbellManager* dm = DumbbellManager::instance;
  const std::vector<double>* rewards = dm ? &dm->dumbbellGoldReward : nullptr;
  const int dumbbells = rewards ? static_cast<int>(rewards->size()) : 0;
  // Every stage cleared: the last dumbbell's reward stays the base.
  const int challengeLv = d.challengeLv;
  // Level 1 maps to index 0. With 60 dumbbells, level 60 gives 59 and level 61 gives 61 - 2 = 59
  // as well. The clamp below holds level 0 or an empty table at index 0.
  int base = challengeLv > dumbbells ? challengeLv - 2 : challengeLv - 1;
  base = std::clamp(base, 0, std::max(0, dumbbells - 1));
  const double pow = PlayerManager::instance ? PlayerManager::instance->gemToGoldPow : 1.0;
  const double B = (dumbbells > 0 ? (*rewards)[base] : 0.0) * pow;
  purchasedGold100 = B * purchaseGold100Pow;
  purchasedGold500 = B * purchaseGold500Pow;
  purchasedGold1000 = B * purchaseGold1000Pow;

  const int language = d.Language;
  const presentation::Notation notation = presentation::currentNotation();
  const bool renote = notation != shownNotation_;
  shownNotation_ = notation;
  const double gold[kOfferCount] = {purchasedGold100, purchasedGold500, purchasedGold1000};
  for (int i = 0; i < kOfferCount; ++i) {
    if (gold[i] == shownGold_[i] && language == shownLanguage_ && !renote) continue;
    shownGold_[i] = gold[i];
    if (engine::Text* t = ItemInfoText[kFirstEntry + i])
      t->text = phrases::goldAmountLabel(presentation::amountText(gold[i], language));
  }
  // Must follow the amount loop, which compares against the old language to notice the change.
  if (language != shownLanguage_) {
    shownLanguage_ = language;
    const std::string pows[kOfferCount] = {std::to_string(purchaseGold100Pow), std::to_string(purchaseGold500Pow),
                                           presentation::formatGrouped(purchaseGold1000Pow)};
    for (int i = 0; i < kOfferCount; ++i)
      if (engine::Text* t = PurchaseBtnText[kFirstEntry + i]) t->text = pows[i];
  }

  const int gem = d.gem;
  for (int i = 0; i < kOfferCount && i < static_cast<int>(GemToGoldBtnImage.size()); ++i) {
    engine::Image* img = GemToGoldBtnImage[i];
    if (!img) continue;
    const std::string& look = gem > kGemCost[i] - 1 ? OnImage : OffImage;
    if (img->sprite != look) img->sprite = look;
  }
}

// Pays the amount stored by the last refresh rather than computing it anew, so it matches the
// label.
void ShopManager::PurchaseGold(int kind) {
  if (kind == 2) {
    gemCost = 1000;
    purchasedGold = purchasedGold1000;
  } else if (kind == 1) {
    gemCost = 500;
    purchasedGold = purchasedGold500;
  } else if (kind == 0) {
    gemCost = 100;
    purchasedGold = purchasedGold100;
  }
  DataCtrl& d = *DataCtrl::dataCtrl;
  // Before any trade the cost is 0: nothing to pay, nothing bought.
  if (gemCost > 0 && d.gem >= gemCost) {
    d.gem -= gemCost;
    d.gold += purchasedGold;
    stats::earn(&DataCtrl::statGoldEarned, purchasedGold);
    if (MessageManager::instance) MessageManager::instance->MessageOn(13);
  } else if (MessageManager::instance) {
    MessageManager::instance->MessageOn(2);
  }
}
