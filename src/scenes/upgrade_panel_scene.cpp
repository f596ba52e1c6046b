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

constexpr float kRowX = 30, kRowTop = 116, kRowW = 960, kRowH = 140, kRowPitch = 146;
constexpr float kBtnX = 690, kBtnW = 250, kBtnH = 122;

std::string indexed(const char* field, int i) {
  return std::string("UpgradeManager.") + field + "[" + std::to_string(i) + "]";
}

}  // namespace

UpgradeManager& addUpgradePanel(engine::Game& game, PanelOnOffManager& pm) {
  GameObject& p = panel(game, pm, PanelOnOffManager::kUpgrade, "PanelOnOffManager.Panel[1]", 1);
  UpgradeManager& um = game.createObject("UpgradeManager").addBehaviour<UpgradeManager>();

  for (int i = 0; i < UpgradeManager::kSlotCount; ++i) {
    GameObject& row = widget(p, indexed("Row", i), kRowX, kRowTop + kRowPitch * i, kRowW, kRowH);
    image(row, "RowFrame");

    GameObject& name = widget(row, indexed("NameText", i), 28, 8, 650, 48);
    um.NameText.push_back(&label(name, 40, kText, true, engine::HAlign::Left));
    GameObject& info = widget(row, indexed("InfoText01", i), 28, 54, 650, 40);
    um.InfoText01.push_back(&label(info, 34, kTextSecondary, false, engine::HAlign::Left));
    GameObject& preview = widget(row, indexed("InfoText02", i), 28, 94, 650, 40);
    um.InfoText02.push_back(&label(preview, 36, kExp, true, engine::HAlign::Left));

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
    GameObject& coin = widget(btn, indexed("BtnIcon", i), 18, (kBtnH - 56) / 2 - 4, 56, 56);
    image(coin, i == UpgradeManager::kGemSlot ? "IconGem" : "IconGold").preserveAspect = true;
    GameObject& price = widget(btn, indexed("BtnText", i), 76, 0, kBtnW - 86, kBtnH - 8);
    engine::Text& priceText = label(price, 40, kText, true);
    priceText.outline = 4;
    um.BtnText.push_back(&priceText);
  }

  // The super-critical rows stay covered until the critical chance is certain;
  // a cover takes the taps meant for the row under it.
  for (int k = 0; k < 2; ++k) {
    const int slot = 5 + k;
    GameObject& cover = widget(p, indexed("LcokImage", k), kRowX, kRowTop + kRowPitch * slot, kRowW, kRowH);
    image(cover, "LockOverlay").raycastTarget = true;
    GameObject& lock = widget(cover, indexed("LockIcon", k), 40, (kRowH - 96) / 2, 96, 96);
    image(lock, "LockIcon").preserveAspect = true;
    GameObject& caption = widget(cover, indexed("LockFrameText", k), 160, 10, kRowW - 200, kRowH - 20);
    engine::Text& t = label(caption, 40, kText, true, engine::HAlign::Left);
    t.wrap = true;
    t.outline = 4;
    um.LockFrameText.push_back(&t);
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
