/*
 * Tracks progress towards the achievement goals, redraws their panel and hands out claims. The
 * counters and current targets live in DataCtrl, and isClaimable is the shared test for the button
 * colours, a claim and anyClaimable. A claim moves the target on and then spawns the gems that
 * carry the payment. For a held button, the press arms a delayed flag, and while that is set
 * update calls the claim method on each frame the panel is shown.
 */
#include "rewards/achieve_manager.h"

#include "challenges/opponent_data.h"
#include "core/data_ctrl.h"
#include "core/player_manager.h"
#include "engine/game.h"
#include "localization/language_manager.h"
#include "localization/phrases.h"
#include "presentation/audio_manager.h"
#include "presentation/message_manager.h"
#include "presentation/panel_on_off_manager.h"
#include "presentation/ui_manager.h"

namespace {

constexpr int kTitleText[AchieveManager::kGoalCount] = {147, 149, 151, 152, 153, 154};
constexpr int kCompleteCaption = 238;
constexpr int kMinuteUnit = 23, kHourUnit = 24;

int playerMaxLv() { return PlayerManager::instance ? PlayerManager::instance->playerMaxLv : 1000; }
int opponentLimit() { return OpponentData::instance ? OpponentData::instance->opponentLimit : 60; }

int gachaSum(const DataCtrl& d) { return d.hairGachaSum + d.costumeGachaSum + d.gachaRelicSum; }

void setText(engine::Text* t, const std::string& s) {
  if (t && t->text != s) t->text = s;
}
void setSprite(engine::Image* img, const std::string& s) {
  if (img && img->sprite != s) img->sprite = s;
}

}  // namespace

void AchieveManager::start() {
  if (UIManager* ui = UIManager::instance) {
    OnImage = ui->BtnBlue;
    OffImage = ui->BtnRed;
    CompleteImage = ui->BtnYellow;
  }
  rewardGem = 3;
  for (engine::Text* t : BtnText) setText(t, "x " + std::to_string(rewardGem));
  // Runs after the loop to replace its "x 3" on the play-time button, matching the 10 gems
  // RewardGemSpawn gives that goal.
  if (BtnText.size() > kPlayTime) setText(BtnText[kPlayTime], "x 10");
  isAchieveBtnDown.assign(BtnText.size(), false);
}

bool AchieveManager::isPanelShown() const {
  const PanelOnOffManager* pm = PanelOnOffManager::instance;
  return pm && pm->isShown(PanelOnOffManager::kAchievement);
}

void AchieveManager::update() {
  if (!isPanelShown()) return;
  UpdateAchievePanelText();
  UpdateAchieveContinue();
}

bool AchieveManager::isClaimable(int num) {
  const DataCtrl& d = *DataCtrl::dataCtrl;
  switch (num) {
    case kLevel: return d.playerLv >= d.achieveLv;
    // Strict, unlike the other goals: a stage target of 3 is met when challengeLv reaches 4, not
    // at 3.
    case kStage: return d.achieveChallengeLv < d.challengeLv;
    case kRefine: return d.refineSum >= d.achieveRefineSum;
    case kGacha: return gachaSum(d) >= d.achieveGachaSum;
    case kAds: return d.adsSum >= d.achieveAdsSum;
    case kPlayTime: return d.playTime >= d.achievePlayTime;
    default: return false;
  }
}

bool AchieveManager::anyClaimable() {
  for (int i = 0; i < kGoalCount; ++i)
    if (isClaimable(i)) return true;
  return false;
}

void AchieveManager::GetAchieveRewardBtn(int num) {
  if (num < 0 || num >= kGoalCount) return;
  if (!isClaimable(num)) {
    if (AudioManager* audio = AudioManager::instance) audio->PlayEfx(audio->BtnNo01Efx);
    return;
  }
  DataCtrl& d = *DataCtrl::dataCtrl;
  // The target advances before the gems spawn, so the next call already tests the new one. With
  // refineSum 35 and a target of 10, a held button claims on three frames in a row (10, 20, 30)
  // and is refused at 40.
  switch (num) {
    case kLevel: d.achieveLv += 1; break;
    case kStage: d.achieveChallengeLv += 1; break;
    case kRefine: d.achieveRefineSum += 10; break;
    case kGacha: d.achieveGachaSum += 10; break;
    case kAds: d.achieveAdsSum += 10; break;
    case kPlayTime: {
      // Ten minutes, half an hour, an hour, then every further hour.
      const int t = d.achievePlayTime;
      d.achievePlayTime = t == 600 ? 1800 : t == 1800 ? 3600 : t + 3600;
      break;
    }
  }
  RewardGemSpawn(num);
  if (MessageManager::instance) MessageManager::instance->MessageOn(14);
}

void AchieveManager::RewardGemSpawn(int num) {
  if (!Gem || num < 0 || num >= static_cast<int>(BtnImageObj.size()) || !BtnImageObj[num]) return;
  const int count = num == kPlayTime ? 10 : rewardGem;
  const engine::Rect r = BtnImageObj[num]->canvasRect();
  for (int i = 0; i < count; ++i) {
    engine::GameObject& gem = game().instantiate(Gem);
    if (RewardGemSpawnParent) gem.setParent(RewardGemSpawnParent);
    gem.localPosition = {r.x + (r.w - gem.size.x) / 2, r.y + (r.h - gem.size.y) / 2};
  }
}

void AchieveManager::AllBoolFalse() { isAchieveBtnDown.assign(isAchieveBtnDown.size(), false); }

// Restarts the hold timer. Cancelling the pending call first keeps an earlier press from setting
// the flag for this one before its own 0.2 s have passed.
void AchieveManager::IsAchieveBtnDownBtn(int num) {
  AllBoolFalse();
  achieveBtnNum = num;
  cancelInvoke("IsAchieveBtnDownTrue");
  invoke("IsAchieveBtnDownTrue", kHoldDelaySeconds, [this] { IsAchieveBtnDownTrue(); });
}

void AchieveManager::IsAchieveBtnDownTrue() {
  if (achieveBtnNum >= 0 && achieveBtnNum < static_cast<int>(isAchieveBtnDown.size()))
    isAchieveBtnDown[achieveBtnNum] = true;
}

// Cancels the timer as well as clearing the flags; otherwise a tap shorter than 0.2 s would set
// its flag after the release, and claims would run with no button held.
void AchieveManager::IsAchieveBtnUp() {
  AllBoolFalse();
  cancelInvoke("IsAchieveBtnDownTrue");
}

void AchieveManager::UpdateAchieveContinue() {
  if (achieveBtnNum >= 0 && achieveBtnNum < static_cast<int>(isAchieveBtnDown.size()) &&
      isAchieveBtnDown[achieveBtnNum])
    GetAchieveRewardBtn(achieveBtnNum);
}

void AchieveManager::UpdateAchievePanelText() {
  const LanguageManager* lm = LanguageManager::languageManager;
  if (!lm) return;
  DataCtrl& d = *DataCtrl::dataCtrl;
  for (int i = 0; i < kGoalCount && i < static_cast<int>(NameText.size()); ++i) setText(NameText[i], lm->text(kTitleText[i]));
  // Stores the summed draws back in DataCtrl for the counts below; isClaimable adds them up itself
  // and does not depend on this panel having been drawn.
  d.gachaSum = gachaSum(d);

  // Lines hold translated words: a change of language rewrites them too.
  const int lang = d.Language;
  const int maxLv = playerMaxLv(), limit = opponentLimit();
  const int achieveLv = d.achieveLv;
  writeLine_(kLevel, {achieveLv, maxLv, lang}, [&] {
    return achieveLv < maxLv ? phrases::labelValue(148, "Lv." + std::to_string(achieveLv)) : lm->text(248);
  });
  const int stageLv = d.achieveChallengeLv;
  writeLine_(kStage, {stageLv, limit, lang}, [&] {
    if (stageLv > limit) return lm->text(249);
    const OpponentData* od = OpponentData::instance;
    // Stage targets count from 1 and the names from 0, so target 1 shows opponentName[0]. A
    // missing list or an index outside it gives an empty name.
    const int k = stageLv - 1;
    const std::string name = od && k >= 0 && k < static_cast<int>(od->opponentName.size()) ? od->opponentName[k] : "";
    return phrases::labelValue(150, name);
  });
  const std::pair<int, int> counts[3] = {
      {d.refineSum, d.achieveRefineSum}, {d.gachaSum, d.achieveGachaSum}, {d.adsSum, d.achieveAdsSum}};
  for (int k = 0; k < 3; ++k) {
    // Plain copies: older clang (the browser toolchain) cannot capture a structured binding.
    const int progress = counts[k].first, target = counts[k].second;
    writeLine_(kRefine + k, {progress, target, lang},
               [&] { return phrases::countLabel(progress) + " / " + phrases::countLabel(target); });
  }
  const int T = d.achievePlayTime, P = d.playTime;
  // Packs the target into the upper 32 bits and the whole minutes played into the lower, so the
  // line is rebuilt once a minute rather than each second: 725 s and 779 s both give 12. The
  // unsigned cast keeps a negative value from spilling into the target's half.
  writeLine_(kPlayTime, {static_cast<long long>(T) << 32 | static_cast<unsigned>(P / 60), 0, lang}, [&] {
    if (T == 600 || T == 1800)
      return phrases::countLabel(P / 60, kMinuteUnit) + " / " + phrases::countLabel(T / 60, kMinuteUnit);
    return phrases::countLabel(P / 3600, kHourUnit) + " " + phrases::countLabel(P % 3600 / 60, kMinuteUnit) + " / " +
           phrases::countLabel(T / 3600, kHourUnit);
  });

  for (int i = 0; i < kGoalCount && i < static_cast<int>(BtnImage.size()); ++i)
    setSprite(BtnImage[i], isClaimable(i) ? OnImage : OffImage);
  const bool levelDone = achieveLv >= maxLv, stageDone = stageLv > limit;
  // Only these two goals have an end. This runs after the loop above so that the completed sprite
  // replaces the one chosen by isClaimable.
  for (int g : {static_cast<int>(kLevel), static_cast<int>(kStage)}) {
    if (!(g == kLevel ? levelDone : stageDone)) continue;
    if (g < static_cast<int>(BtnImage.size())) setSprite(BtnImage[g], CompleteImage);
    if (g < static_cast<int>(BtnText.size())) setText(BtnText[g], lm->text(kCompleteCaption));
  }
}
