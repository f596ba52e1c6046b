#pragma once
// What a challenge start and the result panel ask of the ad buffs, the
// rewarded video and the random reward. Those managers come with their own
// screens; until one is in the build (or while it lacks a member) each call
// here does nothing, and calls the real thing once it is there.
#include "engine/components.h"
#include "engine/game_object.h"

#if __has_include("rewards/ads_buff_manager.h")
#include "rewards/ads_buff_manager.h"
#define IRONARM_LINK_ADS_BUFF 1
#endif
#if __has_include("rewards/random_reward_manager.h")
#include "rewards/random_reward_manager.h"
#define IRONARM_LINK_RANDOM_REWARD 1
#endif
#if __has_include("rewards/implementation.h")
#include "rewards/implementation.h"
#define IRONARM_LINK_IMPLEMENTATION 1
#elif __has_include("platform/implementation.h")
#include "platform/implementation.h"
#define IRONARM_LINK_IMPLEMENTATION 1
#endif

namespace challenge_links {

#ifdef IRONARM_LINK_ADS_BUFF
using AdsBuff = AdsBuffManager;
#else
struct AdsBuff {
  static inline AdsBuff* instance = nullptr;
};
#endif
#ifdef IRONARM_LINK_RANDOM_REWARD
using RandomReward = RandomRewardManager;
#else
struct RandomReward {
  static inline RandomReward* instance = nullptr;
};
#endif
#ifdef IRONARM_LINK_IMPLEMENTATION
using Impl = Implementation;
#else
struct Impl {
  static inline Impl* implementation = nullptr;
};
#endif

// A challenge starts: auto touch goes off; without the package its button greys.
template <class A = AdsBuff>
void autoTouchOff(bool hasPackage) {
  if constexpr (requires(A& a) { a.isAuto = false; }) {
    if (A::instance) A::instance->isAuto = false;
  }
  if constexpr (requires(A& a) { a.AutoBtnImage->color; }) {
    if (!hasPackage && A::instance && A::instance->AutoBtnImage)
      A::instance->AutoBtnImage->color = {0.5f, 0.5f, 0.5f, 1};
  }
}

// The reward a pending rewarded video will grant.
template <class A = AdsBuff>
void setAdsKind(int kind) {
  if constexpr (requires(A& a) { a.adsKind = kind; }) {
    if (A::instance) A::instance->adsKind = kind;
  }
}

// Shows the rewarded video; returns false when there is no video service yet.
template <class I = Impl>
bool showRewardedVideo() {
  if constexpr (requires(I& i) { i.ShowRewardedVideo(); }) {
    if (!I::implementation) return false;
    I::implementation->ShowRewardedVideo();
    return true;
  } else {
    return false;
  }
}

// The random reward's icon hides while a challenge runs.
template <class R = RandomReward>
void hideRandomReward() {
  if constexpr (requires(R& r) { r.RandomRewardObj->setActive(false); }) {
    if (R::instance && R::instance->RandomRewardObj) R::instance->RandomRewardObj->setActive(false);
  }
}

}  // namespace challenge_links
