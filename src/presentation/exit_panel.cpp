/*
 * Shows and hides the exit confirmation, keeps its labels in the current language, and passes a
 * confirmed quit to the app services. start() gives GameManager one callback that opens the panel
 * and one that tells whether it shows; both look the instance up on each call, so without one they
 * do nothing or answer false. The panel's active flag is the only state kept.
 */
#include "presentation/exit_panel.h"

#include "core/app_services.h"
#include "core/game_manager.h"
#include "engine/game_object.h"
#include "localization/language_manager.h"
#include "presentation/audio_manager.h"
#include "presentation/panel_on_off_manager.h"

namespace {

constexpr int kExitTexts[3] = {228, 229, 230};  // question, quit, cancel

void panelSound() {
  if (AudioManager* audio = AudioManager::instance) audio->PanelEfx(audio->PanelOnEfx);
}

}  // namespace

void ExitPanelManager::start() {
  // The back key asks here: first press shows the confirmation, the next quits.
  if (GameManager* gm = GameManager::instance) {
    gm->openExitPanel = [] {
      if (ExitPanelManager::instance) ExitPanelManager::instance->OpenFromBackKey();
    };
    gm->exitPanelShowing = [] { return ExitPanelManager::instance && ExitPanelManager::instance->isShown(); };
  }
  if (ExitPanel) ExitPanel->setActive(false);
}

void ExitPanelManager::update() {
  // Checked each frame while the question shows, so a language switched meanwhile still reaches
  // its labels.
  if (isShown()) updateTexts_();
}

void ExitPanelManager::updateTexts_() {
  const LanguageManager* lm = LanguageManager::languageManager;
  if (!lm) return;
  for (size_t i = 0; i < ExitText.size() && i < 3; ++i)
    if (ExitText[i] && ExitText[i]->text != lm->text(kExitTexts[i])) ExitText[i]->text = lm->text(kExitTexts[i]);
}

bool ExitPanelManager::isShown() const { return ExitPanel && ExitPanel->activeSelf(); }

void ExitPanelManager::ExitPanelBtn() {
  if (ExitPanel) ExitPanel->setActive(true);
  updateTexts_();  // readable on the frame it opens
  panelSound();
}

void ExitPanelManager::CancleExit() {
  if (ExitPanel) ExitPanel->setActive(false);
  panelSound();
}

void ExitPanelManager::ExitBtn() {
  panelSound();
  if (core::appServices().quit) core::appServices().quit();
}

void ExitPanelManager::OpenFromBackKey() {
  if (PanelOnOffManager* pm = PanelOnOffManager::instance) pm->AllPanelOff();
  // The confirmation is switched on after AllPanelOff(), so that call cannot leave it hidden.
  if (ExitPanel) ExitPanel->setActive(true);
  updateTexts_();
}
