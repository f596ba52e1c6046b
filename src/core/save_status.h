#pragma once
// What the player should know about the save right now: set by the app when
// it opens the save and after every flush, read by the save notice card.
#include <string>

namespace core {

enum class SaveState {
  Ok,          // nothing to tell
  Damaged,     // the file could not be read; kept aside, a new game started
  Restored,    // the file could not be read; the newest good backup took its place
  DiskFull,    // playing on, nothing saved until space is freed
  ReadOnly,    // playing on, nothing saved
  Waiting,     // another program holds the save; the game waits for it
  Retrying,    // a save failed; the game tries again every second
  WorksAgain,  // saving failed for a while and works again
  InUse,       // another copy of the game runs with this save
};

struct SaveStatus {
  SaveState state = SaveState::Ok;
  std::string detail;  // the kept file's name, or the backup's time
  int changes = 0;     // counts every change, so a card knows to redraw
};

const SaveStatus& saveStatus();
// Sets the state (a change only when it differs); true when it changed.
bool setSaveState(SaveState state, const std::string& detail = {});
// Whether the state is trouble the player should see until it clears.
bool isSaveTrouble(SaveState state);

}  // namespace core
