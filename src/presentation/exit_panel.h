#pragma once
// The exit confirmation: a question with quit and cancel, opened from the
// options panel or by the back key; a second back press while it shows quits.
// It belongs with the options panel, whose manager forwards its buttons here.
#include <vector>

#include "engine/behaviour.h"
#include "engine/components.h"

namespace engine {
class GameObject;
}

class ExitPanelManager : public engine::Behaviour, public engine::SingleInstance<ExitPanelManager> {
 public:
  // Set by the scene.
  engine::GameObject* ExitPanel = nullptr;
  std::vector<engine::Text*> ExitText;  // question, quit, cancel

  void start() override;
  void update() override;

  // Shows the confirmation (the options panel's exit button).
  void ExitPanelBtn();
  // Hides it again.
  void CancleExit();
  // Quits; the app flushes the store when the front end ends.
  void ExitBtn();

  // The back key: every panel closes and the confirmation shows.
  void OpenFromBackKey();
  bool isShown() const;

 private:
  void updateTexts_();
};
