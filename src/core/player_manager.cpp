/*
 * Combines stored stats, items, relics and timed buffs into the sums other code reads, and moves
 * experience and HP a little at a time. ExpGrant only raises a target; update eases the stored
 * experience towards it, and a level gained there runs AbilitySumUpdate again. The HP routine
 * works from the sums, so they must exist before it starts. Level requirements come from
 * GameManager's table. The other managers may be absent and then count as neutral, but DataCtrl
 * must exist.
 */
#include "core/player_manager.h"

#include "challenges/bj_challenge_manager.h"
#include "challenges/challenge_manager.h"
#include "challenges/opponent_data.h"
#include "core/data_ctrl.h"
#include "core/game_manager.h"
#include "dumbbells/dumbbell_manager.h"
#include "items/item_manager.h"
#include "presentation/message_manager.h"
#include "presentation/ui_manager.h"
#include "rewards/ads_buff_manager.h"

namespace {
bool feverOn() { return UIManager::instance && UIManager::instance->isFever; }
// 2 while the double-ability ad buff runs, else 1.
int adsAbilityBuff() { return AdsBuffManager::instance ? AdsBuffManager::instance->adsAbilityBuff : 1; }
// 2 while the double gold and experience ad buff runs, else 1.
int adsGoldExpBuff() { return AdsBuffManager::instance ? AdsBuffManager::instance->adsGoldExpBuff : 1; }

// An index outside the table yields the fallback, which also covers a table that is still empty.
template <class T>
T at(const std::vector<T>& v, int i, T fallback) {
  return i >= 0 && i < static_cast<int>(v.size()) ? v[i] : fallback;
}
}  // namespace

void PlayerManager::awake() {
  // Set before any start step: the level table is sized by it.
  playerMaxLv = 1000;
}

void PlayerManager::start() {
  playerMaxLv = 1000;
  // The target starts at the stored value. Left at 0 with 30 stored, a grant of 10 would stay
  // below the bar and change nothing.
  destiExp = DataCtrl::dataCtrl->currentExp;
  PlayerSpriteUpdate();
  // Must come before the refill routine: playerMaxHpSum is 0 until now, and the routine would cut
  // the stored HP down to it.
  AbilitySumUpdate();
  startRoutine(PlayerHpRestore(), "PlayerHpRestore");
  if (UIManager* ui = UIManager::instance) ui->LvTextUpdate();
}

void PlayerManager::update() { ExpIncrease(); }

double PlayerManager::levelExp_(int level) const {
  const GameManager* gm = GameManager::instance;
  if (!gm || gm->lvExp.empty()) return 0;
  if (level < 0) level = 0;
  // Past the end the last entry is read: with 1000 entries, level 1500 reads entry 999.
  if (level >= static_cast<int>(gm->lvExp.size())) level = static_cast<int>(gm->lvExp.size()) - 1;
  return gm->lvExp[level];
}

void PlayerManager::AbilitySumUpdate() {
  DataCtrl& d = *DataCtrl::dataCtrl;
  ItemManager* im = ItemManager::instance;

  // Formed in single precision: level 1 gives 1.0099999904632568.
  playerLvBuff = static_cast<double>(1.0f + static_cast<float>(static_cast<int>(d.playerLv)) * 0.01f);

  if (im) {
    // Both calls come before the buff fields are read below, so the sums use whatever they
    // refresh.
    im->ItemNumBuffSum();
    im->UpdateRelicBuff();
  }
  // Relic 8 is added to the fever factor, so its neutral value is 0; the others multiply, so
  // theirs is 1.
  auto R = [im](int i) { return im ? at(im->relicBuff, i, i == 8 ? 0.0f : 1.0f) : (i == 8 ? 0.0f : 1.0f); };
  const float Hb = im ? at(im->hairBuff, static_cast<int>(im->currentHair), 1.0f) : 1.0f;
  const float Hn = im ? im->hairNumBuff : 1.0f;
  const float Cb = im ? at(im->costumeBuff, static_cast<int>(im->currentCostume), 1.0f) : 1.0f;
  const float Cn = im ? im->costumeNumBuff : 1.0f;
  const int P = d.packageItemBuff;
  const int A = adsAbilityBuff();
  const int G = adsGoldExpBuff();

  // A relic 8 value of 0.5 makes fever multiply power by 2.0; outside fever the factor is 1.
  feverBuffSum = feverOn() ? static_cast<double>(R(8) + 1.5f) : 1.0;

  // A critical tier whose chance is certain (1000 per mille) is folded into power
  // instead of being rolled per tap.
  const float critPower = d.playerCriticalPower;
  const float superPower = d.playerSuperCriticalPower;
  // With powers 2 and 3 and relics at 1: a first chance of 400 gives 1, a first of 1000 with a
  // second of 200 gives 2, and both at 1000 give 6. The second tier counts only once the first is
  // certain.
  if (d.playerCriticalProbability < 1000)
    criticalAddedPowerSum = 1;
  else if (d.playerSuperCriticalProbability < 1000)
    criticalAddedPowerSum = static_cast<double>(critPower * R(1));
  else
    criticalAddedPowerSum = static_cast<double>(critPower * superPower * R(9));

  const double power = d.playerPower;
  const double maxHp = d.playerMaxHp;
  const double restore = d.playerRestoreHp;
  // One formula serves both the current value and the upgrade preview, so the two differ only in
  // the base passed in. Fever and certain criticals enter here alone, not into HP or restore.
  auto powerSum = [&](double base) {
    return playerLvBuff * base * criticalAddedPowerSum * static_cast<double>(Hb) * static_cast<double>(Hn) *
           static_cast<double>(R(0)) * feverBuffSum * static_cast<double>(P) * static_cast<double>(A);
  };
  auto maxHpSum = [&](double base) {
    return playerLvBuff * base * static_cast<double>(Hb) * static_cast<double>(Hn) * static_cast<double>(R(2)) *
           static_cast<double>(P) * static_cast<double>(A);
  };
  // Restore takes the costume buffs where power and maximum HP take the hair buffs.
  auto restoreSum = [&](double base) {
    return playerLvBuff * base * static_cast<double>(Cb) * static_cast<double>(Cn) * static_cast<double>(R(3)) *
           static_cast<double>(P) * static_cast<double>(A);
  };
  playerPowerSum = powerSum(power);
  playerMaxHpSum = maxHpSum(maxHp);
  playerRestoreHpSum = restoreSum(restore);
  powerNextLvSum = powerSum(power + 1);
  // The previews assume an upgrade step of 10 for HP and 1 for power and restore, so they must
  // change together with those steps.
  hpNextLvSum = maxHpSum(maxHp + 10);
  restoreHpNextLvSum = restoreSum(restore + 1);

  if (UIManager* ui = UIManager::instance) ui->UpdatePlayerHpSlider();
  // A maximum that shrinks, say to 400 with 500 stored, takes the HP down with it. A maximum that
  // grows leaves the HP to the refill routine.
  if (d.playerCurrentHp > playerMaxHpSum) d.playerCurrentHp = playerMaxHpSum;

  // Single precision: the products are formed in floats, then widened.
  goldBuffSum = static_cast<double>(Cb * Cn * R(4) * static_cast<float>(P) * static_cast<float>(G));
  expBuffSum = static_cast<double>(Cb * Cn * R(5) * static_cast<float>(P) * static_cast<float>(G));

  const DumbbellManager* dm = DumbbellManager::instance;
  const int cd = d.currentDumbbell;
  // Without a dumbbell manager, or with an index outside its table, the reward is 0 whatever the
  // buffs are.
  goldRewardSum = (dm ? at(dm->dumbbellGoldReward, cd, 0.0) : 0.0) * goldBuffSum;
  expRewardSum = (dm ? at(dm->dumbbellExpReward, cd, 0.0) : 0.0) * expBuffSum;

  // The gold multiplier without the ad factor G: where goldBuffSum is 3 with G at 2, this is 1.5.
  gemToGoldPow = static_cast<double>(Cb * Cn * R(4) * static_cast<float>(P));

  if (UIManager* ui = UIManager::instance) {
    ui->SliderSetting();
    ui->UpdatePlayerHpSlider();
  }
}

void PlayerManager::ExpGrant(double amount) {
  destiExp += amount;
  const int lv = DataCtrl::dataCtrl->playerLv;
  // The table ends below the cap: at the cap there is no next level to fill.
  if (lv >= playerMaxLv) return;
  // Assigned from the running total, not added up, so repeated grants stay right. Level 1 needs
  // 50: a target of 40 plus 30 is 70 and records 20; another 10 makes 80 and records 30.
  if (destiExp >= levelExp_(lv)) destiExp02 = destiExp - levelExp_(lv);
}

void PlayerManager::ExpIncrease() {
  DataCtrl& d = *DataCtrl::dataCtrl;
  const double current = d.currentExp;
  // Closes 1/20 of the gap each frame; never overshoots.
  if (destiExp > current) d.currentExp = current + (destiExp - current) / 20;

  const int lv = d.playerLv;
  if (lv >= playerMaxLv) return;
  // Without the table levelExp_ gives 0, which even an empty bar reaches, so a level would be
  // gained each frame.
  if (!GameManager::instance || GameManager::instance->lvExp.empty()) return;
  // The easing only creeps up on a target of exactly 50, so 49.99 already counts as full.
  if (!(d.currentExp >= levelExp_(lv) - static_cast<double>(0.01f))) return;

  d.currentExp = 0;
  destiExp = 0;
  d.playerLv = lv + 1;
  if (MessageManager::instance) MessageManager::instance->MessageOn(8);

  const int next = lv + 1;
  // The carry is spent one level at a time. A total of 180 at level 1 records 130; level 2 needs
  // 100, so its target is 130 and 30 stays for level 3. On reaching the cap the carry is not used.
  if (destiExp02 > 0 && next < playerMaxLv) {
    destiExp = destiExp02;
    // Negative when the carried experience does not fill this level too.
    destiExp02 = destiExp02 - levelExp_(next);
  }
  // Runs after playerLv is written, because the level multiplier is part of the sums.
  AbilitySumUpdate();
  if (UIManager* ui = UIManager::instance) ui->LvTextUpdate();
}

engine::Routine PlayerManager::PlayerHpRestore() {
  // Must match the wait below: a restore of 40 per second adds 2 on each of the 20 passes.
  const double step = static_cast<double>(0.05f);
  for (;;) {
    DataCtrl& d = *DataCtrl::dataCtrl;
    double hp = d.playerCurrentHp;
    // The local copy is lowered as well, so the next test sees full HP and skips the refill.
    if (hp > playerMaxHpSum) d.playerCurrentHp = hp = playerMaxHpSum;
    if (hp < playerMaxHpSum) {
      // Negative HP refills from 0, so -30 does not have to be worked off first.
      if (hp < 0) hp = 0;
      hp += playerRestoreHpSum * step;
      if (hp > playerMaxHpSum) hp = playerMaxHpSum;
      d.playerCurrentHp = hp;
    }
    co_await engine::waitSeconds(0.05f);
  }
}

void PlayerManager::PlayerSpriteUpdate() {
  if (!ItemManager::instance) return;
  ItemManager& items = *ItemManager::instance;
  if (HairSprite) HairSprite->frame = items.currentHair;
  const int costume = items.currentCostume;
  for (engine::SkinnedSprite* part : BodySptire)
    if (part) part->frame = costume;
}

void PlayerManager::OpponentSpriteUpdate() {
  const ChallengeManager* cm = ChallengeManager::instance;
  if (!cm) return;
  // The index counts within the running challenge's own list. With neither kind running, the
  // pictures and skin colour stay as they were.
  const int k = cm->currentOpponent;
  if (cm->isChallenge) {
    for (engine::SkinnedSprite* part : OpponentSprite)
      if (part) part->frame = k;
    if (OpponentSkinImage && OpponentData::instance)
      OpponentSkinImage->color = at(OpponentData::instance->OpponentSkinColor, k, engine::Color::white());
  } else if (cm->isBjChallenge) {
    // The BJ pictures follow the 60 stage opponents in the same frame list.
    const int offset = OpponentData::instance ? OpponentData::instance->opponentLimit : 60;
    // With a limit of 60, BJ 3 shows frame 63, while the skin colour below is looked up by the
    // plain index 3.
    for (engine::SkinnedSprite* part : OpponentSprite)
      if (part) part->frame = offset + k;
    if (OpponentSkinImage && BJChallengeManager::instance)
      OpponentSkinImage->color = at(BJChallengeManager::instance->BjSkinColor, k, engine::Color::white());
  }
}
