#include "scenes/panels_scene.h"

#include "localization/language_manager.h"
#include "presentation/panel_on_off_manager.h"
#include "presentation/ui_manager.h"

namespace scenes::panelkit {

using engine::Color;
using engine::GameObject;

GameObject& widget(GameObject& parent, const std::string& name, float x, float y, float w, float h) {
  GameObject& o = parent.createChild(name);
  o.localPosition = {x, y};
  o.size = {w, h};
  return o;
}

engine::Image& image(GameObject& o, const std::string& sprite, Color color) {
  engine::Image& img = o.addImage();
  img.sprite = sprite;
  img.color = color;
  return img;
}

engine::Text& label(GameObject& o, float fontSize, Color color, bool bold, engine::HAlign align) {
  engine::Text& t = o.addText();
  t.fontSize = fontSize;
  t.color = color;
  t.bold = bold;
  t.align = align;
  return t;
}

GameObject& panel(engine::Game& game, PanelOnOffManager& pm, int index, const std::string& name, int titleText) {
  // Panels sit between the backdrop and the close button, so the button is drawn over them.
  GameObject* holder = game.find("PanelOnOffManager.Panels");
  GameObject& p = widget(holder ? *holder : *game.canvas(), name, kPanelLeft, kPanelTop, kPanelWidth,
                         kPanelBottom - kPanelTop);
  // The frame takes the taps that miss the panel's buttons, so nothing under it fires.
  image(p, "PanelFrame").raycastTarget = true;
  GameObject& title = widget(p, name + ".Title", 60, 24, kPanelWidth - 220, 84);
  engine::Text& t = label(title, 56, kGold, true);
  t.outline = 4;
  if (LanguageManager* lm = LanguageManager::languageManager)
    lm->mainRedraw.push_back([&t, titleText] { t.text = LanguageManager::languageManager->text(titleText); });
  if (index >= 0 && index < static_cast<int>(pm.Panel.size())) pm.Panel[index] = &p;
  p.setActive(false);
  return p;
}

}  // namespace scenes::panelkit

namespace scenes {

using namespace panelkit;
using engine::Color;
using engine::GameObject;

namespace {

// The bottom bar: one button per panel that has one, each an icon over its caption.
struct BottomButton {
  const char* icon;
};
constexpr BottomButton kBottomButtons[] = {
    {"IconInfo"}, {"IconUpgrade"}, {"IconDumbbell"}, {"IconItem"}, {"IconGacha"},
};
constexpr int kBottomCount = sizeof(kBottomButtons) / sizeof(kBottomButtons[0]);

void addBottomBar(GameObject& canvas, PanelOnOffManager& pm) {
  GameObject& bar = widget(canvas, "PanelOnOffManager.BottomBar", 0, kBarTop, engine::kCanvasWidth, kBarHeight);
  image(bar, "", Color::hex(0x141B33)).raycastTarget = true;  // taps between buttons go nowhere
  GameObject& edge = widget(bar, "PanelOnOffManager.BottomBar.Edge", 0, 0, engine::kCanvasWidth, 6);
  image(edge, "", Color::hex(0x2C3A63));

  UIManager* ui = UIManager::instance;
  if (ui && ui->BtnText.size() < 6) ui->BtnText.resize(6, nullptr);
  const float slot = engine::kCanvasWidth / kBottomCount;
  for (int i = 0; i < kBottomCount; ++i) {
    const std::string name = "PanelOnOffManager.BottomBtn[" + std::to_string(i) + "]";
    GameObject& b = widget(bar, name, slot * i + (slot - 196) / 2, 20, 196, 210);
    pm.BottomBtn.push_back(&image(b, pm.WhiteImage));
    pm.bottomBtnObjects.push_back(&b);
    b.addButton().onClick = [i] {
      if (PanelOnOffManager::instance) PanelOnOffManager::instance->PanelOnOff(i);
    };
    GameObject& icon = widget(b, name + ".Icon", 43, 14, 110, 110);
    image(icon, kBottomButtons[i].icon).preserveAspect = true;
    // The caption is the HUD's label i (the HUD writes text i on every redraw).
    GameObject& caption = widget(b, "UIManager.BtnText[" + std::to_string(i) + "]", 6, 128, 184, 60);
    engine::Text& t = label(caption, 36, kTextOnLight, true);
    if (ui) ui->BtnText[i] = &t;
  }
}

}  // namespace

PanelOnOffManager& addPanelFrame(engine::Game& game) {
  GameObject& canvas = *game.canvas();
  PanelOnOffManager& pm = game.createObject("PanelOnOffManager").addBehaviour<PanelOnOffManager>();
  if (UIManager* ui = UIManager::instance) {
    pm.WhiteImage = ui->BtnWhite;
    pm.SelectImage = ui->BtnYellow;
  }

  // The backdrop dims the play area and takes its taps while a panel is open.
  GameObject& backdrop = widget(canvas, "PanelOnOffManager.PanelImage", 0, kPanelTop - 10, engine::kCanvasWidth,
                                kPanelBottom - kPanelTop + 10);
  image(backdrop, "PanelBackdrop").raycastTarget = true;
  pm.PanelImage = &backdrop;

  widget(canvas, "PanelOnOffManager.Panels", 0, 0, engine::kCanvasWidth, engine::kCanvasHeight);

  GameObject& close = widget(canvas, "PanelOnOffManager.Xbtn", kPanelLeft + kPanelWidth - 132, kPanelTop + 8, 124, 124);
  image(close, "CloseBtn").preserveAspect = true;
  close.addButton().onClick = [] {
    if (PanelOnOffManager::instance) PanelOnOffManager::instance->AllPanelOff();
  };
  pm.Xbtn = &close;

  addBottomBar(canvas, pm);
  return pm;
}

}  // namespace scenes
