/*
 * Builds the shared pieces of the reward screens from panelkit widgets: a label that shrinks to
 * its box, a strip of icons in place of a title, and a hidden modal with a frame and a close
 * button. Each call creates its objects under the given parent or the canvas and keeps no state of
 * its own, so callers work through the returned references or the widget names.
 */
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

void iconHeader(GameObject& panel, const std::string& markName, const char* mark,
                std::initializer_list<const char*> sideMarks) {
  constexpr float kSide = 60, kSidePitch = 84, kMark = 108, kGap = 150, kStripY = 22, kStripH = 72;
  const int n = static_cast<int>(sideMarks.size());
  // An even count keeps the gap centred under the mark. With four side marks stripW is 4 * 84 +
  // 150 + 24 = 510, and x comes to 24, 108, 342 and 426, which leaves 24 px at both ends.
  const float stripW = n * kSidePitch + kGap + 24, x0 = (panel.size.x - stripW) / 2;
  GameObject& strip = widget(panel, markName + ".Strip", x0, kStripY, stripW, kStripH);
  image(strip, "PanelInner").sliceInset = 24;
  int k = 0;
  for (const char* side : sideMarks) {
    // The left half ends at the gap the mark sits in; the right half starts after it.
    const float x = 12 + (kSidePitch - kSide) / 2 + kSidePitch * k + (k >= n / 2 ? kGap : 0);
    image(widget(strip, markName + ".Side" + std::to_string(k), x, (kStripH - kSide) / 2, kSide, kSide), side)
        .preserveAspect = true;
    ++k;
  }
  image(widget(panel, markName, (panel.size.x - kGap) / 2, kStripY + (kStripH - kMark) / 2, kGap, kMark), mark)
      .preserveAspect = true;
}

GameObject& rewardModal(engine::Game& game, const std::string& name, engine::Rect frame, std::function<void()> onClose) {
  GameObject& modal = widget(*game.canvas(), name, 0, 0, engine::kCanvasWidth, engine::kCanvasHeight);
  image(modal, "", engine::Color::hex(0x070B18, 0.72f)).raycastTarget = true;
  GameObject& box = widget(modal, name + ".Frame", frame.x, frame.y, frame.w, frame.h);
  flatFrame(box, kPanelArt, true);
  GameObject& close = widget(box, name + ".CloseBtn", frame.w - 132, 8, 124, 124);
  image(close, "CloseBtn").preserveAspect = true;
  // The button runs only onClose, so hiding the modal is up to that callback.
  close.addButton().onClick = std::move(onClose);
  modal.setActive(false);
  return modal;
}

}  // namespace scenes::reward_kit
