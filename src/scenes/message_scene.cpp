#include "scenes/message_scene.h"

#include "presentation/message_manager.h"
#include "presentation/message_popup.h"
#include "scenes/build_kit.h"

namespace scenes {

void addMessagePopup(engine::Game& game) {
  engine::GameObject& canvas = game.createCanvas("MessageCanvas", kMessageCanvasOrder);
  engine::GameObject& root = kit::widget(canvas, "MessageManager.Message", {0, 0, engine::kCanvasWidth, engine::kCanvasHeight});
  engine::Animator& anim = root.addAnimator();
  anim.transition = MessagePopup::transition();
  anim.state = "Hidden";

  // Between the side columns; each message takes the place that hides neither
  // what was just pressed nor an open panel's head (under the HUD by default).
  engine::GameObject& panel = kit::widget(root, "MessagePanel", {180, MessagePopup::kSlotTops[0], 720, 170});
  engine::Image& frame = panel.addImage();
  frame.sprite = "MessageFrame";
  // The frame art is a little translucent: a second layer makes the pop-up
  // opaque, so what it covers does not read through the message.
  engine::Image& layer = kit::image(panel, "MessagePanel.Layer", {0, 0, 720, 170}, "MessageFrame");
  engine::Text& text = kit::label(panel, "MessageManager.MessageText", {30, 14, 660, 142}, {44, true, engine::HAlign::Center, engine::Color::white(), 4});
  text.wrap = true;
  panel.setActive(false);

  MessageManager& mm = root.addBehaviour<MessageManager>();
  mm.Message = &anim;
  mm.MessageText = &text;
  MessagePopup& popup = root.addBehaviour<MessagePopup>();
  popup.anim = &anim;
  popup.panel = &panel;
  popup.frame = &frame;
  popup.layer = &layer;
  popup.text = &text;
  mm.popup = &popup;
}

}  // namespace scenes
