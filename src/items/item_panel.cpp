// The item panel's side of the collection: the tabs, the 28-slot grade grid
// and the relic slots, redrawn every frame while the panel is open (a slot is
// formatted again only when what it shows has changed), and the combine and
// refine buttons that repeat while held.
#include <string>

#include "core/data_ctrl.h"
#include "engine/game_object.h"
#include "items/item_manager.h"
#include "localization/language_manager.h"
#include "localization/phrases.h"
#include "presentation/audio_manager.h"
#include "presentation/number_format.h"
#include "presentation/panel_on_off_manager.h"
#include "presentation/ui_manager.h"

namespace {

// How long a button must be held before it starts to repeat.
constexpr float kHoldSeconds = 0.2f;
constexpr engine::Color kGrey{0.5f, 0.5f, 0.5f, 1};
constexpr engine::Color kBlack{0, 0, 0, 1};

const std::string& text(int n) {
  static const std::string none;
  return LanguageManager::languageManager ? LanguageManager::languageManager->text(n) : none;
}
void setSprite(engine::Image* img, const std::string& s) {
  if (img && img->sprite != s) img->sprite = s;
}
void show(engine::GameObject* o, bool on) {
  if (o && o->activeSelf() != on) o->setActive(on);
}
// Asks for the whole hierarchy, unlike show(): a panel that is active under a hidden parent does
// not count as shown.
bool shown(const engine::GameObject* o) { return o && o->activeInHierarchy(); }

// The tab labels and the effect line of each kind.
constexpr int kTabText[4] = {40, 41, 274, 42};
std::string effectLine(int kind) {
  switch (kind) {
    case 0: return text(13) + ", " + text(14);                   // power, maximum HP
    case 1: return text(18) + ", " + text(21) + ", " + text(15);  // gold, experience, HP restore
    default: return text(17) + ", " + text(18);
  }
}

// Relic names; the first ones are the upgrade names of the stats they raise.
constexpr int kRelicName[10] = {13, 16, 14, 15, 20, 21, 47, 48, 49, 29};

}  // namespace

// Nothing here runs while the item panel is closed, the held-button repeat included. The repeat
// comes after the drawing, so what it changes appears with the next frame.
void ItemManager::update() {
  PanelOnOffManager* pm = PanelOnOffManager::instance;
  if (!pm || !pm->isShown(PanelOnOffManager::kItem)) return;
  TapBtnUpdate();
  if (ItemPanel.size() > 0 && shown(ItemPanel[0])) UpdatePanel();
  else if (ItemPanel.size() > 1 && shown(ItemPanel[1])) UpdateRelicPanel();
  UpdateContinue();
}

void ItemManager::TabChange(int num) {
  currentItemKind = num;
  // btnNum is shared by the 28 grades and the ten relics, so the last slot pressed is not carried
  // over to the new tab.
  btnNum = 0;
  ItemSumGet(num);
  const bool relic = num == 3;
  if (ItemPanel.size() > 1) {
    show(ItemPanel[0], !relic);
    show(ItemPanel[1], relic);
  }
  if (AudioManager* a = AudioManager::instance) a->PanelEfx(a->PanelOnEfx);
}

void ItemManager::TapBtnUpdate() {
  for (size_t i = 0; i < TabBtnImage.size(); ++i) {
    setSprite(TabBtnImage[i], static_cast<int>(i) == currentItemKind ? BtnYellow : BtnWhite);
    if (i < TabBtnText.size() && i < 4 && TabBtnText[i] && TabBtnText[i]->text != text(kTabText[i]))
      TabBtnText[i]->text = text(kTabText[i]);
  }
  if (CombineAllBtnText) {
    // The same two texts that the single refine and combine buttons use.
    const std::string& caption = text(currentItemKind == 3 ? 247 : 43);
    if (CombineAllBtnText->text != caption) CombineAllBtnText->text = caption;
  }
  for (size_t i = 0; i < CallIconItem.size() && i < isCallIconItemOn.size(); ++i)
    show(CallIconItem[i], isCallIconItemOn[i]);
}

// Redraws the grade grid for the three wearable kinds. The number of slots comes from ItemImage,
// so the other widget lists must be at least as long.
void ItemManager::UpdatePanel() {
  const int kind = currentItemKind;
  if (kind < 0 || kind > 2) return;
  // Once the copy holds this kind it is not loaded again here, so a count written straight to the
  // store shows only after the next ItemSumGet.
  if (itemSumKind_ != kind) ItemSumGet(kind);  // the copy may hold another kind's counts
  currentEquipItem = *equippedKey(kind);
  const int slots = std::min<int>(itemNum, static_cast<int>(ItemImage.size()));
  std::vector<float>& buff = kind == 0 ? hairBuff : kind == 1 ? costumeBuff : shoseBuff;
  std::vector<float>& display = kind == 0 ? hairItemNumBuff : kind == 1 ? costumeItemNumBuff : shoseItemNumBuff;
  std::string& buffString = kind == 0 ? hairBuffString : kind == 1 ? costumeBuffString : shoseBuffString;
  bool effectMade = false;
  for (int i = 0; i < slots; ++i) {
    const int n = itemSum[i];
    SlotShown& was = slotShown_[i];
    const bool equipped = i == currentEquipItem;
    // The slot's look is cached under these four values. The kind is among them so a tab switch
    // redraws, and the generation so invalidatePanel() does. They start at -1, which makes the
    // first pass format every slot. A new input to the card's look must be added here, or the slot
    // will stay stale.
    if (was.kind == kind && was.count == n && was.equipped == static_cast<int>(equipped) &&
        was.generation == textGeneration_)
      continue;
    was = {kind, n, static_cast<int>(equipped), textGeneration_};
    // Built at the first changed slot of a pass, so a frame without changes puts no strings
    // together.
    if (!effectMade) {
      itemEffect.assign(1, effectLine(kind));
      effectMade = true;
    }
    GradeText[i]->text = ItemGrade[i];
    ItemImage[i].show(kind, i, n >= 1);
    // A duplicate adds a tenth of the grade's value.
    float v = i < static_cast<int>(buff.size()) ? buff[i] : 0.0f;
    // Grade 1 is worth 3.6, so three copies show 3.6 + 3.6 * 2 * 0.1 = 4.32, which agrees with the
    // 1.2 that ItemNumBuffSum gives for three.
    if (n > 1) v = v + v * static_cast<float>(n - 1) * 0.1f;
    display[i] = v;
    // Small values keep one decimal. From 10000 on the whole number goes through the HUD's
    // ChangeNumber, or stays as it is when there is no HUD.
    if (v < 10000) {
      buffString = presentation::formatOneDecimal(v);
    } else {
      valueText_ = presentation::formatWhole(v, kind == 2 ? 2 : 1);
      buffString = UIManager::instance ? UIManager::instance->ChangeNumber(valueText_) : valueText_;
    }
    if (n < 1) {
      ItemBgImage[i]->color = kGrey;
      GradeText[i]->color = kGrey;
      InfoText[i]->text = "?";
    } else {
      ItemBgImage[i]->color = gradeColor[i];
      GradeText[i]->color = engine::Color::white();
      // Shoes raise chances, not a multiplier: their cards show the effect line alone.
      InfoText[i]->text = kind == 2 ? itemEffect[0] : itemEffect[0] + "\n" + phrases::multiplierLabel(buffString, 25);
    }
    NumText[i]->text = "x " + std::to_string(n);
    // Tested before the count, so the equipped grade keeps its yellow button even at a count of 0.
    if (equipped) {
      EquipBtnText[i]->text = text(45);
      setSprite(EquipBtnImage[i], BtnYellow);
    } else {
      EquipBtnText[i]->text = text(44);
      setSprite(EquipBtnImage[i], n < 1 ? BtnRed : BtnBlue);
    }
    CombineBtnText[i]->text = text(43);
    // Five is what CombineItem takes for one of the next grade.
    setSprite(CombineBtnImage[i], n < 5 ? BtnRed : BtnGreen);
  }
}

void ItemManager::UpdateRelicPanel() {
  // Unlike the grade grid, the relic copies are loaded from the store on every pass, so the
  // comparison below sees changes made anywhere.
  ItemSumGet(3);
  const int playerLv = DataCtrl::dataCtrl->playerLv;
  const int slots = std::min<int>(relicNum, static_cast<int>(RelicImage.size()));
  for (int j = 0; j < slots; ++j) {
    const int c = relicSum[j], level = relicLv[j];
    // The same limit RefineRelicBtn applies. It is part of the cached state because a rise in the
    // player's level alone can lift it and change the button.
    const int capped = level < playerLv ? 0 : 1;
    RelicShown& was = relicShown_[j];
    if (was.count == c && was.level == level && was.capped == capped && was.generation == textGeneration_) continue;
    was = {c, level, capped, textGeneration_};
    RelicImage[j]->color = c != 0 ? engine::Color::white() : kBlack;
    RelicLvText[j]->text = "Lv." + std::to_string(level);
    RelicNumText[j]->text = "x" + presentation::formatGrouped(c);
    if (!capped) {
      // The chance of the next refine: 50 % below level 100, 5 less per hundred levels.
      RelicRefineBtnText[j]->text = text(247) + "\n(" + std::to_string(50 - 5 * (level / 100)) + "%)";
      // Refining uses up a copy and the last one is kept, so it takes at least two.
      setSprite(RelicRefineBtnImage[j], c < 2 ? BtnRed : BtnBlue);
    } else {
      RelicRefineBtnText[j]->text = text(50);
      setSprite(RelicRefineBtnImage[j], BtnYellow);
    }
    const float lv = static_cast<float>(level);
    std::string bonus;
    // These lines restate relicBuff as percentages. At level 35, relics 6 and 7 show -3.5% for a
    // factor of 0.965, relic 8 shows +35% for 0.35 added, and the rest show +350% for a factor of
    // 4.5. A changed formula in UpdateRelicBuff has to be followed here.
    if (j == 6 || j == 7) bonus = "\n-" + presentation::formatOneDecimal(0.1f * lv) + "%";
    else if (j == 8) bonus = "\n+" + std::to_string(level) + "%";
    else bonus = "\n+" + presentation::formatWhole(relicBuffForInfo * lv) + "%";
    RelicInfoText[j]->text = text(kRelicName[j]) + bonus;
  }
  if (RefineInfoText && RefineInfoText->text != text(46)) RefineInfoText->text = text(46);
  if (!CriticalRelic.empty()) show(CriticalRelic[0], DataCtrl::dataCtrl->playerCriticalProbability >= 1000);
}

// Starts a hold. Old flags and a timer still waiting are cleared first, so only the latest press
// can begin to repeat, and btnNum is set before the timer because IsBtnDownTrue reads it when it
// fires.
void ItemManager::IsBtnDownBtn(int num) {
  AllBoolFalse();
  btnNum = num;
  cancelInvoke("IsBtnDownTrue");
  invoke("IsBtnDownTrue", kHoldSeconds, [this] { IsBtnDownTrue(); });
}

// Runs when the hold time is over and raises the flag UpdateContinue looks for. The tab open at
// that moment, not at the press, decides between combining and refining.
void ItemManager::IsBtnDownTrue() {
  if (currentItemKind < 3) {
    if (btnNum >= 0 && btnNum < static_cast<int>(isBtnDown.size())) isBtnDown[btnNum] = true;
  } else if (btnNum >= 0 && btnNum < static_cast<int>(isRefineBtnDown.size())) {
    isRefineBtnDown[btnNum] = true;
  }
}

// Ends a hold at either stage: the flags stop a repeat that is running, and the cancelled timer
// stops one that has not begun.
void ItemManager::IsBtnUp() {
  AllBoolFalse();
  cancelInvoke("IsBtnDownTrue");
}

void ItemManager::AllBoolFalse() {
  // Refilled at its own length, since the range checks on btnNum rely on these sizes.
  isBtnDown.assign(isBtnDown.size(), false);
  isRefineBtnDown.assign(isRefineBtnDown.size(), false);
}

// Acts once per frame for as long as the flag is up, with no pause in between. CombineItem and
// RefineRelicBtn check the counts themselves on each call, so a hold that outlasts the supply is
// refused there.
void ItemManager::UpdateContinue() {
  if (currentItemKind > 2) {
    if (btnNum >= 0 && btnNum < static_cast<int>(isRefineBtnDown.size()) && isRefineBtnDown[btnNum])
      RefineRelicBtn(btnNum);
  } else if (currentItemKind >= 0 && btnNum >= 0 && btnNum < static_cast<int>(isBtnDown.size()) &&
             isBtnDown[btnNum]) {
    CombineItem(btnNum);
  }
}
