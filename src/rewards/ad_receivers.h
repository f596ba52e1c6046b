#pragma once
// The rewards of the video kinds whose managers come with their own screens
// (the tripled challenge reward, the free gacha draws, the video random
// reward), and the panels that show doubled rewards. Each call reaches the
// manager as soon as it has the operation; until then it does nothing and
// says so, and the video is still counted.
#include "challenges/challenge_manager.h"
#include "dumbbells/dumbbell_panel.h"

#if __has_include("items/gacha_manager.h")
#include "items/gacha_manager.h"
#define IRONARM_HAVE_GACHA 1
#endif
#if __has_include("rewards/random_reward_manager.h")
#include "rewards/random_reward_manager.h"
#define IRONARM_HAVE_RANDOM_REWARD 1
#endif

namespace ad_receivers {

#ifdef IRONARM_HAVE_GACHA
using Gacha = GachaManager;
#else
struct Gacha {
  static inline Gacha* instance = nullptr;
};
#endif
#ifdef IRONARM_HAVE_RANDOM_REWARD
using RandomReward = RandomRewardManager;
#else
struct RandomReward {
  static inline RandomReward* instance = nullptr;
};
#endif

// Kind 5: the result panel's tripled reward. False when nothing received it.
template <class C = ChallengeManager>
bool challengeTripleReward() {
  if constexpr (requires(C& c) { c.ChallengeResultBtn(3); }) {
    if (!C::instance) return false;
    C::instance->ChallengeResultBtn(3);
    return true;
  } else {
    return false;
  }
}

// Kinds 7 to 10: one free draw of the kind still pending in AdsBuffManager.
template <class G = Gacha>
bool adsGachaResult() {
  if constexpr (requires(G& g) { g.AdsGachaResult(); }) {
    if (!G::instance) return false;
    G::instance->AdsGachaResult();
    return true;
  } else {
    return false;
  }
}

// The cool-down of the free draws in seconds: the gacha's own, else what the
// game manager gives it (10 in test mode, 600 otherwise).
template <class G = Gacha>
int adsGachaMaxCoolTime(bool isTest) {
  if constexpr (requires(G& g) { g.adsGachaMaxCoolTime; }) {
    if (G::instance) return static_cast<int>(G::instance->adsGachaMaxCoolTime);
  }
  return isTest ? 10 : 600;
}

// Kind 12: the random reward taken five-fold.
template <class R = RandomReward>
bool randomRewardVideo() {
  if constexpr (requires(R& r) { r.Result(5); }) {
    if (!R::instance) return false;
    R::instance->Result(5);
    return true;
  } else {
    return false;
  }
}

// The dumbbell and challenge panels show rewards with the gold-and-experience
// doubling in them: redrawn when it ends.
template <class C = ChallengeManager>
void redrawDoubledRewards() {
  if (DumbbellPanel::instance) DumbbellPanel::instance->UpdatePanel();
  if constexpr (requires(C& c) { c.UpdateChallengePanel(); }) {
    if (C::instance) C::instance->UpdateChallengePanel();
  }
  if constexpr (requires(C& c) { c.UpdateRewardText(); }) {
    if (C::instance) C::instance->UpdateRewardText();
  }
}

}  // namespace ad_receivers
