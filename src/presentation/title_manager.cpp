#include "presentation/title_manager.h"

#include "core/app_services.h"
#include "core/data_ctrl.h"
#include "engine/game.h"
#include "localization/language_manager.h"

namespace {
// Text numbers of the title screen.
constexpr int kTitleTextNo = 218;
constexpr int kTouchTextNo = 219;
constexpr int kLoadingTextNo = 220;
constexpr int kWarningTextNo = 221;
}  // namespace

const std::string& TitleManager::text(int n) const {
  return LanguageManager::textOf(n);
}

void TitleManager::start() {
  startRoutine(TitleAnimation(), "TitleAnimation");
  UpdateText();
  if (AudioMusic) {
    AudioMusic->clip = TitleBGM;
    AudioMusic->volume = DataCtrl::dataCtrl ? static_cast<float>(DataCtrl::dataCtrl->BGMVolume) : 1.0f;
    AudioMusic->play();
  }
}

engine::Routine TitleManager::TitleAnimation() {
  for (;;) {
    co_await engine::waitSeconds(kAnimationSeconds);
    if (TitleImage) TitleImage->sprite = TitleImage->sprite == TitleImage01 ? TitleImage02 : TitleImage01;
  }
}

void TitleManager::UpdateText() {
  const int language = DataCtrl::dataCtrl ? static_cast<int>(DataCtrl::dataCtrl->Language) : 1;
  // Korean, English and Japanese have drawn title art; the other languages write the title.
  const std::string* art = language == 0 ? &TitleText_KR : language == 1 ? &TitleText_EN
                         : language == 2 ? &TitleText_JP : nullptr;
  if (art) {
    if (TitleText) TitleText->text.clear();
    if (TitleTextImage) {
      TitleTextImage->setActive(true);
      if (TitleTextImage->image) TitleTextImage->image->sprite = *art;
    }
  } else {
    if (TitleTextImage) TitleTextImage->setActive(false);
    if (TitleText) TitleText->text = text(kTitleTextNo);
  }
  if (TouchText) TouchText->text = starting_ ? text(kLoadingTextNo) : text(kTouchTextNo);
  if (VersionText) {
    auto& services = core::appServices();
    VersionText->text = "ver_" + (services.version ? services.version() : std::string());
  }
  if (WarningText) WarningText->text = text(kWarningTextNo);
}

void TitleManager::ScreenClick() {
  // The prompt already says it is loading. The flag also covers a table
  // without texts, where the prompt and the loading text are both empty.
  if (starting_ || (TouchText && !text(kLoadingTextNo).empty() && TouchText->text == text(kLoadingTextNo))) return;
  starting_ = true;
  if (AudioEfx && DataCtrl::dataCtrl && DataCtrl::dataCtrl->isEfx == 1) {
    AudioEfx->clip = StartEfx;
    AudioEfx->play();
  }
  if (AudioMusic) AudioMusic->stop(true);  // the gym's music follows; the title's is not kept for a return
  if (TouchText) TouchText->text = text(kLoadingTextNo);
  stopRoutine("TitleAnimation");
  cancelInvoke("InvokeStart");
  invoke("InvokeStart", kStartDelaySeconds, [this] { InvokeStart(); });
}

void TitleManager::InvokeStart() { game().loadScene("Main"); }
