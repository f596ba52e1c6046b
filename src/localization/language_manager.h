#pragma once
// The scene's text table: turns the shipped ten-language table into `str`, the
// flat text list of the current language (text N is str[N]), and tells the
// screens to redraw when the language changes. Both scenes hold one.
#include <functional>
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "localization/lang_table.h"

class LanguageManager : public engine::Behaviour {
 public:
  static inline LanguageManager* languageManager = nullptr;

  LanguageManager();
  ~LanguageManager() override;

  void start() override;

  std::vector<localization::Lang> Langs;
  std::vector<std::string> OriginalStr;
  std::vector<std::string> str;

  // Imports a sheet; a bad one is refused whole and the table stays as it was.
  std::optional<localization::SheetError> SetLangList(const std::string& tsv);
  std::string Localize(const std::string& key) const;
  void LocalizeChanged();
  // The main scene's redraw: every hook in `mainRedraw`, in order.
  void UpdateText();

  // Developer command: fetches the sheet at langURL and imports it (an error
  // answer is reported, never imported). `ironarm --import-lang` also writes it.
  void GetLang();
  std::string langURL = "https://ironarm.example/lang.tsv";
  std::string lastImportError;

  // Text N of the current language, or empty when the table has no row N.
  const std::string& text(int n) const;
  // Text N of the live manager, or empty when there is none (a bare test scene).
  static const std::string& textOf(int n);

  // Set by the scene builders: the title's redraw and the main scene's, in the
  // order the screens must be redrawn (HUD, upgrades, ads, gacha).
  std::function<void()> titleRedraw;
  std::vector<std::function<void()>> mainRedraw;

 private:
  localization::LangTable table_;
  uint64_t langRequest_ = 0;  // cancelled if the scene goes first
};

namespace localization {
// The table the game ships, loaded once by the app; every scene start copies it.
void setShippedTable(LangTable table);
const LangTable& shippedTable();
}  // namespace localization
