#pragma once
// Widget helpers the reward screens share.
#include <functional>
#include <initializer_list>
#include <string>

#include "engine/game.h"

namespace scenes::reward_kit {

// A label that shrinks to fit its box (amounts and translated texts run long).
struct FitStyle {
  float size;
  engine::Color color;
  bool bold;
  float minSize;
  float outline = 0;
  engine::HAlign align = engine::HAlign::Center;
};
engine::Text& fittedLabel(engine::GameObject& parent, const std::string& name, engine::Rect r, const FitStyle& style);

// The head of a panel that has no title text: its mark, large, in the middle
// of a dark strip that carries the small marks of what the panel gives, half
// of them on each side. The mark is the widget `markName`.
void iconHeader(engine::GameObject& panel, const std::string& markName, const char* mark,
                std::initializer_list<const char*> sideMarks);

// A modal for the reward panels that are not panels of the switcher: a dim
// cover over the whole canvas that takes every tap, with the panel's frame
// inside it at `frame` and a close button at the frame's top right. Returns
// the cover (hidden); its frame is the child named `name` + ".Frame".
engine::GameObject& rewardModal(engine::Game& game, const std::string& name, engine::Rect frame,
                                std::function<void()> onClose);

}  // namespace scenes::reward_kit
