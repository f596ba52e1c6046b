/*
 * Sells seven permanent stat raises and keeps the panel that offers them up to date. A purchase
 * checks the cap, takes gold or gems, raises the stat and its base price in DataCtrl, then
 * refreshes the discounted prices and PlayerManager's sums. The panel is redrawn from those same
 * values, so the price on a button is the one charged. Pressing a button arms a delayed flag, and
 * update() buys once per frame while the flag is set and the panel is shown. DataCtrl must exist
 * before start() runs, because the prices are read from it there.
 */
#include "upgrades/upgrade_manager.h"

#include <algorithm>

#include "core/data_ctrl.h"
#include "core/player_manager.h"
#include "engine/game_object.h"
#include "items/item_manager.h"
#include "localization/language_manager.h"
#include "presentation/audio_manager.h"
#include "presentation/message_manager.h"
#include "presentation/number_format.h"
#include "presentation/panel_on_off_manager.h"
#include "presentation/ui_manager.h"

namespace {

// Titles and descriptions of slots 0..6.
constexpr int kNameText[UpgradeManager::kSlotCount] = {13, 16, 17, 14, 15, 29, 30};
// The descriptions are consecutive texts, one per slot: slot 0 reads 209 and slot 6 reads 215.
constexpr int kInfoTextFirst = 209;
constexpr int kLockCaptionText = 28;
constexpr int kMaxButtonText = 216;
constexpr int kPerSecondText = 22;
// Each purchase adds 1, which is 0.1 of a percentage point, so 1000 stands for 100%.
constexpr int kChanceCap = 1000;  // per mille

const std::string& text(int n) {
  return LanguageManager::textOf(n);
}

void message(int n) {
  if (MessageManager::instance) MessageManager::instance->MessageOn(n);
}

// A missing manager or relic gives 1, which leaves whatever it multiplies unchanged.
float relicBuff(int i) {
  const ItemManager* im = ItemManager::instance;
  if (im && i >= 0 && i < static_cast<int>(im->relicBuff.size())) return im->relicBuff[i];
  return 1.0f;
}

int language() { return DataCtrl::dataCtrl ? static_cast<int>(DataCtrl::dataCtrl->Language) : 1; }

// Appends the amount text of x ("{0:#0}" then the short form with units).
using presentation::appendAmount;

void setText(engine::Text* t, const std::string& s) {
  if (t && t->text != s) t->text = s;
}

// Gives null for a row the scene did not supply, so callers can skip that widget instead of
// indexing past the end.
template <class T>
T* at(const std::vector<T*>& v, int i) {
  return i >= 0 && i < static_cast<int>(v.size()) ? v[i] : nullptr;
}

}  // namespace

// The scene must have filled NameText by now: its size sets the number of hold flags and of loaded
// titles.
void UpgradeManager::start() {
  if (UIManager* ui = UIManager::instance) {
    BtnWhite = ui->BtnBlue;
    BtnRed = ui->BtnRed;
    BtnYellow = ui->BtnYellow;
  }
  // These replace whatever the fields held before start().
  upgradePow = 1.03f;
  upgradeProbabilityPow = 1.07f;
  superCriticalGemCost = 10;
  isUpgradeBtnDown.assign(NameText.size(), false);
  upgradeCost.assign(kSlotCount, 0.0);
  UpdateUpgradeCost();
  UpdateText();
  clearFlags_();
}

bool UpgradeManager::isPanelShown() const {
  const PanelOnOffManager* pm = PanelOnOffManager::instance;
  return pm && pm->isShown(PanelOnOffManager::kUpgrade);
}

// The panel is drawn before the held purchase is made, so the figures changed by a repeat show on
// the next frame.
void UpgradeManager::update() {
  if (!isPanelShown()) return;
  UpdateUpgradePanelText();
  if (btnNum >= 0 && btnNum < static_cast<int>(isUpgradeBtnDown.size()) && isUpgradeBtnDown[btnNum])
    UpgradeBtn(btnNum);
}

// The discount is applied to a copy and never stored in the base price. With a base of 100 and a
// relic factor of 0.9 the price is 90; one purchase at 1.03 makes the base 103 and the price 92.7.
// Call this again whenever a base price or the discount relic changes, or the old price stays on
// show and is charged.
void UpgradeManager::UpdateUpgradeCost() {
  const DataCtrl& d = *DataCtrl::dataCtrl;
  const double discount = relicBuff(7);
  if (upgradeCost.size() < kSlotCount) upgradeCost.resize(kSlotCount, 0.0);
  upgradeCost[0] = d.playerPowerCost * discount;
  upgradeCost[1] = d.playerCriticalPowerCost * discount;
  upgradeCost[2] = d.playerCriticalProbabilityCost * discount;
  upgradeCost[3] = d.playerMaxHpCost * discount;
  upgradeCost[4] = d.playerRestoreHpCost * discount;
  upgradeCost[5] = 0;  // paid in gems
  upgradeCost[6] = d.playerSuperCriticalProbabilityCost * discount;
}

void UpgradeManager::UpgradeBtn(int num) {
  if (num < 0 || num >= kSlotCount) return;
  DataCtrl& d = *DataCtrl::dataCtrl;

  // The cap is tested before any payment, so a maxed chance costs nothing.
  if ((num == 2 && d.playerCriticalProbability >= kChanceCap) ||
      (num == 6 && d.playerSuperCriticalProbability >= kChanceCap)) {
    message(28);
    return;
  }
  if (num == kGemSlot) {
    if (d.gem < superCriticalGemCost) {
      message(2);
      return;
    }
    d.gem -= superCriticalGemCost;
  } else {
    // Charges the cached price the button shows. Gold exactly equal to the price is enough.
    const double price = upgradeCost[num];
    if (d.gold < price) {
      message(1);
      return;
    }
    d.gold -= price;
  }

  // The factors are single-precision constants used in double arithmetic.
  const double pow = upgradePow;
  const double probabilityPow = upgradeProbabilityPow;
  PlayerManager* pm = PlayerManager::instance;
  switch (num) {
    case 0:
      d.playerPower += 1;
      d.playerPowerLv += 1;
      d.playerPowerCost *= pow;
      break;
    case 1:
      // The multiplier is a plain factor, so 0.01 raises the shown percentage by one point before
      // the relic is applied.
      d.playerCriticalPower += 0.01f;
      d.playerCriticalPowerLv += 1;
      d.playerCriticalPowerCost *= pow;
      break;
    case 2:
      d.playerCriticalProbability += 1;
      d.playerCriticalProbabilityLv += 1;
      d.playerCriticalProbabilityCost *= probabilityPow;
      // Certain criticals fold into power, and the super-critical chance
      // starts from the price the critical chance had reached.
      if (d.playerCriticalProbability == kChanceCap) {
        if (pm) pm->AbilitySumUpdate();
        d.playerSuperCriticalProbabilityCost = static_cast<double>(d.playerCriticalProbabilityCost);
      }
      break;
    case 3:
      d.playerMaxHp += 10;
      d.playerMaxHpLv += 1;
      d.playerMaxHpCost *= pow;
      break;
    case 4:
      d.playerRestoreHp += 1;
      d.playerRestoreHpLv += 1;
      d.playerRestoreHpCost *= pow;
      break;
    case 5:
      d.playerSuperCriticalPower += 0.01f;
      d.playerSuperCriticalPowerLv += 1;
      break;
    case 6:
      d.playerSuperCriticalProbability += 1;
      d.playerSuperCriticalProbabilityLv += 1;
      d.playerSuperCriticalProbabilityCost *= probabilityPow;
      if (d.playerSuperCriticalProbability == kChanceCap && pm) pm->AbilitySumUpdate();
      break;
  }
  if (AudioManager* audio = AudioManager::instance) audio->PlayEfx(audio->UpgradeEfx);
  // The base price and the stat have just changed. Without this refresh the next repeat would
  // charge the old price and the previews would show old sums.
  UpdateUpgradeCost();
  if (pm) pm->AbilitySumUpdate();
}

void UpgradeManager::clearFlags_() { isUpgradeBtnDown.assign(isUpgradeBtnDown.size(), false); }

// Only arms the repeat; nothing is bought here. Clearing the flags first stops a slot that was
// still repeating.
void UpgradeManager::IsUpgradeBtnDownBtn(int num) {
  clearFlags_();
  btnNum = num;
  // A timer left from an earlier press would start the repeat too soon for this one.
  cancelInvoke("IsUpgradeBtnDownTrue");
  invoke("IsUpgradeBtnDownTrue", kHoldDelaySeconds, [this] {
    if (btnNum >= 0 && btnNum < static_cast<int>(isUpgradeBtnDown.size())) isUpgradeBtnDown[btnNum] = true;
  });
}

// Dropping the pending timer as well keeps a tap shorter than the delay from starting a repeat
// after the release.
void UpgradeManager::IsUpgradeBtnUp() {
  clearFlags_();
  cancelInvoke("IsUpgradeBtnDownTrue");
}

// Rows beyond the seven slots keep empty strings, since the text tables have no entry for them.
void UpgradeManager::UpdateText() {
  const size_t n = NameText.size();
  UpgradeName.assign(n, std::string());
  UpgradeInfo.assign(n, std::string());
  for (size_t i = 0; i < n && i < kSlotCount; ++i) {
    UpgradeName[i] = text(kNameText[i]);
    UpgradeInfo[i] = text(kInfoTextFirst + static_cast<int>(i));
  }
  for (engine::Text* t : LockFrameText) setText(t, text(kLockCaptionText));
}

// Rebuilds the "now -> after one purchase" text in place. A power of 1.5 with a relic of 1 gives
// 150% and 151%; a chance of 125 gives 12.5% and 12.6%. Without a PlayerManager the summed stats
// read as 0.
void UpgradeManager::writePreview_(int slot, std::string& out) const {
  const DataCtrl& d = *DataCtrl::dataCtrl;
  const PlayerManager* pm = PlayerManager::instance;
  const int lang = language();
  out.clear();
  auto percentRow = [&](float power, float relic) {
    // The percentage products are formed in single precision.
    appendAmount(out, power * relic * 100.0f, lang);
    out += "% -> ";
    appendAmount(out, (power + 0.01f) * relic * 100.0f, lang);
    out += '%';
  };
  auto chanceRow = [&](int chance) {
    out += presentation::formatOneDecimal(static_cast<float>(chance) * 0.1f);
    out += "% -> ";
    // Widened before adding 1, so the largest int cannot overflow.
    out += presentation::formatOneDecimal(static_cast<float>(static_cast<long long>(chance) + 1) * 0.1f);
    out += '%';
  };
  switch (slot) {
    case 0:
      appendAmount(out, pm ? pm->playerPowerSum : 0.0, lang);
      out += " -> ";
      appendAmount(out, pm ? pm->powerNextLvSum : 0.0, lang);
      break;
    case 1: percentRow(d.playerCriticalPower, relicBuff(1)); break;
    case 2: chanceRow(d.playerCriticalProbability); break;
    case 3:
      appendAmount(out, pm ? pm->playerMaxHpSum : 0.0, lang);
      out += " -> ";
      appendAmount(out, pm ? pm->hpNextLvSum : 0.0, lang);
      break;
    case 4:
      out += '+';
      appendAmount(out, pm ? pm->playerRestoreHpSum : 0.0, lang);
      out += '/';
      out += text(kPerSecondText);
      out += " -> +";
      appendAmount(out, pm ? pm->restoreHpNextLvSum : 0.0, lang);
      out += '/';
      out += text(kPerSecondText);
      break;
    case 5: percentRow(d.playerSuperCriticalPower, relicBuff(9)); break;
    case 6: chanceRow(d.playerSuperCriticalProbability); break;
  }
}

void UpgradeManager::UpdateUpgradePanelText() {
  const DataCtrl& d = *DataCtrl::dataCtrl;
  const int lang = language();
  const int levels[kSlotCount] = {d.playerPowerLv, d.playerCriticalPowerLv, d.playerCriticalProbabilityLv,
                                  d.playerMaxHpLv, d.playerRestoreHpLv, d.playerSuperCriticalPowerLv,
                                  d.playerSuperCriticalProbabilityLv};
  const double gold = d.gold;
  const int gem = d.gem;
  // Everything the rows show; unchanged, the texts stand as they are.
  const PlayerManager* pm = PlayerManager::instance;
  auto cost = [this](int i) { return i < static_cast<int>(upgradeCost.size()) ? upgradeCost[i] : 0.0; };
  // The list holds 30 values, the size given to shown_ in the header. A value newly shown by a row
  // must be added here and the size raised, or a change in it alone will not redraw the panel.
  if (!shown_.changed({static_cast<double>(lang), gold, static_cast<double>(gem), static_cast<double>(superCriticalGemCost),
                       static_cast<double>(levels[0]), static_cast<double>(levels[1]), static_cast<double>(levels[2]),
                       static_cast<double>(levels[3]), static_cast<double>(levels[4]), static_cast<double>(levels[5]),
                       static_cast<double>(levels[6]), cost(0), cost(1), cost(2), cost(3), cost(4), cost(5), cost(6),
                       pm ? pm->playerPowerSum : 0, pm ? pm->powerNextLvSum : 0, pm ? pm->playerMaxHpSum : 0,
                       pm ? pm->hpNextLvSum : 0, pm ? pm->playerRestoreHpSum : 0, pm ? pm->restoreHpNextLvSum : 0,
                       d.playerCriticalPower, static_cast<double>(d.playerCriticalProbability), d.playerSuperCriticalPower,
                       static_cast<double>(d.playerSuperCriticalProbability), relicBuff(1), relicBuff(9)}))
    return;
  // upgradeCost and levels are indexed directly below, which holds because rows never exceeds the
  // seven slots.
  const int rows = std::min<int>(kSlotCount, static_cast<int>(NameText.size()));
  for (int i = 0; i < rows; ++i) {
    if (engine::Text* t = at(InfoText01, i); t && i < static_cast<int>(UpgradeInfo.size())) setText(t, UpgradeInfo[i]);
    if (engine::Text* t = at(NameText, i)) {
      t->text.clear();
      if (i < static_cast<int>(UpgradeName.size())) t->text += UpgradeName[i];
      t->text += " Lv.";
      t->text += presentation::formatWhole(levels[i]);
    }
    if (engine::Text* t = at(InfoText02, i)) writePreview_(i, t->text);
    if (engine::Text* t = at(BtnText, i)) {
      if (i == kGemSlot) {
        t->text = presentation::formatWhole(superCriticalGemCost);
      } else {
        t->text.clear();
        appendAmount(t->text, upgradeCost[i], lang);
      }
    }
    if (engine::Image* img = at(BtnImage, i)) {
      // The same test as in UpgradeBtn: holding exactly the price counts as affordable.
      const bool affordable = i == kGemSlot ? gem >= superCriticalGemCost : gold >= upgradeCost[i];
      img->sprite = affordable ? BtnWhite : BtnRed;
    }
  }

  // Locks and maxed rows last, so they win over the looks above. The covers of
  // the super-critical rows come off once the critical chance is certain.
  const bool criticalMaxed = d.playerCriticalProbability >= kChanceCap;
  // Only the first two covers can come off; any further ones stay on.
  for (size_t k = 0; k < LcokImage.size(); ++k)
    if (LcokImage[k]) LcokImage[k]->setActive(!(criticalMaxed && k < 2));
  for (size_t i = 0; i < priceIcons.size(); ++i)
    if (priceIcons[i])
      priceIcons[i]->setActive(!((i == 2 && criticalMaxed) || (i == 6 && d.playerSuperCriticalProbability >= kChanceCap)));
  // Overwrites what the loop has just written for the slot. At the cap that would be a preview
  // beyond 100% and a price, so this must run after the loop.
  auto maxed = [&](int slot) {
    if (engine::Text* t = at(InfoText02, slot)) t->text = "100%";
    if (engine::Text* t = at(BtnText, slot)) setText(t, text(kMaxButtonText));
    if (engine::Image* img = at(BtnImage, slot)) img->sprite = BtnYellow;
  };
  if (criticalMaxed) maxed(2);
  if (d.playerSuperCriticalProbability >= kChanceCap) maxed(6);
}
