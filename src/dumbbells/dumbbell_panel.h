#pragma once
// The dumbbell panel (panel 2): one row per dumbbell of the catalogue with its
// icon, weight label, the gold and experience one training reward pays with
// it (multipliers included), an equip button, and a lock overlay over every
// dumbbell not won yet, which takes the tap so the row's button cannot fire.
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/components.h"

namespace engine {
class GameObject;
}

class DumbbellPanel : public engine::Behaviour, public engine::SingleInstance<DumbbellPanel> {
 public:
  // Button backgrounds: free to equip, equipped (copied from the HUD at start).
  std::string BtnWhite = "BtnWhite", BtnYellow = "BtnYellow";

  // Per row, set by the scene (one row per dumbbell).
  std::vector<engine::GameObject*> DumbbellFrame;
  std::vector<engine::GameObject*> DumbbellImage;  // the icon, built from bar and plates
  std::vector<engine::Image*> EquipBtnImage;
  std::vector<engine::Text*> HpInfoText, ExpInfoText, GoldInfoText, EquipBtnText, LockText;
  std::vector<engine::GameObject*> LockFrame;
  // The scroll view the rows live in.
  engine::GameObject* ScrollView = nullptr;

  void start() override;

  // Refreshes every row: figures, equip buttons, locks.
  void UpdatePanel();
  // The equip button of row num: equips through the catalogue, then redraws.
  void EquipDumbbellBtn(int num);
  // Scrolls the list so that row num is in view (at the top where it can be).
  void ScrollToRow(int num);
};
