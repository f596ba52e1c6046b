/*
 * Switches between panels by hiding everything first and then showing one, so two panels from the
 * list are not left open together. No index of the open panel is stored: the active flag of each
 * panel object is the state, and isShown reads it. PanelOnOff handles a button press, AllPanelOff
 * does the clearing, and the matching openingStep entry runs last to refresh the contents. start
 * must run after the sprites and objects are set, because it copies button looks and lays out the
 * bar before the first clearing.
 */
#include "presentation/panel_on_off_manager.h"

#include "challenges/bj_challenge_manager.h"
#include "challenges/challenge_manager.h"
#include "dumbbells/dumbbell_panel.h"
#include "engine/game_object.h"
#include "items/item_manager.h"
#include "presentation/audio_manager.h"
#include "presentation/message_manager.h"
#include "presentation/ui_manager.h"
#include "upgrades/upgrade_manager.h"

namespace {

void showObject(engine::GameObject* o, bool on) {
  if (o) o->setActive(on);
}

// The item panel opens on the tab of the kind last shown: the wearables view
// for hair, costume and shoes, the relic view for relics.
void openItemView(PanelOnOffManager& pm) {
  ItemManager* im = ItemManager::instance;
  if (!im) return;
  im->ItemCallIconCheck();
  im->ItemSumGet(im->currentItemKind);
  // Any other kind shows neither view; PanelOnOff has already hidden both through AllPanelOff.
  if (im->currentItemKind >= 0 && im->currentItemKind <= 2) {
    showObject(pm.ItemPanel[0], true);
    showObject(pm.ItemPanel[1], false);
    im->UpdatePanel();
  } else if (im->currentItemKind == 3) {
    showObject(pm.ItemPanel[0], false);
    showObject(pm.ItemPanel[1], true);
    im->UpdateRelicPanel();
  }
}

}  // namespace

PanelOnOffManager::PanelOnOffManager() {
  // Each step looks up its manager when the panel opens, so this constructor does not need the
  // managers to exist yet.
  openingStep[kMyInfo] = [] {
    if (ItemManager::instance) ItemManager::instance->ItemSumGet(3);  // relic counts and levels
  };
  openingStep[kUpgrade] = [] {
    if (UpgradeManager::instance) UpgradeManager::instance->UpdateUpgradeCost();  // relic discounts show
  };
  openingStep[kDumbbell] = [] {
    if (DumbbellPanel::instance) DumbbellPanel::instance->UpdatePanel();
  };
  openingStep[kItem] = [this] { openItemView(*this); };
  openingStep[kChallenge] = [] {
    if (ChallengeManager::instance) ChallengeManager::instance->UpdateChallengePanel();
  };
  openingStep[kBjChallenge] = [] {
    if (BJChallengeManager::instance) BJChallengeManager::instance->UpdateBjChallengePanel();
  };
}

void PanelOnOffManager::start() {
  if (UIManager* ui = UIManager::instance) {
    WhiteImage = ui->BtnWhite;
    SelectImage = ui->BtnYellow;
  }
  layoutBottomBar_();
  // Set just before the call that uses it up, so this one clearing makes no sound.
  isStart = true;
  AllPanelOff();
}

void PanelOnOffManager::layoutBottomBar_() {
  std::vector<engine::GameObject*> shown;
  for (size_t i = 0; i < bottomBtnObjects.size(); ++i) {
    if (!bottomBtnObjects[i]) continue;
    engine::GameObject& btn = *bottomBtnObjects[i];
    const bool has = i < Panel.size() && Panel[i] != nullptr;
    btn.setActive(has);
    if (has) shown.push_back(&btn);
  }
  // The first shown button's parent serves as the bar for all of them.
  if (shown.empty() || !shown.front()->parent()) return;
  // Equal slots across the bar; each button centred in its slot.
  const float barWidth = shown.front()->parent()->size.x;
  const float slot = barWidth / static_cast<float>(shown.size());
  for (size_t k = 0; k < shown.size(); ++k) {
    engine::GameObject& b = *shown[k];
    // With a bar 1000 wide and four buttons 80 wide, the slot is 250 and button 1 lands at 250 +
    // 85 = 335.
    b.localPosition.x = slot * static_cast<float>(k) + (slot - b.size.x) / 2;
  }
}

bool PanelOnOffManager::isShown(int num) const {
  return num >= 0 && num < static_cast<int>(Panel.size()) && Panel[num] && Panel[num]->activeSelf();
}

bool PanelOnOffManager::anyChallenge() const {
  const ChallengeManager* cm = ChallengeManager::instance;
  return cm && (cm->isChallenge || cm->isBjChallenge || cm->isDumbbellChallenge);
}

void PanelOnOffManager::AllPanelOff() {
  showObject(PanelImage, false);
  showObject(Xbtn, false);
  for (engine::GameObject* p : Panel) showObject(p, false);
  for (engine::GameObject* p : ItemPanel) showObject(p, false);
  for (engine::Image* b : BottomBtn)
    if (b) b->sprite = WhiteImage;
  if (isStart) {
    isStart = false;
  } else if (AudioManager* audio = AudioManager::instance) {
    audio->PanelEfx(audio->PanelOnEfx);
  }
}

void PanelOnOffManager::PanelOnOff(int num) {
  if (anyChallenge()) {
    if (MessageManager::instance) MessageManager::instance->MessageOn(15);
    return;
  }
  if (num < 0 || num >= static_cast<int>(Panel.size())) return;
  // Read before AllPanelOff, which clears the flag this depends on.
  const bool wasShown = isShown(num);
  AllPanelOff();
  if (wasShown || !Panel[num]) return;  // the same button again closes its panel
  showObject(PanelImage, true);
  showObject(Xbtn, true);
  showObject(Panel[num], true);
  if (num < static_cast<int>(BottomBtn.size()) && BottomBtn[num]) BottomBtn[num]->sprite = SelectImage;
  // Panel can be resized beyond the fixed openingStep array, hence the second bound; an empty
  // entry is skipped.
  if (num < kPanelCount && openingStep[num]) openingStep[num]();
}

// PanelOnOff would close an open shop, so that case, a missing shop or a running challenge only
// plays the button sound.
void PanelOnOffManager::ShopPanelOpen() {
  if (Panel[kShop] && !isShown(kShop) && !anyChallenge()) {
    PanelOnOff(kShop);
    return;
  }
  if (AudioManager* audio = AudioManager::instance) audio->PlayMessageEfx(audio->BtnNo01Efx);
}
