#pragma once
// The one pop-up for short notices: MessageOn(N) sets the text, its colour and
// a sound by the message table, then replays the pop-up animation. There is no
// queue: a new message replaces the one on screen.
#include "engine/behaviour.h"
#include "engine/game_object.h"

class MessagePopup;

class MessageManager : public engine::Behaviour, public engine::SingleInstance<MessageManager> {
 public:
  engine::Animator* Message = nullptr;   // trigger "MessageOn"
  engine::Text* MessageText = nullptr;
  // Places each message clear of the press that raised it and of the open panel's head.
  MessagePopup* popup = nullptr;

  // Colours of the table.
  static constexpr engine::Color kYellow{1, 235 / 255.0f, 4 / 255.0f, 1};
  static constexpr engine::Color kGreen{0, 1, 0, 1};
  static constexpr engine::Color kRed{1, 0, 0, 1};

  void MessageOn(int messageKind);
  void MessageError() {}

  // For tests and the headless runner: the last kind shown and how many were shown.
  int lastKind = 0;
  int shownCount = 0;
};
