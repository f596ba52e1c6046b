#pragma once
// The options panel's second page and the pages it opens: the number
// notation, calmer screens and the battery saver, the lifetime statistics,
// the keyboard help, and the save export and import (an import is checked
// whole and asked about before the game starts again on it).
#include <string>
#include <utility>
#include <vector>

#include "engine/behaviour.h"
#include "engine/components.h"
#include "presentation/redraw_key.h"

namespace engine {
class GameObject;
}

class ComfortManager : public engine::Behaviour, public engine::SingleInstance<ComfortManager> {
 public:
  static constexpr int kNotationCount = 3;
  static constexpr int kStatCount = 13;
  // The statistics' captions, in the page's order.
  static constexpr int kStatTexts[kStatCount] = {318, 319, 320, 321, 322, 323, 324, 325, 326, 327, 328, 329, 330};

  // Set by the scene.
  engine::GameObject* OptionMorePanel = nullptr;  // the second page
  engine::GameObject* StatsPanel = nullptr;
  engine::GameObject* KeyHelpPanel = nullptr;
  engine::GameObject* ImportPanel = nullptr;  // the confirmation card, over everything
  std::vector<engine::Text*> NotationSample;   // each notation's sample amount
  std::vector<engine::Image*> NotationImage;
  std::vector<engine::GameObject*> NotationCheck;
  engine::GameObject *MotionOnCheck = nullptr, *MotionOffCheck = nullptr;
  engine::GameObject *SaverOnCheck = nullptr, *SaverOffCheck = nullptr;
  std::vector<engine::Text*> StatValue;  // kStatCount values
  engine::Text* SaveStatusText = nullptr;  // what the last export or import did
  // Captions written from their text number whenever a page shows.
  std::vector<std::pair<engine::Text*, int>> captions;

  // The sample every notation button shows.
  static constexpr const char* kNotationSample = "12345678901234567";

  void start() override;
  void update() override;
  // The captions in the language in use (also on every language change).
  void UpdateTexts();

  // The pages.
  void OptionMoreBtn();    // from the first page
  void BackToOptions();    // the second page's back button
  void StatsBtn();
  void KeyHelpBtn();
  void BackToMore();       // back from the statistics or the keyboard help
  void CloseAll();         // a page's close button
  // The settings of the second page.
  void NotationBtn(int num);
  void ReduceMotionBtn(int on);
  void FrameCapBtn(int on);
  // The save.
  void ExportSaveBtn();
  void ImportSaveBtn();
  void ImportConfirmBtn();
  void ImportCancelBtn();

  // The back key: closes the card or page that shows (true), else false.
  bool closeTopmost();
  bool pageShown() const;
  bool importAsked() const;
  // What the next "Import" answer would load (for tests and the card).
  const std::string& pendingImport() const { return pendingImport_; }

 private:
  void showPage_(engine::GameObject* page);
  void redraw_();
  void redrawStats_();
  void askImport_(const std::string& text);
  void status_(const std::string& line, bool trouble);
  void takeDroppedSave_();
  std::string pendingImport_;
  presentation::RedrawKey<17> shownStats_;
  int shownLanguage_ = -2;
};
