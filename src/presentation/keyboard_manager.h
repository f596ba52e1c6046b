#pragma once
// Play on a keyboard: Space lifts (held, one tap a frame; the tap's own rate
// limit still decides which count), 1-5 open the bottom panels, Enter presses
// the main button of a result or a question, and the back key (Esc) closes
// what is open before it asks to quit. Keys press what a tap at the same
// place would press, so whatever covers a button takes its key too. A
// focused text field keeps its keys.
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/math.h"

namespace engine {
class GameObject;
}

class KeyboardManager : public engine::Behaviour, public engine::SingleInstance<KeyboardManager> {
 public:
  static constexpr int kPanelKeys = 5;
  // Where Space looks for the gym's tap area: a pickup or the floating reward
  // may cover one of them, never both.
  static constexpr engine::Vec2 kTapPoints[2] = {{540, 900}, {540, 1380}};
  // Enter presses the first of these that a tap would reach.
  std::vector<std::string> mainButtons = {
      "OptionManager.ImportConfirmBtn", "OptionManager.ExitBtn", "ChallengeManager.RewardBtn",
      "ChallengeManager.OkBtn",         "RandomRewardManager.OkBtn", "GachaManager.OkBtn[0]",
      "GachaManager.OkBtn[1]",          "GachaManager.OkBtn[2]"};

  void start() override;
  void update() override;

  // The back key's first step: closes the card, page or panel that shows.
  // False when nothing was open (the exit question comes next).
  bool CloseOpenPanel();

 private:
  // The widget a tap at its centre would reach is the widget itself.
  bool reachable_(engine::GameObject& w) const;
  bool tapIfReachable_(const std::string& name);
  engine::GameObject* tapArea_ = nullptr;
};
