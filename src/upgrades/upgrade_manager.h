#pragma once
// The upgrade panel: seven permanent raises of the player's base stats, each
// a fixed step for a price that grows by a fixed factor per purchase. Slot 5
// (super-critical multiplier) is paid in gems at a fixed price; the two
// chances stop at 1000 per mille; the super-critical rows stay covered until
// the critical chance is certain. A held button buys once per frame from
// 0.2 s after the press.
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "presentation/redraw_key.h"
#include "engine/components.h"

namespace engine {
class GameObject;
}

class UpgradeManager : public engine::Behaviour, public engine::SingleInstance<UpgradeManager> {
 public:
  // Slots: 0 power, 1 critical multiplier, 2 critical chance, 3 maximum HP,
  // 4 HP restore, 5 super-critical multiplier (gems), 6 super-critical chance.
  static constexpr int kSlotCount = 7;
  static constexpr int kGemSlot = 5;
  // Delay before a held button starts repeating.
  static constexpr float kHoldDelaySeconds = 0.2f;

  // Button looks: affordable, not affordable, maxed (copied from the HUD at start).
  std::string BtnWhite = "BtnBlue", BtnRed = "BtnRed", BtnYellow = "BtnYellow";

  // Row widgets, one per slot (set by the scene).
  std::vector<engine::Text*> NameText, InfoText01, InfoText02, BtnText;
  std::vector<engine::Image*> BtnImage;
  // The currency mark beside each price; a maxed button has no price to mark.
  std::vector<engine::GameObject*> priceIcons;
  // Lock covers of the two super-critical rows and their captions.
  std::vector<engine::GameObject*> LcokImage;
  std::vector<engine::Text*> LockFrameText;

  // Localized titles and descriptions, one per row.
  std::vector<std::string> UpgradeName, UpgradeInfo;

  std::vector<bool> isUpgradeBtnDown;
  int btnNum = 0;

  float upgradePow = 1.03f;
  float upgradeProbabilityPow = 1.07f;
  int superCriticalGemCost = 10;
  // The prices on show and charged (entry 5 stays 0: that slot is paid in gems).
  std::vector<double> upgradeCost = std::vector<double>(kSlotCount, 0.0);

  void start() override;
  void update() override;

  // One purchase of slot num.
  void UpgradeBtn(int num);
  // Press and release of a slot's button (hold to repeat).
  void IsUpgradeBtnDownBtn(int num);
  void IsUpgradeBtnUp();
  // Base prices times the upgrade-discount relic.
  void UpdateUpgradeCost();
  // Reloads names, descriptions and lock captions for the current language.
  void UpdateText();
  // Every frame while the panel shows: levels, previews, prices, button looks, locks.
  void UpdateUpgradePanelText();

  bool isPanelShown() const;

 private:
  void writePreview_(int slot, std::string& out) const;
  void clearFlags_();
  // What the open panel's texts were last written from.
  presentation::RedrawKey<30> shown_;
};
