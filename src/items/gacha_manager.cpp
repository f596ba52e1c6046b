/*
 * Sells and grants gacha draws. A column button ends in paidDraw_, which takes the gems and hands
 * over to GachaFun for wearables or GachaRelicFun for relics; these roll, add the items, fill the
 * result panel and call showResult_. That sets a timed lock, and when IsGachaOpenFalse lifts it,
 * auto mode goes through ReBtn into paidDraw_ again. A video draw enters the same two roll
 * functions from AdsGachaResult, past the payment. All paths share gachaKind, so it has to be set
 * before a roll or a level update.
 */
#include "items/gacha_manager.h"

#include <algorithm>

#include "core/data_ctrl.h"
#include "core/stat_count.h"
#include "core/game_manager.h"
#include "core/player_manager.h"
#include "engine/game_object.h"
#include "engine/random.h"
#include "items/gacha_particle_manager.h"
#include "items/gacha_result_anim.h"
#include "items/item_manager.h"
#include "presentation/audio_manager.h"
#include "presentation/message_manager.h"
#include "presentation/panel_on_off_manager.h"
#include "presentation/ui_manager.h"
#include "rewards/ads_buff_manager.h"
#include "rewards/implementation.h"

namespace {

constexpr int kLevels = 22;
// The order matches the `result` array: panelFor_ uses the index found here for both.
constexpr int kSizes[3] = {1, 11, 55};

void message(int n) {
  if (MessageManager::instance) MessageManager::instance->MessageOn(n);
}
void efx(const std::string AudioManager::*clip) {
  if (AudioManager* a = AudioManager::instance) a->PlayEfx(a->*clip);
}
void panelEfx() {
  if (AudioManager* a = AudioManager::instance) a->PanelEfx(a->PanelOnEfx);
}
void show(engine::GameObject* o, bool on) {
  if (o && o->activeSelf() != on) o->setActive(on);
}
bool isWearable(int kind) { return kind >= 0 && kind <= 2; }

// The grade offset of a roll of 1..1000 from the level: 47 % one below, 33 % at
// it, then 12, 6, 1.5, 0.4 and 0.1 % for one to five above.
int gradeOffset(int r) {
  // The limits are cumulative, so each share is the gap to the limit before: 801 to 920 is 120
  // rolls of 1000, the 12 % for one above.
  if (r <= 470) return -1;
  if (r <= 800) return 0;
  if (r <= 920) return 1;
  if (r <= 980) return 2;
  if (r <= 995) return 3;
  if (r <= 999) return 4;
  return 5;
}

}  // namespace

namespace {
// The stored keys of a kind: its paid-draw counter, its gacha level (none for
// relics) and its video cool-down.
struct KindKeys {
  core::StoredInt *counter = nullptr, *level = nullptr, *remain = nullptr;
};
// All three pointers are null without a DataCtrl or for a kind outside 0 to 3, so callers can test
// a key instead of checking the kind first.
KindKeys keysOf(int kind) {
  DataCtrl* d = DataCtrl::dataCtrl;
  if (!d) return {};
  switch (kind) {
    case 0: return {&d->hairGachaSum, &d->hairGachaLv, &d->adsGachaHairRemainTime};
    case 1: return {&d->costumeGachaSum, &d->costumeGachaLv, &d->adsGachaCostumeRemainTime};
    case 2: return {&d->shoseGachaSum, &d->shoseGachaLv, &d->adsGachaShoseRemainTime};
    case 3: return {&d->gachaRelicSum, nullptr, &d->adsGachaRelicRemainTime};
    default: return {};
  }
}
}  // namespace

core::StoredInt* GachaManager::drawCounter(int kind) { return keysOf(kind).counter; }
core::StoredInt* GachaManager::levelKey(int kind) { return keysOf(kind).level; }
core::StoredInt* GachaManager::adsRemainTime(int kind) { return keysOf(kind).remain; }

// The larger sizes carry one free draw in eleven: eleven wearables cost 100 gems at a base of 10,
// fifty-five relics 2500 at a base of 50.
int GachaManager::priceOf(int kind, int gachaNum) const {
  const int base = kind == 3 ? relicCost : gachaCostBasic;
  switch (gachaNum) {
    case 1: return base;
    case 11: return base * 10;
    case 55: return base * 50;
    default: return 0;
  }
}

void GachaManager::start() {
  if (const UIManager* ui = UIManager::instance) {
    OnImage = ui->BtnBlue;
    OffImage = ui->BtnRed;
  }
  const int itemNum = ItemManager::instance ? ItemManager::instance->itemNum : 28;
  // One threshold per level: 28 grades less 6 gives 22 entries, the same as kLevels. At least one
  // entry is kept however few items there are.
  gachaLvSum.assign(static_cast<size_t>(std::max(1, itemNum - 6)), 0);
  isGachaOpen = false;
  isGachaAuto = false;
  gachaCostBasic = 10;
  relicCost = 50;
  // The game manager sets this too; both read the same test marker.
  adsGachaMaxCoolTime = GameManager::instance && GameManager::instance->isTest ? 10 : 600;
  UpdateGachaPanelText();
  // The table must be filled before UpdateGachaLv. While it still holds the zeros from assign,
  // levelFor finds no threshold above the draw count and returns the top level.
  GachaLvSumSetting();
  UpdateGachaLv();
  startRoutine(AdsCoolTime(), "AdsCoolTime");
}

void GachaManager::update() {
  PanelOnOffManager* pm = PanelOnOffManager::instance;
  if (pm && pm->isShown(PanelOnOffManager::kGacha)) {
    UpdateBtnColorText();
    UpdateAutoGachaCheck();
  }
  if (LvSliderObj && LvSliderObj->activeInHierarchy()) UpdateLvSlider();
}

void GachaManager::GachaLvSumSetting() {
  const int n = static_cast<int>(gachaLvSum.size());
  // 0, 300, 1000, 2000, then 2000 more per level.
  const int first[4] = {0, 300, 1000, 2000};
  // Entry 4 is 2000 + 2000 = 4000, and the last of 22 entries, index 21, is 38000. Each entry from
  // 4 on reads the one before it, so the loop has to run upwards.
  for (int k = 0; k < n; ++k) gachaLvSum[k] = k < 4 ? first[k] : gachaLvSum[k - 1] + 2000;
  if (GameManager::instance && GameManager::instance->isTest)
    for (int k = 0; k < n; ++k) gachaLvSum[k] = 120 * k;
}

int GachaManager::levelFor(int draws) const {
  const int n = std::min(kLevels, static_cast<int>(gachaLvSum.size()));
  // Entry a is the count at which level a ends. 299 draws are below entry 1 (300) and give level
  // 1; 300 draws pass it and give level 2; from 38000 on no entry is larger and the result is n,
  // 22.
  for (int a = 1; a < n; ++a)
    if (draws < gachaLvSum[a]) return a;
  return n;
}

void GachaManager::UpdateGachaLv() {
  core::StoredInt* lv = levelKey(gachaKind);
  if (!lv) return;  // relics have no level
  *lv = levelFor(*drawCounter(gachaKind));
}

void GachaManager::GachaHairBtn(int gachaNum) { paidDraw_(0, gachaNum); }
void GachaManager::GachaCostumeBtn(int gachaNum) { paidDraw_(1, gachaNum); }
void GachaManager::GachaShoseBtn(int gachaNum) { paidDraw_(2, gachaNum); }
void GachaManager::GachaRelicBtn(int gachaNum) { paidDraw_(3, gachaNum); }

void GachaManager::paidDraw_(int kind, int gachaNum) {
  gachaKind = kind;
  if (const int price = priceOf(kind, gachaNum)) gachaCost = price;
  DataCtrl& d = *DataCtrl::dataCtrl;
  // Returning here also skips showResult_, the only place that schedules the next automatic
  // repeat.
  if (d.gem < gachaCost) {
    message(kind == 3 ? 9 : 2);  // nothing spent; an auto chain ends here
    return;
  }
  // Gems and counter change before the roll, but the stored level is refreshed only at the end of
  // GachaFun. A batch that crosses a threshold therefore still rolls at the old level. The counter
  // takes the full size, 11 for a price of 10.
  d.gem -= gachaCost;
  *drawCounter(kind) += gachaNum;
  if (kind == 3) GachaRelicFun(gachaNum);
  else GachaFun(gachaNum);
}

// Null for a size without a panel; the roll functions then still grant the items and only leave
// out the display.
GachaManager::ResultPanel* GachaManager::panelFor_(int gachaNum) {
  for (int s = 0; s < 3; ++s)
    if (kSizes[s] == gachaNum) return &result[s];
  return nullptr;
}

void GachaManager::GachaFun(int gachaNum) {
  ItemManager* im = ItemManager::instance;
  if (!im || !isWearable(gachaKind)) return;
  efx(&AudioManager::SelectEfx);
  gachaNumForParticle = gachaNumForRe = gachaNum;
  isGachaOpen = true;
  for (ResultPanel& p : result) show(p.panel, false);

  // The whole batch rolls at the level it started at.
  const int level = *levelKey(gachaKind);
  const int equipped = *im->equippedKey(gachaKind);
  ResultPanel* panel = panelFor_(gachaNum);
  for (int i = 0; i < gachaNum; ++i) {
    isParticle = false;
    // At level 1 a roll of 470 gives grade 0; at level 22 a roll of 1000 gives 27, the last of 28
    // grades. The clamp keeps the index valid when the item count is smaller.
    luckyKind = std::clamp(level + gradeOffset(random().range(1, 1001)), 0, im->itemNum - 1);
    im->sumKey(gachaKind, luckyKind) += 1;  // drawn items are never equipped
    stats::count(&DataCtrl::statDraws);
    if (equipped < luckyKind) isParticle = true;
    // The item is already counted above, so skipping loses only its picture. The size of
    // ResultImage stands for all four lists, which must be at least as long.
    if (!panel || i >= static_cast<int>(panel->ResultImage.size())) continue;
    panel->BgImage[i]->color = im->gradeColor[luckyKind];
    panel->ResultImage[i].show(gachaKind, luckyKind, true);
    panel->ResultGradeText[i]->text = im->ItemGrade[luckyKind];
    panel->Particle[i]->isParticle = isParticle;
  }
  // The working copy and the stats follow the new counts once, after the batch.
  im->ItemSumGet(gachaKind);
  if (PlayerManager::instance) PlayerManager::instance->AbilitySumUpdate();
  UpdateGachaLv();
  showResult_(gachaNum, true);
}

void GachaManager::GachaRelicFun(int gachaNum) {
  ItemManager* im = ItemManager::instance;
  if (!im) return;
  efx(&AudioManager::SelectEfx);
  gachaNumForRe = gachaNum;
  isGachaOpen = true;
  for (ResultPanel& p : result) show(p.panel, false);

  // The super-critical relic only once the critical chance is certain.
  relicGachaLimit = static_cast<int>(im->RelicSprite.size());
  if (DataCtrl::dataCtrl->playerCriticalProbability < 1000) relicGachaLimit -= 1;
  // With 12 sprites, 12 relics and a critical probability of 999 the limit is 11, so indices 0 to
  // 10 can come up.
  relicGachaLimit = std::min(relicGachaLimit, im->relicNum);
  ResultPanel* panel = panelFor_(gachaNum);
  // Relics are counted the other way round from wearables: the loop changes relicSum and relicLv
  // between this call and ItemSumSet, whereas GachaFun adds to the keys and calls ItemSumGet
  // afterwards.
  im->ItemSumGet(3);
  for (int i = 0; i < gachaNum && relicGachaLimit > 0; ++i) {
    isParticle = false;
    luckyKind = random().range(0, relicGachaLimit);
    im->relicSum[luckyKind] += 1;
    stats::count(&DataCtrl::statDraws);
    if (im->relicLv[luckyKind] == 0) im->relicLv[luckyKind] = 1;  // the first copy brings it to level 1
    if (!panel || i >= static_cast<int>(panel->ResultImage.size())) continue;
    panel->BgImage[i]->color = engine::Color::white();
    panel->ResultImage[i].show(3, luckyKind, true);
    panel->ResultGradeText[i]->text.clear();
    panel->Particle[i]->isParticle = false;
  }
  im->ItemSumSet(3);
  // A first copy raises a relic to level 1: its bonus applies at once.
  if (PlayerManager::instance) PlayerManager::instance->AbilitySumUpdate();
  UpdateGachaLv();
  showResult_(gachaNum, false);
}

void GachaManager::showResult_(int gachaNum, bool lvBar) {
  show(GachaResultPanel, true);
  show(LvSliderObj, lvBar);
  if (lvBar) UpdateLvSlider();
  if (ResultPanel* panel = panelFor_(gachaNum)) {
    show(panel->panel, true);
    if (panel->anim) panel->anim->play(gachaNum);
  }
  // The column buttons do not check isGachaOpen, so a draw can come while an earlier lock is
  // running. Without the cancel the old timer would lift the new lock early and, in auto mode, set
  // off an extra draw.
  cancelInvoke("IsGachaOpenFalse");
  invoke("IsGachaOpenFalse", kResultLockSeconds, [this] { IsGachaOpenFalse(); });
}

void GachaManager::IsGachaOpenFalse() {
  // Cleared first, because ReBtn refuses to draw while it is set.
  isGachaOpen = false;
  // Auto mode ends when the player has left the gacha panel: no draws nobody sees.
  PanelOnOffManager* pm = PanelOnOffManager::instance;
  if (isGachaAuto && pm && pm->Panel[PanelOnOffManager::kGacha] && !pm->isShown(PanelOnOffManager::kGacha))
    isGachaAuto = false;
  if (isGachaAuto) ReBtn(gachaNumForRe);
}

void GachaManager::ReBtn(int gachaNum) {
  if (isGachaOpen) return;
  paidDraw_(gachaKind, gachaNum);
}

void GachaManager::GachaAutoBtn() {
  // Only the flag changes. It is read when a result lock ends, so switching it on with no result
  // pending starts no draw.
  isGachaAuto = !isGachaAuto;
  efx(&AudioManager::CheckBox);
}

void GachaManager::GachaResultPanelOff() {
  // Cleared before the lock check, so a tap that is refused still stops the auto chain, and a
  // later one closes the panel.
  isGachaAuto = false;
  if (isGachaOpen) {
    efx(&AudioManager::BtnNo01Efx);  // a result stays up for its first 1.2 s
    return;
  }
  show(GachaResultPanel, false);
  show(LvSliderObj, false);
  for (ResultPanel& p : result) show(p.panel, false);
  panelEfx();
}

void GachaManager::AdsGachaBtn(int adsKind) {
  // Reward kinds 7 to 10 map to gacha kinds 0 to 3, so 10 is a relic.
  const int kind = adsKind - 7;
  core::StoredInt* remain = adsRemainTime(kind);
  if (adsKind < 7 || adsKind > 10 || !remain) return;
  if (*remain > 0) {
    efx(&AudioManager::BtnNo01Efx);
    return;
  }
  gachaKind = kind;
  Implementation::RequestRewardedVideo(adsKind);
}

void GachaManager::AdsGachaResult() {
  // Free: no gems, no count, so the gacha level does not move.
  const int adsKind = AdsBuffManager::instance ? static_cast<int>(AdsBuffManager::instance->adsKind) : 0;
  if (adsKind < 7 || adsKind > 10) return;
  // Set again from the reward kind, since a paid draw of another kind may have changed gachaKind
  // after the video was requested.
  gachaKind = adsKind - 7;
  if (adsKind == 10) GachaRelicFun(1);
  else GachaFun(1);
}

engine::Routine GachaManager::AdsCoolTime() {
  for (;;) {
    for (int kind : {0, 1, 3, 2}) {
      core::StoredInt& t = *adsRemainTime(kind);
      // A key already at zero is not written again.
      if (t > 0) t = std::max(0, t - 1);
    }
    co_await engine::waitSeconds(1.0f);
  }
}
