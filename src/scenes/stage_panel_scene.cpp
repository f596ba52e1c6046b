/*
 * Builds the challenge panel: a row of stage tabs over a two-column grid of ten slots whose
 * widgets serve whichever stage is selected. ChallengeManager receives pointers to the widgets in
 * lists ordered by tab or slot number, and taps go back to it through its static instance.
 * Portraits take another path: a separate behaviour compares the current stage with what it last
 * drew and repaints only the slots whose opponent changed. The manager's button sprites must be
 * set before the build, which reads them.
 */
#include "scenes/stage_panel_scene.h"

#include <string>

#include "challenges/challenge_manager.h"
#include "challenges/opponent_data.h"
#include "challenges/opponent_look.h"
#include "presentation/panel_on_off_manager.h"
#include "scenes/opponent_portrait.h"
#include "scenes/panels_scene.h"

namespace scenes {

using namespace panelkit;
using engine::Color;
using engine::GameObject;

namespace {

constexpr int kStages = 6, kSlots = 10;
constexpr float kTabTop = kContentTop, kTabW = 156, kTabH = 96, kTabPitch = 164;
constexpr float kSlotTop = 216, kSlotW = 488, kSlotH = 170, kSlotPitch = 180;
constexpr float kPortrait = 148;

std::string indexed(const char* field, int i) {
  return std::string("ChallengeManager.") + field + "[" + std::to_string(i) + "]";
}

// The slots' portraits follow the opponents of the stage shown, also while the
// panel is closed, so their art is made ready before it first opens.
class SlotPortraits : public engine::Behaviour {
 public:
  GameObject* panel = nullptr;
  OpponentPortrait portraits[kSlots]{};
  void update() override {
    const ChallengeManager* cm = ChallengeManager::instance;
    const OpponentData* od = OpponentData::instance;
    if (!cm || !od || !panel) return;
    for (int i = 0; i < kSlots; ++i) {
      // Opponents are numbered straight through the stages: stage 2, slot 3 is opponent 23.
      const int k = cm->currentChallengeStage * 10 + i;
      // A number beyond the colour table is skipped without being noted in shown_, so the slot is
      // tried again on the next update and drawn once the table has grown.
      if (k == shown_[i] || k >= static_cast<int>(od->OpponentSkinColor.size())) continue;
      shown_[i] = k;
      showOpponent(portraits[i], k, od->OpponentSkinColor[k]);
    }
  }

 private:
  // -1 stands for nothing drawn yet, which makes a slot's first valid opponent count as a change.
  int shown_[kSlots] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
};

void addTabs(GameObject& p, ChallengeManager& cm) {
  for (int t = 0; t < kStages; ++t) {
    GameObject& tab = widget(p, indexed("TapBtnObj", t), 18 + kTabPitch * t, kTabTop, kTabW, kTabH);
    engine::Image& img = image(tab, cm.BtnWhite);
    img.sliceInset = 28;
    tab.addButton().onClick = [t] {
      if (ChallengeManager::instance) ChallengeManager::instance->ChangeStage(t);
    };
    GameObject& caption = widget(tab, indexed("TapBtnText", t), 10, 6, kTabW - 20, kTabH - 18);
    engine::Text& text = label(caption, 30, kTextOnLight, true);
    text.wrap = true;
    text.fitToBox = true;
    text.minFontSize = 18;
    // Pushed in tab order, so index t in these lists is the stage that ChangeStage(t) asks for.
    cm.TapBtnObj.push_back(&tab);
    cm.TapBtnImage.push_back(&img);
    cm.TapBtnText.push_back(&text);
  }
}

// Returns the whole portrait for SlotPortraits to repaint; the manager gets only the head's image,
// as a plain pointer that relies on the head object staying alive.
OpponentPortrait addPortrait(GameObject& slot, ChallengeManager& cm, int i) {
  GameObject& box = widget(slot, indexed("BgImage", i), 12, 11, kPortrait, kPortrait);
  engine::Image& bg = image(box, "SlotFrame");
  bg.sliceInset = 24;
  cm.BgImage.push_back(&bg);
  OpponentPortrait p = addOpponentPortrait(box, indexed("OpponentImage", i), "ChallengeManager.Opponent", i);
  cm.OpponentImage.push_back(p.head->image.get());
  return p;
}

void addSlot(GameObject& p, ChallengeManager& cm, SlotPortraits& portraits, int i) {
  // Even slots go left, odd ones right, and the integer division picks the row: slot 7 lands at x
  // 516, y 216 + 3 * 180 = 756.
  const float x = 16 + (i % 2) * (kSlotW + 12), y = kSlotTop + (i / 2) * kSlotPitch;
  // The whole slot is its button: a big target for a thumb.
  GameObject& slot = widget(p, indexed("SlotBtn", i), x, y, kSlotW, kSlotH);
  flatFrame(slot, kRowArt, true);
  slot.addButton().onClick = [i] {
    if (ChallengeManager::instance) ChallengeManager::instance->ChallengeStartBtn(i);
  };
  portraits.portraits[i] = addPortrait(slot, cm, i);

  GameObject& name = widget(slot, indexed("OpponentNameText", i), 172, 8, kSlotW - 184, 48);
  cm.OpponentNameText.push_back(&label(name, 36, kText, true, engine::HAlign::Left));
  fitWidth(name, 24);

  image(widget(slot, indexed("GoldIcon", i), 172, 62, 40, 40), "IconGold").preserveAspect = true;
  GameObject& gold = widget(slot, indexed("GoldRewardText", i), 218, 58, kSlotW - 230, 48);
  cm.GoldRewardText.push_back(&label(gold, 34, kGold, true, engine::HAlign::Left));
  fitWidth(gold, 22);

  image(widget(slot, indexed("ExpIcon", i), 172, 112, 40, 40), "IconExp").preserveAspect = true;
  GameObject& exp = widget(slot, indexed("ExpRewardText", i), 218, 108, kSlotW - 230, 48);
  cm.ExpRewardText.push_back(&label(exp, 34, kExp, true, engine::HAlign::Left));
  fitWidth(exp, 20);

  // The caption rides on a ribbon across the portrait's foot.
  GameObject& pill = widget(slot, indexed("BtnImage", i), 8, kSlotH - 46, kPortrait + 8, 42);
  image(pill, cm.BtnYellow).sliceInset = 20;
  GameObject& caption = widget(pill, indexed("BtnText", i), 6, 0, kPortrait - 4, 36);
  cm.BtnText.push_back(&label(caption, 30, kTextOnLight, true));
  fitWidth(caption, 18);

  // Over an opponent not reached yet; it takes the tap, so the fight never starts.
  GameObject& lock = widget(slot, indexed("LockFrame", i), 0, 0, kSlotW, kSlotH);
  // Made after the slot's other children so that it lies above them.
  lockCover(lock);
  image(widget(lock, indexed("LockIcon", i), (kSlotW - 96) / 2, (kSlotH - 96) / 2, 96, 96), "LockIcon").preserveAspect = true;
  cm.LockFrame.push_back(&lock);
}

}  // namespace

void addStagePanel(engine::Game& game, PanelOnOffManager& pm, ChallengeManager& cm) {
  GameObject& p = panel(game, pm, PanelOnOffManager::kChallenge, "PanelOnOffManager.Panel[6]", 7);
  // An object of its own, not a child of the panel, so hiding the panel does not stop its updates.
  SlotPortraits& portraits = game.createObject("ChallengeManager.SlotPortraits").addBehaviour<SlotPortraits>();
  portraits.panel = &p;
  addTabs(p, cm);
  for (int i = 0; i < kSlots; ++i) addSlot(p, cm, portraits, i);
  // Portraits, index = opponent: the head each one's stack is drawn on.
  cm.OpponentSprite.clear();
  // Six stages of ten slots. This list is cleared first, but the widget lists are only appended
  // to, so the panel is to be built once per manager.
  for (int k = 0; k < 60; ++k) cm.OpponentSprite.push_back(opponent_look::row(k).head);
}

}  // namespace scenes
