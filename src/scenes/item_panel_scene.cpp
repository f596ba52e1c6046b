/*
 * Builds the item panel for an ItemManager that already exists: four tabs, a scrolling grid of
 * grade cells, a scrolling list of relics and a combine-all button. The grid and the list occupy
 * the same area and start hidden, so one of them has to be switched on before anything shows
 * there. Widgets that change later are appended to the ItemManager's vectors in index order, which
 * makes a vector position the tab, grade or relic number. Presses go back to the ItemManager
 * singleton with that same number.
 */
#include "scenes/item_panel_scene.h"

#include "items/item_manager.h"
#include "localization/language_manager.h"
#include "presentation/panel_on_off_manager.h"
#include "scenes/items_scene.h"
#include "scenes/panels_scene.h"

namespace scenes {

using namespace panelkit;
using engine::Color;
using engine::GameObject;

namespace {

// These set how many entries the ItemManager's vectors receive: 28 for the grade cells and 10 for
// the relics.
constexpr int kGrades = 28, kRelics = 10;
// The tab row, and the two views below it down to the combine-all button.
// Every button a thumb presses is at least 120 px tall.
constexpr float kTabTop = kContentTop, kTabH = 120, kViewTop = kTabTop + kTabH + 10, kViewH = 740;
// The grid: two columns of grade cells.
constexpr float kCellW = 474, kCellH = 300, kCellPitchX = 486, kCellPitchY = 310;
// The relics: one row each, in a list below the explanation.
constexpr float kRelicW = 960, kRelicH = 148, kRelicPitchY = 156, kRelicTop = 112;

// For example, "ItemImage" with 5 gives "ItemManager.ItemImage[5]".
std::string indexed(const char* field, int i) {
  return std::string("ItemManager.") + field + "[" + std::to_string(i) + "]";
}


// A button whose click is `click` and, for combine and refine, repeats while held.
engine::Button& holdButton(GameObject& o, int i, void (ItemManager::*click)(int)) {
  // Three handlers work together: the click runs the action once, while press and release tell the
  // manager when holding starts and ends. All of them look the manager up when they fire and do
  // nothing without one.
  engine::Button& b = o.addButton();
  b.onClick = [i, click] {
    if (ItemManager::instance) (ItemManager::instance->*click)(i);
  };
  // Only the index is passed, not the action: 3 may be grade cell 3 or relic 3, so the manager has
  // to tell them apart by its own state. The release below carries no index at all, which allows
  // for one held button at a time.
  b.onPointerDown = [i] {
    if (ItemManager::instance) ItemManager::instance->IsBtnDownBtn(i);
  };
  b.onPointerUp = [] {
    if (ItemManager::instance) ItemManager::instance->IsBtnUp();
  };
  return b;
}

void addTabs(GameObject& p, ItemManager& im) {
  static constexpr const char* kIcons[4] = {"Hair2", "CostumeTop2", "Shoes2", "IconRelic"};
  static constexpr Color kTabBadge[4] = {Color::hex(0xF5A04A), Color::hex(0x3CCB6C), Color::hex(0x3D8BFF),
                                         Color::hex(0x8A93AD)};
  // Four tabs lead to two views: there is a single grid, not one for each item kind, so its cells
  // have to be refilled when the kind changes.
  for (int k = 0; k < 4; ++k) {
    GameObject& tab = widget(p, indexed("TabBtnImage", k), 30 + 243.0f * k, kTabTop, 234, kTabH);
    im.TabBtnImage.push_back(&image(tab, im.BtnWhite));
    tab.addButton().onClick = [k] {
      if (ItemManager::instance) ItemManager::instance->TabChange(k);
    };
    // The kind's picture on a small slot, as the grid below shows its items
    // (light art on white would not read); the hair sits on the bare head.
    GameObject& badge = widget(tab, indexed("TabIcon", k), 8, (kTabH - 8 - 62) / 2, 62, 62);
    image(badge, "SlotFrame", kTabBadge[k]).sliceInset = 16;
    if (k == 0) image(widget(badge, indexed("TabIcon.Head", k), 5, 5, 52, 52), "ItemHeadBase").preserveAspect = true;
    image(widget(badge, indexed("TabIcon.Art", k), 5, 5, 52, 52), kIcons[k]).preserveAspect = true;
    GameObject& caption = widget(tab, indexed("TabBtnText", k), 72, 8, 156, kTabH - 24);
    im.TabBtnText.push_back(&fittedLine(caption, label(caption, 30, kTextOnLight, true), 20));
    // The relic tab gets no alert dot, so CallIconItem has three entries and must not be read with
    // index 3.
    if (k < 3) {
      // Sits over the tab's corner: 188 + 56 = 244 reaches 10 px past the right edge, and y of -10
      // does the same at the top.
      GameObject& alert = widget(tab, indexed("CallIconItem", k), 234 - 46, -10, 56, 56);
      image(alert, "AlertDot");
      alert.setActive(false);
      im.CallIconItem.push_back(&alert);
    }
  }
}

void addGradeCell(GameObject& content, ItemManager& im, int i) {
  // Cells fill from left to right, then down: cell 5 is column 1, row 2, at x = 486 and y = 620.
  GameObject& cell = widget(content, indexed("Cell", i), kCellPitchX * static_cast<float>(i % 2),
                            kCellPitchY * static_cast<float>(i / 2), kCellW, kCellH);
  flatFrame(cell, kRowArt);
  GameObject& bg = widget(cell, indexed("ItemBgImage", i), 14, 14, 150, 150);
  engine::Image& bgImage = image(bg, "SlotFrame");
  bgImage.sliceInset = 24;
  im.ItemBgImage.push_back(&bgImage);
  GameObject& picture = widget(bg, indexed("ItemImage", i), 12, 12, 126, 126);
  im.ItemImage.push_back(addItemIcon(picture, indexed("ItemImage", i)));
  // Added after the slot so that the letters lie over its top left corner.
  GameObject& grade = widget(cell, indexed("GradeText", i), -2, 4, 110, 60);  // room for "WW"
  engine::Text& gradeText = label(grade, 50, kText, true);
  gradeText.outline = 6;
  im.GradeText.push_back(&gradeText);

  GameObject& num = widget(cell, indexed("NumText", i), 178, 10, 282, 46);
  im.NumText.push_back(&fittedLine(num, label(num, 40, kGold, true, engine::HAlign::Left), 26));
  // Room for three lines: translated effect lines wrap once, the value takes the last.
  GameObject& info = widget(cell, indexed("InfoText", i), 178, 56, 282, 112);
  engine::Text& infoText = fitted(label(info, 28, kText, false, engine::HAlign::Left), 20);
  infoText.wrap = true;
  im.InfoText.push_back(&infoText);

  GameObject& equip = widget(cell, indexed("EquipBtnImage", i), 14, 170, 216, 120);
  im.EquipBtnImage.push_back(&image(equip, im.BtnRed));
  // Equipping is a plain click; it has no hold handlers because repeating it would gain nothing.
  equip.addButton().onClick = [i] {
    if (ItemManager::instance) ItemManager::instance->EquipItem(i);
  };
  GameObject& equipText = widget(equip, indexed("EquipBtnText", i), 8, 0, 200, 112);
  im.EquipBtnText.push_back(&fittedLine(equipText, label(equipText, 38, kText, true), 24));
  // back() is this cell's text only because it was pushed just above; keep the two lines together.
  im.EquipBtnText.back()->outline = 4;

  GameObject& combine = widget(cell, indexed("CombineBtnImage", i), 244, 170, 216, 120);
  im.CombineBtnImage.push_back(&image(combine, im.BtnRed));
  // The member function given here is what separates combining from refining; the hold handlers
  // are otherwise the same.
  holdButton(combine, i, &ItemManager::CombineItem);
  GameObject& combineText = widget(combine, indexed("CombineBtnText", i), 8, 0, 200, 112);
  im.CombineBtnText.push_back(&fittedLine(combineText, label(combineText, 38, kText, true), 24));
  im.CombineBtnText.back()->outline = 4;
}

GameObject& addGrid(GameObject& p, ItemManager& im) {
  GameObject& view = widget(p, "PanelOnOffManager.ItemPanel[0]", 0, kViewTop, kPanelWidth, kViewH);
  GameObject& list = widget(view, "ItemManager.ScrollView", 30, 0, 960, kViewH);
  engine::ScrollView& sv = list.addScrollView();
  // Rounds up, so an odd number of grades still gets a row for its last cell: 28 gives 14 rows,
  // and 27 would too.
  const float rows = static_cast<float>((kGrades + 1) / 2);
  // The last row needs no gap after it, hence the 10 px less: 14 * 310 - 10 = 4330.
  GameObject& content = widget(list, "ItemManager.ScrollView.Content", 0, 0, 960, kCellPitchY * rows - 10);
  sv.content = &content;
  // The scroll view is told the height separately, so it has to be taken from the content after
  // that has been sized.
  sv.contentHeight = content.size.y;
  for (int i = 0; i < kGrades; ++i) addGradeCell(content, im, i);
  // The outer view is returned, not the list, so that switching it off hides the whole grid.
  return view;
}

void addRelicSlot(GameObject& content, ItemManager& im, int j) {
  GameObject& cell = widget(content, indexed("RelicCell", j), 0, kRelicPitchY * static_cast<float>(j), kRelicW, kRelicH);
  flatFrame(cell, kRowArt);
  // Relic 9 alone adds to CriticalRelic, so its glow is entry 0 there, not entry 9. The glow is
  // built before the row's picture and texts, so it lies behind them.
  if (j == 9) {
    // Relic 9 can be drawn once the critical chance is certain: its row glows gold from then on.
    GameObject& glow = widget(cell, "ItemManager.CriticalRelic[0]", 4, 4, kRelicW - 8, kRelicH - 8);
    image(glow, "SlotFrame", Color::hex(0xFFC93C, 0.28f)).sliceInset = 24;
    GameObject& star = widget(glow, "ItemManager.CriticalRelic[0].Star", 118, 2, 48, 48);
    image(star, "ParticleStar", Color::hex(0xFFC93C));
    im.CriticalRelic.push_back(&glow);
    glow.setActive(false);
  }
  GameObject& bg = widget(cell, indexed("RelicBgImage", j), 14, 12, 124, 124);
  // The slot colour is fixed and its image is not handed to the manager, unlike the grade cells'
  // backgrounds.
  image(bg, "SlotFrame", Color::hex(0x8A93AD)).sliceInset = 24;
  GameObject& pic = widget(bg, indexed("RelicImage", j), 10, 10, 104, 104);
  // The sprite name comes from the index, Relic0 to Relic9, so more relics need sprites that
  // follow the same naming.
  engine::Image& picImage = image(pic, "Relic" + std::to_string(j));
  picImage.preserveAspect = true;
  im.RelicImage.push_back(&picImage);

  GameObject& info = widget(cell, indexed("RelicInfoText", j), 160, 8, 540, 90);
  engine::Text& infoText = fitted(label(info, 34, kText, true, engine::HAlign::Left), 22);
  infoText.wrap = true;
  infoText.valign = engine::VAlign::Top;
  im.RelicInfoText.push_back(&infoText);
  GameObject& lv = widget(cell, indexed("RelicLvText", j), 160, 100, 220, 44);
  im.RelicLvText.push_back(&fittedLine(lv, label(lv, 36, kGold, true, engine::HAlign::Left), 24));
  GameObject& num = widget(cell, indexed("RelicNumText", j), 390, 100, 300, 44);
  im.RelicNumText.push_back(&fittedLine(num, label(num, 36, kTextSecondary, true, engine::HAlign::Left), 24));

  GameObject& btn = widget(cell, indexed("RelicRefineBtnImage", j), 716, 14, 230, 120);
  im.RelicRefineBtnImage.push_back(&image(btn, im.BtnRed));
  // Uses the same hold handling as the combine buttons, with the relic's index.
  holdButton(btn, j, &ItemManager::RefineRelicBtn);
  // Two lines, the caption over the chance: small enough that the outlined
  // caption never wraps on its own.
  GameObject& btnText = widget(btn, indexed("RelicRefineBtnText", j), 6, 2, 218, 108);
  engine::Text& t = fitted(label(btnText, 30, kText, true), 20);
  t.wrap = true;
  t.outline = 4;
  im.RelicRefineBtnText.push_back(&t);
}

GameObject& addRelics(GameObject& p, ItemManager& im) {
  GameObject& view = widget(p, "PanelOnOffManager.ItemPanel[1]", 0, kViewTop, kPanelWidth, kViewH);
  GameObject& info = widget(view, "ItemManager.RefineInfoText", 40, 0, 940, kRelicTop - 8);
  engine::Text& infoText = fitted(label(info, 28, kTextSecondary, false), 20);
  infoText.wrap = true;
  im.RefineInfoText = &infoText;
  // Ten rows do not fit under the explanation: they scroll.
  GameObject& list = widget(view, "ItemManager.RelicScrollView", 30, kRelicTop, kRelicW, kViewH - kRelicTop);
  engine::ScrollView& sv = list.addScrollView();
  // Ten rows of pitch 156 without the last 8 px gap make 1552, so about 924 px lie outside the
  // visible 628.
  GameObject& content = widget(list, "ItemManager.RelicScrollView.Content", 0, 0, kRelicW, kRelicPitchY * kRelics - 8);
  sv.content = &content;
  sv.contentHeight = content.size.y;
  for (int j = 0; j < kRelics; ++j) addRelicSlot(content, im, j);
  return view;
}

}  // namespace

void addItemPanel(engine::Game& game, PanelOnOffManager& pm) {
  ItemManager* imp = ItemManager::instance;
  // Without an ItemManager nothing is built, not even the empty panel, so the manager must be
  // created before this call.
  if (!imp) return;
  ItemManager& im = *imp;
  GameObject& p = panel(game, pm, PanelOnOffManager::kItem, "PanelOnOffManager.Panel[3]", 3);
  addTabs(p, im);
  GameObject& grid = addGrid(p, im);
  GameObject& relics = addRelics(p, im);
  // Both managers get the same two views in the same order, grid at 0 and relics at 1, matching
  // the widget names. Changing the order in one place only would make them switch different views.
  im.ItemPanel = {&grid, &relics};
  pm.ItemPanel = {&grid, &relics};
  grid.setActive(false);
  relics.setActive(false);

  // Combines everything the tab can (in the relic tab: refines every spare copy).
  GameObject& all = widget(p, "ItemManager.CombineAllBtn", 290, kViewTop + kViewH + 10, 440, 120);
  image(all, im.BtnGreen);
  all.addButton().onClick = [] {
    if (ItemManager::instance) ItemManager::instance->CombineAllBtn();
  };
  GameObject& arrows = widget(all, "ItemManager.CombineAllBtn.Icon", 18, 16, 88, 88);
  image(arrows, "IconArrow").preserveAspect = true;
  GameObject& caption = widget(all, "ItemManager.CombineAllBtn.Text", 110, 0, 316, 112);
  engine::Text& allText = fittedLine(caption, label(caption, 44, kText, true), 26);
  allText.outline = 4;

  // Kept so that the caption can be changed later; no text is set for it here.
  im.CombineAllBtnText = &allText;
  // A new language: every slot is formatted again.
  if (LanguageManager* lm = LanguageManager::languageManager)
    lm->mainRedraw.push_back([] {
      // Captures nothing and finds the manager at redraw time, so it does no harm once the manager
      // is gone.
      if (ItemManager::instance) ItemManager::instance->invalidatePanel();
    });
}

}  // namespace scenes
