/*
 * Holds the tables for the BJ opponents, paints their panel and moves their grades between the
 * save and memory. BJSetting sizes the tables and must run before anything reads them; start()
 * then loads the stored grades over the zeros it leaves. bjLv is a working copy of the stored
 * integers behind bjLvKeys_, so a change to it lasts only once SetBjLv has run, and the panel
 * reloads it before drawing.
 */
#include "challenges/bj_challenge_manager.h"

#include "challenges/opponent_data.h"
#include "core/data_ctrl.h"
#include "presentation/ui_manager.h"
#include "localization/language_manager.h"

namespace {
engine::Color rgb(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f}; }
const std::string& text(int n) {
  return LanguageManager::textOf(n);
}
}  // namespace

BJChallengeManager::BJChallengeManager() {
// The include expands to one push_back per stored grade, from the same list that declares the
// members, so position i here is BJ i in every table.
#define SAVE_INT(name, def) bjLvKeys_.push_back(&name);
#include "core/bj_keys.inc"
#undef SAVE_INT
}

void BJChallengeManager::start() {
  if (UIManager* ui = UIManager::instance) {
    BtnWhite = ui->BtnWhite;
    BtnYellow = ui->BtnYellow;
  }
  // The roster was built with every grade at 0 (OpponentData starts first); the stored grades count.
  GetBjLv();
}

void BJChallengeManager::UpdateBjChallengePanel() {
  GetBjLv();
  // Counted from 1: a value of 3 opens rows 0 to 2. With no save loaded only the first row is
  // open.
  const int open = DataCtrl::dataCtrl ? static_cast<int>(DataCtrl::dataCtrl->bjChallengeLv) : 1;
  for (size_t i = 0; i < BjImage.size() && i < bjLv.size(); ++i) {
    const int g = bjLv[i];
    // A complete BJ shows its last grade with the complete caption.
    const bool complete = g >= gradeCount;
    // Grade 7 would index past the seven-entry tables, so a complete BJ uses entry 6.
    const int shown = complete ? gradeCount - 1 : g;
    if (BjImage[i] && i < BjSprite.size()) BjImage[i]->sprite = BjSprite[i];
    if (i < BgImage.size() && BgImage[i]) BgImage[i]->color = BjGradeColor[shown];
    if (i < BjNameText.size() && BjNameText[i]) BjNameText[i]->text = GradeName[shown] + bjName[i];
    if (i < GemRewardText.size() && GemRewardText[i]) GemRewardText[i]->text = std::to_string(bjGemReward[shown]);
    if (i < BtnText.size() && BtnText[i]) BtnText[i]->text = text(complete ? 236 : 264);
    if (i < BtnImage.size() && BtnImage[i]) BtnImage[i]->sprite = complete ? BtnYellow : BtnWhite;
    if (i < LockFrame.size() && LockFrame[i]) LockFrame[i]->setActive(!(open - 1 >= static_cast<int>(i)));
  }
}

void BJChallengeManager::BJSetting() {
  gradeCount = 7;
  bjLimit = 9;
  bjName.assign(bjLimit, {});
  bjPower.assign(bjLimit, 0.0);
  BjSkinColor.assign(bjLimit, engine::Color::white());
  bjLv.assign(bjLimit, 0);
  BjGradeColor = {rgb(126, 126, 126), rgb(255, 255, 255), rgb(255, 227, 91), rgb(174, 129, 255),
                  rgb(255, 153, 201), rgb(255, 93, 95),   rgb(86, 255, 127)};
  bjGemReward = {100, 200, 300, 400, 500, 600, 700};
  GradeName.assign(gradeCount, {});
  BjSkinColor = {rgb(255, 225, 211), rgb(243, 203, 184), rgb(254, 211, 193), rgb(255, 224, 211), rgb(226, 194, 177),
                 rgb(255, 232, 221), rgb(255, 255, 255), rgb(246, 37, 35),   rgb(253, 225, 205)};
  // Both calls write into tables sized above, so they come last.
  BjNameGradeSetting();
  BjDataSetting();
}

void BJChallengeManager::BjNameGradeSetting() {
  GradeName[0].clear();  // grade 0 has no prefix
  for (int g = 1; g <= 5; ++g) GradeName[g] = text(257 + g) + " ";
  GradeName[6] = text(287) + " ";
  for (int i = 0; i < bjLimit; ++i) bjName[i] = text(265 + i);
}

void BJChallengeManager::BjDataSetting() {
  bjCriticalPower = 5;
  bjCriticalProbability = 150;
  // The first BJ is as strong as the first opponent of stage 1; each next one
  // is (10 + i) times the one before.
  const OpponentData* od = OpponentData::instance;
  bjPower[0] = od && od->opponentPower.size() > 10 ? od->opponentPower[10] : 0.0;
  // The factors run 11, 12, 13 and so on: the second BJ has 11 times the first one's power and the
  // third 132 times. A missing opponent table leaves all of them at 0.
  for (int i = 1; i < bjLimit; ++i) bjPower[i] = bjPower[i - 1] * (10 + i);
}

void BJChallengeManager::GetBjLv() {
  bjLv.resize(bjLvKeys_.size());
  for (size_t i = 0; i < bjLvKeys_.size(); ++i) bjLv[i] = *bjLvKeys_[i];
}

void BJChallengeManager::SetBjLv() {
  // Bounded by both lists, so keys without a loaded grade keep their stored value.
  for (size_t i = 0; i < bjLvKeys_.size() && i < bjLv.size(); ++i) *bjLvKeys_[i] = bjLv[i];
}
