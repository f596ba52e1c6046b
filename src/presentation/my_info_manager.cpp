/*
 * Fills the player information panel from the save data, the derived sums and the equipped items.
 * update() calls UpdatePanel() each frame while the panel is shown, and a key of the values last
 * drawn makes it return early when none has changed. Otherwise it picks the critical tier, builds
 * the text block, then sets the hair, costume and relic pictures. The other managers may be
 * missing and the lists short, as lookups then give a fallback, but DataCtrl must exist.
 */
#include "presentation/my_info_manager.h"

#include "core/data_ctrl.h"
#include "core/player_manager.h"
#include "engine/game_object.h"
#include "items/item_manager.h"
#include "localization/language_manager.h"
#include "localization/phrases.h"
#include "presentation/number_format.h"
#include "presentation/panel_on_off_manager.h"
#include "upgrades/upgrade_manager.h"

namespace {

// A chance of 1000 is certain and prints as 100.0%.
constexpr int kChanceCap = 1000;  // per mille
constexpr int kPerSecondText = 22;
constexpr int kExpBonusText = 21;
constexpr int kGoldBonusText = 20;

const std::string& text(int n) {
  return LanguageManager::textOf(n);
}

// The stat names come from the upgrade panel (0 power, 1 critical multiplier,
// 2 critical chance, 3 maximum HP, 4 HP restore, 5 and 6 the super-critical pair).
const std::string& upgradeName(int i) {
  // Static, because the function returns a reference that must outlive the call.
  static const std::string none;
  const UpgradeManager* um = UpgradeManager::instance;
  return um && i >= 0 && i < static_cast<int>(um->UpgradeName.size()) ? um->UpgradeName[i] : none;
}

using presentation::appendAmount;

// Lets callers treat a list that is too short like an unset entry: both give null and are skipped.
template <class T>
T* at(const std::vector<T*>& v, size_t i) {
  return i < v.size() ? v[i] : nullptr;
}

// The signed index lets -1 fall back too. T is deduced from both the list and the fallback, so the
// two types must match exactly; that is why callers write std::string() and not a plain literal.
template <class T>
T valueAt(const std::vector<T>& v, int i, T fallback) {
  return i >= 0 && i < static_cast<int>(v.size()) ? v[i] : fallback;
}

}  // namespace

void MyInfoManager::update() {
  const PanelOnOffManager* pm = PanelOnOffManager::instance;
  if (pm && pm->isShown(PanelOnOffManager::kMyInfo)) UpdatePanel();
}

void MyInfoManager::UpdatePanel() {
  const DataCtrl& d = *DataCtrl::dataCtrl;
  const PlayerManager* player = PlayerManager::instance;
  const ItemManager* im = ItemManager::instance;
  const int lang = d.Language;
  // A missing relic counts as factor 1, which leaves the products below unchanged.
  auto relic = [im](int i) { return im ? valueAt(im->relicBuff, i, 1.0f) : 1.0f; };
  auto relicLv = [im](int i) { return static_cast<double>(im ? valueAt(im->relicLv, i, 0) : 0); };
  // A number the panel draws must be part of this key, or its change stays unseen until another
  // entry changes. The list has 26 entries to match RedrawKey<26> in the header, so adding one
  // means raising that size too. The two list sizes are included so that filling either list later
  // also forces a redraw.
  if (!shown_.changed({static_cast<double>(lang), static_cast<double>(d.playerCriticalProbability),
                       static_cast<double>(d.playerSuperCriticalProbability), d.playerCriticalPower,
                       d.playerSuperCriticalPower, relic(1), relic(9), player ? player->playerPowerSum : 0,
                       player ? player->playerMaxHpSum : 0, player ? player->playerRestoreHpSum : 0,
                       player ? player->expBuffSum : 0, player ? player->goldBuffSum : 0,
                       static_cast<double>(im ? im->currentHair : -1), static_cast<double>(im ? im->currentCostume : -1),
                       relicLv(0), relicLv(1), relicLv(2), relicLv(3), relicLv(4), relicLv(5), relicLv(6), relicLv(7),
                       relicLv(8), relicLv(9), static_cast<double>(im ? im->relicLv.size() : 0),
                       static_cast<double>(RelicBgImage.size())}))
    return;

  // 1. The critical tier that is still rolled per tap.
  const int critChance = d.playerCriticalProbability;
  const int superChance = d.playerSuperCriticalProbability;
  engine::GameObject* lockedRelic = at(LockedRelic, 0);
  // A critical chance of 999 still shows the critical pair; at 1000 the super-critical pair takes
  // its place and the LockedRelic entry is switched on.
  if (critChance < kChanceCap) {
    if (lockedRelic) lockedRelic->setActive(false);
    criticalPowerString = upgradeName(1);
    criticalProbabilityString = upgradeName(2);
    criticalPower = d.playerCriticalPower * relic(1);
    criticalProbability = static_cast<float>(critChance);
  } else {
    if (lockedRelic) lockedRelic->setActive(true);
    criticalPowerString = upgradeName(5);
    criticalProbabilityString = upgradeName(6);
    // Once both chances are certain the super-critical multiplier is shown bare.
    criticalPower = superChance < kChanceCap ? d.playerSuperCriticalPower * relic(9)
                                             : static_cast<float>(d.playerSuperCriticalPower);
    criticalProbability = static_cast<float>(superChance);
  }

  // 2. Seven lines.
  if (InfoText) {
    std::string& s = line_;
    s.clear();
    s += upgradeName(0);
    s += phrases::colon();
    appendAmount(s, player ? player->playerPowerSum : 0.0, lang);
    s += '\n';
    s += upgradeName(3);
    s += phrases::colon();
    appendAmount(s, player ? player->playerMaxHpSum : 0.0, lang);
    s += '\n';
    s += upgradeName(4);
    s += phrases::colon();
    s += '+';
    appendAmount(s, player ? player->playerRestoreHpSum : 0.0, lang);
    s += '/';
    s += text(kPerSecondText);
    s += '\n';
    s += criticalPowerString;
    s += phrases::colon();
    // A multiplier is shown as a percentage: 2.5 goes in as 250.
    appendAmount(s, criticalPower * 100.0f, lang);  // single precision
    s += "%\n";
    s += criticalProbabilityString;
    s += phrases::colon();
    // Per mille to percent: 355 becomes 35.5.
    s += presentation::formatOneDecimal(criticalProbability * 0.1f);
    s += "%\n";
    s += text(kExpBonusText);
    s += phrases::colon();
    appendAmount(s, player ? player->expBuffSum * 100 : 0.0, lang);
    s += "%\n";
    s += text(kGoldBonusText);
    s += phrases::colon();
    appendAmount(s, player ? player->goldBuffSum * 100 : 0.0, lang);
    s += '%';
    if (InfoText->text != s) InfoText->text = s;
  }

  // Without items the text above is already drawn, and the pictures below keep what they had.
  if (!im) return;
  // 3. The equipped hair and costume in their grade colours.
  const int grades[2] = {im->currentHair, im->currentCostume};
  // Same order as grades and the scene's lists, since k indexes all of them.
  const std::vector<std::string>* sprites[2] = {&im->HairSprite, &im->CostumeSprite};
  for (size_t k = 0; k < 2; ++k) {
    // A grade outside the lists gives a white background, an empty sprite name and an empty label.
    const int g = grades[k];
    if (engine::Image* bg = at(ItemBgImag, k)) bg->color = valueAt(im->gradeColor, g, engine::Color::white());
    if (engine::Image* pic = at(ItemImage, k)) pic->sprite = valueAt(*sprites[k], g, std::string());
    if (engine::Text* t = at(ItemGradeText, k)) t->text = valueAt(im->ItemGrade, g, std::string());
  }

  // 4. Relics: a relic not owned yet is a black shape on grey.
  for (size_t i = 0; i < RelicBgImage.size(); ++i) {
    // A relic past the end of relicLv reads as level 0 and so as not owned.
    const int lv = valueAt(im->relicLv, static_cast<int>(i), 0);
    const bool owned = lv >= 1;
    if (engine::Image* bg = RelicBgImage[i])
      bg->color = owned ? engine::Color::white() : engine::Color{0.5f, 0.5f, 0.5f, 1};
    // RelicBgImage alone sets the length of the loop; shorter picture or label lists just yield
    // null here.
    if (engine::Image* pic = at(RelicImage, i)) {
      pic->color = owned ? engine::Color::white() : engine::Color::black();
      pic->sprite = valueAt(im->RelicSprite, static_cast<int>(i), std::string());
    }
    if (engine::Text* t = at(RelicLvText, i)) {
      t->text = "Lv.";
      t->text += presentation::formatWhole(lv);
    }
  }
}
