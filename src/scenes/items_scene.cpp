/*
 * Builds the item panel and then the gacha panel, and holds the helpers that shrink labels to fit
 * and stack an item icon's layers in a box.
 */
#include "scenes/items_scene.h"

#include "presentation/panel_on_off_manager.h"
#include "scenes/gacha_panel_scene.h"
#include "scenes/item_panel_scene.h"
#include "scenes/panels_scene.h"

namespace scenes {

using namespace panelkit;

engine::Text& fitted(engine::Text& t, float minSize) {
  t.fitToBox = true;
  t.minFontSize = minSize;
  return t;
}

engine::Text& fittedLine(engine::GameObject& o, engine::Text& t, float minSize) {
  fitWidth(o, minSize);
  return fitted(t, minSize);
}

ItemIcon addItemIcon(engine::GameObject& box, const std::string& name) {
  ItemIcon icon;
  const float w = box.size.x, h = box.size.y;
  auto layer = [&](const std::string& part) -> engine::Image& {
    engine::Image& img = image(widget(box, name + part, 0, 0, w, h), "");
    img.preserveAspect = true;
    return img;
  };
  icon.head = &layer(".Head");
  icon.head->sprite = "ItemHeadBase";
  icon.picture = &layer("");
  icon.band = &layer(".Band");
  const float star = std::min(w, h) * 0.24f;
  for (int s = 0; s < 3; ++s) {
    // Stars run left to right and end 2 short of the box's right edge. In a 100 x 100 box a star
    // is 24 wide, so they start at 26, 50 and 74.
    engine::GameObject& o = widget(box, name + ".Star" + std::to_string(s), w - star * (3 - s) - 2, 2, star, star);
    icon.stars[s] = &image(o, "ParticleStar");
  }
  return icon;
}

void addItems(engine::Game& game, PanelOnOffManager& pm) {
  addItemPanel(game, pm);
  addGachaPanel(game, pm);
}

}  // namespace scenes
