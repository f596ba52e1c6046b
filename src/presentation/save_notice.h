#pragma once
// Tells the player, once, that the save file could not be read and was kept
// aside: a card at the top of the screen over every scene, until tapped or
// for a while.
#include <string>

#include "engine/behaviour.h"

class SaveNotice : public engine::Behaviour {
 public:
  static constexpr int kTextNumber = 223;
  static constexpr float kShowSeconds = 12.0f;

  // Builds the card on its own canvas above the scenes; `keptAs` names the old file.
  static void show(engine::Game& game, const std::string& keptAs);

  void start() override;
  void Close();

 private:
  engine::GameObject* label_ = nullptr;
  std::string keptAs_;
};
