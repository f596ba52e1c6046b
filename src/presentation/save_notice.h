#pragma once
// Tells the player what is the matter with the save: a card at the top of the
// screen over every scene. It follows core::saveStatus(): a damaged or restored
// save is told once (until tapped or for a while); trouble with saving (disk
// full, read-only, locked, failing) stays until it clears or is tapped away,
// and "saving works again" shows briefly before the card goes.
#include <string>

#include "core/save_status.h"
#include "engine/behaviour.h"

class SaveNotice : public engine::Behaviour {
 public:
  static constexpr int kTextNumber = 223;  // damaged save, kept aside
  static constexpr float kShowSeconds = 12.0f;
  static constexpr float kWorksAgainSeconds = 4.0f;
  static inline SaveNotice* live = nullptr;

  ~SaveNotice() override;
  // Builds the card on its own canvas above the scenes, unless one is up.
  static void show(engine::Game& game);
  // A save kept aside as `keptAs`: sets that state and shows the card.
  static void show(engine::Game& game, const std::string& keptAs);
  // The text row that tells the player about `state` (-1 for none).
  static int textNumberOf(core::SaveState state);

  void start() override;
  void update() override;
  void Close();

 private:
  void redraw();
  engine::GameObject* label_ = nullptr;
  int shownChanges_ = -1;
};
