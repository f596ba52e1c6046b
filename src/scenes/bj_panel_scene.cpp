/*
 * Builds the panel with one row per BJ and fills the widget lists of a BJChallengeManager that
 * already exists; without one, no panel is made. Names, pictures and buttons are appended row by
 * row, so each list position is the BJ's index, and the same index starts the challenge. The
 * portraits are laid out at once but drawn later: BjPortraits checks on each update until the
 * manager has its skin colours, then shows all nine and stops.
 */
#include "scenes/bj_panel_scene.h"

#include <string>

#include "challenges/bj_challenge_manager.h"
#include "challenges/challenge_manager.h"
#include "challenges/opponent_look.h"
#include "presentation/panel_on_off_manager.h"
#include "scenes/opponent_portrait.h"
#include "scenes/panels_scene.h"

namespace scenes {

using namespace panelkit;
using engine::GameObject;

namespace {

constexpr int kRows = 9;
// The ninth row ends at 6 + 8 * 112 + 104 = 1006 px below kContentTop; a larger pitch or row has
// to be weighed against the panel's height.
constexpr float kRowTop = kContentTop + 6, kRowW = 980, kRowH = 104, kRowPitch = 112, kPortrait = 92;

std::string indexed(const char* field, int i) {
  return std::string("BJChallengeManager.") + field + "[" + std::to_string(i) + "]";
}

// The BJs' portraits are fixed; their skin comes with the roster, built at start.
class BjPortraits : public engine::Behaviour {
 public:
  OpponentPortrait portraits[kRows]{};
  void update() override {
    const BJChallengeManager* bj = BJChallengeManager::instance;
    // Waits for nine colours, since the loop below reads BjSkinColor[0] to [8]; a shorter list
    // would be read past its end.
    if (done_ || !bj || bj->BjSkinColor.size() < static_cast<size_t>(kRows)) return;
    // The BJs are the last nine rows of the look table. If it had 30 rows, BJ 0 would use row 21
    // and BJ 8 row 29. Rows added after them would shift every portrait.
    for (int i = 0; i < kRows; ++i) showOpponent(portraits[i], opponent_look::kRows - kRows + i, bj->BjSkinColor[i]);
    done_ = true;
  }

 private:
  // Set after the one drawing, so colours changed later are not picked up here.
  bool done_ = false;
};

}  // namespace

void addBjPanel(engine::Game& game, PanelOnOffManager& pm) {
  BJChallengeManager* bj = BJChallengeManager::instance;
  if (!bj) return;
  GameObject& p = panel(game, pm, PanelOnOffManager::kBjChallenge, "PanelOnOffManager.Panel[9]", 263);
  BjPortraits& portraits = game.createObject("BJChallengeManager.Portraits").addBehaviour<BjPortraits>();
  for (int i = 0; i < kRows; ++i) {
    GameObject& row = widget(p, indexed("Row", i), 20, kRowTop + kRowPitch * i, kRowW, kRowH);
    flatFrame(row, kRowArt, true);

    GameObject& box = widget(row, indexed("BgImage", i), 8, 6, kPortrait, kPortrait);
    engine::Image& bg = image(box, "SlotFrame");
    bg.sliceInset = 24;
    bj->BgImage.push_back(&bg);
    portraits.portraits[i] = addOpponentPortrait(box, indexed("BjImage", i), "BJChallengeManager.Bj", i);
    // Needs the portrait from the line before: the manager gets a non-owning pointer to the head's
    // image, which the portrait's object keeps.
    bj->BjImage.push_back(portraits.portraits[i].head->image.get());
    // Must use the same row formula as BjPortraits, or the sprite kept here and the portrait shown
    // would be of different opponents.
    bj->BjSprite.push_back(opponent_look::row(opponent_look::kRows - kRows + i).head);

    GameObject& name = widget(row, indexed("BjNameText", i), 116, 6, 600, 48);
    bj->BjNameText.push_back(&label(name, 36, kText, true, engine::HAlign::Left));
    fitWidth(name, 22);
    image(widget(row, indexed("GemIcon", i), 116, 58, 38, 38), "IconGem").preserveAspect = true;
    GameObject& gem = widget(row, indexed("GemRewardText", i), 162, 54, 300, 44);
    bj->GemRewardText.push_back(&label(gem, 34, kGem, true, engine::HAlign::Left));

    GameObject& btn = widget(row, indexed("BtnImage", i), kRowW - 250, 12, 234, 80);
    engine::Image& btnImage = image(btn, bj->BtnWhite);
    btnImage.sliceInset = 28;
    bj->BtnImage.push_back(&btnImage);
    btn.addButton().onClick = [i] {
      if (ChallengeManager::instance) ChallengeManager::instance->ChallengeStartBtn(i);
    };
    GameObject& caption = widget(btn, indexed("BtnText", i), 10, 4, 214, 64);
    bj->BtnText.push_back(&label(caption, 34, kTextOnLight, true));
    fitWidth(caption, 20);

    // Over a BJ not open yet; it takes the tap.
    GameObject& lock = widget(row, indexed("LockFrame", i), 0, 0, kRowW, kRowH);
    lockCover(lock);
    image(widget(lock, indexed("LockIcon", i), (kRowW - 80) / 2, (kRowH - 80) / 2, 80, 80), "LockIcon").preserveAspect = true;
    bj->LockFrame.push_back(&lock);
  }
}

}  // namespace scenes
