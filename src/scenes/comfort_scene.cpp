/*
 * Builds the second options page, the statistics page, the keyboard help page and the import
 * question, and stores pointers to their widgets in ComfortManager, which can then change marks,
 * samples and figures without a search by name. Clicks run the other way: a handler looks up the
 * current manager and calls one of its methods. Captions get no words here; they are listed with
 * their text numbers, and a language redraw calls UpdateTexts on the manager.
 */
#include "scenes/comfort_scene.h"

#include <functional>
#include <string>

#include "localization/language_manager.h"
#include "presentation/comfort_manager.h"
#include "presentation/keyboard_manager.h"
#include "presentation/panel_on_off_manager.h"
#include "scenes/panels_scene.h"

namespace scenes {

using namespace panelkit;
using engine::Color;
using engine::GameObject;

namespace {

// Rows of the second page, from the panel's top.
constexpr float kLeft = 40, kInnerW = 940, kRowH = 88;
// The bands must not run into each other: the save buttons end at 738 + 110 = 848, the status runs
// from 866 to 996, and the back button starts at 1010.
constexpr float kNotationCaptionY = 108, kNotationY = 176, kNotationH = 150, kMotionY = 372, kSaverY = 480,
                kPagesY = 604, kSaveY = 738, kStatusY = 866, kBackY = 1010;
constexpr float kHalfW = 460, kBigH = 110;

ComfortManager* cm() { return ComfortManager::instance; }
std::string named(const std::string& field) { return "OptionManager." + field; }
std::string indexed(const std::string& field, int i) { return named(field) + "[" + std::to_string(i) + "]"; }

// Records the label in c.captions when textNumber is zero or more; a negative number keeps it out
// of the list. The list holds a bare pointer, so the label must live as long as the manager uses
// it.
engine::Text& caption(ComfortManager& c, GameObject& parent, const std::string& name, engine::Rect r, int textNumber,
                      float size, engine::HAlign align = engine::HAlign::Left, Color color = kText) {
  GameObject& o = widget(parent, name, r.x, r.y, r.w, r.h);
  engine::Text& t = label(o, size, color, true, align);
  t.wrap = true;
  fitWidth(o, 24);
  if (textNumber >= 0) c.captions.push_back({&t, textNumber});
  return t;
}

// The handler captures the method pointer by value and looks the manager up at the click, so it
// holds no pointer to the manager and does nothing when there is none.
GameObject& button(GameObject& parent, const std::string& name, engine::Rect r, const char* sprite,
                   void (ComfortManager::*op)()) {
  GameObject& b = widget(parent, name, r.x, r.y, r.w, r.h);
  image(b, sprite).sliceInset = 28;
  b.addButton().onClick = [op] {
    if (cm()) (cm()->*op)();
  };
  return b;
}

// A button with its caption centred; light art takes dark text.
GameObject& captionedButton(ComfortManager& c, GameObject& parent, const std::string& name, engine::Rect r,
                            const char* sprite, int textNumber, void (ComfortManager::*op)(), bool light = false) {
  GameObject& b = button(parent, name, r, sprite, op);
  engine::Text& t = caption(c, b, name + ".Text", {24, 0, r.w - 48, r.h - 6}, textNumber, 40, engine::HAlign::Center,
                            light ? kTextOnLight : kText);
  t.wrap = false;  // one line that shrinks to fit, never two that spill
  if (!light) t.outline = 4;
  return b;
}

// A page of its own over the play area, with the close button at its top right.
GameObject& page(engine::Game& game, PanelOnOffManager& pm, const std::string& name, int titleText) {
  GameObject& p = panel(game, pm, -1, name, titleText);
  GameObject& close = widget(p, name + ".CloseBtn", kPanelWidth - 132, 8, 124, 124);
  image(close, "CloseBtn").preserveAspect = true;
  close.addButton().onClick = [] {
    if (cm()) cm()->CloseAll();
  };
  return p;
}

// The caller's op decides where back leads: the second page passes BackToOptions, the statistics
// and help pages pass BackToMore.
void backButton(ComfortManager& c, GameObject& p, const std::string& name, void (ComfortManager::*op)()) {
  captionedButton(c, p, name, {kLeft, kBackY, 300, kRowH}, "BtnWhite", 337, op, true);
}

// An on/off pair like the first page's: each button with its box, the mark in the box of the setting in force.
void switchPair(ComfortManager& c, GameObject& p, const std::string& field, float y, int captionText,
                GameObject*& onCheck, GameObject*& offCheck, void (ComfortManager::*op)(int)) {
  caption(c, p, named(field + "Text"), {kLeft, y, 410, kRowH}, captionText, 36);
  for (int on = 1; on >= 0; --on) {
    const std::string name = named(field + (on ? "OnBtn" : "OffBtn"));
    GameObject& b = widget(p, name, on ? 470.0f : 730.0f, y, 240, kRowH);
    image(b, "BtnWhite").sliceInset = 28;
    b.addButton().onClick = [op, on] {
      if (cm()) (cm()->*op)(on);
    };
    image(widget(b, name + ".Box", 14, 14, 56, 56), "CheckBox");
    // The mark's pointer leaves through the reference parameters. Nothing here hides either mark,
    // so showing the right one is left to the manager.
    GameObject& mark = widget(b, named(field + (on ? "OnCheck" : "OffCheck")), 10, 6, 64, 64);
    image(mark, "CheckMark");
    (on ? onCheck : offCheck) = &mark;
    caption(c, b, name + ".Text", {78, 0, 150, kRowH - 6}, on ? 202 : 203, 38, engine::HAlign::Center, kTextOnLight);
  }
}

// Cards are 300 wide on a 320 pitch, so three run from 40 to 980, exactly the inner width. The
// vectors are filled in the same order, so one index finds a card's art, sample and mark, and is
// also what NotationBtn receives.
void notationRow(ComfortManager& c, GameObject& p) {
  caption(c, p, named("NotationText"), {kLeft, kNotationCaptionY, kInnerW, 60}, 310, 40);
  for (int i = 0; i < ComfortManager::kNotationCount; ++i) {
    const std::string name = indexed("NotationBtn", i);
    GameObject& b = widget(p, name, kLeft + i * 320.0f, kNotationY, 300, kNotationH);
    engine::Image& art = image(b, "BtnWhite");
    art.sliceInset = 28;
    c.NotationImage.push_back(&art);
    b.addButton().onClick = [i] {
      if (cm()) cm()->NotationBtn(i);
    };
    // The sample is the amount itself, in that notation.
    GameObject& sample = widget(b, name + ".Sample", 16, 16, 268, 70);
    engine::Text& s = label(sample, 44, kTextOnLight, true);
    fitWidth(sample, 26);
    c.NotationSample.push_back(&s);
    // Names take text 311 + i, and 314 is already the reduced-motion caption, so this run has room
    // for three.
    caption(c, b, name + ".Text", {16, 84, 268, 52}, 311 + i, 32, engine::HAlign::Center, kTextOnLight);
    GameObject& check = widget(b, indexed("NotationCheck", i), 246, -18, 64, 64);
    image(check, "CheckMark");
    c.NotationCheck.push_back(&check);
  }
}

void secondPage(engine::Game& game, PanelOnOffManager& pm, ComfortManager& c) {
  GameObject& p = page(game, pm, named("OptionMorePanel"), 309);
  c.OptionMorePanel = &p;
  notationRow(c, p);
  switchPair(c, p, "ReduceMotion", kMotionY, 314, c.MotionOnCheck, c.MotionOffCheck, &ComfortManager::ReduceMotionBtn);
  switchPair(c, p, "FrameCap", kSaverY, 315, c.SaverOnCheck, c.SaverOffCheck, &ComfortManager::FrameCapBtn);
  captionedButton(c, p, named("StatsBtn"), {kLeft, kPagesY, kHalfW, kBigH}, "BtnBlue", 317, &ComfortManager::StatsBtn);
  captionedButton(c, p, named("KeyHelpBtn"), {kLeft + kHalfW + 20, kPagesY, kHalfW, kBigH}, "BtnBlue", 316,
                  &ComfortManager::KeyHelpBtn);
  captionedButton(c, p, named("ExportSaveBtn"), {kLeft, kSaveY, kHalfW, kBigH}, "BtnGreen", 299,
                  &ComfortManager::ExportSaveBtn);
  captionedButton(c, p, named("ImportSaveBtn"), {kLeft + kHalfW + 20, kSaveY, kHalfW, kBigH}, "BtnYellow", 300,
                  &ComfortManager::ImportSaveBtn, true);
  GameObject& status = widget(p, named("SaveStatusText"), kLeft, kStatusY, kInnerW, 130);
  // This label has no text number and stays out of captions; the manager reaches it through
  // SaveStatusText.
  engine::Text& st = label(status, 32, kTextSecondary, false);
  st.wrap = true;
  fitWidth(status, 22);
  c.SaveStatusText = &st;
  backButton(c, p, named("OptionMorePanel.BackBtn"), &ComfortManager::BackToOptions);
}

void statsPage(engine::Game& game, PanelOnOffManager& pm, ComfortManager& c) {
  GameObject& p = page(game, pm, named("StatsPanel"), 317);
  c.StatsPanel = &p;
  constexpr float kTop = 112, kLine = 66;
  // The rows are children of the page, not of this frame, so their y counts from the page. The
  // frame reaches 8 above the first row and 8 below the last.
  GameObject& list = widget(p, named("StatsPanel.List"), kLeft - 10, kTop - 8,
                            kInnerW + 20, kLine * ComfortManager::kStatCount + 16);
  flatFrame(list, kInnerArt);
  for (int i = 0; i < ComfortManager::kStatCount; ++i) {
    const float y = kTop + i * kLine;
    // kStatTexts needs an entry for each index below kStatCount, and its order must keep gold at 2
    // and experience at 3 for the colours below. The caption runs from 50 to 610, the value from
    // 620 to 960.
    caption(c, p, indexed("StatsText", i), {kLeft + 10, y, 560, kLine}, ComfortManager::kStatTexts[i], 34);
    // Gold and experience in their own colours.
    const Color color = i == 2 ? kGold : i == 3 ? kExp : kText;
    GameObject& value = widget(p, indexed("StatValue", i), kLeft + 580, y, kInnerW - 600, kLine);
    engine::Text& v = label(value, 38, color, true, engine::HAlign::Right);
    fitWidth(value, 24);
    c.StatValue.push_back(&v);
  }
  backButton(c, p, named("StatsPanel.BackBtn"), &ComfortManager::BackToMore);
}

// Four rows of 150 on a 180 pitch end at 130 + 3 * 180 + 150 = 820, clear of the back button at
// 1010. They use texts 332 to 335.
void keyHelpPage(engine::Game& game, PanelOnOffManager& pm, ComfortManager& c) {
  GameObject& p = page(game, pm, named("KeyHelpPanel"), 316);
  c.KeyHelpPanel = &p;
  for (int i = 0; i < 4; ++i) {
    GameObject& row = widget(p, indexed("KeyHelpRow", i), kLeft, 130 + i * 180.0f, kInnerW, 150);
    flatFrame(row, kRowArt);
    caption(c, row, indexed("KeyHelpText", i), {30, 10, kInnerW - 60, 130}, 332 + i, 40);
  }
  backButton(c, p, named("KeyHelpPanel.BackBtn"), &ComfortManager::BackToMore);
}

// The import question: a card over everything, like the exit question.
void importCard(engine::Game& game, ComfortManager& c) {
  GameObject& root = widget(*game.canvas(), named("ImportPanel"), 0, 0, engine::kCanvasWidth, engine::kCanvasHeight);
  // As a raycast target over the whole canvas, the dark backdrop keeps presses from reaching the
  // pages under it.
  image(root, "", Color::hex(0x070B18, 0.72f)).raycastTarget = true;
  c.ImportPanel = &root;
  GameObject& box = widget(root, named("ImportPanel.Frame"), 110, 660, 860, 580);
  flatFrame(box, kPanelArt, true);
  caption(c, box, named("ImportText"), {40, 40, 780, 300}, 301, 48, engine::HAlign::Center);
  captionedButton(c, box, named("ImportConfirmBtn"), {50, 380, 360, 140}, "BtnGreen", 300,
                  &ComfortManager::ImportConfirmBtn);
  captionedButton(c, box, named("ImportCancelBtn"), {450, 380, 360, 140}, "BtnWhite", 230,
                  &ComfortManager::ImportCancelBtn, true);
  root.setActive(false);
}

}  // namespace

// Call this after the options panel has made SaveRow and after LanguageManager exists: without the
// row no button to the second page is made, and without the manager no redraw callback is
// registered. ComfortManager is created first because the page builders fill its fields.
void addComforts(engine::Game& game, PanelOnOffManager& pm) {
  ComfortManager& c = game.createObject("ComfortManager").addBehaviour<ComfortManager>();
  game.createObject("KeyboardManager").addBehaviour<KeyboardManager>();
  secondPage(game, pm, c);
  statsPage(game, pm, c);
  keyHelpPage(game, pm, c);
  importCard(game, c);
  if (LanguageManager* lm = LanguageManager::languageManager)
    lm->mainRedraw.push_back([] {
      if (cm()) cm()->UpdateTexts();
    });

  // The first page's way here, in the band it keeps for it.
  if (GameObject* row = game.find(named("SaveRow"))) {
    GameObject& more = button(*row, named("OptionMoreBtn"), {0, 0, row->size.x, row->size.y}, "BtnBlue",
                              &ComfortManager::OptionMoreBtn);
    image(widget(more, named("OptionMoreBtn.Icon"), 24, 14, 60, 60), "IconOptions").preserveAspect = true;
    // The margins of 100 clear the icon, which ends at 84, and the arrow, which starts 84 from the
    // right, and keep the caption centred.
    engine::Text& t = caption(c, more, named("OptionMoreBtn.Text"), {100, 0, row->size.x - 200, row->size.y - 6}, 309,
                              40, engine::HAlign::Center);
    t.outline = 4;
    image(widget(more, named("OptionMoreBtn.Arrow"), row->size.x - 84, 14, 60, 60), "IconArrow").preserveAspect = true;
  }
}

}  // namespace scenes
