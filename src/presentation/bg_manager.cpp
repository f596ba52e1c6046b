/*
 * Picks the background from the mode flags of ChallengeManager. BgUpdate hides every background
 * object, then shows those of one mode, so nothing of the former mode stays behind. It runs at
 * start and has to be called again after a mode, stage, opponent, dumbbell or package change, as
 * nothing here polls for one. ChallengeManager::instance must exist by then.
 */
#include "presentation/bg_manager.h"

#include "challenges/bj_challenge_manager.h"
#include "core/data_ctrl.h"
#include "challenges/challenge_manager.h"


namespace {
void show(engine::GameObject* o, bool on) {
  if (o) o->setActive(on);
}
void setSprite(engine::SpriteRenderer* r, const std::vector<std::string>& list, int i) {
  // An index outside the list leaves the sprite as it was.
  if (r && i >= 0 && i < static_cast<int>(list.size())) r->sprite = list[i];
}
// The banners are drawn in Korean, English and Japanese; every other language reads the English one.
int bannerIndex() {
  const int lang = DataCtrl::dataCtrl ? static_cast<int>(DataCtrl::dataCtrl->Language) : 1;
  // Language 2 gives 2; language 3, or a missing DataCtrl, gives 1.
  return lang >= 0 && lang <= 2 ? lang : 1;
}
}  // namespace

void BgManager::start() { BgUpdate(); }

void BgManager::BgUpdate() {
  for (engine::GameObject* o : {TrainingBgObj, FightBgObj, Fight02BgTextObj, BjGradeObj, PlanetBgObj, DumbbellChallengeBgObj})
    show(o, false);
  for (engine::GameObject* o : DumbbellImage) show(o, false);

  // The order decides when several flags are set: isChallenge wins, then isBjChallenge, then
  // isDumbbellChallenge.
  if (ChallengeManager::instance->isChallenge) {
    const int stage = ChallengeManager::instance->currentChallengeStage;
    setSprite(FightBg, FightBgSprite, stage);
    show(FightBgObj, true);
    if (stage == 1) {
      setSprite(Fight02BgTextImage, Fight02BgTextSprite, bannerIndex());
      show(Fight02BgTextObj, true);
    }
    if (stage == 5) {
      // Opponents of this stage count from 50, so opponent 53 takes entry 3 of both planet lists.
      const int planet = ChallengeManager::instance->currentOpponent - 50;
      setSprite(PlanetBgImage, PlanetBg, planet);
      if (PlanetBgImage && planet >= 0 && planet < static_cast<int>(PlanetBgColor.size()))
        PlanetBgImage->color = PlanetBgColor[planet];
      show(PlanetBgObj, true);
    }
  } else if (ChallengeManager::instance->isBjChallenge) {
    if (FightBg) FightBg->sprite = BjFightBgSprite;
    show(FightBgObj, true);
    const BJChallengeManager* bj = BJChallengeManager::instance;
    const int k = ChallengeManager::instance->currentOpponent;
    // The medal follows the opponent's level, not its number: if bjLv[2] is 4, opponent 2 gets
    // BjGradeSprite[4].
    if (bj && k >= 0 && k < static_cast<int>(bj->bjLv.size())) setSprite(BjGradeImage, BjGradeSprite, bj->bjLv[k]);
    show(BjGradeObj, true);
  } else if (ChallengeManager::instance->isDumbbellChallenge) {
    if (DumbbellChallenge) DumbbellChallenge->sprite = DumbbellChallengeSprite;
    setSprite(Refry, RefrySprite, 0);
    setSprite(ChallengeBgTextImage, ChallengeBgTextSprite, bannerIndex());
    show(DumbbellChallengeBgObj, true);
    const int d = DataCtrl::dataCtrl ? static_cast<int>(DataCtrl::dataCtrl->currentDumbbell) : 0;
    if (d >= 0 && d < static_cast<int>(DumbbellImage.size())) show(DumbbellImage[d], true);
  } else {
    const int package = DataCtrl::dataCtrl ? static_cast<int>(DataCtrl::dataCtrl->packageItemLv) : 0;
    setSprite(TrainingBg, TrainingBgSprite, package);
    show(TrainingBgObj, true);
  }
}
