/*
 * Runs the options panel on top of the saved settings in DataCtrl, which must exist before
 * start(). start() seeds the widgets. While the panel is shown, update() redraws it every frame,
 * so a button handler mostly just writes its setting and lets the next redraw move the check
 * marks. The coupon takes a longer path: opening the panel requests the sheet, the answer fills
 * savedCoupon and couponReward, and CuponApplyBtn compares the typed code with them and pays the
 * gems.
 */
#include "localization/option_manager.h"

#include <algorithm>
#include <climits>

#include "challenges/bj_challenge_manager.h"
#include "challenges/opponent_data.h"
#include "core/app_services.h"
#include "core/data_ctrl.h"
#include "core/stat_count.h"
#include "engine/game_object.h"
#include "localization/coupon_sheet.h"
#include "localization/language_manager.h"
#include "localization/phrases.h"
#include "platform/addresses.h"
#include "platform/http_client.h"
#include "presentation/audio_manager.h"
#include "presentation/exit_panel.h"
#include "presentation/message_manager.h"
#include "presentation/panel_on_off_manager.h"
#include "rewards/ads_buff_manager.h"
#include "rewards/implementation.h"
#include "challenges/challenge_manager.h"

namespace {

void message(int n) {
  if (MessageManager::instance) MessageManager::instance->MessageOn(n);
}
void panelSound() {
  if (AudioManager* a = AudioManager::instance) a->PanelEfx(a->PanelOnEfx);
}
// Audible only while effects are on: the audio manager checks "isEfx".
void checkBoxSound() {
  if (AudioManager* a = AudioManager::instance) a->PlayEfx(a->CheckBox);
}
// Calls setActive only on a real change, because the redraw passes through here for each mark
// every frame. Widgets the scene has not set are skipped.
void show(engine::GameObject* o, bool on) {
  if (o && o->activeSelf() != on) o->setActive(on);
}
void setText(engine::Text* t, const std::string& s) {
  if (t && t->text != s) t->text = s;
}
engine::AudioSource* music() { return AudioManager::instance ? AudioManager::instance->BGMSource : nullptr; }
const platform::Addresses* addresses() { return core::appServices().addresses; }

}  // namespace

OptionManager::~OptionManager() {
  // The answer's callback captures `this`, so a request still in flight (non-zero id) must be
  // cancelled before the object goes.
  if (couponRequest_ && core::appServices().http) core::appServices().http->cancel(couponRequest_);
}

void OptionManager::start() {
  if (const platform::Addresses* a = addresses()) URL_coupon = a->couponUrl;
  const auto& version = core::appServices().version;
  if (VersionText) VersionText->text = "ver_" + (version ? version() : std::string());
  setText(CouponCodeText, std::string());
  // With this cleared, the next opening reads the sheet again; clearing isAdsCoupon forgets a
  // video watched earlier.
  isCouponCheck = false;
  isAdsCoupon = false;
  DataCtrl& d = *DataCtrl::dataCtrl;
  // A saved volume outside 0..1 is pulled in, so 1.4 plays as 1.0. The save itself changes later,
  // when UpdateOptionPanel copies the slider back.
  const float volume = std::clamp(static_cast<float>(d.BGMVolume), 0.0f, 1.0f);
  if (BGMSlider) BGMSlider->value = volume;
  if (engine::AudioSource* m = music()) m->volume = volume;
  // A value other than 0 or 1 leaves the counter as the scene built it, though the panel's mark
  // treats any non-zero value as on.
  if (d.isGemTextSub == 1) show(GemTextSub, true);
  else if (d.isGemTextSub == 0) show(GemTextSub, false);
}

bool OptionManager::isShown() const { return OptionPanel && OptionPanel->activeSelf(); }

void OptionManager::update() {
  if (!isShown()) return;
  // A bottom-bar panel opened over the options: they make way.
  PanelOnOffManager* pm = PanelOnOffManager::instance;
  if (pm) {
    for (int i = 0; i < PanelOnOffManager::kPanelCount; ++i) {
      if (pm->isShown(i)) {
        // Hides the options alone; PanelImage is left as it is, unlike the close in
        // OptionPanelOnOff. Returning here skips the redraw of a panel that has just gone.
        show(OptionPanel, false);
        return;
      }
    }
  }
  UpdateOptionPanel();
}

void OptionManager::UpdateOptionPanel() {
  DataCtrl& d = *DataCtrl::dataCtrl;
  // While the panel is shown the slider is the authority: the save and the music follow it, so a
  // volume set elsewhere is overwritten at the next redraw.
  if (BGMSlider) {
    const float v = BGMSlider->value;
    if (static_cast<float>(d.BGMVolume) != v) d.BGMVolume = v;
    if (engine::AudioSource* m = music(); m && m->volume != v) m->volume = v;
  }
  const bool bgm = d.isBGM != 0, efx = d.isEfx != 0, gemSub = d.isGemTextSub != 0;
  show(BGMOnCheck, bgm);
  show(BGMOffCheck, !bgm);
  show(EfxOnCheck, efx);
  show(EfxOffCheck, !efx);
  show(GemSubOnCheck, gemSub);
  show(GemSubOffCheck, !gemSub);
  const int language = d.Language;
  // Exactly the mark whose index equals the saved language stays on, so LanguageCheck must be in
  // the table's language order.
  for (int i = 0; i < static_cast<int>(LanguageCheck.size()); ++i) show(LanguageCheck[i], i == language);
  UpdateTexts();
}

void OptionManager::UpdateTexts() {
  const LanguageManager* lm = LanguageManager::languageManager;
  if (!lm) return;
  // Stops at the shorter of the two lists, so a scene may wire fewer labels. OptionText[1], for
  // example, shows text 199.
  for (int i = 0; i < kOptionTextCount && i < static_cast<int>(OptionText.size()); ++i)
    setText(OptionText[i], lm->text(kOptionTexts[i]));
  for (auto& [t, n] : repeatedText) setText(t, lm->text(n));
  if (inputField && inputField->inputField) inputField->inputField->placeholder = lm->text(205);
  UpdateCouponText();
}

void OptionManager::OptionPanelOnOff() {
  PanelOnOffManager* pm = PanelOnOffManager::instance;
  // Closing is handled before the challenge test, so an open panel can be closed at any time; only
  // opening is refused during a challenge.
  if (isShown()) {
    show(OptionPanel, false);
    if (pm) show(pm->PanelImage, false);
    panelSound();
    return;
  }
  if (ChallengeManager::inAnyChallenge()) {
    message(15);
    return;
  }
  if (pm) {
    // The other panels must go first: update() hides the options as soon as it finds one of them
    // shown.
    pm->AllPanelOff();
    show(pm->PanelImage, true);  // the backdrop takes the taps round the panel
  }
  show(OptionPanel, true);
  UpdateOptionPanel();
  // isCouponCheck is set only by a sheet that was read and parsed, so each opening after a failure
  // tries again.
  if (!isCouponCheck) readCouponSheet_();
  // The cover comes off for a code already redeemed or a video already watched. The empty test
  // keeps a save without a coupon from matching before the sheet is read.
  if ((!savedCoupon.empty() && DataCtrl::dataCtrl->coupon == savedCoupon) || isAdsCoupon) show(CouponAdsBtn, false);
}

void OptionManager::readCouponSheet_() {
  platform::HttpClient* http = core::appServices().http;
  if (!http || !platform::isHttpAddress(URL_coupon)) return;
  // Only the newest request answers.
  if (couponRequest_) http->cancel(couponRequest_);
  couponRequest_ = http->get(URL_coupon, [this](const platform::HttpResult& r) {
    // Cleared first, so that neither the destructor nor a later read cancels a request that has
    // already answered.
    couponRequest_ = 0;
    if (!r.ok) return;  // tried again at the next opening
    auto coupon = localization::parseCouponSheet(r.body);
    if (!coupon) return;
    savedCoupon = coupon->code;
    couponReward = coupon->reward;
    isCouponCheck = true;
    UpdateCouponText();
    // Repeats the test made in OptionPanelOnOff, which ran before this answer had arrived.
    if (DataCtrl::dataCtrl->coupon == savedCoupon) show(CouponAdsBtn, false);
  });
}

void OptionManager::UpdateCouponText() {
  if (savedCoupon.empty() || !CouponCodeText) return;
  // For code ABC and a reward of 30 this gives "ABC (", text 66, the language's colon and "30)".
  CouponCodeText->text = savedCoupon + " (" + phrases::labelValue(66, std::to_string(couponReward)) + ")";
}

void OptionManager::SelectLanguage(int num) {
  if (num < 0 || num >= kLanguageCount) return;
  // Stored before anything is rebuilt, because the phrase helpers read the language from the save.
  // The coupon line comes last, as it needs text 66 from the refreshed table.
  DataCtrl::dataCtrl->Language = num;
  checkBoxSound();
  if (LanguageManager* lm = LanguageManager::languageManager) lm->LocalizeChanged();
  if (OpponentData::instance) OpponentData::instance->OpponentStageNameSetting();
  if (BJChallengeManager::instance) BJChallengeManager::instance->BjNameGradeSetting();
  UpdateCouponText();
}

void OptionManager::EfxOnOffBtn(int num) {
  DataCtrl::dataCtrl->isEfx = num != 0 ? 1 : 0;
  // Played after the switch is stored, so turning effects on is heard and turning them off is
  // silent.
  checkBoxSound();
}

void OptionManager::GemSubTextOnOffBtn(int num) {
  DataCtrl::dataCtrl->isGemTextSub = num != 0 ? 1 : 0;
  show(GemTextSub, num != 0);
  checkBoxSound();
}

void OptionManager::AdsCouponBtn() {
  AdsBuffManager* ab = AdsBuffManager::instance;
  if (!ab || !Implementation::implementation) return;
  // ShowRewardedVideo takes no argument, so the purpose of the video has to be set before the
  // call.
  ab->adsKind = AdsBuffManager::kCouponCover;
  Implementation::implementation->ShowRewardedVideo();
}

void OptionManager::CouponVideoWatched() {
  show(CouponAdsBtn, false);
  isAdsCoupon = true;
}

void OptionManager::CuponApplyBtn() {
  // Shown on every attempt, followed by one message for the outcome: 23 for no match, 24 for a
  // code already used, 21 when paid.
  message(22);
  engine::InputField* field = inputField ? inputField->inputField.get() : nullptr;
  // Copied before the field is cleared; the field empties whatever the outcome.
  const std::string typed = field ? field->text : std::string();
  if (field) field->text.clear();
  // Before the sheet is read there is no code to match, not even an empty one.
  if (savedCoupon.empty() || typed != savedCoupon) {
    message(23);
    return;
  }
  DataCtrl& d = *DataCtrl::dataCtrl;
  // The save holds just the last code redeemed, so a new code on the sheet can be paid again on
  // the same device.
  if (d.coupon == savedCoupon) {
    message(24);
    return;
  }
  d.coupon = savedCoupon;
  stats::count(&DataCtrl::statCoupons);
  // Added in 64 bits and capped, since an int would overflow: 2147483640 gems plus 30 gives
  // 2147483647.
  d.gem = static_cast<int>(std::min<long long>(INT_MAX, static_cast<long long>(d.gem) + couponReward));
  message(21);
}

void OptionManager::UserCodeCheck() { message(38); }

void OptionManager::openAddress_(const std::string& url) {
  panelSound();
  // Only web addresses reach the browser.
  if (platform::isHttpAddress(url) && core::appServices().openUrl) core::appServices().openUrl(url);
}

void OptionManager::PrivacyPolicyBtn() { openAddress_(addresses() ? addresses()->privacyUrl : std::string()); }
void OptionManager::ReviewBtn() { openAddress_(addresses() ? addresses()->storeUrl : std::string()); }

void OptionManager::ExitPanelBtn() {
  if (ExitPanelManager::instance) ExitPanelManager::instance->ExitPanelBtn();
}
void OptionManager::CancleExit() {
  if (ExitPanelManager::instance) ExitPanelManager::instance->CancleExit();
}
void OptionManager::ExitBtn() {
  if (ExitPanelManager::instance) ExitPanelManager::instance->ExitBtn();
}
