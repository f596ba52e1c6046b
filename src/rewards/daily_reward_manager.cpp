/*
 * Pays the attendance gems and draws the ten-day panel. The HUD button hands over to UTimeFun, and
 * showPanel opens the panel later. GetRewardBtn pays, marks the day as taken and moves
 * attendanceDay on; the panel text derives its cells from those two values on every frame it is
 * shown. The claim also stores its amount in dailyRewardGem, which the video pays again through
 * AdsBuffManager, so the claim has to come first.
 */
#include "rewards/daily_reward_manager.h"

#include <string>

#include "core/data_ctrl.h"
#include "localization/language_manager.h"
#include "localization/phrases.h"
#include "presentation/audio_manager.h"
#include "presentation/message_manager.h"
#include "presentation/number_format.h"
#include "presentation/panel_on_off_manager.h"
#include "presentation/ui_manager.h"
#include "rewards/implementation.h"
#include "rewards/u_time_fun.h"
#include "challenges/challenge_manager.h"

namespace {

void message(int n) {
  if (MessageManager::instance) MessageManager::instance->MessageOn(n);
}

void setText(engine::Text* t, const std::string& s) {
  if (t && t->text != s) t->text = s;
}

void show(engine::GameObject* o, bool on) {
  if (o && o->activeSelf() != on) o->setActive(on);
}

// The day button that claims today: "attendanceDay" modulo 10 (0 is the tenth).
int todaysButton() { return DataCtrl::dataCtrl->attendanceDay % DailyRewardManager::kDays; }

}  // namespace

void DailyRewardManager::start() {
  if (UIManager* ui = UIManager::instance) {
    TodayImage = ui->BtnYellow;
    DayImage = ui->BtnWhite;
  }
  RewardSetting();
  // The very first run opens the panel by itself.
  if (DataCtrl::dataCtrl->playTime <= 4 && UTimeFun::uTimeFun) UTimeFun::uTimeFun->FirstRunRead();
}

void DailyRewardManager::update() {
  if (isPanelShown()) UpdateDailyRewardPanelText();
}

// Index 0 is the first day of the cycle and index 9 the tenth. The amounts are zero until start
// has called this.
void DailyRewardManager::RewardSetting() { dailyReward = {100, 200, 200, 300, 500, 100, 200, 300, 300, 1000}; }

void DailyRewardManager::DailyRewardPanelOnOff() {
  AudioManager* audio = AudioManager::instance;
  if (isPanelShown()) {
    DailyRewardPanel->setActive(false);
    if (audio) audio->PanelEfx(audio->PanelOnEfx);
    return;
  }
  if (ChallengeManager::instance->isChallenge || ChallengeManager::instance->isDumbbellChallenge) {
    message(15);
    return;
  }
  if (PanelOnOffManager::instance) PanelOnOffManager::instance->AllPanelOff();
  message(17);
  if (UTimeFun::uTimeFun) UTimeFun::uTimeFun->DailyRewardPanelOnOff();
}

void DailyRewardManager::showPanel() {
  // Checked again here, since a challenge may have begun after the button was pressed.
  if (!DailyRewardPanel || ChallengeManager::inAnyChallenge()) return;
  // A panel opened while the time was on its way gives way to this one.
  if (PanelOnOffManager* pm = PanelOnOffManager::instance)
    for (int i = 0; i < PanelOnOffManager::kPanelCount; ++i)
      if (pm->isShown(i)) {
        pm->AllPanelOff();
        break;
      }
  DailyRewardPanel->setActive(true);
  // Filled in at once, so the panel does not wait for the next update to show current cells.
  UpdateDailyRewardPanelText();
}

void DailyRewardManager::GetRewardBtn(int num) {
  DataCtrl& d = *DataCtrl::dataCtrl;
  if (num != todaysButton()) {
    if (AudioManager* audio = AudioManager::instance) audio->PanelEfx(audio->BtnNo01Efx);
    return;
  }
  // A claim has already moved attendanceDay on, so it is the next day's button that gets this
  // message; the one just claimed gets the refusal sound above.
  if (d.rewardReceived == 1) {
    message(20);
    return;
  }
  if (d.rewardReceived != 0) return;  // a value the game never writes: leave it alone
  // Button 1 reads index 0, and button 0, the tenth day, reads index 9.
  d.dailyRewardGem = dailyReward[num == 0 ? kDays - 1 : num - 1];
  d.gem += d.dailyRewardGem;
  d.rewardReceived = 1;
  const UTimeFun* tf = UTimeFun::uTimeFun;
  d.dayCheck = tf ? tf->day : 0;
  d.monthCheck = tf ? tf->month : 0;
  d.yearCheck = tf ? tf->year : 0;
  d.attendanceDay += 1;
  message(19);
}

void DailyRewardManager::AdsRewardBtn() {
  AudioManager* audio = AudioManager::instance;
  // The video is requested inside the condition, and only if it has not been paid yet. Both an
  // earlier payment and a failed request end in the refusal sound.
  if (DataCtrl::dataCtrl->adsRewardReceived != 0 || !Implementation::RequestRewardedVideo(kAdsKind)) {
    if (audio) audio->PlayEfx(audio->BtnNo01Efx);
  }
}

void DailyRewardManager::UpdateDailyRewardPanelText() {
  const DataCtrl& d = *DataCtrl::dataCtrl;
  const int attendance = d.attendanceDay;
  // Integer division finds the days before this cycle: day 10 gives 0, day 11 gives 10, and day 23
  // gives 20, so the cells show 21 to 30.
  const int base = (attendance - 1) / kDays * kDays;
  const LanguageManager* lm = LanguageManager::languageManager;
  // The base is a multiple of ten and never the initial -1, so the first call always writes the
  // labels.
  const bool relabel = base != shownBase_ || d.Language != shownLanguage_;
  if (relabel) {
    shownBase_ = base;
    shownLanguage_ = d.Language;
    if (lm) {
      setText(NameText, "<" + lm->text(134) + ">");
      setText(AdsBtnText, lm->text(136));
    }
  }
  const int today = todaysButton();
  const bool claimed = d.rewardReceived != 0;
  for (int i = 0; i < kDays; ++i) {
    if (relabel && i < static_cast<int>(RewardText.size()))
      setText(RewardText[i], "x" + presentation::formatGrouped(dailyReward[i]));
    if (relabel && i < static_cast<int>(DayText.size())) setText(DayText[i], phrases::dayLabel(base + i + 1));
    // On day 23 the cells 21 and 22 are checked. Claiming day 10 makes it day 11, so the panel
    // turns to a new cycle with no checks.
    if (i < static_cast<int>(CheckImage.size())) show(CheckImage[i], base + i + 1 < attendance);
    // Today's cell glows until it is taken.
    if (i < static_cast<int>(DayBtn.size()) && DayBtn[i] && DayBtn[i]->image) {
      const int num = (i + 1) % kDays;
      // After a claim, today's button is already the next day's, and the claimed test keeps that
      // cell plain.
      const std::string& look = num == today && !claimed ? TodayImage : DayImage;
      if (DayBtn[i]->image->sprite != look) DayBtn[i]->image->sprite = look;
    }
  }
  show(AdsBtn, claimed);
  if (claimed) show(AdsCheckImage, d.adsRewardReceived != 0);
}
