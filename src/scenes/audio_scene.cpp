/*
 * Creates the audio manager's object and gives each of its channels a child object with a source
 * of its own. The manager receives plain pointers to those sources, so the children must stay as
 * long as it uses them. Only the music channel loops.
 */
#include "scenes/audio_scene.h"

#include "presentation/audio_manager.h"

namespace scenes {

AudioManager& addAudio(engine::Game& game) {
  engine::GameObject& root = game.createObject("AudioManager");
  AudioManager& audio = root.addBehaviour<AudioManager>();
  auto source = [&root](const char* name, bool loop) {
    engine::AudioSource& s = root.createChild(name).addAudioSource();
    s.loop = loop;
    return &s;
  };
  audio.BGMSource = source("AudioManager.BGMSource", true);
  audio.EfxSound = source("AudioManager.EfxSound", false);
  audio.PanelSource = source("AudioManager.PanelSource", false);
  audio.MessageSource = source("AudioManager.MessageSource", false);
  audio.RewardSource = source("AudioManager.RewardSource", false);
  audio.ExpGemRewardSource = source("AudioManager.ExpGemRewardSource", false);
  audio.GachaEfxSource = source("AudioManager.GachaEfxSource", false);
  return audio;
}

}  // namespace scenes
