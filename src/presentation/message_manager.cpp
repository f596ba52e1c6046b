#include "presentation/message_manager.h"

// The full message table lands with the HUD; until then the pop-up replays
// with its text in white.
void MessageManager::MessageOn(int messageKind) {
  lastKind = messageKind;
  ++shownCount;
  if (MessageText) MessageText->color = engine::Color::white();
  if (Message) Message->setTrigger("MessageOn");
}
