#pragma once
// Opens and closes the full-screen panels of the main scene: at most one is
// shown, over a shared backdrop with a shared close button; the bottom bar's
// button i toggles panel i and is highlighted while it is open. No panel opens
// while a challenge runs.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/components.h"

namespace engine {
class GameObject;
}

class PanelOnOffManager : public engine::Behaviour, public engine::SingleInstance<PanelOnOffManager> {
 public:
  // The panels by number: 0 player information, 1 stat upgrades, 2 dumbbells,
  // 3 items, 4 gacha, 5 shop, 6 stage challenge, 7 rewarded-ad buffs,
  // 8 achievements, 9 BJ challenge.
  static constexpr int kPanelCount = 10;
  enum PanelIndex {
    kMyInfo = 0, kUpgrade = 1, kDumbbell = 2, kItem = 3, kGacha = 4,
    kShop = 5, kChallenge = 6, kAdsBuff = 7, kAchievement = 8, kBjChallenge = 9,
  };

  // Set by the scene. A panel not built yet stays null; its bottom button is hidden.
  engine::GameObject* PanelImage = nullptr;  // the backdrop behind any open panel
  engine::GameObject* Xbtn = nullptr;        // the close button shown with it
  std::vector<engine::GameObject*> Panel = std::vector<engine::GameObject*>(kPanelCount, nullptr);
  std::vector<engine::GameObject*> ItemPanel = std::vector<engine::GameObject*>(2, nullptr);  // 0 wearables, 1 relics
  std::vector<engine::Image*> BottomBtn;  // button i belongs to panel i
  std::vector<engine::GameObject*> bottomBtnObjects;  // their objects, for showing and spacing

  // Bottom button looks, idle and open, copied from the HUD at start.
  std::string WhiteImage = "BtnWhite";
  std::string SelectImage = "BtnYellow";
  // The close-all run at scene start is silent.
  bool isStart = true;

  // What each panel does when it opens. The defaults call the managers that
  // own the panels; a panel built later sets (or replaces) its own entry.
  std::array<std::function<void()>, kPanelCount> openingStep;

  PanelOnOffManager();
  void start() override;

  // The bottom bar buttons (num = panel index); pressing an open panel's button closes it.
  void PanelOnOff(int num);
  // The HUD's shop button: never closes the shop.
  void ShopPanelOpen();
  // The close button; also a challenge start, the back key and the panels that open on their own.
  void AllPanelOff();

  bool isShown(int num) const;
  bool anyChallenge() const;

 private:
  // Spreads the bottom buttons whose panels exist evenly across the bar.
  void layoutBottomBar_();
};
