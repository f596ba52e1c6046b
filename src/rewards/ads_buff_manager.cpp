/*
 * Turns watched videos into rewards and keeps the timed buffs running. AdsBtn leaves a kind in
 * adsKind and asks the bridge for a video; a completed one returns through AdsResult, which passes
 * the kind to grant_. grant_ fills a countdown in DataCtrl, coolTimeStep_ wears it down, and the
 * buff flags follow it. UpdateAdsBuff derives the multipliers from those flags, so a flag has to
 * change before the stat sum is refreshed. The panel code only reads the countdowns.
 */
#include "rewards/ads_buff_manager.h"

#include <algorithm>

#include "challenges/challenge_manager.h"
#include "core/data_ctrl.h"
#include "core/stat_count.h"
#include "core/game_manager.h"
#include "core/player_manager.h"
#include "dumbbells/dumbbell_panel.h"
#include "engine/game_object.h"
#include "engine/random.h"
#include "items/gacha_manager.h"
#include "localization/language_manager.h"
#include "localization/option_manager.h"
#include "presentation/audio_manager.h"
#include "presentation/message_manager.h"
#include "presentation/panel_on_off_manager.h"
#include "presentation/ui_manager.h"
#include "rewards/implementation.h"
#include "rewards/random_reward_manager.h"

namespace {

void message(int n) {
  if (MessageManager::instance) MessageManager::instance->MessageOn(n);
}
void refuseSound() {
  if (AudioManager* a = AudioManager::instance) a->PlayMessageEfx(a->BtnNo01Efx);
}
// Takes a pointer to member, so the clip name is read only once an AudioManager is known to exist.
void effect(const std::string AudioManager::*clip) {
  if (AudioManager* a = AudioManager::instance) a->PlayEfx(a->*clip);
}
void abilitySumUpdate() {
  if (PlayerManager::instance) PlayerManager::instance->AbilitySumUpdate();
}

// "m:ss" into `out` without a fresh allocation once it has grown.
void minutesSeconds(int seconds, std::string& out) {
  // Minutes are not padded but seconds are: 125 gives "2:05" and 9 gives "0:09".
  out = std::to_string(seconds / 60);
  out += ':';
  out += static_cast<char>('0' + seconds % 60 / 10);
  out += static_cast<char>('0' + seconds % 10);
}

}  // namespace

void AdsBuffManager::start() {
  if (UIManager* ui = UIManager::instance) {
    OnImage = ui->BtnBlue;
    ApplyImage = ui->BtnYellow;
  }
  adsCoolTimeMax = GameManager::instance && GameManager::instance->isTest ? 20 : 300;
  DataCtrl& d = *DataCtrl::dataCtrl;
  // The stored countdowns came back from the last run: the doubled stats apply
  // from the first frame, not only from the routine's first step.
  isAbilityBuff = d.adsX2BuffRemainTime > 0;
  isGoldExpBuff = d.adsX2GoldRemainTime > 0;
  startRoutine(AdsCoolTime(), "AdsCoolTime");
  // The multipliers must follow the restored flags before the stat update at the end of start.
  UpdateAdsBuff();
  // With the package, auto touch comes on at every start. Its countdown is filled but
  // coolTimeStep_ does not wear it down, so there it is an on/off mark and not a time.
  if (d.packageItemLv > 0) {
    isAuto = true;
    d.adsAutoTouchRemainTime = adsCoolTimeMax;
    if (AutoTouchBtnAdsImage) AutoTouchBtnAdsImage->setActive(false);
  }
  if (AutoBtnImage) AutoBtnImage->color = isAuto ? engine::Color::white() : kAutoOffGrey;
  if (isAbilityBuff || isGoldExpBuff) abilitySumUpdate();
}

void AdsBuffManager::update() {
  UpdateAdsBuff();
  // A challenge takes the hands: auto touch stops and its toggle greys.
  if (isAuto && ChallengeManager::inAnyChallenge()) {
    isAuto = false;
    if (AutoBtnImage) AutoBtnImage->color = kAutoOffGrey;
  }
  if (PanelOnOffManager* pm = PanelOnOffManager::instance; pm && pm->isShown(PanelOnOffManager::kAdsBuff))
    UpdateAdsPanel();
}

// Only the four buffs are held back here, by their own countdowns; the other kinds fall to the
// default and are never refused. Auto touch is also refused to package owners, who have it without
// a video.
bool AdsBuffManager::refused_(int kind) const {
  const DataCtrl& d = *DataCtrl::dataCtrl;
  switch (kind) {
    case kRandomGem: return d.adsRandomGemRemainTime > 0;
    case kAutoTouch: return d.adsAutoTouchRemainTime > 0 || d.packageItemLv > 0;
    case kDoubleAbility: return d.adsX2BuffRemainTime > 0;
    case kDoubleGoldExp: return d.adsX2GoldRemainTime > 0;
    default: return false;
  }
}

void AdsBuffManager::AdsBtn(int num) {
  if (refused_(num)) {
    refuseSound();
    return;
  }
  // The kind has to be in place before the call, because ShowRewardedVideo copies it when the
  // video is requested.
  adsKind = num;
  if (Implementation::implementation) Implementation::implementation->ShowRewardedVideo();
}

void AdsBuffManager::grant_(int kind) {
  DataCtrl& d = *DataCtrl::dataCtrl;
  switch (kind) {
    case kRandomGem:
      // The upper bound is exclusive, so this draws 50 to 100 gems. The amount stays in adsGem for
      // the message that AdsResult sends afterwards.
      adsGem = random().range(50, 101);
      d.gem += adsGem;
      // The gems are paid at once; this countdown only keeps the button closed.
      d.adsRandomGemRemainTime = adsCoolTimeMax;
      break;
    case kAutoTouch:
      isAuto = true;
      if (AutoBtnImage) AutoBtnImage->color = engine::Color::white();
      d.adsAutoTouchRemainTime = adsCoolTimeMax;
      break;
    case kDoubleAbility:
      // The flag too, so that a stat update before the next countdown step keeps the doubling.
      isAbilityBuff = true;
      // AdsResult refreshes the stats right after this, before update has derived the multiplier
      // from the flag, so it is set here as well.
      adsAbilityBuff = 2;
      d.adsX2BuffRemainTime = adsCoolTimeMax;
      break;
    case kDoubleGoldExp:
      isGoldExpBuff = true;
      adsGoldExpBuff = 2;
      d.adsX2GoldRemainTime = adsCoolTimeMax;
      break;
    case kChallengeTriple:
      if (ChallengeManager::instance) ChallengeManager::instance->ChallengeResultBtn(3);
      break;
    case kCouponCover:
      if (OptionManager::instance) OptionManager::instance->CouponVideoWatched();
      break;
    case kGachaHair:
    case kGachaCostume:
    case kGachaShose:
    case kGachaRelic: {
      const bool test = GameManager::instance && GameManager::instance->isTest;
      const int cool = GachaManager::instance ? GachaManager::instance->adsGachaMaxCoolTime : test ? 10 : 600;
      // The order must match the kinds kGachaHair to kGachaRelic, 7 to 10: kind 9 gives index 2,
      // the shose countdown.
      core::StoredInt* remain[] = {&d.adsGachaHairRemainTime, &d.adsGachaCostumeRemainTime,
                                   &d.adsGachaShoseRemainTime, &d.adsGachaRelicRemainTime};
      *remain[kind - kGachaHair] = cool;
      if (GachaManager::instance) GachaManager::instance->AdsGachaResult();  // reads the kind still pending
      break;
    }
    case kDailyReward:
      // Pays again the amount that the daily claim stored, and the mark keeps AdsRewardBtn from
      // asking for another video.
      d.gem += d.dailyRewardGem;
      d.adsRewardReceived = 1;
      break;
    case kRandomReward:
      // Five times the offer, paid only if its panel is still open.
      if (RandomRewardManager::instance) RandomRewardManager::instance->Result(5);
      break;
    default: break;
  }
}

void AdsBuffManager::AdsResult() {
  const int kind = adsKind;
  // The range check also guards the table below, which has one entry for each kind from 0 to 12.
  if (kind >= kRandomGem && kind <= kRandomReward) {
    grant_(kind);
    DataCtrl::dataCtrl->adsSum += 1;
    stats::count(&DataCtrl::statVideos);
    // Indexed by kind, where 0 means no message from here: kind 2 sends message 5 and kind 11
    // sends 33.
    static constexpr int kMessage[] = {0, 4, 5, 6, 7, 0, 0, 0, 0, 0, 0, 33, 0};
    if (kMessage[kind]) message(kMessage[kind]);
  }
  // Cleared only after grant_, so a second call without a new request pays nothing.
  adsKind = 0;
  abilitySumUpdate();
}

void AdsBuffManager::AutoOnOff() {
  if (ChallengeManager::inAnyChallenge()) {
    message(15);
    return;
  }
  DataCtrl& d = *DataCtrl::dataCtrl;
  isAuto = !isAuto;
  // For package owners the countdown just mirrors the switch: full when on, 0 when off.
  if (d.packageItemLv != 0) {
    d.adsAutoTouchRemainTime = isAuto ? adsCoolTimeMax : 0;
  } else if (AutoBtnImage) {
    // The countdown keeps running while paused; the routine ends it when no time is left.
    AutoBtnImage->color = isAuto ? engine::Color::white() : kAutoOffGrey;
  }
  effect(isAuto ? &AudioManager::BuffApply : &AudioManager::TurnOff);
}

void AdsBuffManager::TurnOffSound() { effect(&AudioManager::TurnOff); }

void AdsBuffManager::UpdateAdsBuff() {
  adsAbilityBuff = isAbilityBuff ? 2 : 1;
  adsGoldExpBuff = isGoldExpBuff ? 2 : 1;
}

void AdsBuffManager::UpdateText() {
  LanguageManager* lm = LanguageManager::languageManager;
  if (!lm) return;
  for (int i = 0; i < kRowCount; ++i) {
    // Text numbers run in row order, so row 2 takes its name from 139 and its info from 145.
    if (i < static_cast<int>(AdsNameText.size()) && AdsNameText[i]) AdsNameText[i]->text = lm->text(137 + i);
    if (i < static_cast<int>(AdsInfoText.size()) && AdsInfoText[i]) AdsInfoText[i]->text = lm->text(143 + i);
  }
  // No row ever has the state -3, so each one differs from it and is redrawn.
  shown_.fill(-3);  // the button labels are written again in the new language
  UpdateAdsPanel();
}

void AdsBuffManager::UpdateAdsPanel() {
  const DataCtrl& d = *DataCtrl::dataCtrl;
  const bool package = d.packageItemLv != 0;
  // The package owner's auto-touch countdown stands still, so it is read as 0 here; otherwise the
  // row would show a frozen time.
  const int remain[kRowCount] = {d.adsRandomGemRemainTime, package ? 0 : static_cast<int>(d.adsAutoTouchRemainTime),
                                 d.adsX2BuffRemainTime, d.adsX2GoldRemainTime};
  if (AutoTouchBtnAdsImage && package && AutoTouchBtnAdsImage->activeSelf()) AutoTouchBtnAdsImage->setActive(false);
  for (int i = 0; i < kRowCount; ++i) {
    const int state = remain[i] > 0 ? remain[i] : (i == 1 && package ? -2 : -1);
    if (state == shown_[i]) continue;
    shown_[i] = state;
    engine::Text* t = i < static_cast<int>(AdsBtnText.size()) ? AdsBtnText[i] : nullptr;
    engine::Image* img = i < static_cast<int>(AdsBtnImage.size()) ? AdsBtnImage[i] : nullptr;
    if (state >= 0) {
      if (t) minutesSeconds(state, t->text);
    } else if (t) {
      t->text = LanguageManager::textOf(state == -2 ? 142 : 141);
    }
    // Only a row that offers a video gets OnImage; a running countdown and the package label share
    // ApplyImage.
    if (img) img->sprite = state == -1 ? OnImage : ApplyImage;
  }
}

engine::Routine AdsBuffManager::AdsCoolTime() {
  for (;;) {
    // The step comes before the wait, so a restored countdown loses its first second as soon as
    // the routine runs.
    coolTimeStep_();
    co_await engine::waitSeconds(1.0f);
  }
}

void AdsBuffManager::coolTimeStep_() {
  DataCtrl& d = *DataCtrl::dataCtrl;
  if (d.adsRandomGemRemainTime > 0) d.adsRandomGemRemainTime = std::max(0, d.adsRandomGemRemainTime - 1);

  if (d.packageItemLv == 0) {
    if (d.adsAutoTouchRemainTime <= 0) {
      isAuto = false;
    } else {
      d.adsAutoTouchRemainTime -= 1;
      if (d.adsAutoTouchRemainTime <= 0) {
        d.adsAutoTouchRemainTime = 0;
        isAuto = false;
      }
    }
  }

  // Double ability, then double gold and experience: the same countdown rule.
  auto tick = [this](core::StoredInt& remain, bool& flag) {
    // Returns true only in the step that ends the buff. From 2, one step leaves 1 with the flag up
    // and returns false; the next reaches 0, drops the flag and returns true. Later steps stop
    // here.
    if (remain <= 0) {
      flag = false;
      return false;
    }
    remain -= 1;
    flag = true;
    if (remain > 0) return false;
    remain = 0;
    flag = false;
    // The multipliers go back to 1 first, so that the stat update right after it no longer sees
    // the doubling.
    UpdateAdsBuff();
    abilitySumUpdate();
    return true;
  };
  tick(d.adsX2BuffRemainTime, isAbilityBuff);
  if (tick(d.adsX2GoldRemainTime, isGoldExpBuff)) {
    // The dumbbell and challenge panels show rewards with the doubling in them.
    if (DumbbellPanel::instance) DumbbellPanel::instance->UpdatePanel();
    if (ChallengeManager* cm = ChallengeManager::instance) {
      cm->UpdateChallengePanel();
      cm->UpdateRewardText();
    }
  }
}
