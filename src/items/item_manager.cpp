#include "items/item_manager.h"

#include <cstring>
#include <stdexcept>

#include "core/data_ctrl.h"
#include "core/stat_count.h"
#include "core/player_manager.h"
#include "core/save_keys.h"
#include "engine/components.h"
#include "engine/random.h"
#include "presentation/audio_manager.h"
#include "presentation/message_manager.h"
#include "presentation/ui_manager.h"

namespace {
void message(int n) {
  if (MessageManager::instance) MessageManager::instance->MessageOn(n);
}
void efx(const std::string AudioManager::*clip) {
  if (AudioManager* a = AudioManager::instance) a->PlayEfx(a->*clip);
}
// A new hair grade changes the maximum HP: the bar follows at once.
void hpBar() {
  if (UIManager* ui = UIManager::instance) ui->UpdatePlayerHpSlider();
}
bool isWearable(int kind) { return kind >= 0 && kind <= 2; }
}  // namespace

ItemManager::ItemManager() {
  // Index the stored properties by kind and grade (and by relic) from their key names.
  auto place = [this](core::StoredInt* p) {
    const std::string key = p->key();
    static const char* const kPrefix[3] = {"hairSum", "costumeSum", "shoseSum"};
    for (int kind = 0; kind < 3; ++kind) {
      const size_t len = std::strlen(kPrefix[kind]);
      if (key.compare(0, len, kPrefix[kind]) != 0) continue;
      for (int g = 0; g < 28; ++g)
        if (key.compare(len, std::string::npos, core::kGradeSuffix[g]) == 0) sumKeys_[kind][g] = p;
      return;
    }
    if (key.rfind("relicSum", 0) == 0) relicSumKeys_[std::stoi(key.substr(8)) - 1] = p;
    if (key.rfind("relicLv", 0) == 0) relicLvKeys_[std::stoi(key.substr(7)) - 1] = p;
  };
#define SAVE_INT(name, def) place(&name);
#include "core/item_keys.inc"
#undef SAVE_INT
  for (auto& kind : sumKeys_)
    for (auto* p : kind)
      if (!p) throw std::logic_error("item_keys.inc lacks a count key for some kind and grade");
  for (int i = 0; i < 10; ++i)
    if (!relicSumKeys_[i] || !relicLvKeys_[i]) throw std::logic_error("item_keys.inc lacks a relic key");
}

void ItemManager::start() {
  if (const UIManager* ui = UIManager::instance) {
    BtnWhite = ui->BtnWhite;
    BtnYellow = ui->BtnYellow;
    BtnGreen = ui->BtnGreen;
    BtnRed = ui->BtnRed;
    BtnBlue = ui->BtnBlue;
  }
  itemNum = 28;
  relicNum = 10;
  lvColor.assign(13, engine::Color::white());
  ItemGrade.assign(itemNum, {});
  gradeColor.assign(itemNum, engine::Color::white());
  isBtnDown.assign(itemNum, false);
  itemSum.assign(itemNum, 0);
  hairSum.assign(itemNum, 0);
  costumeSum.assign(itemNum, 0);
  shoseSum.assign(itemNum, 0);
  hairBuff.assign(itemNum, 0.0f);
  costumeBuff.assign(itemNum, 0.0f);
  shoseBuff.assign(itemNum, 0.0f);
  hairItemNumBuff.assign(itemNum, 0.0f);
  costumeItemNumBuff.assign(itemNum, 0.0f);
  shoseItemNumBuff.assign(itemNum, 0.0f);
  relicSum.assign(relicNum, 0);
  relicLv.assign(relicNum, 0);
  relicBuff.assign(relicNum, 0.0f);
  isRefineBtnDown.assign(relicNum, false);
  itemSumKind_ = -1;
  currentItemKind = 0;
  GradeBuffSetting();
  UpdateRelicBuff();
}

core::StoredInt* ItemManager::equippedKey(int itemKind) {
  switch (itemKind) {
    case 0: return &currentHair;
    case 1: return &currentCostume;
    case 2: return &currentShose;
    default: return nullptr;
  }
}

void ItemManager::loadCounts_(int itemKind, std::vector<int>& out) {
  out.resize(28);
  for (int g = 0; g < 28; ++g) out[g] = *sumKeys_[itemKind][g];
}

void ItemManager::ItemSumGet(int itemKind) {
  if (isWearable(itemKind)) {
    loadCounts_(itemKind, itemSum);
    itemSumKind_ = itemKind;
  } else if (itemKind == 3) {
    relicSum.resize(10);
    relicLv.resize(10);
    for (int i = 0; i < 10; ++i) {
      relicSum[i] = *relicSumKeys_[i];
      relicLv[i] = *relicLvKeys_[i];
    }
  }
}

void ItemManager::ItemSumSet(int itemKind) {
  if (isWearable(itemKind)) {
    for (int g = 0; g < 28 && g < static_cast<int>(itemSum.size()); ++g) *sumKeys_[itemKind][g] = itemSum[g];
  } else if (itemKind == 3) {
    for (int i = 0; i < 10 && i < static_cast<int>(relicSum.size()) && i < static_cast<int>(relicLv.size()); ++i) {
      *relicSumKeys_[i] = relicSum[i];
      *relicLvKeys_[i] = relicLv[i];
    }
  }
}

void ItemManager::HairSumGet() { loadCounts_(0, hairSum); }
void ItemManager::CostumeSumGet() { loadCounts_(1, costumeSum); }
void ItemManager::ShoseSumGet() { loadCounts_(2, shoseSum); }

void ItemManager::GradeBuffSetting() {
  ItemGrade.resize(28);
  for (int g = 0; g < 28; ++g) ItemGrade[g] = core::kGradeSuffix[g];
  lvColor = {
      {1.0f, 0.62352943f, 0.30588236f, 1.0f},        {0.7058824f, 1.0f, 0.30588236f, 1.0f},
      {0.30588236f, 0.6666667f, 1.0f, 1.0f},        {1.0f, 0.4745098f, 0.4392157f, 1.0f},
      {1.0f, 1.0f, 1.0f, 1.0f},                      {0.79607844f, 0.5686275f, 0.4f, 1.0f},
      {0.7882353f, 0.52156866f, 0.9607843f, 1.0f},  {1.0f, 0.9607843f, 0.40392157f, 1.0f},
      {0.5254902f, 1.0f, 0.9098039f, 1.0f},         {0.40784314f, 0.39215687f, 1.0f, 1.0f},
      {1.0f, 0.3254902f, 0.3254902f, 1.0f},         {0.4509804f, 1.0f, 0.18431373f, 1.0f},
      {0.14901961f, 1.0f, 0.9843137f, 1.0f}};
  gradeColor.resize(28);
  // Two grades share a colour, except that E to B all take the first.
  for (int g = 0; g < 28; ++g) gradeColor[g] = lvColor[g < 4 ? 0 : (g - 2) / 2];
  hairBuff.resize(28);
  costumeBuff.resize(28);
  // Each grade is 3.6, 3.7, ... 6.2 times the one below, all in single precision.
  hairBuff[0] = 1.0f;
  for (int i = 1; i < 28; ++i) {
    const float factor = 3.5f + static_cast<float>(i) * 0.1f;
    hairBuff[i] = hairBuff[i - 1] * factor;
  }
  costumeBuff = hairBuff;
  for (size_t i = 0; i < RelicSprite.size() && i < RelicImage.size(); ++i)
    if (RelicImage[i]) RelicImage[i]->sprite = RelicSprite[i];
}

void ItemManager::UpdateRelicBuff() {
  relicBuffPow = 0.1f;
  relicBuffForInfo = 10;
  relicBuff.resize(10);
  for (int i = 0; i < 10; ++i) {
    const float lv = static_cast<float>(static_cast<int>(*relicLvKeys_[i]));
    switch (i) {
      case 6:
      case 7: relicBuff[i] = 1.0f - 0.001f * lv; break;  // HP loss and upgrade cost shrink
      case 8: relicBuff[i] = 0.01f * lv; break;          // added to the fever multiplier
      default: relicBuff[i] = 1.0f + relicBuffPow * lv; break;
    }
  }
}

void ItemManager::ItemNumBuffSum() {
  hairNumBuff = 1;
  costumeNumBuff = 1;
  shoseNumBuff = 1;  // shoes multiply nothing
  // Only the counts of the equipped grades matter here. They are read straight
  // from their keys rather than by loading the three 28-entry copies: this runs
  // in every stat update, and the copies are loaded by whoever reads them.
  const int hair = currentHair;
  const int nHair = hair >= 0 && hair < 28 ? static_cast<int>(*sumKeys_[0][hair]) : 0;
  if (nHair > 1) hairNumBuff = 1.0f + static_cast<float>(nHair - 1) * 0.1f;
  const int costume = currentCostume;
  const int nCostume = costume >= 0 && costume < 28 ? static_cast<int>(*sumKeys_[1][costume]) : 0;
  if (nCostume > 1) costumeNumBuff = 1.0f + static_cast<float>(nCostume - 1) * 0.1f;
}

void ItemManager::EquipItem(int num) {
  // The counts are read afresh, so a tab switched without a reload never equips
  // by another kind's counts.
  if (isWearable(currentItemKind)) ItemSumGet(currentItemKind);
  if (!isWearable(currentItemKind) || num < 0 || num >= static_cast<int>(itemSum.size()) || itemSum[num] < 1) {
    efx(&AudioManager::BtnNo01Efx);
    return;
  }
  *equippedKey(currentItemKind) = num;
  ItemCallIconCheck();
  if (PlayerManager* pm = PlayerManager::instance) {
    pm->AbilitySumUpdate();
    pm->PlayerSpriteUpdate();
  }
  hpBar();
  efx(&AudioManager::SelectEfx);
}

void ItemManager::CombineItem(int num) {
  if (num >= itemNum - 1) {
    message(9);  // nothing is above the top grade
    return;
  }
  // Read afresh: combining by another kind's counts would write them over this kind.
  if (isWearable(currentItemKind)) ItemSumGet(currentItemKind);
  if (!isWearable(currentItemKind) || num < 0 || itemSum[num] < 5) {
    efx(&AudioManager::BtnNo01Efx);
    return;
  }
  itemSum[num] -= 5;
  itemSum[num + 1] += 1;
  core::StoredInt& equipped = *equippedKey(currentItemKind);
  if (equipped < num + 1) {
    equipped = num + 1;
    ItemCallIconCheck();
  }
  efx(&AudioManager::RefineSuccess);
  ItemSumSet(currentItemKind);
  if (PlayerManager* pm = PlayerManager::instance) {
    pm->AbilitySumUpdate();
    pm->PlayerSpriteUpdate();
  }
  hpBar();
}

void ItemManager::CombineAllBtn() {
  const int kind = currentItemKind;
  ItemSumGet(kind);
  if (isWearable(kind)) {
    core::StoredInt& equipped = *equippedKey(kind);
    // Upwards, so what a grade makes is combined further in the same pass; WW never is.
    for (int i = 0; i < 27; ++i) {
      while (itemSum[i] >= 5) {
        itemSum[i] -= 5;
        itemSum[i + 1] += 1;
        if (equipped <= i) equipped = i + 1;
        ItemCallIconCheck();
        message(10);
      }
    }
  } else if (kind == 3) {
    const int playerLv = DataCtrl::dataCtrl->playerLv;
    // Spends every spare copy (one of each is kept) unless the player's level stops it.
    for (int i = 0; i < 10; ++i) {
      while (relicLv[i] < playerLv && relicSum[i] > 1) {
        refineRoll_(i);
        DataCtrl::dataCtrl->refineSum += 1;
        stats::count(&DataCtrl::statRefines);
        message(10);
      }
    }
  }
  ItemSumSet(kind);
  if (PlayerManager* pm = PlayerManager::instance) {
    pm->AbilitySumUpdate();
    // The pass may have equipped a higher grade: the figure must wear it.
    if (isWearable(kind)) pm->PlayerSpriteUpdate();
  }
}

void ItemManager::refineRoll_(int num) {
  const int r = random().range(1, 101);
  // 50 below level 100, 45 from 100, ... 5 from 900 (integer division of the level before).
  const float threshold = static_cast<float>(50 - 5 * (relicLv[num] / 100));
  relicSum[num] -= 1;
  if (threshold >= static_cast<float>(r)) relicLv[num] += 1;
}

void ItemManager::RefineRelicBtn(int num) {
  if (num < 0 || num >= 10) {
    efx(&AudioManager::BtnNo01Efx);
    return;
  }
  ItemSumGet(3);
  if (relicLv[num] >= DataCtrl::dataCtrl->playerLv) {
    message(28);  // a relic never outgrows the player's level
    return;
  }
  if (relicSum[num] < 2) {
    efx(&AudioManager::BtnNo01Efx);  // one copy is always kept
    return;
  }
  const int before = relicLv[num];
  refineRoll_(num);
  ItemSumSet(3);
  if (relicLv[num] > before) {
    if (PlayerManager::instance) PlayerManager::instance->AbilitySumUpdate();
    message(25);
  } else {
    message(26);
  }
  DataCtrl::dataCtrl->refineSum += 1;
  stats::count(&DataCtrl::statRefines);
}

void ItemManager::ItemCallIconCheck() {
  isCallIconItemOn = {false, false, false};
  HairSumGet();
  CostumeSumGet();
  const int hair = currentHair;
  for (int g = hair + 1; g < 28; ++g)
    if (g >= 0 && hairSum[g] > 0) isCallIconItemOn[0] = true;
  const int costume = currentCostume;
  for (int g = costume + 1; g < 28; ++g)
    if (g >= 0 && costumeSum[g] > 0) isCallIconItemOn[1] = true;
  // The shoes icon stays off: shoes change no stat.
}
