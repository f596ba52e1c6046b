/*
 * Draws the dumbbell rows from the catalogue, the player's bonuses and the stored progress. start
 * prepares the button pictures and hides spare rows, then UpdatePanel redraws everything;
 * equipping goes through DumbbellManager and ends in the same redraw. No row state is kept between
 * redraws, so UpdatePanel must run again after a change to any of these sources. DataCtrl must
 * exist by then, as it is used without a check.
 */
#include "dumbbells/dumbbell_panel.h"

#include <algorithm>

#include "challenges/opponent_data.h"
#include "core/data_ctrl.h"
#include "core/player_manager.h"
#include "dumbbells/dumbbell_manager.h"
#include "engine/game_object.h"
#include "localization/language_manager.h"
#include "presentation/number_format.h"
#include "presentation/ui_manager.h"

namespace {

constexpr int kEquipText = 31;
constexpr int kEquippedText = 32;
constexpr int kLockText = 33;
constexpr int kAllReleasedLockText = 217;  // every released dumbbell is won: more are coming

const std::string& text(int n) {
  return LanguageManager::textOf(n);
}

// Gives null past the end of a list, which setText and setAmount ignore, so a scene with fewer
// widgets than dumbbells just shows fewer figures.
template <class T>
T* at(const std::vector<T*>& v, size_t i) {
  return i < v.size() ? v[i] : nullptr;
}

void setText(engine::Text* t, const std::string& s) {
  if (t && t->text != s) t->text = s;
}

void setAmount(engine::Text* t, double x, int lang) {
  if (!t) return;
  thread_local std::string whole;
  whole = presentation::formatWhole(x);
  presentation::ChangeNumber(whole, lang, t->text);
}

}  // namespace

void DumbbellPanel::start() {
  // Copied before the first redraw, which uses these names; without a HUD the names from the
  // header stay.
  if (UIManager* ui = UIManager::instance) {
    BtnWhite = ui->BtnWhite;
    BtnYellow = ui->BtnYellow;
  }
  // One row per dumbbell of the catalogue; any spare row stays hidden.
  const DumbbellManager* dm = DumbbellManager::instance;
  // Without a catalogue the limit is 0 and every row is hidden.
  const size_t limit = dm && dm->dumbbellLimit > 0 ? static_cast<size_t>(dm->dumbbellLimit) : 0;
  for (size_t i = 0; i < DumbbellFrame.size(); ++i)
    if (DumbbellFrame[i]) DumbbellFrame[i]->setActive(i < limit);
  UpdatePanel();
}

void DumbbellPanel::UpdatePanel() {
  const DumbbellManager* dm = DumbbellManager::instance;
  if (!dm) return;
  const DataCtrl& d = *DataCtrl::dataCtrl;
  const PlayerManager* pm = PlayerManager::instance;
  const int lang = d.Language;
  // A missing player manager counts as a factor of 1, so the plain rewards are shown.
  const double expBuff = pm ? pm->expBuffSum : 1.0;
  const double goldBuff = pm ? pm->goldBuffSum : 1.0;
  const size_t limit = dm->dumbbellLimit > 0 ? static_cast<size_t>(dm->dumbbellLimit) : 0;

  // 1. Figures: what one training reward pays with each dumbbell, multipliers included.
  for (size_t i = 0; i < limit; ++i) {
    if (i < dm->dumbbellKg.size()) setText(at(HpInfoText, i), dm->dumbbellKg[i]);
    if (i < dm->dumbbellExpReward.size()) setAmount(at(ExpInfoText, i), dm->dumbbellExpReward[i] * expBuff, lang);
    // Dumbbell 2 has a base of 10 * 3 * 3 = 90 gold; with a bonus factor of 1.5 its row shows 135.
    if (i < dm->dumbbellGoldReward.size()) setAmount(at(GoldInfoText, i), dm->dumbbellGoldReward[i] * goldBuff, lang);
  }

  // 2. Equip buttons: the equipped one in yellow.
  const int current = d.currentDumbbell;
  for (size_t i = 0; i < EquipBtnImage.size(); ++i) {
    const bool equipped = static_cast<int>(i) == current;
    if (EquipBtnImage[i]) EquipBtnImage[i]->sprite = equipped ? BtnYellow : BtnWhite;
    setText(at(EquipBtnText, i), text(equipped ? kEquippedText : kEquipText));
  }

  // 3. Locks: the dumbbells won so far are free, capped by those released.
  const int won = d.dumbbellchallengeLv;
  const int released = OpponentData::instance ? OpponentData::instance->availableDumbbellLimit : 60;
  // With 5 won and 60 released, rows 0 to 4 are free and row 5 onwards is locked. With 50 won and
  // 40 released, only rows 0 to 39 are free and the locked rows carry the other caption.
  const int freeCount = released < won ? released : won;
  const std::string& caption = text(released < won ? kAllReleasedLockText : kLockText);
  for (engine::Text* t : LockText) setText(t, caption);
  for (size_t i = 0; i < LockFrame.size(); ++i)
    if (LockFrame[i]) LockFrame[i]->setActive(static_cast<int>(i) >= freeCount);
}

void DumbbellPanel::EquipDumbbellBtn(int num) {
  if (DumbbellManager* dm = DumbbellManager::instance) dm->EquipDumbbellBtn(num);
  // Redraws even when the manager refuses the choice, as it does in gold mode.
  UpdatePanel();
}

void DumbbellPanel::ScrollToRow(int num) {
  if (!ScrollView || !ScrollView->scrollView || num < 0 || num >= static_cast<int>(DumbbellFrame.size())) return;
  engine::GameObject* row = DumbbellFrame[num];
  if (!row) return;
  engine::ScrollView& sv = *ScrollView->scrollView;
  // Stops a scroll still in motion, which could otherwise carry the list away from the row.
  sv.velocity = 0;
  // A row near the end cannot reach the top: at 900 with a largest scroll of 700, the list stops
  // at 700. The largest scroll must not be negative, or the clamp has no valid range.
  sv.scrollY = std::clamp(row->localPosition.y, 0.0f, sv.maxScroll(ScrollView->size.y));
}
