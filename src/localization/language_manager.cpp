/*
 * Keeps the screens' current texts in step with the language table and the player's language. A
 * new manager copies the shipped table and registers itself as the global instance; start or
 * LocalizeChanged then fills str, and the redraw hooks run after that. A sheet fetched by GetLang
 * replaces the table through SetLangList, but its texts reach str only at the next
 * LocalizeChanged.
 */
#include "localization/language_manager.h"

#include "core/app_services.h"
#include "core/data_ctrl.h"
#include "platform/http_client.h"
#include "engine/game.h"

namespace localization {
namespace {
LangTable& shipped() {
  static LangTable t;
  return t;
}
}  // namespace
// Managers copy the table when constructed, so a call here affects only those created afterwards.
void setShippedTable(LangTable table) { shipped() = std::move(table); }
const LangTable& shippedTable() { return shipped(); }
}  // namespace localization

LanguageManager::LanguageManager() {
  languageManager = this;
  table_ = localization::shippedTable();
  Langs = table_.langs();
  OriginalStr = table_.originalStr();
  str.assign(OriginalStr.size(), std::string());
}

LanguageManager::~LanguageManager() {
  // The pending callback captures this, so it must not run once the manager is gone. Zero means no
  // request is waiting.
  if (langRequest_ && core::appServices().http) core::appServices().http->cancel(langRequest_);
  // A newer manager may have registered itself meanwhile; its pointer must survive this one's
  // destruction.
  if (languageManager == this) languageManager = nullptr;
}

void LanguageManager::start() { LocalizeChanged(); }

std::optional<localization::SheetError> LanguageManager::SetLangList(const std::string& tsv) {
  auto err = table_.setLangList(tsv);
  if (err) return err;
  Langs = table_.langs();
  OriginalStr = table_.originalStr();
  // str stays as it is until the next LocalizeChanged.
  str.resize(OriginalStr.size());
  return std::nullopt;
}

namespace {
// Without a DataCtrl, column 1 is used.
int currentLanguage() { return DataCtrl::dataCtrl ? static_cast<int>(DataCtrl::dataCtrl->Language) : 1; }
}  // namespace

std::string LanguageManager::Localize(const std::string& key) const {
  auto t = table_.localize(key, currentLanguage());
  return t ? std::string(*t) : std::string();
}

void LanguageManager::LocalizeChanged() {
  table_.buildStr(currentLanguage(), str);
  const std::string& scene = game().sceneName();
  if (scene == "Title") {
    if (titleRedraw) titleRedraw();
  } else if (scene == "Main") {
    UpdateText();
  }
}

void LanguageManager::UpdateText() {
  for (auto& hook : mainRedraw)
    if (hook) hook();
}

const std::string& LanguageManager::text(int n) const {
  static const std::string none;
  // Out-of-range numbers share one static empty string, since the function returns a reference
  // that must outlive the call.
  return n >= 0 && static_cast<size_t>(n) < str.size() ? str[n] : none;
}

void LanguageManager::GetLang() {
  platform::HttpClient* http = core::appServices().http;
  if (!http) return;
  langRequest_ = http->get(langURL, [this](const platform::HttpResult& r) {
    langRequest_ = 0;
    if (!r.ok) {
      lastImportError = r.error;
      return;
    }
    auto err = SetLangList(r.body);
    lastImportError = err ? "line " + std::to_string(err->line) + ": " + err->message : std::string();
  });
}

const std::string& LanguageManager::textOf(int n) {
  static const std::string none;
  return languageManager ? languageManager->text(n) : none;
}
