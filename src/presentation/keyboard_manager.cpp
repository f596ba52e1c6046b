/*
 * Turns keys into the taps they stand for and closes open panels for the back key, which
 * GameManager reaches through the callback set in start(). Number keys and Enter go through
 * tapIfReachable_(), which queues a tap at the widget's centre; Space calls ClickScreen directly
 * once a hit test finds the tap area.
 */
#include "presentation/keyboard_manager.h"

#include "core/game_manager.h"
#include "engine/game.h"
#include "engine/game_object.h"
#include "localization/option_manager.h"
#include "presentation/comfort_manager.h"
#include "presentation/panel_on_off_manager.h"
#include "training/click_screen.h"

void KeyboardManager::start() {
  tapArea_ = game().find("TapArea");
  if (GameManager* gm = GameManager::instance) gm->closeOpenPanel = [] {
    return KeyboardManager::instance && KeyboardManager::instance->CloseOpenPanel();
  };
}

bool KeyboardManager::reachable_(engine::GameObject& w) const {
  // A widget covered at its centre fails here, since the hit test then returns whatever lies on
  // top.
  return w.activeInHierarchy() && game().hitTest(w.canvasRect().center()) == &w;
}

bool KeyboardManager::tapIfReachable_(const std::string& name) {
  engine::GameObject* w = game().findWidget(name);
  if (!w || !reachable_(*w)) return false;
  game().tapAt(w->canvasRect().center());  // taken next frame, like a tap
  return true;
}

void KeyboardManager::update() {
  const engine::Input& in = input();
  if (game().focusedField()) return;  // typing a coupon code
  // In test mode the developer keys' Space is this same tap: once a frame either way.
  const bool developerSpace = GameManager::instance && GameManager::instance->isTest;
  if (!developerSpace && in.getKey("space") && tapArea_ && ClickScreen::instance) {
    // Stops at the first point that hits, so a frame gives at most one ScreenClick() even when
    // both points are free.
    for (engine::Vec2 p : kTapPoints) {
      if (game().hitTest(p) == tapArea_) {
        ClickScreen::instance->ScreenClick();
        break;
      }
    }
  }
  // Key names start at 1 and buttons at 0: key "3" taps BottomBtn[2].
  for (int i = 0; i < kPanelKeys; ++i)
    if (in.getKeyDown(std::to_string(i + 1))) tapIfReachable_("PanelOnOffManager.BottomBtn[" + std::to_string(i) + "]");
  if (in.getKeyDown("return")) {
    for (const std::string& name : mainButtons)
      if (tapIfReachable_(name)) break;
  }
}

bool KeyboardManager::CloseOpenPanel() {
  // The first thing found open ends the call, so whatever else is open waits for the next press.
  if (ComfortManager* cm = ComfortManager::instance; cm && cm->closeTopmost()) return true;
  if (OptionManager* om = OptionManager::instance; om && om->isShown()) {
    om->OptionPanelOnOff();
    return true;
  }
  PanelOnOffManager* pm = PanelOnOffManager::instance;
  if (!pm) return false;
  bool open = false;
  for (int i = 0; i < PanelOnOffManager::kPanelCount; ++i) open = open || pm->isShown(i);
  for (engine::GameObject* p : pm->ItemPanel) open = open || (p && p->activeSelf());
  if (!open) return false;
  pm->AllPanelOff();
  return true;
}
