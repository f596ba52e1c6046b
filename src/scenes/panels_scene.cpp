#include "scenes/panels_scene.h"

#include <algorithm>
#include <vector>

#include "localization/language_manager.h"
#include "presentation/panel_on_off_manager.h"
#include "presentation/ui_manager.h"

namespace scenes::panelkit {

using engine::Color;
using engine::GameObject;

void fitWidth(GameObject& o, float minSize) {
  if (!o.text) return;
  o.text->fitToBox = true;
  o.text->minFontSize = minSize;
}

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
  t.fitToBox = true;
  t.fontSize = fontSize;
  t.color = color;
  t.bold = bold;
  t.align = align;
  return t;
}

namespace {

// The corner bands of stretchable art are this tall on the canvas.
constexpr float kFrameInset = 32;

// One of the art's corner bands: the whole art clipped to its top or bottom.
engine::Image& frameBand(GameObject& o, const char* sprite, bool top, float inset, int layer) {
  GameObject& band = widget(o, o.name + (top ? ".Top" : ".Bottom") + (layer ? std::to_string(layer) : ""), 0, 0,
                            o.size.x, o.size.y);
  engine::Image& img = image(band, sprite);
  img.sliceInset = inset;
  img.fillMethod = engine::FillMethod::Vertical;
  img.fillOrigin = top ? 1 : 0;
  img.fillAmount = std::min(0.5f, inset / std::max(1.0f, o.size.y));
  return img;
}

}  // namespace

void flatFrame(GameObject& o, const FrameArt& art, bool takesTaps, Color tint) {
  engine::Image& self = image(o, "", Color::clear());
  self.raycastTarget = takesTaps;
  auto tinted = [&tint](Color c) { return Color{c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a}; };
  const float w = o.size.x, h = o.size.y, middle = std::max(0.0f, h - 2 * kFrameInset);
  frameBand(o, art.sprite, true, kFrameInset, 0).color = tint;
  frameBand(o, art.sprite, false, kFrameInset, 0).color = tint;
  image(widget(o, o.name + ".Body", art.edgeWidth, kFrameInset, w - 2 * art.edgeWidth, middle), "", tinted(art.body));
  image(widget(o, o.name + ".EdgeL", 0, kFrameInset, art.edgeWidth, middle), "", tinted(art.edge));
  image(widget(o, o.name + ".EdgeR", w - art.edgeWidth, kFrameInset, art.edgeWidth, middle), "", tinted(art.edge));
}

engine::Text& lockCaption(GameObject& cover, const std::string& iconName, const std::string& captionName, float iconX,
                          float captionX, float rightPad, float fontSize) {
  const float w = cover.size.x, h = cover.size.y;
  GameObject& icon = widget(cover, iconName, iconX, (h - 96) / 2, 96, 96);
  image(icon, "LockIcon").preserveAspect = true;
  GameObject& caption = widget(cover, captionName, captionX, 10, w - captionX - rightPad, h - 20);
  engine::Text& t = label(caption, fontSize, kText, true, engine::HAlign::Left);
  t.wrap = true;
  t.outline = 4;
  return t;
}

void lockCover(GameObject& o) {
  // The row's own art darkened, every pixel opaque: nothing of the row under
  // it shows through, whatever its language writes there.
  flatFrame(o, kRowArt, true, Color::hex(0x4F5158));
}

GameObject& panel(engine::Game& game, PanelOnOffManager& pm, int index, const std::string& name, int titleText) {
  // Panels sit between the backdrop and the close button, so the button is drawn over them.
  GameObject* holder = game.find("PanelOnOffManager.Panels");
  GameObject& p = widget(holder ? *holder : *game.canvas(), name, kPanelLeft, kPanelTop, kPanelWidth,
                         kPanelBottom - kPanelTop);
  // The frame takes the taps that miss the panel's buttons, so nothing under it fires.
  flatFrame(p, kPanelArt, true);
  GameObject& title = widget(p, name + ".Title", 60, 16, kPanelWidth - 220, 80);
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
    fitWidth(caption, 24);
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

  // The backdrop takes the play area's taps while a panel is open; it dims
  // only the margins round the panel, as the panel hides the rest.
  const float top = kPanelTop - 10, height = kBarTop - top;
  GameObject& backdrop = widget(canvas, "PanelOnOffManager.PanelImage", 0, top, engine::kCanvasWidth, height);
  image(backdrop, "", Color::clear()).raycastTarget = true;
  const Color dim = Color::hex(0x070B18, 0.72f);
  const float right = kPanelLeft + kPanelWidth, below = kPanelBottom - top;
  image(widget(backdrop, "PanelOnOffManager.PanelImage.Left", 0, 0, kPanelLeft, height), "", dim);
  image(widget(backdrop, "PanelOnOffManager.PanelImage.Right", right, 0, engine::kCanvasWidth - right, height), "", dim);
  image(widget(backdrop, "PanelOnOffManager.PanelImage.Top", kPanelLeft, 0, kPanelWidth, kPanelTop - top), "", dim);
  image(widget(backdrop, "PanelOnOffManager.PanelImage.Bottom", kPanelLeft, below, kPanelWidth, height - below), "",
        dim);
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
