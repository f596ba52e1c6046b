#pragma once
// The player's collection: items held per grade of hair, costume and shoes,
// relic copies and refine levels, the equipped grades, and the multipliers
// they add to the player's stats. Also the collection's own actions: equip,
// combine five into one of the next grade, combine all, and relic refining.
//
// Kinds: 0 hair, 1 costume, 2 shoes ("shose" in names and keys), 3 relic.
#include <array>
#include <string>
#include <vector>

#include "core/stored_value.h"
#include "engine/behaviour.h"
#include "engine/math.h"
#include "items/item_icon.h"

namespace engine {
class GameObject;
struct Image;
struct Text;
}  // namespace engine

class ItemManager : public engine::Behaviour, public engine::SingleInstance<ItemManager> {
 public:
  ItemManager();

  void start() override;
  // Redraws the item panel while it is open and repeats a held combine or refine.
  void update() override;

  int itemNum = 28;   // grades E .. WW
  int relicNum = 10;
  int currentItemKind = 0;  // the kind the item panel shows and equip/combine act on

  std::vector<std::string> ItemGrade;     // grade letters, also the key suffixes
  std::vector<engine::Color> lvColor;     // 13-entry palette
  std::vector<engine::Color> gradeColor;  // colour per grade, from the palette

  // Working copies, loaded from the store before use and written back after a change.
  std::vector<int> itemSum;  // counts of the kind loaded last (ItemSumGet)
  // Per-kind copies for the alert check: load them (HairSumGet and so on) before reading.
  std::vector<int> hairSum, costumeSum, shoseSum;
  std::vector<int> relicSum, relicLv;

  // Per-grade multipliers (floats). Shoes have a table that is never filled.
  std::vector<float> hairBuff, costumeBuff, shoseBuff;
  std::vector<float> hairItemNumBuff, costumeItemNumBuff, shoseItemNumBuff;  // shown by the item panel
  // Bonus for holding several of the equipped grade.
  float hairNumBuff = 1, costumeNumBuff = 1, shoseNumBuff = 1;
  // One multiplier per relic: 0 power, 1 critical multiplier, 2 maximum HP,
  // 3 HP restore, 4 gold and exchange, 5 experience, 6 HP loss, 7 upgrade
  // cost, 8 fever bonus (added, not multiplied), 9 super-critical multiplier.
  std::vector<float> relicBuff;
  float relicBuffPow = 0.1f;     // multiplier step per relic level
  float relicBuffForInfo = 10;   // percent per level, as the relic panel shows it

  // Hold-to-repeat state and panel working values of the item and relic panels.
  std::vector<bool> isBtnDown, isRefineBtnDown;
  int btnNum = 0;
  int currentEquipItem = 0;
  std::vector<std::string> itemEffect;
  std::string hairBuffString, costumeBuffString, shoseBuffString;

  // Button backgrounds of the item and relic panels, copied from the HUD at start.
  std::string BtnWhite = "BtnWhite", BtnYellow = "BtnYellow", BtnGreen = "BtnGreen", BtnRed = "BtnRed",
              BtnBlue = "BtnBlue";

  // Pictures by grade (and by relic), from the scene.
  std::vector<std::string> HairSprite, CostumeSprite, ShoseSprite, RelicSprite;

  // The better-item-available alerts of the hair, costume and shoes tabs.
  std::array<bool, 3> isCallIconItemOn{};
  std::vector<engine::GameObject*> CallIconItem;  // their icons on the tabs

  // The item panel's widgets, from the scene: four tabs, 28 grade slots, ten relic slots.
  std::vector<engine::Image*> TabBtnImage;
  std::vector<engine::Text*> TabBtnText;
  std::vector<ItemIcon> ItemImage;
  std::vector<engine::Image*> ItemBgImage, EquipBtnImage, CombineBtnImage;
  std::vector<engine::Text*> GradeText, InfoText, NumText, EquipBtnText, CombineBtnText;
  std::vector<engine::Image*> RelicImage, RelicRefineBtnImage;
  std::vector<engine::Text*> RelicLvText, RelicNumText, RelicInfoText, RelicRefineBtnText;
  engine::Text* RefineInfoText = nullptr;
  engine::Text* CombineAllBtnText = nullptr;  // combining, or refining in the relic tab
  std::vector<engine::GameObject*> CriticalRelic;  // shown once relic 9 can be drawn
  std::vector<engine::GameObject*> ItemPanel;      // 0 the grade grid, 1 the relics

  void ItemSumGet(int itemKind);
  void ItemSumSet(int itemKind);
  void HairSumGet();
  void CostumeSumGet();
  void ShoseSumGet();
  void GradeBuffSetting();
  void UpdateRelicBuff();
  void ItemNumBuffSum();
  void EquipItem(int num);
  void CombineItem(int num);
  void CombineAllBtn();
  void RefineRelicBtn(int num);
  void ItemCallIconCheck();

  // The item panel.
  void TabChange(int num);
  void IsBtnDownBtn(int num);
  void IsBtnUp();
  void IsBtnDownTrue();
  void AllBoolFalse();
  void UpdateContinue();
  void UpdatePanel();
  void UpdateRelicPanel();
  void TapBtnUpdate();
  // The texts changed (a new language): every slot is formatted again.
  void invalidatePanel() { ++textGeneration_; }

  // The stored equipped grade of a wearable kind (nullptr for relics).
  core::StoredInt* equippedKey(int itemKind);
  // The stored count of a kind and grade (kinds 0..2).
  core::StoredInt& sumKey(int itemKind, int grade) { return *sumKeys_[itemKind][grade]; }

#define SAVE_INT(name, def) core::StoredInt name{#name, def};
#include "core/item_keys.inc"
#undef SAVE_INT

 private:
  void loadCounts_(int itemKind, std::vector<int>& out);
  void refineRoll_(int num);

  std::array<std::array<core::StoredInt*, 28>, 3> sumKeys_{};
  std::array<core::StoredInt*, 10> relicSumKeys_{}, relicLvKeys_{};
  int itemSumKind_ = -1;  // which kind itemSum holds

  // What each slot shows, so a frame only formats the slots that changed.
  struct SlotShown {
    int kind = -1, count = -1, equipped = -1, generation = -1;
  };
  struct RelicShown {
    int count = -1, level = -1, capped = -1, generation = -1;
  };
  std::array<SlotShown, 28> slotShown_{};
  std::array<RelicShown, 10> relicShown_{};
  int textGeneration_ = 0;
  std::string valueText_;  // scratch of the slot being formatted
};
