/*
 * Builds the gem-for-gold panel and its manager: one row per offer with a coin pile, the gold
 * amount, its rate and a button priced in gems. The rows leave amount and rate blank and hand
 * their Text pointers to ShopManager, whose text update is registered as the panel's opening step.
 * Clicks reach the manager through its static instance. The HUD has to exist beforehand, since its
 * shop button is looked up by name and wired here.
 */
#include "scenes/shop_panel_scene.h"

#include <string>

#include "presentation/number_format.h"
#include "presentation/panel_on_off_manager.h"
#include "presentation/ui_manager.h"
#include "scenes/panels_scene.h"
#include "shop/shop_manager.h"

namespace scenes {

using namespace panelkit;
using engine::Color;
using engine::GameObject;

namespace {

// Three rows spread down the whole panel.
constexpr float kRowX = 30, kRowTop = kContentTop + 20, kRowW = 960, kRowH = 306, kRowPitch = 330;
// The amount over the rate, as one block in the middle of the row.
constexpr float kAmountH = 100, kRateH = 64, kTextTop = (kRowH - kAmountH - 10 - kRateH) / 2;
constexpr float kBtnX = 660, kBtnW = 274, kBtnH = 140;

std::string indexed(const char* field, int i) {
  return std::string("ShopManager.") + field + "[" + std::to_string(i) + "]";
}

// A pile of one, two or three coins: the bigger trade, the bigger pile,
// centred in the row's first 220 px.
void coinPile(GameObject& row, int offer) {
  // For offer 2, left is 10 + (220 - 104 - 68) / 2 = 34, so the coins start at x 34, 68 and 102
  // while y goes from 111 through 101 to 91: the pile climbs to the right around the row's middle.
  const float size = 104, step = 34, left = 10 + (220 - size - offer * step) / 2;
  for (int k = 0; k <= offer; ++k) {
    const float x = left + k * step, y = (kRowH - size) / 2 + (offer - k) * 10.0f - offer * 5.0f;
    // Three numbers are set aside per offer, so the names stay unique while a pile has at most
    // three coins.
    image(widget(row, indexed("Coin", offer * 3 + k), x, y, size, size), "IconGold").preserveAspect = true;
  }
}

}  // namespace

ShopManager& addShopPanel(engine::Game& game, PanelOnOffManager& pm) {
  GameObject& p = panel(game, pm, PanelOnOffManager::kShop, "PanelOnOffManager.Panel[5]", 5);
  ShopManager& sm = game.createObject("ShopManager").addBehaviour<ShopManager>();
  // Has to come before the rows: each button takes sm.OffImage as its art while it is built.
  if (UIManager* ui = UIManager::instance) {
    sm.OnImage = ui->BtnBlue;
    sm.OffImage = ui->BtnRed;
  }
  for (int i = 0; i < ShopManager::kOfferCount; ++i) {
    // The text slots are numbered by entry, while the button list and PurchaseGold count the
    // offers from 0.
    const int entry = ShopManager::kFirstEntry + i;
    GameObject& row = widget(p, indexed("Row", i), kRowX, kRowTop + kRowPitch * i, kRowW, kRowH);
    flatFrame(row, kRowArt);
    coinPile(row, i);

    GameObject& amount = widget(row, indexed("ItemInfoText", entry), 230, kTextTop, 410, kAmountH);
    engine::Text& a = label(amount, 54, kGold, true, engine::HAlign::Left);
    a.outline = 4;
    a.fitToBox = true;
    a.minFontSize = 30;
    fitWidth(amount, 30);
    sm.ItemInfoText[entry] = &a;
    // The trade's rate: times the training gold of the dumbbell reached.
    label(widget(row, indexed("RateSign", i), 230, kTextTop + kAmountH + 10, 30, kRateH), 40, kTextSecondary, true, engine::HAlign::Left).text = "x";
    GameObject& rate = widget(row, indexed("PurchaseBtnText", entry), 258, kTextTop + kAmountH + 10, 380, kRateH);
    engine::Text& r = label(rate, 40, kTextSecondary, true, engine::HAlign::Left);
    r.fitToBox = true;
    r.minFontSize = 26;
    sm.PurchaseBtnText[entry] = &r;

    GameObject& btn = widget(row, indexed("GemToGoldBtnImage", i), kBtnX, (kRowH - kBtnH) / 2, kBtnW, kBtnH);
    engine::Image& look = image(btn, sm.OffImage);
    look.sliceInset = 28;
    sm.GemToGoldBtnImage.push_back(&look);
    // Only i is captured; the manager is looked up at click time, and a click without one does
    // nothing.
    btn.addButton().onClick = [i] {
      if (ShopManager::instance) ShopManager::instance->PurchaseGold(i);
    };
    image(widget(btn, indexed("GemIcon", i), 18, (kBtnH - 72) / 2, 72, 72), "IconGem").preserveAspect = true;
    GameObject& cost = widget(btn, indexed("GemCostText", i), 96, 0, kBtnW - 106, kBtnH - 6);
    engine::Text& c = label(cost, 48, kText, true);
    c.outline = 4;
    c.text = presentation::formatGrouped(ShopManager::kGemCost[i]);
  }
  pm.openingStep[PanelOnOffManager::kShop] = [] {
    if (ShopManager::instance) ShopManager::instance->UpdateShopPanelText();
  };

  // The HUD's shop button, built with the HUD.
  if (GameObject* b = game.find("PanelOnOffManager.ShopPanelOpen")) {
    b->setActive(true);
    if (b->button) b->button->onClick = [] {
      if (PanelOnOffManager::instance) PanelOnOffManager::instance->ShopPanelOpen();
    };
  }
  return sm;
}

}  // namespace scenes
