/*
 * Holds the one save status of the process; its counter moves only when state or detail differs,
 * so repeating a status causes no redraw.
 */
#include "core/save_status.h"

namespace core {

namespace {
SaveStatus gStatus;
}

const SaveStatus& saveStatus() { return gStatus; }

bool setSaveState(SaveState state, const std::string& detail) {
  if (gStatus.state == state && gStatus.detail == detail) return false;
  gStatus.state = state;
  gStatus.detail = detail;
  ++gStatus.changes;
  return true;
}

// Damaged, Restored and WorksAgain are news, not lasting trouble.
bool isSaveTrouble(SaveState state) {
  return state == SaveState::DiskFull || state == SaveState::ReadOnly || state == SaveState::Waiting ||
         state == SaveState::Retrying || state == SaveState::InUse;
}

}  // namespace core
