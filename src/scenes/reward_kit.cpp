#include "scenes/reward_kit.h"

#include "scenes/panels_scene.h"

namespace scenes::reward_kit {

using namespace panelkit;
using engine::GameObject;

engine::Text& fittedLabel(GameObject& parent, const std::string& name, engine::Rect r, const FitStyle& style) {
  engine::Text& t = label(widget(parent, name, r.x, r.y, r.w, r.h), style.size, style.color, style.bold, style.align);
  t.outline = style.outline;
  t.fitToBox = true;
  t.minFontSize = style.minSize;
  return t;
}

GameObject& rewardModal(engine::Game& game, const std::string& name, engine::Rect frame, std::function<void()> onClose) {
  GameObject& modal = widget(*game.canvas(), name, 0, 0, engine::kCanvasWidth, engine::kCanvasHeight);
  image(modal, "", engine::Color::hex(0x070B18, 0.72f)).raycastTarget = true;
  GameObject& box = widget(modal, name + ".Frame", frame.x, frame.y, frame.w, frame.h);
  flatFrame(box, kPanelArt, true);
  GameObject& close = widget(box, name + ".CloseBtn", frame.w - 132, 8, 124, 124);
  image(close, "CloseBtn").preserveAspect = true;
  close.addButton().onClick = std::move(onClose);
  modal.setActive(false);
  return modal;
}

}  // namespace scenes::reward_kit
