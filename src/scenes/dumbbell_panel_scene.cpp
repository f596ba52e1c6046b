/*
 * Builds the scrolling dumbbell list and draws each dumbbell's picture from its bar and plates.
 * The panel builder makes the rows in index order and stores their widgets in DumbbellPanel's
 * vectors, so one index finds all parts of a row and is also what the equip button passes on. The
 * icon builder works in the bar art's pixels and scales the result into whatever box it is given.
 */
#include "scenes/dumbbell_panel_scene.h"

#include <algorithm>

#include "dumbbells/dumbbell_manager.h"
#include "dumbbells/dumbbell_panel.h"
#include "presentation/panel_on_off_manager.h"
#include "scenes/panels_scene.h"
#include "training/dumbbell_look.h"

namespace scenes {

using namespace panelkit;
using engine::Color;
using engine::GameObject;

namespace {

constexpr int kRows = 60;
constexpr float kListX = 30, kListTop = kContentTop, kListW = 960, kListH = 1000;
// The pitch leaves 10 between rows: 176 - 166.
constexpr float kRowH = 166, kRowPitch = 176;

// The bar art (560 x 200) with its grip at the centre.
constexpr float kBarW = 560, kBarH = 200, kGripX = 280;

std::string indexed(const char* field, int i) {
  return std::string("DumbbellManager.") + field + "[" + std::to_string(i) + "]";
}

}  // namespace

void buildDumbbellIcon(GameObject& icon, int index) {
  // An index outside the table takes the nearest end: -1 becomes 0 and 60 becomes 59.
  index = std::clamp(index, 0, kRows - 1);
  // The held dumbbell's shape; the icon also grows with the index, from three
  // quarters of its box to the whole box, so a heavier row looks heavier.
  const DumbbellShape shape = dumbbellShape(index);
  const float grow = 0.75f + 0.25f * static_cast<float>(index) / (kRows - 1);
  // The smaller ratio fits the bar art without stretching it. In the list's 244 x 110 icon that is
  // 244 / 560 = 0.436, since 110 / 200 is 0.55; index 0 takes three quarters of it, 0.327, so its
  // bar is 183 wide and starts 30.5 from the left.
  const float s = std::min(icon.size.x / kBarW, icon.size.y / kBarH) * grow;
  const float ox = (icon.size.x - kBarW * s) / 2, oy = (icon.size.y - kBarH * s) / 2;
  GameObject& bar = widget(icon, icon.name + ".Bar", ox, oy, kBarW * s, kBarH * s);
  image(bar, "DumbbellBar");
  for (int j = 0; j < shape.platesPerSide; ++j) {
    const PlateSize& plate = shape.plates[j];
    const float offset = plateOffsetPx(shape, j);
    // Centres the plate on the bar's height: a plate 120 px high would start (200 - 120) / 2 = 40
    // art pixels below the bar's top, times the scale.
    const float py = oy + (kBarH - plate.heightPx) / 2 * s;
    for (int side : {-1, 1}) {
      // Mirrors the plate about the grip: an offset of 100 puts the centres at 180 and 380 in the
      // art.
      const float cx = kGripX + side * offset;
      GameObject& p = widget(icon, icon.name + (side < 0 ? ".PlateL" : ".PlateR") + std::to_string(j),
                             ox + (cx - plate.widthPx / 2) * s, py, plate.widthPx * s, plate.heightPx * s);
      image(p, plate.sprite, shape.plateColor);
    }
  }
}

DumbbellPanel& addDumbbellPanel(engine::Game& game, PanelOnOffManager& pm) {
  GameObject& p = panel(game, pm, PanelOnOffManager::kDumbbell, "PanelOnOffManager.Panel[2]", 2);
  DumbbellPanel& dp = game.createObject("DumbbellPanel").addBehaviour<DumbbellPanel>();

  // Sixty rows do not fit the canvas: they scroll.
  GameObject& list = widget(p, "DumbbellManager.ScrollView", kListX, kListTop, kListW, kListH);
  engine::ScrollView& sv = list.addScrollView();
  // The last row needs no gap below it, hence the 10 taken off: 176 * 60 - 10 = 10550, seen
  // through a window 1000 high. The scroll view takes its content height from this size.
  GameObject& content = widget(list, "DumbbellManager.ScrollView.Content", 0, 0, kListW, kRowPitch * kRows - 10);
  sv.content = &content;
  sv.contentHeight = content.size.y;
  dp.ScrollView = &list;

  // Each pass must add exactly one entry to every vector it fills, or later rows would no longer
  // match their index.
  for (int i = 0; i < kRows; ++i) {
    GameObject& row = widget(content, indexed("DumbbellFrame", i), 0, kRowPitch * i, kListW, kRowH);
    flatFrame(row, kRowArt);
    dp.DumbbellFrame.push_back(&row);

    GameObject& box = widget(row, indexed("IconBox", i), 14, 14, 252, 138);
    image(box, "PanelInner");
    GameObject& icon = widget(box, indexed("DumbbellImage", i), 4, 14, 244, 110);
    buildDumbbellIcon(icon, i);
    dp.DumbbellImage.push_back(&icon);

    GameObject& kg = widget(row, indexed("HpInfoText", i), 286, 8, 420, 58);
    dp.HpInfoText.push_back(&label(kg, 46, kText, true, engine::HAlign::Left));
    fitWidth(kg, 30);

    GameObject& goldIcon = widget(row, indexed("GoldIcon", i), 286, 70, 44, 44);
    image(goldIcon, "IconGold").preserveAspect = true;
    GameObject& gold = widget(row, indexed("GoldInfoText", i), 340, 66, 370, 50);
    dp.GoldInfoText.push_back(&label(gold, 38, kGold, true, engine::HAlign::Left));
    fitWidth(gold, 26);

    GameObject& expIcon = widget(row, indexed("ExpIcon", i), 286, 114, 44, 44);
    image(expIcon, "IconExp").preserveAspect = true;
    GameObject& exp = widget(row, indexed("ExpInfoText", i), 340, 110, 370, 50);
    dp.ExpInfoText.push_back(&label(exp, 38, kExp, true, engine::HAlign::Left));
    fitWidth(exp, 26);

    GameObject& equip = widget(row, indexed("EquipBtnImage", i), 716, (kRowH - 124) / 2, 224, 124);
    dp.EquipBtnImage.push_back(&image(equip, dp.BtnWhite));
    equip.addButton().onClick = [i] {
      if (DumbbellPanel::instance) DumbbellPanel::instance->EquipDumbbellBtn(i);
    };
    GameObject& equipCaption = widget(equip, indexed("EquipBtnText", i), 8, 0, 208, 116);
    dp.EquipBtnText.push_back(&label(equipCaption, 40, kTextOnLight, true));
    fitWidth(equipCaption, 26);

    // Over a dumbbell not won yet; it takes the tap so the equip button under it never fires.
    GameObject& lock = widget(row, indexed("LockFrame", i), 0, 0, kListW, kRowH);
    // Made after the row's other widgets so that it lies over them. Nothing here hides it, so each
    // row starts with its lock in place.
    lockCover(lock);
    dp.LockText.push_back(&lockCaption(lock, indexed("LockIcon", i), indexed("LockText", i), 36, 156, 34, 38));
    dp.LockFrame.push_back(&lock);
  }
  return dp;
}

}  // namespace scenes
