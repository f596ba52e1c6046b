#pragma once
// Small steps the challenge flows share: texts of the table, showing objects,
// writing labels, the music source.
#include <string>

#include "engine/components.h"
#include "engine/game_object.h"
#include "localization/language_manager.h"
#include "presentation/audio_manager.h"

namespace challenge_steps {

inline const std::string& text(int n) { return LanguageManager::textOf(n); }
inline void show(engine::GameObject* o, bool on) {
  if (o) o->setActive(on);
}
inline void setText(engine::Text* t, const std::string& s) {
  if (t) t->text = s;
}
inline AudioManager* audio() { return AudioManager::instance; }
// Stops the music before a result's jingle or the next track.
inline void stopMusic() {
  if (audio() && audio()->BGMSource) audio()->BGMSource->stop();
}
inline void playMessage(const std::string AudioManager::*clip) {
  if (AudioManager* a = audio()) a->PlayMessageEfx(a->*clip);
}

}  // namespace challenge_steps
