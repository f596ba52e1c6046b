/*
 * Builds the daily reward modal and connects it to DailyRewardManager in both directions. The
 * builder stores the cells, labels and overlays in the manager's fields, and the buttons call the
 * manager through its instance pointer when pressed. One toggle handler serves both the modal and
 * the HUD's button, which is bound last, once the panel stands.
 */
#include "scenes/daily_reward_scene.h"

#include <string>

#include "rewards/daily_reward_manager.h"
#include "rewards/u_time_fun.h"
#include "scenes/panels_scene.h"
#include "scenes/reward_kit.h"

namespace scenes {

using namespace panelkit;
using namespace reward_kit;
using engine::Color;
using engine::GameObject;

namespace {

// Ten days in two rows of five, then the video button.
constexpr float kFrameX = kPanelLeft, kFrameY = kPanelTop, kFrameW = kPanelWidth, kFrameH = kPanelBottom - kPanelTop;
// Each pitch is a cell plus its gap: rows are 372 + 20 = 392 apart, columns 180 + 12 = 192.
constexpr float kCellW = 180, kCellH = 372, kCellGapX = 12, kGridTop = 130, kRowPitch = 392;
constexpr float kGridLeft = (kFrameW - 5 * kCellW - 4 * kCellGapX) / 2;
// The video button starts below the second row: 130 + 392 + 372 + 40 = 934, and ends at 1084.
constexpr float kAdsW = 620, kAdsH = 150, kAdsTop = kGridTop + kRowPitch + kCellH + 40;

std::string field(const char* name, int i) {
  return std::string("DailyRewardManager.") + name + "[" + std::to_string(i) + "]";
}

void dayCell(DailyRewardManager& dm, GameObject& frame, int i) {
  // Cell i is day i + 1 of the cycle; its button passes num = (i + 1) mod 10.
  const int num = (i + 1) % DailyRewardManager::kDays;
  // The remainder gives the column and the quotient the row: cell 7 is in column 2 of row 1, at y
  // = 130 + 392 = 522.
  const float x = kGridLeft + (i % 5) * (kCellW + kCellGapX), y = kGridTop + (i / 5) * kRowPitch;
  // The name carries num, but DayBtn is filled in cell order. The tenth cell is therefore named
  // with index 0 yet sits at position 9 of the vector, and its tap passes 0 to GetRewardBtn.
  GameObject& cell = widget(frame, field("DayBtn", num), x, y, kCellW, kCellH);
  engine::Image& bg = image(cell, "BtnWhite");
  bg.sliceInset = 36;
  cell.addButton().onClick = [num] {
    if (DailyRewardManager::instance) DailyRewardManager::instance->GetRewardBtn(num);
  };
  dm.DayBtn.push_back(&cell);

  dm.DayText.push_back(&fittedLabel(cell, field("DayText", i), {8, 14, kCellW - 16, 56}, {38, kTextOnLight, true, 24}));

  const bool big = i == DailyRewardManager::kDays - 1;  // the tenth day pays most
  // Both sizes share one centre, 170 below the cell's top: the large icon starts at 104, the small
  // one at 104 + 14 = 118.
  const float icon = big ? 132 : 104;
  image(widget(cell, field("GemIcon", i), (kCellW - icon) / 2, 104 + (132 - icon) / 2, icon, icon), "IconGem")
      .preserveAspect = true;

  dm.RewardText.push_back(&fittedLabel(cell, field("RewardText", i), {6, 266, kCellW - 12, 70}, {44, kGem, true, 28, 4}));

  // A taken day: the cell's own shape darkened, and the stamp with its tick.
  GameObject& check = widget(cell, field("CheckImage", i), 0, 0, kCellW, kCellH);
  image(check, "BtnWhite", Color::hex(0x0E1428, 0.6f)).sliceInset = 36;
  // The stamp and its tick are both centred on (90, 170), right over the gem icon.
  image(widget(check, field("CheckStamp", i), 15, 95, 150, 150), "DailyStamp").preserveAspect = true;
  image(widget(check, field("CheckMark", i), 38, 118, 104, 104), "CheckMark").preserveAspect = true;
  check.setActive(false);
  dm.CheckImage.push_back(&check);
}

}  // namespace

DailyRewardManager& addDailyReward(engine::Game& game) {
  game.createObject("UTimeFun").addBehaviour<UTimeFun>();
  DailyRewardManager& dm = game.createObject("DailyRewardManager").addBehaviour<DailyRewardManager>();
  const auto toggle = [] {
    if (DailyRewardManager::instance) DailyRewardManager::instance->DailyRewardPanelOnOff();
  };

  GameObject& modal = rewardModal(game, "DailyRewardManager.DailyRewardPanel", {kFrameX, kFrameY, kFrameW, kFrameH}, toggle);
  dm.DailyRewardPanel = &modal;
  // The child is used without a test, so rewardModal must name its inner frame after the panel
  // with ".Frame" added. Positions below count from this frame.
  GameObject& frame = *modal.findChild("DailyRewardManager.DailyRewardPanel.Frame");

  dm.NameText = &fittedLabel(frame, "DailyRewardManager.NameText", {140, 16, kFrameW - 280, 90}, {56, kGold, true, 32, 4});

  for (int i = 0; i < DailyRewardManager::kDays; ++i) dayCell(dm, frame, i);

  // Until the day is taken its video button waits as a locked socket, so the
  // space under the days never reads as empty.
  GameObject& socket = widget(frame, "DailyRewardManager.AdsSocket", (kFrameW - kAdsW) / 2, kAdsTop, kAdsW, kAdsH);
  image(socket, "BtnWhite", Color::hex(0x1B2440)).sliceInset = 40;
  image(widget(socket, "DailyRewardManager.AdsSocket.Icon", 30, (kAdsH - 100) / 2, 100, 100), "IconVideo",
        Color::hex(0x8A93AD, 0.45f))
      .preserveAspect = true;
  image(widget(socket, "DailyRewardManager.AdsSocket.Lock", (kAdsW - 96) / 2, (kAdsH - 96) / 2, 96, 96), "LockIcon")
      .preserveAspect = true;

  // The video: the same gems once more, offered once the day is taken.
  GameObject& ads = widget(frame, "DailyRewardManager.AdsBtn", (kFrameW - kAdsW) / 2, kAdsTop, kAdsW, kAdsH);
  // Same place and size as the socket, which is never hidden here; the button simply covers it
  // when it becomes active.
  image(ads, "BtnGreen").sliceInset = 40;
  ads.addButton().onClick = [] {
    if (DailyRewardManager::instance) DailyRewardManager::instance->AdsRewardBtn();
  };
  image(widget(ads, "DailyRewardManager.AdsIcon", 30, (kAdsH - 100) / 2, 100, 100), "IconVideo").preserveAspect = true;
  dm.AdsBtnText = &fittedLabel(ads, "DailyRewardManager.AdsBtnText", {140, 10, kAdsW - 170, kAdsH - 20}, {46, kText, true, 26, 4});
  GameObject& taken = widget(ads, "DailyRewardManager.AdsCheckImage", 0, 0, kAdsW, kAdsH);
  image(taken, "BtnWhite", Color::hex(0x0E1428, 0.6f)).sliceInset = 40;
  image(widget(taken, "DailyRewardManager.AdsCheckMark", (kAdsW - 120) / 2, (kAdsH - 120) / 2, 120, 120), "CheckMark")
      .preserveAspect = true;
  // This overlay is a child of the video button, so it shows only while that button is active too.
  taken.setActive(false);
  dm.AdsCheckImage = &taken;
  ads.setActive(false);
  dm.AdsBtn = &ads;

  // The HUD's button, made hidden until this screen exists.
  if (GameObject* hudBtn = game.find("DailyRewardManager.DailyRewardPanelOnOff")) {
    // The HUD object may come without a button component, so one is added before the handler is
    // set. If the object isn't found, the panel is still built and returned.
    if (!hudBtn->button) hudBtn->addButton();
    hudBtn->button->onClick = toggle;
    hudBtn->setActive(true);
  }
  return dm;
}

}  // namespace scenes
