/*
 * Builds the exit question as a dimmed full-screen layer holding a box with quit and cancel
 * buttons. The two buttons call ExitPanelManager through its instance pointer when pressed, and
 * the manager receives the layer and the three labels. The labels are given no words here.
 */
#include "scenes/exit_panel_scene.h"

#include "presentation/exit_panel.h"
#include "scenes/panels_scene.h"

namespace scenes {

using namespace panelkit;
using engine::Color;
using engine::GameObject;

ExitPanelManager& addExitPanel(engine::Game& game) {
  ExitPanelManager& ep = game.createObject("ExitPanelManager").addBehaviour<ExitPanelManager>();

  // Full screen, so that nothing under the question can be pressed.
  GameObject& root = widget(*game.canvas(), "OptionManager.ExitPanel", 0, 0, engine::kCanvasWidth,
                            engine::kCanvasHeight);
  image(root, "", Color::hex(0x070B18, 0.72f)).raycastTarget = true;
  ep.ExitPanel = &root;

  GameObject& box = widget(root, "OptionManager.ExitPanel.Frame", 110, 700, 860, 500);
  flatFrame(box, kPanelArt, true);
  GameObject& question = widget(box, "OptionManager.ExitText[0]", 40, 50, 780, 200);
  engine::Text& q = label(question, 56, kText, true);
  q.wrap = true;
  // ExitText is filled by position and must keep this order: question at 0, quit at 1, cancel at
  // 2, as in the widget names.
  ep.ExitText.push_back(&q);

  GameObject& quit = widget(box, "OptionManager.ExitBtn", 50, 300, 360, 140);
  image(quit, "BtnRed");
  quit.addButton().onClick = [] {
    if (ExitPanelManager::instance) ExitPanelManager::instance->ExitBtn();
  };
  GameObject& quitCaption = widget(quit, "OptionManager.ExitText[1]", 10, 0, 340, 130);
  engine::Text& qt = label(quitCaption, 48, kText, true);
  qt.outline = 4;
  ep.ExitText.push_back(&qt);

  GameObject& cancel = widget(box, "OptionManager.CancleExit", 450, 300, 360, 140);
  image(cancel, "BtnWhite");
  cancel.addButton().onClick = [] {
    if (ExitPanelManager::instance) ExitPanelManager::instance->CancleExit();
  };
  GameObject& cancelCaption = widget(cancel, "OptionManager.ExitText[2]", 10, 0, 340, 130);
  ep.ExitText.push_back(&label(cancelCaption, 48, kTextOnLight, true));

  // Hides the whole question at once, since the box and its buttons are children of the root.
  root.setActive(false);
  return ep;
}

}  // namespace scenes
