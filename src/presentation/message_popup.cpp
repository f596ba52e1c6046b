#include "presentation/message_popup.h"

#include <algorithm>

std::function<std::string(engine::Animator&)> MessagePopup::transition() {
  return [](engine::Animator& a) -> std::string {
    const bool showing = a.state == "Show" || a.state == "ShowAgain";
    if (a.hasTrigger("MessageOn")) return a.state == "Show" ? "ShowAgain" : "Show";
    if (showing && a.stateTime >= kPopSeconds + kHoldSeconds + kFadeSeconds) return "Hidden";
    return showing ? a.state : "Hidden";
  };
}

float MessagePopup::alphaAt(float t) {
  const float fadeStart = kPopSeconds + kHoldSeconds;
  if (t <= fadeStart) return std::min(1.0f, t / (kPopSeconds * 0.5f) + 0.0f);
  return std::clamp(1 - (t - fadeStart) / kFadeSeconds, 0.0f, 1.0f);
}

float MessagePopup::scaleAt(float t) {
  if (t >= kPopSeconds) return 1;
  // 0.6 -> 1.08 -> 1 over the pop.
  const float u = t / kPopSeconds;
  return u < 0.7f ? 0.6f + (1.08f - 0.6f) * (u / 0.7f) : 1.08f - 0.08f * ((u - 0.7f) / 0.3f);
}

void MessagePopup::update() {
  if (!anim || !panel) return;
  const bool showing = anim->state == "Show" || anim->state == "ShowAgain";
  // The state changes after this step; a new message shows from its first frame.
  const float t = showing ? anim->stateTime : 0;
  const float alpha = showing ? alphaAt(t) : 0;
  panel->setActive(alpha > 0);
  if (!showing) return;
  const float s = scaleAt(t);
  panel->localScale = {s, s};
  if (frame) frame->color.a = alpha;
  if (layer) layer->color.a = alpha;
  if (text) text->color.a = alpha;
}

namespace {
// The open panel's title and first row, which a notice must not hide.
constexpr float kPanelHeadBottom = 600;
// A finger covers this much round the point it pressed.
constexpr float kPressMargin = 60;
}  // namespace

void MessagePopup::placeClearOf(engine::Vec2 press, bool panelOpen) {
  if (!panel) return;
  const float x = panel->localPosition.x, w = panel->size.x, h = panel->size.y;
  const bool pressInColumn = press.x >= x - kPressMargin && press.x < x + w + kPressMargin;
  auto clear = [&](float top) {
    if (panelOpen && top < kPanelHeadBottom) return false;
    return !(pressInColumn && press.y >= top - kPressMargin && press.y < top + h + kPressMargin);
  };
  // Under the HUD when no panel is open, else above the bottom bar; the
  // middle when the press was right there.
  const float order[3] = {panelOpen ? kSlotTops[2] : kSlotTops[0], kSlotTops[1], panelOpen ? kSlotTops[0] : kSlotTops[2]};
  for (float top : order)
    if (clear(top)) {
      panel->localPosition.y = top;
      return;
    }
  panel->localPosition.y = kSlotTops[1];
}
