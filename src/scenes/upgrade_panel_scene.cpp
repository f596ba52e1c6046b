#include "scenes/upgrade_panel_scene.h"

#include "localization/language_manager.h"
#include "presentation/panel_on_off_manager.h"
#include "scenes/panels_scene.h"
#include "upgrades/upgrade_manager.h"

namespace scenes {

using namespace panelkit;
using engine::Color;
using engine::GameObject;

namespace {

constexpr float kRowX = 30, kRowTop = kContentTop, kRowW = 960, kRowH = 138, kRowPitch = 144;
constexpr float kBtnX = 660, kBtnW = 284, kBtnH = 120;

std::string indexed(const char* field, int i) {
  return std::string("UpgradeManager.") + field + "[" + std::to_string(i) + "]";
}

}  // namespace

UpgradeManager& addUpgradePanel(engine::Game& game, PanelOnOffManager& pm) {
  GameObject& p = panel(game, pm, PanelOnOffManager::kUpgrade, "PanelOnOffManager.Panel[1]", 1);
  UpgradeManager& um = game.createObject("UpgradeManager").addBehaviour<UpgradeManager>();

  for (int i = 0; i < UpgradeManager::kSlotCount; ++i) {
    GameObject& row = widget(p, indexed("Row", i), kRowX, kRowTop + kRowPitch * i, kRowW, kRowH);
    flatFrame(row, kRowArt);

    // Three lines, each with room for accents above and descenders below,
    // clear of the row's border; translations that run long shrink to fit.
    GameObject& name = widget(row, indexed("NameText", i), 28, 4, 616, 42);
    um.NameText.push_back(&label(name, 34, kText, true, engine::HAlign::Left));
    fitWidth(name, 24);
    GameObject& info = widget(row, indexed("InfoText01", i), 28, 44, 616, 34);
    um.InfoText01.push_back(&label(info, 27, kTextSecondary, false, engine::HAlign::Left));
    fitWidth(info, 20);
    // Above the darker band along the row's foot.
    GameObject& preview = widget(row, indexed("InfoText02", i), 28, 78, 616, 40);
    um.InfoText02.push_back(&label(preview, 30, kExp, true, engine::HAlign::Left));
    fitWidth(preview, 22);

    // The price button: buys on click, and again every frame while held.
    GameObject& btn = widget(row, indexed("BtnImage", i), kBtnX, (kRowH - kBtnH) / 2, kBtnW, kBtnH);
    um.BtnImage.push_back(&image(btn, um.BtnWhite));
    engine::Button& b = btn.addButton();
    b.onClick = [i] {
      if (UpgradeManager::instance) UpgradeManager::instance->UpgradeBtn(i);
    };
    b.onPointerDown = [i] {
      if (UpgradeManager::instance) UpgradeManager::instance->IsUpgradeBtnDownBtn(i);
    };
    b.onPointerUp = [] {
      if (UpgradeManager::instance) UpgradeManager::instance->IsUpgradeBtnUp();
    };
    GameObject& coin = widget(btn, indexed("BtnIcon", i), 16, (kBtnH - 52) / 2 - 4, 52, 52);
    image(coin, i == UpgradeManager::kGemSlot ? "IconGem" : "IconGold").preserveAspect = true;
    um.priceIcons.push_back(&coin);
    GameObject& price = widget(btn, indexed("BtnText", i), 68, 0, kBtnW - 76, kBtnH - 8);
    engine::Text& priceText = label(price, 38, kText, true);
    priceText.outline = 4;
    um.BtnText.push_back(&priceText);
    fitWidth(price, 24);
  }

  // The super-critical rows stay covered until the critical chance is certain;
  // a cover takes the taps meant for the row under it.
  for (int k = 0; k < 2; ++k) {
    const int slot = 5 + k;
    GameObject& cover = widget(p, indexed("LcokImage", k), kRowX, kRowTop + kRowPitch * slot, kRowW, kRowH);
    lockCover(cover);
    um.LockFrameText.push_back(&lockCaption(cover, indexed("LockIcon", k), indexed("LockFrameText", k), 40, 160, 40, 40));
    um.LcokImage.push_back(&cover);
  }

  // Reloaded after the HUD's captions when the language changes.
  if (LanguageManager* lm = LanguageManager::languageManager)
    lm->mainRedraw.push_back([] {
      if (UpgradeManager::instance) UpgradeManager::instance->UpdateText();
    });
  return um;
}

}  // namespace scenes
