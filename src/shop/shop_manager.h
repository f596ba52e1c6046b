#pragma once
// The gem shop (panel 5): gems traded for gold in three sizes. The gold
// follows the player's progress: the training gold of the dumbbell matching
// the stages cleared, times the exchange multiplier of items and relics, times
// 100, 700 or 1500 for 100, 500 or 1000 gems. The offers are drawn again every
// frame while the shop is open, so a trade pays what the player sees.
#include <array>
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/components.h"
#include "presentation/number_format.h"

class ShopManager : public engine::Behaviour, public engine::SingleInstance<ShopManager> {
 public:
  static constexpr int kOfferCount = 3;
  static constexpr int kGemCost[kOfferCount] = {100, 500, 1000};
  // The exchange uses entries 6, 7 and 8 of the shop's label lists.
  static constexpr int kFirstEntry = 6;

  int purchaseGold100Pow = 100, purchaseGold500Pow = 700, purchaseGold1000Pow = 1500;
  double purchasedGold100 = 0, purchasedGold500 = 0, purchasedGold1000 = 0;
  int gemCost = 0;
  double purchasedGold = 0;  // the trade being made (message 13)

  std::vector<engine::Image*> GemToGoldBtnImage;  // the three trade buttons
  std::string OnImage = "BtnBlue", OffImage = "BtnRed";
  std::vector<engine::Text*> ItemInfoText = std::vector<engine::Text*>(9, nullptr);
  std::vector<engine::Text*> PurchaseBtnText = std::vector<engine::Text*>(9, nullptr);

  void start() override;
  void update() override;

  void PurchaseGold(int kind);
  void UpdateShopPanelText();

 private:
  // What the amount labels show now: reformatted only when the amount or the language changes.
  std::array<double, kOfferCount> shownGold_{-1, -1, -1};
  int shownLanguage_ = -1;
  presentation::Notation shownNotation_ = presentation::Notation::Units;
};
