#pragma once
// What the ad draws need of the rewarded-video managers: putting the pending
// reward kind where the grant reads it, and asking for a video. Those managers
// come with the ad buffs' own screens; until one is in the build (or while it
// lacks the member) each call does nothing and says so, and the gacha keeps
// the kind it asked for itself.
#if __has_include("rewards/ads_buff_manager.h")
#include "rewards/ads_buff_manager.h"
#define IRONARM_GACHA_HAVE_ADS_BUFF 1
#endif
#if __has_include("rewards/implementation.h")
#include "rewards/implementation.h"
#define IRONARM_GACHA_HAVE_IMPLEMENTATION 1
#endif

namespace gacha_links {

#ifdef IRONARM_GACHA_HAVE_ADS_BUFF
using AdsBuff = AdsBuffManager;
#else
struct AdsBuff {
  static inline AdsBuff* instance = nullptr;
};
#endif
#ifdef IRONARM_GACHA_HAVE_IMPLEMENTATION
using Ads = Implementation;
#else
struct Ads {
  static inline Ads* implementation = nullptr;
};
#endif

// The reward a pending video grants; false when no ad manager holds it.
template <class A = AdsBuff>
bool setAdsKind(int kind) {
  if constexpr (requires(A& a, int k) { a.adsKind = k; }) {
    if (A::instance) {
      A::instance->adsKind = kind;
      return true;
    }
  }
  return false;
}

// The pending reward kind as the ad manager holds it, or `own` without one.
template <class A = AdsBuff>
int adsKind(int own) {
  if constexpr (requires(A& a) { static_cast<int>(a.adsKind); }) {
    if (A::instance) return static_cast<int>(A::instance->adsKind);
  }
  return own;
}

// Asks the ad service for a rewarded video; false when there is none to ask.
template <class I = Ads>
bool showRewardedVideo() {
  if constexpr (requires(I& i) { i.ShowRewardedVideo(); }) {
    if (I::implementation) {
      I::implementation->ShowRewardedVideo();
      return true;
    }
  }
  return false;
}

}  // namespace gacha_links
