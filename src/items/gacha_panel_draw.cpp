// The gacha panel's drawing side: button looks and cool-downs every frame,
// the auto marks, the level bar, the static texts and the probability panel.
#include <algorithm>
#include <string>

#include "core/data_ctrl.h"
#include "engine/game_object.h"
#include "items/gacha_manager.h"
#include "items/item_manager.h"
#include "localization/language_manager.h"
#include "presentation/audio_manager.h"
#include "presentation/number_format.h"

namespace {

// Returns a reference, so the case without a language manager needs a string that outlives the
// call: the static empty one.
const std::string& text(int n) {
  static const std::string none;
  return LanguageManager::languageManager ? LanguageManager::languageManager->text(n) : none;
}
// Assigns only on a difference, because the drawing runs every frame and most frames change
// nothing. A null widget is skipped.
void setText(engine::Text* t, const std::string& s) {
  if (t && t->text != s) t->text = s;
}
void setSprite(engine::Image* img, const std::string& s) {
  if (img && img->sprite != s) img->sprite = s;
}
void show(engine::GameObject* o, bool on) {
  if (o && o->activeSelf() != on) o->setActive(on);
}
std::string priceLabel(int price) { return "x" + presentation::formatGrouped(price); }
// Whole minutes, a colon and two digits of seconds: 545 reads 9:05.
std::string minutesSeconds(int seconds) {
  const int s = seconds % 60;
  return std::to_string(seconds / 60) + (s < 10 ? ":0" : ":") + std::to_string(s);
}
void panelEfx() {
  if (AudioManager* a = AudioManager::instance) a->PanelEfx(a->PanelOnEfx);
}

// Column names and probability-panel names by kind.
constexpr int kColumnName[4] = {51, 52, 275, 53};
// One entry fewer than kColumnName: the probability panel looks here only after levelKey has given
// a key for the kind, so a kind with a key needs an entry.
constexpr int kOddsName[3] = {77, 78, 276};

}  // namespace

// Needs DataCtrl to exist already. The loop is bounded by kColumns and the length of GachaNameText
// alone, so the button and ad lists must reach as far as the names do.
void GachaManager::UpdateBtnColorText() {
  const int gem = DataCtrl::dataCtrl->gem;
  for (int i = 0; i < kColumns && i < static_cast<int>(GachaNameText.size()); ++i) {
    std::string name = text(kColumnName[i]);
    if (core::StoredInt* lv = levelKey(i)) name += " Lv." + std::to_string(static_cast<int>(*lv));
    setText(GachaNameText[i], name);
    // Holding exactly the price is enough for the lit look. Only the sprite changes here; the
    // button itself is not disabled.
    setSprite(Gacha1BtnImage[i], gem >= priceOf(i, 1) ? OnImage : OffImage);
    setSprite(Gacha11BtnImage[i], gem >= priceOf(i, 11) ? OnImage : OffImage);
    setSprite(Gacha55BtnImage[i], gem >= priceOf(i, 55) ? OnImage : OffImage);
    // A cooling ad button shows its time instead of the video mark.
    const int remain = *adsRemainTime(i);
    // Counted in whole seconds: 1 left still shows 0:01, and 0 or less brings the video mark back.
    const bool ready = remain < 1;
    setSprite(AdsBtnImage[i], ready ? OnImage : OffImage);
    show(GachaAdsImageObj[i], ready);
    if (ready) setText(AdsBtnText[i], {});
    else setText(AdsBtnText[i], minutesSeconds(remain));
  }
  for (int s = 0; s < 3; ++s) {
    ResultPanel& p = result[s];
    // The three result panels stand for 1, 11 and 55 draws. Their prices follow gachaKind, which
    // opening the probability panel changes too.
    const int price = priceOf(gachaKind, s == 0 ? 1 : s == 1 ? 11 : 55);
    setSprite(p.ReBtnImage, gem >= price ? OnImage : OffImage);
    setText(p.ReBtnText, priceLabel(price));
  }
}

void GachaManager::UpdateAutoGachaCheck() {
  if (!GachaResultPanel || !GachaResultPanel->activeSelf()) return;
  for (engine::GameObject* check : AutoGachaCheckImage) show(check, isGachaAuto);
  for (engine::Text* t : GachaAutoText) setText(t, text(59));
}

void GachaManager::UpdateLvSlider() {
  core::StoredInt* lvKey = levelKey(gachaKind);
  if (!lvKey || !LvSlider || gachaLvSum.empty()) return;
  const int top = static_cast<int>(gachaLvSum.size());
  // Keeps lv within 1 to top, so gachaLvSum[lv - 1] below is a valid entry even if the stored
  // level is out of range.
  const int lv = std::clamp(static_cast<int>(*lvKey), 1, top);
  setText(LvCurrentText, "Lv." + std::to_string(lv));
  if (lv < top) {
    setText(LvNextText, "Lv." + std::to_string(lv + 1));
    LvSlider->minValue = 0;
    // Entry lv - 1 is the draw total where the level starts and entry lv where the next one does.
    // If the table began 0, 100, 300, level 2 with 150 draws would give a maximum of 200 and a
    // value of 50.
    LvSlider->maxValue = static_cast<float>(gachaLvSum[lv] - gachaLvSum[lv - 1]);
    LvSlider->value = static_cast<float>(*drawCounter(gachaKind) - gachaLvSum[lv - 1]);
  } else {
    // The top level has no next entry to measure against, so the bar is simply shown full.
    setText(LvNextText, {});
    LvSlider->maxValue = 100;
    LvSlider->value = 100;
  }
  // Comes last because it is worked out from the range and value set above.
  if (LvSliderFill) LvSliderFill->fillAmount = LvSlider->normalized();
}

void GachaManager::UpdateGachaPanelText() {
  for (int i = 0; i < kColumns; ++i) {
    if (i < static_cast<int>(AdsInfoText.size())) setText(AdsInfoText[i], text(54));
    if (i < static_cast<int>(Gacha1InfoText.size())) setText(Gacha1InfoText[i], text(55));
    if (i < static_cast<int>(Gacha11InfoText.size())) setText(Gacha11InfoText[i], text(56));
    if (i < static_cast<int>(Gacha55InfoText.size())) setText(Gacha55InfoText[i], text(57));
    // Blanked only until UpdateBtnColorText runs again, which writes the time back on a column
    // still cooling down.
    if (i < static_cast<int>(AdsBtnText.size())) setText(AdsBtnText[i], {});
    if (i < static_cast<int>(Gacha1PriceText.size())) setText(Gacha1PriceText[i], priceLabel(priceOf(i, 1)));
    if (i < static_cast<int>(Gacha11PriceText.size())) setText(Gacha11PriceText[i], priceLabel(priceOf(i, 11)));
    if (i < static_cast<int>(Gacha55PriceText.size())) setText(Gacha55PriceText[i], priceLabel(priceOf(i, 55)));
  }
  for (ResultPanel& p : result) setText(p.OkBtnText, text(60));
  setText(ProbabilityOkText, text(60));
}

// Flips the bar instead of setting it, so callers must come in pairs: one call as the probability
// panel opens and one as it closes.
void GachaManager::LvSliderOnOff() {
  if (LvSliderObj) LvSliderObj->setActive(!LvSliderObj->activeSelf());
}

void GachaManager::GachaProbabilityPanelOnOff(int num) {
  // Set before anything else and kept after closing: the level bar and the result panels' prices
  // read the same field.
  gachaKind = num;
  LvSliderOnOff();
  if (!GachaProbabilityPanel) return;
  if (GachaProbabilityPanel->activeSelf()) {
    GachaProbabilityPanel->setActive(false);
  } else if (core::StoredInt* lvKey = levelKey(num)) {
    const ItemManager* im = ItemManager::instance;
    gachaKindString = text(kOddsName[num]);
    gachaLv = *lvKey;
    gachaSum = *drawCounter(num);
    GachaProbabilityPanel->setActive(true);
    for (int k = 0; k < 7; ++k) {
      // Seven neighbouring grades starting at the draw level: level 1 lists grades 0 to 6 and
      // level 22 lists 21 to 27. Above that the clamp repeats grade 27 instead of running past the
      // table.
      const int g = std::clamp(gachaLv - 1 + k, 0, 27);
      grade[k] = im && g < static_cast<int>(im->ItemGrade.size()) ? im->ItemGrade[g] : std::string();
    }
    // Best grade first.
    static constexpr const char* kChance[7] = {": 47%\n", ": 33%\n", ": 12%\n", ": 6%\n",
                                               ": 1.5%\n", ": 0.4%\n", ": 0.1%\n"};
    std::string info = gachaKindString + "\n\n";
    // grade[k] pairs with kChance[k], so the lowest grade of the window gets 47% and the highest
    // 0.1%; the seven add up to 100. They are literal text, so odds changed elsewhere do not reach
    // this list.
    for (int k = 6; k >= 0; --k) info += grade[k] + kChance[k];
    setText(ProbabilityInfoText01, info);
    setText(ProbabilityInfoText02, text(58));
    setText(ProbabilityOkText, text(60));
  }
  panelEfx();
}

// Meant for an open panel: the level bar is flipped whether or not there was a panel to close.
void GachaManager::GachaProbabilityPanelOff() {
  LvSliderOnOff();
  if (GachaProbabilityPanel && GachaProbabilityPanel->activeSelf()) GachaProbabilityPanel->setActive(false);
  panelEfx();
}
