/*
 * Sets up the rewarded-video objects, the ad-buff panel and the HUD buttons that belong to it.
 * addAds creates the two behaviours, gives AdsBuffManager its button art, builds the panel and its
 * rows, and only then binds the HUD. The rows append their widgets to the manager's lists, which
 * are therefore in row order. Taps, the panel's opening step and the language redraw all reach the
 * manager through ads(). The UI manager, the language manager and the HUD's buttons are looked up
 * once, here, so whatever is to be connected must exist before the call.
 */
#include "scenes/ads_scene.h"

#include <string>

#include "localization/language_manager.h"
#include "presentation/panel_on_off_manager.h"
#include "presentation/ui_manager.h"
#include "rewards/ads_buff_manager.h"
#include "rewards/implementation.h"
#include "scenes/panels_scene.h"
#include "scenes/reward_kit.h"

namespace scenes {

using namespace panelkit;
using engine::Color;
using engine::GameObject;

namespace {

// Rows 232 high at a pitch of 242 leave 10 px between them.
constexpr float kRowX = 30, kRowTop = kContentTop + 14, kRowW = 960, kRowH = 232, kRowPitch = 242;
// The row's texts end at 184 + 470 = 654, 18 px before the button, which itself ends at 934 in a
// row 960 wide.
constexpr float kBtnX = 672, kBtnW = 262, kBtnH = 132;
// Indexed by row; the same four icons are repeated as the marks in the panel's header.
constexpr const char* kRowIcon[AdsBuffManager::kRowCount] = {"IconGem", "SideAdsAuto", "SideAdsX2", "SideAdsGold"};
// The ads side button: on the left column, below the three ad-buff buttons.
constexpr engine::Rect kSideBtn{34, 1262, 120, 120};

std::string indexed(const char* field, int i) {
  return std::string("AdsBuffManager.") + field + "[" + std::to_string(i) + "]";
}

// Looked up at each call and not captured, so a callback that outlives its setup tests the current
// instance before using it.
AdsBuffManager* ads() { return AdsBuffManager::instance; }

void addRows(GameObject& p, AdsBuffManager& ab) {
  for (int i = 0; i < AdsBuffManager::kRowCount; ++i) {
    GameObject& row = widget(p, indexed("Row", i), kRowX, kRowTop + kRowPitch * i, kRowW, kRowH);
    flatFrame(row, kRowArt);
    image(widget(row, indexed("Icon", i), 24, (kRowH - 136) / 2, 136, 136), kRowIcon[i]).preserveAspect = true;

    GameObject& name = widget(row, indexed("AdsNameText", i), 184, 14, 470, 60);
    engine::Text& nameText = label(name, 44, kGold, true, engine::HAlign::Left);
    nameText.fitToBox = true;
    nameText.minFontSize = 28;
    ab.AdsNameText.push_back(&nameText);
    fitWidth(name, 28);
    GameObject& info = widget(row, indexed("AdsInfoText", i), 184, 76, 470, 146);
    engine::Text& infoText = label(info, 34, kTextSecondary, false, engine::HAlign::Left);
    infoText.wrap = true;
    infoText.valign = engine::VAlign::Top;
    infoText.fitToBox = true;
    infoText.minFontSize = 24;
    ab.AdsInfoText.push_back(&infoText);

    GameObject& btn = widget(row, indexed("AdsBtnImage", i), kBtnX, (kRowH - kBtnH) / 2, kBtnW, kBtnH);
    // OnImage is read while the row is built, which is why addAds assigns the art before it calls
    // addRows.
    engine::Image& look = image(btn, ab.OnImage);
    look.sliceInset = 28;
    ab.AdsBtnImage.push_back(&look);
    btn.addButton().onClick = [i] {
      // AdsBtn counts from 1 while the rows count from 0: the first row sends 1, the last sends
      // kRowCount.
      if (ads()) ads()->AdsBtn(i + 1);
    };
    GameObject& video = widget(btn, indexed("AdsBtnIcon", i), 12, (kBtnH - 58) / 2, 58, 58);
    image(video, "IconVideo").preserveAspect = true;
    // The second row's video mark is also kept by itself, so the manager can reach it apart from
    // the lists.
    if (i == 1) ab.AutoTouchBtnAdsImage = &video;
    GameObject& caption = widget(btn, indexed("AdsBtnText", i), 80, 0, kBtnW - 92, kBtnH - 6);
    engine::Text& t = label(caption, 40, kText, true);
    t.outline = 4;
    t.fitToBox = true;
    t.minFontSize = 26;
    ab.AdsBtnText.push_back(&t);
  }
}

// The HUD's ad-buff buttons are built with the HUD; they are bound here.
void bindHud(engine::Game& game, AdsBuffManager& ab) {
  if (GameObject* autoBtn = game.find("UIManager.AutoBtn")) {
    ab.AutoBtnImage = autoBtn->image.get();
    if (autoBtn->button) autoBtn->button->onClick = [] {
      if (ads()) ads()->AutoOnOff();
    };
  }
  // The two doubling buttons show their time; a tap opens the ads panel.
  for (const char* name : {"UIManager.AdsBuffx2Btn", "UIManager.AdsGoldExpBtn"}) {
    GameObject* b = game.find(name);
    // This replaces the handler the button had; a name that isn't found, or an object without a
    // button, is passed over.
    if (b && b->button) b->button->onClick = [] {
      if (PanelOnOffManager::instance) PanelOnOffManager::instance->PanelOnOff(PanelOnOffManager::kAdsBuff);
    };
  }
  GameObject* left = game.find("UIManager.LeftButtons");
  GameObject& parent = left ? *left : *game.canvas();
  // kSideBtn is in canvas pixels but a widget is placed relative to its parent, so the column's
  // position is taken off. With a column at (20, 200) the button goes to (14, 1062); without a
  // column it hangs on the canvas at (34, 1262).
  const engine::Vec2 origin = left ? left->localPosition : engine::Vec2{0, 0};
  GameObject& side = widget(parent, "PanelOnOffManager.PanelBtn[7]", kSideBtn.x - origin.x, kSideBtn.y - origin.y,
                            kSideBtn.w, kSideBtn.h);
  image(side, "SideAds").preserveAspect = true;
  side.addButton().onClick = [] {
    if (PanelOnOffManager::instance) PanelOnOffManager::instance->PanelOnOff(PanelOnOffManager::kAdsBuff);
  };
}

}  // namespace

void addAds(engine::Game& game, PanelOnOffManager& pm) {
  game.createObject("Implementation").addBehaviour<Implementation>();
  AdsBuffManager& ab = game.createObject("AdsBuffManager").addBehaviour<AdsBuffManager>();
  if (UIManager* ui = UIManager::instance) {
    ab.OnImage = ui->BtnBlue;
    ab.ApplyImage = ui->BtnYellow;
  }

  // No title text: the video mark heads the panel, between the marks of what a video gives.
  GameObject& p = panel(game, pm, PanelOnOffManager::kAdsBuff, "PanelOnOffManager.Panel[7]", -1);
  reward_kit::iconHeader(p, "AdsBuffManager.TitleIcon", "IconVideo", {kRowIcon[0], kRowIcon[1], kRowIcon[2], kRowIcon[3]});
  addRows(p, ab);
  bindHud(game, ab);
  // Registered under the panel's own index, so that the rows can be refreshed as part of opening
  // it.
  pm.openingStep[PanelOnOffManager::kAdsBuff] = [] {
    if (ads()) ads()->UpdateAdsPanel();
  };

  if (LanguageManager* lm = LanguageManager::languageManager)
    lm->mainRedraw.push_back([] {
      if (ads()) ads()->UpdateText();
    });
}

}  // namespace scenes
