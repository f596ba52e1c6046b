/*
 * Lays out the player info panel and hands each label and image that changes to MyInfoManager,
 * which is created here before the widgets. Its lists are filled with push_back in loop order, so
 * an index in a list is also the index in the widget's name. Fixed captions do not go to the
 * manager; they are rewritten through the language manager's redraw list.
 */
#include "scenes/my_info_panel_scene.h"

#include "items/item_manager.h"
#include "localization/language_manager.h"
#include "presentation/my_info_manager.h"
#include "presentation/panel_on_off_manager.h"
#include "scenes/panels_scene.h"

namespace scenes {

using namespace panelkit;
using engine::Color;
using engine::GameObject;

namespace {

// Text numbers in the language table, looked up on each redraw.
constexpr int kHairCaption = 40, kCostumeCaption = 41, kRelicCaption = 42, kMaxCaption = 216;
constexpr int kRelics = 10;

std::string indexed(const char* field, int i) {
  return std::string("MyInfoManager.") + field + "[" + std::to_string(i) + "]";
}

// A label whose text is text n of the current language, rewritten on every redraw.
engine::Text& caption(engine::Text& t, int n) {
  // The stored callback keeps a reference to the label, so the label must live as long as the
  // redraw list may run. Nothing is written here: the text appears with the next redraw, and
  // without a language manager the caption is never registered.
  if (LanguageManager* lm = LanguageManager::languageManager)
    lm->mainRedraw.push_back([&t, n] { t.text = LanguageManager::languageManager->text(n); });
  return t;
}

// Item pictures by grade: one shape family per four grades, drawn light so the
// grade colour behind them shows through the outline.
void giveItemPictures(ItemManager& im) {
  // Integer division makes the families: grades 0 to 3 give 1, grade 4 gives 2 and grade 27 gives
  // 7, so the art needs names from "Hair1" to "Hair7".
  auto family = [](const char* base, int grade) { return std::string(base) + std::to_string(grade / 4 + 1); };
  // Each list is filled only when empty, so one set earlier is kept as it is, whatever its length.
  if (im.HairSprite.empty())
    for (int g = 0; g < 28; ++g) im.HairSprite.push_back(family("Hair", g));
  if (im.CostumeSprite.empty())
    for (int g = 0; g < 28; ++g) im.CostumeSprite.push_back(family("CostumeTop", g));
  if (im.ShoseSprite.empty())
    for (int g = 0; g < 28; ++g) im.ShoseSprite.push_back(family("Shoes", g));
  if (im.RelicSprite.empty())
    for (int i = 0; i < kRelics; ++i) im.RelicSprite.push_back("Relic" + std::to_string(i));
}

}  // namespace

MyInfoManager& addMyInfoPanel(engine::Game& game, PanelOnOffManager& pm) {
  GameObject& p = panel(game, pm, PanelOnOffManager::kMyInfo, "PanelOnOffManager.Panel[0]", 0);
  MyInfoManager& mi = game.createObject("MyInfoManager").addBehaviour<MyInfoManager>();
  if (ItemManager* im = ItemManager::instance) giveItemPictures(*im);

  // The seven stat lines.
  GameObject& statsBox = widget(p, "MyInfoManager.StatsBox", 30, kContentTop, 960, 392);
  flatFrame(statsBox, kInnerArt);
  GameObject& info = widget(statsBox, "MyInfoManager.InfoText", 32, 12, 900, 372);
  engine::Text& infoText = label(info, 36, kText, false, engine::HAlign::Left);
  infoText.valign = engine::VAlign::Top;
  mi.InfoText = &infoText;
  // Once the critical chance is certain the super-critical tier is listed: the badge says so.
  GameObject& badge = widget(statsBox, "MyInfoManager.LockedRelic[0]", 760, 154, 176, 84);
  image(badge, "BtnYellow");
  GameObject& badgeText = widget(badge, "MyInfoManager.LockedRelic[0].Text", 6, 0, 164, 76);
  caption(label(badgeText, 40, kTextOnLight, true), kMaxCaption);
  mi.LockedRelic.push_back(&badge);
  badge.setActive(false);

  // The equipped hair and costume.
  for (int k = 0; k < 2; ++k) {
    // Hair (k = 0) starts at 30 and costume (k = 1) at 520. The texts begin 220 further right,
    // past the 200 wide slot.
    const float x = 30 + 490.0f * k;
    GameObject& bg = widget(p, indexed("ItemBgImag", k), x, 508, 200, 200);
    mi.ItemBgImag.push_back(&image(bg, "SlotFrame"));
    if (k == 0) {  // hair is shown on a bare head
      GameObject& head = widget(bg, "MyInfoManager.ItemHead", 12, 10, 176, 176);
      image(head, "ItemHeadBase").preserveAspect = true;
    }
    GameObject& pic = widget(bg, indexed("ItemImage", k), 12, 10, 176, 176);
    engine::Image& picImage = image(pic, "");
    picImage.preserveAspect = true;
    mi.ItemImage.push_back(&picImage);

    GameObject& name = widget(p, indexed("ItemCaption", k), x + 220, 514, 250, 56);
    caption(label(name, 40, kTextSecondary, true, engine::HAlign::Left), k == 0 ? kHairCaption : kCostumeCaption);
    GameObject& grade = widget(p, indexed("ItemGradeText", k), x + 220, 576, 250, 120);
    engine::Text& gradeText = label(grade, 96, kText, true, engine::HAlign::Left);
    gradeText.outline = 6;
    mi.ItemGradeText.push_back(&gradeText);
  }

  // The ten relics in two rows of five.
  GameObject& relics = widget(p, "MyInfoManager.RelicCaption", 60, 716, 900, 50);
  caption(label(relics, 40, kTextSecondary, true, engine::HAlign::Left), kRelicCaption);
  for (int i = 0; i < kRelics; ++i) {
    // Five cells of 192 make a row. Relic 7 is column 2, row 1, so its cell starts at x 414, y
    // 942. The 136 wide slot is centred in it by the offset of 28.
    const float cellX = 30 + 192.0f * (i % 5), cellY = 770 + 172.0f * (i / 5);
    GameObject& bg = widget(p, indexed("RelicBgImage", i), cellX + 28, cellY, 136, 128);
    mi.RelicBgImage.push_back(&image(bg, "SlotFrame"));
    GameObject& pic = widget(bg, indexed("RelicImage", i), 16, 12, 104, 100);
    engine::Image& picImage = image(pic, "");
    picImage.preserveAspect = true;
    mi.RelicImage.push_back(&picImage);
    // The level label takes the full cell width directly under the 128 high slot. It hangs on the
    // panel, not on the slot.
    GameObject& lv = widget(p, indexed("RelicLvText", i), cellX, cellY + 128, 192, 42);
    mi.RelicLvText.push_back(&label(lv, 34, kText, true));
  }
  return mi;
}

}  // namespace scenes
