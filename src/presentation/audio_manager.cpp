/*
 * Sends each request to the audio source of its channel: the effect methods differ only in the
 * source they hand to playOn, while music goes through PlayMusic. A source the scene left null
 * makes its calls do nothing.
 */
#include "presentation/audio_manager.h"

#include "core/data_ctrl.h"

void AudioManager::start() { PlayMusic(MainBGM); }

void AudioManager::PlayMusic(const std::string& clip) {
  if (!BGMSource) return;
  // The volume is read here only, so a changed setting is heard from the next PlayMusic on.
  BGMSource->volume = DataCtrl::dataCtrl ? static_cast<float>(DataCtrl::dataCtrl->BGMVolume) : 1.0f;
  BGMSource->clip = clip;
  BGMSource->loop = true;
  BGMSource->play();
}

void AudioManager::SwitchMusic(const std::string& clip) {
  if (BGMSource) BGMSource->stop();
  PlayMusic(clip);
}

// The clip is set even when effects are off, as the source would hold it.
void AudioManager::playOn(engine::AudioSource* source, const std::string& clip) {
  if (!source) return;
  source->clip = clip;
  source->loop = false;
  // Without a DataCtrl effects stay silent, while music plays at full volume.
  if (DataCtrl::dataCtrl && DataCtrl::dataCtrl->isEfx == 1) source->play();
}

void AudioManager::PlayEfx(const std::string& clip) { playOn(EfxSound, clip); }
void AudioManager::PanelEfx(const std::string& clip) { playOn(PanelSource, clip); }
void AudioManager::PlayMessageEfx(const std::string& clip) { playOn(MessageSource, clip); }
void AudioManager::PlayRewardEfx(const std::string& clip) { playOn(RewardSource, clip); }
void AudioManager::ExpGemRewardEfx(const std::string& clip) { playOn(ExpGemRewardSource, clip); }
void AudioManager::PlayGachaEfx(const std::string& clip) { playOn(GachaEfxSource, clip); }
