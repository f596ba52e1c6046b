/*
 * Sizes and fills the lookup tables of the stage ladder. start() sets the limits, sizes each table
 * from them and has the dumbbells built, and only then derives the opponents, whose power and
 * rewards are read from the dumbbell of the same index. The three setting methods write into
 * tables that already have their length, so they depend on the assign calls in start(). A manager
 * without an instance is skipped; with no dumbbells, the opponents' power and rewards stay at
 * zero.
 */
#include "challenges/opponent_data.h"

#include "challenges/bj_challenge_manager.h"
#include "challenges/challenge_manager.h"
#include "dumbbells/dumbbell_manager.h"
#include "localization/language_manager.h"

namespace {
// The float divisor matters: dividing by an integer 255 would turn every channel below 255 into 0.
// With it, 80 becomes about 0.314.
engine::Color rgb(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f}; }
const std::string& text(int n) {
  return LanguageManager::textOf(n);
}
}  // namespace

void OpponentData::start() {
  opponentLimit = 60;
  DumbbellManager* dm = DumbbellManager::instance;
  if (dm) dm->dumbbellLimit = 60;
  availableOpponentLimit = 60;
  availableDumbbellLimit = 60;

  // Ten opponents make a stage, so a limit of 60 gives 6 entries in the stage tables and 60 in the
  // others.
  const size_t stages = static_cast<size_t>(opponentLimit / 10);
  const size_t n = static_cast<size_t>(opponentLimit);
  name.assign(stages, {});
  stageColor.assign(stages, engine::Color::white());
  ChallengeStageColor.assign(stages, engine::Color::white());
  opponentPower.assign(n, 0.0);
  opponentCriticalPower.assign(n, 0.0f);
  opponentCriticalProbability.assign(n, 0.0f);
  oppoenentGoldReward.assign(n, 0.0);
  opponentExpReward.assign(n, 0.0);
  opponentName.assign(n, {});
  OpponentSkinColor.assign(n, engine::Color::white());

  // The dumbbells come first: every opponent is derived from the one of its index.
  if (dm) {
    // These tables must share one length, because OpponentDataSetting checks only the size of
    // dumbbellMaxHp before it reads the two reward tables as well.
    const size_t d = static_cast<size_t>(dm->dumbbellLimit);
    dm->dumbbellMaxHp.assign(d, 0.0);
    dm->dumbbellGoldReward.assign(d, 0.0);
    dm->dumbbellExpReward.assign(d, 0.0);
    dm->dumbbellKg.assign(d, {});
    dm->DumbbellSetting();
  }
  if (ChallengeManager* cm = ChallengeManager::instance) {
    // Sized before the load, which goes over the entries the array already has.
    cm->dumbbellChallengeLv.assign(n, 0);
    cm->GetDumbbellChallengeLv();
  }
  OpponentStageNameSetting();
  OpponentDataSetting();
  OpponentSkinColorSetting();
  if (BJChallengeManager* bj = BJChallengeManager::instance) bj->BJSetting();
}

void OpponentData::OpponentStageNameSetting() {
  static const int kNameText[6] = {79, 80, 81, 82, 83, 288};
  const engine::Color kColor[6] = {rgb(255, 255, 255), rgb(255, 165, 170), rgb(255, 230, 138),
                                   rgb(168, 188, 255), rgb(166, 255, 153), rgb(80, 80, 80)};
  for (size_t s = 0; s < name.size() && s < 6; ++s) {
    name[s] = text(kNameText[s]);
    stageColor[s] = kColor[s];
  }
  if (opponentLimit >= 10)
    for (int s = 0; s < opponentLimit / 10 && s < static_cast<int>(ChallengeStageColor.size()); ++s)
      ChallengeStageColor[s] = stageColor[s];
  // Texts 84..133 name the first 50; the last ten sit at 289..298.
  for (int k = 0; k < opponentLimit; ++k) opponentName[k] = text(k < 50 ? 84 + k : 239 + k);
}

void OpponentData::OpponentDataSetting() {
  const DumbbellManager* dm = DumbbellManager::instance;
  for (int k = 0; k < opponentLimit; ++k) {
    // An index past the dumbbell table gives zeros instead of an out-of-range read. Otherwise a
    // dumbbell with 50 max HP and a gold reward of 3 makes an opponent with power 50 and a gold
    // reward of 60.
    const bool hasDumbbell = dm && k < static_cast<int>(dm->dumbbellMaxHp.size());
    opponentPower[k] = hasDumbbell ? dm->dumbbellMaxHp[k] : 0.0;
    oppoenentGoldReward[k] = hasDumbbell ? dm->dumbbellGoldReward[k] * 20 : 0.0;
    opponentExpReward[k] = hasDumbbell ? dm->dumbbellExpReward[k] * 20 : 0.0;
    // 4.0 .. 7.6 across the ten slots of a stage, formed in single precision.
    opponentCriticalPower[k] = 4.0f + static_cast<float>(k % 10) * 0.4f;
    // In per mille, so 100 is a 10% chance, the same for every opponent.
    opponentCriticalProbability[k] = 100.0f;
  }
}

void OpponentData::OpponentSkinColorSetting() {
  static const unsigned char kSkin[60][3] = {
      {244, 196, 175}, {229, 180, 158}, {232, 192, 174}, {255, 214, 196}, {232, 110, 175},
      {248, 219, 206}, {247, 187, 161}, {255, 213, 196}, {241, 207, 192}, {247, 198, 180},
      {232, 158, 103}, {255, 210, 185}, {239, 183, 159}, {255, 214, 196}, {245, 197, 168},
      {20, 20, 22},    {158, 104, 77},  {246, 211, 177}, {255, 213, 201}, {176, 124, 85},
      {145, 130, 145}, {255, 203, 102}, {194, 110, 46},  {98, 98, 98},    {98, 64, 50},
      {181, 151, 153}, {175, 206, 221}, {160, 141, 134}, {224, 221, 213}, {211, 184, 154},
      {181, 38, 48},   {27, 23, 23},    {242, 210, 186}, {217, 176, 154}, {108, 141, 44},
      {172, 44, 28},   {255, 214, 196}, {125, 123, 180}, {254, 211, 193}, {241, 207, 190},
      {222, 220, 216}, {63, 36, 26},    {240, 159, 120}, {236, 178, 148}, {46, 56, 90},
      {226, 78, 6},    {255, 224, 206}, {243, 201, 193}, {248, 211, 193}, {246, 210, 183},
      {174, 174, 174}, {106, 125, 174}, {255, 242, 113}, {40, 104, 222},  {96, 116, 123},
      {233, 223, 221}, {238, 199, 150}, {142, 222, 229}, {68, 106, 251},  {255, 216, 78}};
  // Row k colours opponent k. The loop stops at the shorter of the two tables, so an opponent
  // beyond the 60 rows would keep the white set in start().
  for (size_t k = 0; k < OpponentSkinColor.size() && k < 60; ++k)
    OpponentSkinColor[k] = rgb(kSkin[k][0], kSkin[k][1], kSkin[k][2]);
}
