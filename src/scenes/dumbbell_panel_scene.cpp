#include "scenes/dumbbell_panel_scene.h"

#include <algorithm>

#include "dumbbells/dumbbell_manager.h"
#include "dumbbells/dumbbell_panel.h"
#include "presentation/panel_on_off_manager.h"
#include "scenes/panels_scene.h"

namespace scenes {

using namespace panelkit;
using engine::Color;
using engine::GameObject;

namespace {

constexpr int kRows = 60;
constexpr float kListX = 30, kListTop = 116, kListW = 960, kListH = 1030;
constexpr float kRowH = 166, kRowPitch = 176;

// The bar art (560 x 200): plates sit between a collar and an end cap.
constexpr float kBarW = 560, kBarH = 200, kLeftCollar = 190, kRightCollar = 370;
struct PlateArt {
  const char* sprite;
  float w, h;
};
constexpr PlateArt kPlates[4] = {{"Plate1", 36, 112}, {"Plate2", 42, 140}, {"Plate3", 48, 168}, {"Plate4", 54, 196}};
// Plate colours, from plain iron up to the heaviest.
constexpr Color kPlateColors[5] = {Color::hex(0xAEB5C6), Color::hex(0x3CCB6C), Color::hex(0x3D8BFF),
                                   Color::hex(0xB070FF), Color::hex(0xFFC93C)};

std::string indexed(const char* field, int i) {
  return std::string("DumbbellManager.") + field + "[" + std::to_string(i) + "]";
}

}  // namespace

void buildDumbbellIcon(GameObject& icon, int index) {
  index = std::clamp(index, 0, kRows - 1);
  // 15 dumbbells per plate size; within a size, 1 to 3 plates a side, each in five colours.
  const PlateArt& plate = kPlates[index / 15];
  const int count = 1 + (index % 15) / 5;
  const Color color = kPlateColors[index % 5];

  const float s = std::min(icon.size.x / kBarW, icon.size.y / kBarH);
  const float ox = (icon.size.x - kBarW * s) / 2, oy = (icon.size.y - kBarH * s) / 2;
  GameObject& bar = widget(icon, icon.name + ".Bar", ox, oy, kBarW * s, kBarH * s);
  image(bar, "DumbbellBar");
  const float py = oy + (kBarH - plate.h) / 2 * s;
  for (int j = 0; j < count; ++j) {
    GameObject& left = widget(icon, icon.name + ".PlateL" + std::to_string(j),
                              ox + (kLeftCollar - plate.w * (j + 1)) * s, py, plate.w * s, plate.h * s);
    image(left, plate.sprite, color);
    GameObject& right = widget(icon, icon.name + ".PlateR" + std::to_string(j),
                               ox + (kRightCollar + plate.w * j) * s, py, plate.w * s, plate.h * s);
    image(right, plate.sprite, color);
  }
}

DumbbellPanel& addDumbbellPanel(engine::Game& game, PanelOnOffManager& pm) {
  GameObject& p = panel(game, pm, PanelOnOffManager::kDumbbell, "PanelOnOffManager.Panel[2]", 2);
  DumbbellPanel& dp = game.createObject("DumbbellPanel").addBehaviour<DumbbellPanel>();

  // Sixty rows do not fit the canvas: they scroll.
  GameObject& list = widget(p, "DumbbellManager.ScrollView", kListX, kListTop, kListW, kListH);
  engine::ScrollView& sv = list.addScrollView();
  GameObject& content = widget(list, "DumbbellManager.ScrollView.Content", 0, 0, kListW, kRowPitch * kRows - 10);
  sv.content = &content;
  sv.contentHeight = content.size.y;
  dp.ScrollView = &list;

  for (int i = 0; i < kRows; ++i) {
    GameObject& row = widget(content, indexed("DumbbellFrame", i), 0, kRowPitch * i, kListW, kRowH);
    image(row, "RowFrame");
    dp.DumbbellFrame.push_back(&row);

    GameObject& box = widget(row, indexed("IconBox", i), 16, 16, 240, 134);
    image(box, "PanelInner");
    GameObject& icon = widget(box, indexed("DumbbellImage", i), 10, 22, 220, 90);
    buildDumbbellIcon(icon, i);
    dp.DumbbellImage.push_back(&icon);

    GameObject& kg = widget(row, indexed("HpInfoText", i), 276, 8, 420, 58);
    dp.HpInfoText.push_back(&label(kg, 46, kText, true, engine::HAlign::Left));

    GameObject& goldIcon = widget(row, indexed("GoldIcon", i), 276, 70, 44, 44);
    image(goldIcon, "IconGold").preserveAspect = true;
    GameObject& gold = widget(row, indexed("GoldInfoText", i), 330, 66, 370, 50);
    dp.GoldInfoText.push_back(&label(gold, 38, kGold, true, engine::HAlign::Left));

    GameObject& expIcon = widget(row, indexed("ExpIcon", i), 276, 114, 44, 44);
    image(expIcon, "IconExp").preserveAspect = true;
    GameObject& exp = widget(row, indexed("ExpInfoText", i), 330, 110, 370, 50);
    dp.ExpInfoText.push_back(&label(exp, 38, kExp, true, engine::HAlign::Left));

    GameObject& equip = widget(row, indexed("EquipBtnImage", i), 716, (kRowH - 124) / 2, 224, 124);
    dp.EquipBtnImage.push_back(&image(equip, dp.BtnWhite));
    equip.addButton().onClick = [i] {
      if (DumbbellPanel::instance) DumbbellPanel::instance->EquipDumbbellBtn(i);
    };
    GameObject& equipCaption = widget(equip, indexed("EquipBtnText", i), 8, 0, 208, 116);
    dp.EquipBtnText.push_back(&label(equipCaption, 40, kTextOnLight, true));

    // Over a dumbbell not won yet; it takes the tap so the equip button under it never fires.
    GameObject& lock = widget(row, indexed("LockFrame", i), 0, 0, kListW, kRowH);
    image(lock, "LockOverlay").raycastTarget = true;
    GameObject& lockIcon = widget(lock, indexed("LockIcon", i), 36, (kRowH - 96) / 2, 96, 96);
    image(lockIcon, "LockIcon").preserveAspect = true;
    GameObject& lockCaption = widget(lock, indexed("LockText", i), 156, 10, kListW - 190, kRowH - 20);
    engine::Text& lt = label(lockCaption, 38, kText, true, engine::HAlign::Left);
    lt.wrap = true;
    lt.outline = 4;
    dp.LockText.push_back(&lt);
    dp.LockFrame.push_back(&lock);
  }
  return dp;
}

}  // namespace scenes
