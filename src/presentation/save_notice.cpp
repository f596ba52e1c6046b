/*
 * Puts up a card about the state of the save and keeps its text in step with core::saveStatus().
 * show() builds the card unless live already points at one. From then on update() watches the
 * status's change counter, and redraw() picks the text and how long the card stays. Close() and
 * the destructor reset live, which lets a later show() build a new card.
 */
#include "presentation/save_notice.h"

#include "core/stored_value.h"
#include "engine/game.h"
#include "localization/language_manager.h"
#include "platform/settings_store.h"

namespace {

// Text N in the player's language, also before a scene with its text table is up
// (the card may be the only thing on screen while the save is locked).
std::string textFor(int n) {
  const std::string& live = LanguageManager::textOf(n);
  if (!live.empty()) return live;
  // With no save store, or a language the shipped table lacks, language 1 is used. An n outside
  // the table gives an empty string, which redraw() replaces with fixed English text.
  int language = core::hasSaveStore() ? core::saveStore().getInt("Language", -1) : -1;
  if (!localization::shippedTable().hasLanguage(language)) language = 1;
  std::vector<std::string> str = localization::shippedTable().buildStr(language);
  return n >= 0 && static_cast<size_t>(n) < str.size() ? str[static_cast<size_t>(n)] : std::string();
}

}  // namespace

SaveNotice::~SaveNotice() {
  if (live == this) live = nullptr;
}

int SaveNotice::textNumberOf(core::SaveState state) {
  using S = core::SaveState;
  switch (state) {
    case S::Ok: return -1;
    case S::Damaged: return kTextNumber;
    case S::Restored: return 284;
    case S::DiskFull: return 278;
    case S::ReadOnly: return 279;
    case S::Waiting: return 280;
    case S::Retrying: return 281;
    case S::WorksAgain: return 282;
    case S::InUse: return 283;
  }
  return -1;
}

void SaveNotice::show(engine::Game& game, const std::string& keptAs) {
  // The state is set first: if a card is already up, show(game) returns at once, and it is
  // update() that notices the change.
  core::setSaveState(core::SaveState::Damaged, keptAs);
  show(game);
}

void SaveNotice::show(engine::Game& game) {
  if (live) return;
  engine::GameObject& canvas = game.createCanvas("SaveNoticeCanvas", 80);
  game.keepAcrossScenes(&canvas);
  engine::GameObject& card = canvas.createChild("SaveNotice");
  card.localPosition = {40, 40};
  card.size = {1000, 260};
  engine::Image& bg = card.addImage();
  bg.sprite = "PanelFrame";
  bg.sliceInset = 28;
  bg.color = engine::Color::hex(0xFFE0E0);
  auto& close = card.addButton();
  engine::GameObject& text = card.createChild("SaveNotice.Text");
  text.localPosition = {40, 24};
  text.size = {920, 212};
  engine::Text& t = text.addText();
  t.fontSize = 34;
  t.wrap = true;
  t.color = engine::Color::hex(0x1B2440);
  auto& notice = canvas.addBehaviour<SaveNotice>();
  notice.label_ = &text;
  live = &notice;
  close.onClick = [&notice] { notice.Close(); };
}

void SaveNotice::start() { redraw(); }

void SaveNotice::update() {
  if (core::saveStatus().changes != shownChanges_) redraw();
}

void SaveNotice::redraw() {
  // The text table of the first scene is up by the card's first frame.
  const core::SaveStatus& status = core::saveStatus();
  shownChanges_ = status.changes;
  // A timer from the previous state must not close the card: one that turns from Restored to
  // DiskFull after 5 s would vanish 7 s later.
  cancelInvoke("Close");
  const int n = textNumberOf(status.state);
  if (n < 0) {
    Close();
    return;
  }
  std::string intro = textFor(n);
  if (intro.empty()) intro = core::isSaveTrouble(status.state) ? "Saving is not possible right now."
                                                               : "Your save could not be read:";
  label_->text->text = status.detail.empty() ? intro : intro + "\n" + status.detail;
  if (status.state == core::SaveState::WorksAgain) invoke("Close", kWorksAgainSeconds, [this] { Close(); });
  else if (!core::isSaveTrouble(status.state)) invoke("Close", kShowSeconds, [this] { Close(); });
}

void SaveNotice::Close() {
  // Cleared before destroy() so that show() can build a new card right away. The behaviour sits on
  // the canvas, so the card goes with it.
  if (live == this) live = nullptr;
  game().destroy(&gameObject());
}
