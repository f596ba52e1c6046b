/*
 * Runs the extra option pages and the import card. Buttons go through showPage_, which keeps at
 * most one page up, and update redraws that page each frame, writing only what changed. Settings
 * are written straight to DataCtrl and read back by redraw_. An import, from the clipboard or a
 * dropped file, passes through askImport_, waits in pendingImport_ while the card is up, and is
 * loaded by ImportConfirmBtn or dropped by ImportCancelBtn. The save itself is handled by the
 * callbacks in AppServices, most of which are tested before use.
 */
#include "presentation/comfort_manager.h"

#include <cstdio>

#include "core/app_services.h"
#include "core/data_ctrl.h"
#include "engine/game_object.h"
#include "localization/language_manager.h"
#include "localization/option_manager.h"
#include "presentation/audio_manager.h"
#include "presentation/number_format.h"
#include "presentation/panel_on_off_manager.h"
#include "rewards/u_time_fun.h"

namespace {

void show(engine::GameObject* o, bool on) {
  if (o && o->activeSelf() != on) o->setActive(on);
}
bool shown(const engine::GameObject* o) { return o && o->activeSelf(); }
void setText(engine::Text* t, const std::string& s) {
  if (t && t->text != s) t->text = s;
}
const std::string& text(int n) {
  // Callers get a reference, so the fallback has to be static to outlive the call.
  static const std::string none;
  return LanguageManager::languageManager ? LanguageManager::languageManager->text(n) : none;
}
void panelSound() {
  if (AudioManager* a = AudioManager::instance) a->PanelEfx(a->PanelOnEfx);
}
void checkBoxSound() {
  if (AudioManager* a = AudioManager::instance) a->PlayEfx(a->CheckBox);
}
void refusalSound() {
  if (AudioManager* a = AudioManager::instance) a->PlayEfx(a->BtnNo01Efx);
}
engine::GameObject* backdrop() { return PanelOnOffManager::instance ? PanelOnOffManager::instance->PanelImage : nullptr; }

// "h:mm:ss", the same in every language.
std::string clockText(int seconds) {
  if (seconds < 0) seconds = 0;
  char buf[24];
  // 3725 seconds gives 3600 * 1 + 60 * 2 + 5, shown as 1:02:05. Hours are not wrapped into days.
  std::snprintf(buf, sizeof buf, "%d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
  return buf;
}

// yyyymmdd as "yyyy-mm-dd"; 0 is not known yet.
std::string dayText(int day) {
  if (day <= 0) return text(331);
  char buf[24];
  // 20240309 splits into 2024, then 202403 % 100 = 3, then 9, and reads 2024-03-09.
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", day / 10000, day / 100 % 100, day % 100);
  return buf;
}

}  // namespace

// The import card is not counted as a page: a dropped file can raise it with no page open.
bool ComfortManager::pageShown() const { return shown(OptionMorePanel) || shown(StatsPanel) || shown(KeyHelpPanel); }
bool ComfortManager::importAsked() const { return shown(ImportPanel); }

void ComfortManager::start() {
  for (engine::GameObject* p : {OptionMorePanel, StatsPanel, KeyHelpPanel, ImportPanel}) show(p, false);
  UpdateTexts();
}

void ComfortManager::UpdateTexts() {
  for (auto& [t, n] : captions) setText(t, text(n));
  shownLanguage_ = -2;  // the samples and the statistics follow at the next redraw
  shownStats_.forget();
  if (pageShown()) redraw_();
}

void ComfortManager::update() {
  // This comes before the page check below, so a dropped file is taken whatever screen is up.
  takeDroppedSave_();
  // The first network date is the first day played; it is written once.
  DataCtrl& d = *DataCtrl::dataCtrl;
  if (d.statFirstDay == 0) {
    // Year 0 means no date has arrived, so the field stays 0 and is tried again next frame. 9
    // March 2024 is stored as 20240309, the form dayText splits.
    if (const UTimeFun* t = UTimeFun::uTimeFun; t && t->year > 0) d.statFirstDay = t->year * 10000 + t->month * 100 + t->day;
  }
  if (!pageShown()) return;
  // A bottom-bar panel or the close-all (the back key's exit question) took the screen.
  PanelOnOffManager* pm = PanelOnOffManager::instance;
  // A page needs its backdrop, so a hidden one also counts as the screen being taken.
  bool other = !shown(backdrop());
  for (int i = 0; pm && i < PanelOnOffManager::kPanelCount; ++i) other = other || pm->isShown(i);
  if (other) {
    // The backdrop is left alone here, since the panel that took over may be using it.
    showPage_(nullptr);
    return;
  }
  redraw_();
}

// Null hides all three pages and does not touch the backdrop; the caller decides whether that goes
// too.
void ComfortManager::showPage_(engine::GameObject* page) {
  for (engine::GameObject* p : {OptionMorePanel, StatsPanel, KeyHelpPanel}) show(p, p == page);
  if (page) {
    if (OptionManager* om = OptionManager::instance) show(om->OptionPanel, false);
    show(backdrop(), true);  // the backdrop takes the taps round the page
    redraw_();
  }
}

void ComfortManager::OptionMoreBtn() {
  panelSound();
  // Clears the result of an earlier export or import. BackToMore leaves the line as it is.
  setText(SaveStatusText, std::string());
  showPage_(OptionMorePanel);
}

void ComfortManager::BackToOptions() {
  panelSound();
  // The backdrop stays up for the options panel that follows.
  showPage_(nullptr);
  if (OptionManager* om = OptionManager::instance) {
    show(om->OptionPanel, true);
    om->UpdateOptionPanel();
  }
}

void ComfortManager::StatsBtn() {
  panelSound();
  // The key does not hold the notation, so it is forgotten at each opening; the values are then
  // written again after a notation change on the second page.
  shownStats_.forget();
  showPage_(StatsPanel);
}

void ComfortManager::KeyHelpBtn() {
  panelSound();
  showPage_(KeyHelpPanel);
}

void ComfortManager::BackToMore() {
  panelSound();
  showPage_(OptionMorePanel);
}

void ComfortManager::CloseAll() {
  panelSound();
  showPage_(nullptr);
  show(backdrop(), false);
}

bool ComfortManager::closeTopmost() {
  // The card lies over the pages, so it goes first; one press closes one layer, and a page under
  // the card stays open.
  if (importAsked()) {
    ImportCancelBtn();
    return true;
  }
  if (!pageShown()) return false;
  CloseAll();
  return true;
}

// ---- settings ------------------------------------------------------------------------

void ComfortManager::NotationBtn(int num) {
  if (num < 0 || num >= kNotationCount) return;
  DataCtrl::dataCtrl->notation = num;
  checkBoxSound();
  // Every amount label keys its redraw on the notation; the captions that
  // carry amounts are written again with the language's redraw.
  if (LanguageManager* lm = LanguageManager::languageManager) lm->UpdateText();
  redraw_();
}

void ComfortManager::ReduceMotionBtn(int on) {
  // Any nonzero argument is stored as 1, because readers compare with exactly 1; a stored 2 would
  // count as off.
  DataCtrl::dataCtrl->reduceMotion = on != 0 ? 1 : 0;
  checkBoxSound();
  redraw_();
}

void ComfortManager::FrameCapBtn(int on) {
  DataCtrl::dataCtrl->frameCap = on != 0 ? 1 : 0;
  checkBoxSound();
  redraw_();
}

// ---- drawing ---------------------------------------------------------------------------

void ComfortManager::redraw_() {
  const DataCtrl& d = *DataCtrl::dataCtrl;
  const int language = d.Language;
  const int notation = static_cast<int>(presentation::currentNotation());
  for (int i = 0; i < kNotationCount; ++i) {
    const bool on = i == notation;
    // The scene's lists may be shorter than kNotationCount, so each index is checked against its
    // own list.
    if (engine::Image* art = i < static_cast<int>(NotationImage.size()) ? NotationImage[i] : nullptr) {
      const char* sprite = on ? "BtnYellow" : "BtnWhite";
      if (art->sprite != sprite) art->sprite = sprite;
    }
    if (i < static_cast<int>(NotationCheck.size())) show(NotationCheck[i], on);
  }
  if (language != shownLanguage_) {
    // The samples depend on the language only (the units' words).
    shownLanguage_ = language;
    std::string sample;
    for (int i = 0; i < kNotationCount && i < static_cast<int>(NotationSample.size()); ++i) {
      presentation::ChangeNumber(kNotationSample, language, static_cast<presentation::Notation>(i), sample);
      setText(NotationSample[i], sample);
    }
  }
  const bool calm = d.reduceMotion == 1, saver = d.frameCap == 1;
  show(MotionOnCheck, calm);
  show(MotionOffCheck, !calm);
  show(SaverOnCheck, saver);
  show(SaverOffCheck, !saver);
  if (shown(StatsPanel)) redrawStats_();
}

void ComfortManager::redrawStats_() {
  const DataCtrl& d = *DataCtrl::dataCtrl;
  const double ints[] = {static_cast<double>(d.statTaps),        static_cast<double>(d.statLifts),
                         static_cast<double>(d.statFightsWon),   static_cast<double>(d.statFightsLost),
                         static_cast<double>(d.statDumbbellWins), static_cast<double>(d.statDraws),
                         static_cast<double>(d.statRefines),     static_cast<double>(d.statVideos),
                         static_cast<double>(d.statCoupons)};
  const double gold = d.statGoldEarned, exp = d.statExpEarned;
  const int playTime = d.playTime, firstDay = d.statFirstDay, language = d.Language;
  // The key lists each value the page draws, and the language because units and the unknown-day
  // text depend on it. The last three zeros fill the key's 17 places. A new statistic must be
  // added here too, or its label would not follow it.
  if (!shownStats_.changed({ints[0], ints[1], gold, exp, ints[2], ints[3], ints[4], ints[5], ints[6], ints[7], ints[8],
                            static_cast<double>(playTime), static_cast<double>(firstDay),
                            static_cast<double>(language), 0, 0, 0}))
    return;
  // Gold and experience go in at places 2 and 3 to match the order of StatValue. Entries 0 to 10
  // are amounts, 11 is the play time and 12 the first day.
  const double amounts[] = {ints[0], ints[1], gold, exp, ints[2], ints[3], ints[4], ints[5], ints[6], ints[7], ints[8]};
  for (int i = 0; i < kStatCount && i < static_cast<int>(StatValue.size()); ++i) {
    engine::Text* t = StatValue[i];
    if (!t) continue;
    if (i < 11) {
      // appendAmount adds to the end of the string, so the old value has to be cleared first.
      t->text.clear();
      presentation::appendAmount(t->text, amounts[i], language);
    } else {
      t->text = i == 11 ? clockText(playTime) : dayText(firstDay);
    }
  }
}

// ---- the save --------------------------------------------------------------------------

void ComfortManager::status_(const std::string& line, bool trouble) {
  // The refusal sound below plays even when the scene has no status label.
  if (SaveStatusText) {
    SaveStatusText->text = line;
    SaveStatusText->color = trouble ? engine::Color::hex(0xFF5A5A) : engine::Color::hex(0xB9C3E6);
  }
  if (trouble) refusalSound();
}

void ComfortManager::ExportSaveBtn() {
  const core::AppServices& s = core::appServices();
  if (!s.exportSave) return refusalSound();
  const core::AppServices::SaveExport done = s.exportSave();
  // The clipboard is set before the outcome is looked at, so the text is copied even when no file
  // path came back.
  if (s.setClipboard) s.setClipboard(done.text);
  panelSound();
  // A path means a file was written. An error is shown as trouble; with neither, the line stays in
  // the calm colour without a refusal sound.
  if (!done.path.empty()) status_(text(302) + "\n" + done.path, false);
  else if (!done.error.empty()) status_(text(336) + "\n" + done.error, true);
  else status_(text(336), false);
}

void ComfortManager::ImportSaveBtn() {
  const core::AppServices& s = core::appServices();
  // Without a clipboard service the text is empty, which askImport_ refuses with a reason.
  askImport_(s.clipboardText ? s.clipboardText() : std::string());
}

void ComfortManager::askImport_(const std::string& saveText) {
  const core::AppServices& s = core::appServices();
  // Checked whole before the question: nothing that cannot be imported is asked about.
  std::string why = saveText.empty() ? std::string("there is no text to import") : std::string();
  // An empty answer from checkSave means the text can be imported; anything else is the reason
  // shown.
  if (why.empty() && s.checkSave) why = s.checkSave(saveText);
  if (!why.empty()) {
    status_(text(303) + " " + why, true);
    return;
  }
  // The text is kept as it was checked, so a later clipboard change does not alter what gets
  // imported. Another accepted file dropped while the card is up replaces it.
  pendingImport_ = saveText;
  show(ImportPanel, true);
  panelSound();
}

void ComfortManager::ImportConfirmBtn() {
  // A second press, after the card has closed, does nothing.
  if (!importAsked()) return;
  show(ImportPanel, false);
  // The card is closed and the text moved out before importSave runs, so no question is left
  // pending when the game restarts. The clear gives the moved-from string a known state.
  const std::string saveText = std::move(pendingImport_);
  pendingImport_.clear();
  const core::AppServices& s = core::appServices();
  const std::string why = s.importSave ? s.importSave(saveText) : std::string("the save cannot be used now");
  // Done: the game starts again at the title on the imported save.
  if (why.empty()) return panelSound();
  status_(text(303) + " " + why, true);
}

void ComfortManager::ImportCancelBtn() {
  show(ImportPanel, false);
  pendingImport_.clear();
  panelSound();
}

void ComfortManager::takeDroppedSave_() {
  core::AppServices::DroppedSave& dropped = core::appServices().droppedSave;
  if (!dropped.pending) return;
  core::AppServices::DroppedSave file = std::move(dropped);
  // Emptying the slot also resets its pending flag, so one drop is handled once.
  dropped = {};
  // What went wrong shows on the second page.
  if (!file.error.empty() || file.text.empty()) {
    // Other panels have to close first, or update would see one of them and close this page again.
    // showPage_ then brings the backdrop back.
    if (PanelOnOffManager* pm = PanelOnOffManager::instance) pm->AllPanelOff();
    showPage_(OptionMorePanel);
    status_(text(303) + " " + (file.error.empty() ? std::string("the file is empty") : file.error), true);
    return;
  }
  askImport_(file.text);
  // With no card up, askImport_ has put its reason in SaveStatusText, so the second page is opened
  // to show it.
  if (!importAsked()) {
    if (PanelOnOffManager* pm = PanelOnOffManager::instance) pm->AllPanelOff();
    const std::string line = SaveStatusText ? SaveStatusText->text : std::string();
    showPage_(OptionMorePanel);
    setText(SaveStatusText, line);
  }
}
