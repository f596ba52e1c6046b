#pragma once
// The title screen: the title art in the player's language, the two-frame
// title animation, the tap-to-start prompt, the version and the warning, and
// the change to "Main" one second after the tap.
#include <string>

#include "engine/behaviour.h"
#include "engine/components.h"
#include "engine/game_object.h"
#include "engine/routine.h"

class TitleManager : public engine::Behaviour, public engine::SingleInstance<TitleManager> {
 public:
  // Set by the scene.
  engine::Text* TitleText = nullptr;
  engine::Text* TouchText = nullptr;
  engine::Text* VersionText = nullptr;
  engine::Text* WarningText = nullptr;
  engine::GameObject* TitleTextImage = nullptr;  // shows the title art
  engine::Image* TitleImage = nullptr;           // the animated figure
  std::string TitleText_KR, TitleText_EN, TitleText_JP;
  std::string TitleImage01, TitleImage02;
  engine::AudioSource* AudioMusic = nullptr;
  engine::AudioSource* AudioEfx = nullptr;
  std::string TitleBGM, StartEfx;

  void start() override;

  // A tap anywhere on the title screen.
  void ScreenClick();
  // Redraws the title texts (also after a language change).
  void UpdateText();
  // Loads the "Main" scene (called one second after the tap).
  void InvokeStart();

  // The animation flips the figure every this many seconds.
  static constexpr float kAnimationSeconds = 0.1f;
  static constexpr float kStartDelaySeconds = 1.0f;

 private:
  engine::Routine TitleAnimation();
  const std::string& text(int n) const;
  bool starting_ = false;
};
