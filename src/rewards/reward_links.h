#pragma once
// What the rewards ask of the rewarded-ad buffs, the video service and the gem
// shop. Those managers come with their own screens; until one is in the build
// (or while it lacks the member) each call here does the idle thing: no video
// is offered, and the shop's 100-gem offer is worked out from the dumbbell table
// as the shop itself does. Once a member lands it is used as it stands.
#include "core/data_ctrl.h"
#include "core/player_manager.h"
#include "dumbbells/dumbbell_manager.h"

#if __has_include("rewards/ads_buff_manager.h")
#include "rewards/ads_buff_manager.h"
#define IRONARM_REWARDS_HAVE_ADS_BUFF 1
#endif
#if __has_include("rewards/implementation.h")
#include "rewards/implementation.h"
#define IRONARM_REWARDS_HAVE_IMPLEMENTATION 1
#endif
#if __has_include("shop/shop_manager.h")
#include "shop/shop_manager.h"
#define IRONARM_REWARDS_HAVE_SHOP 1
#endif

namespace reward_links {

#ifdef IRONARM_REWARDS_HAVE_ADS_BUFF
using AdsBuff = AdsBuffManager;
#else
struct AdsBuff {
  static inline AdsBuff* instance = nullptr;
};
#endif
#ifdef IRONARM_REWARDS_HAVE_IMPLEMENTATION
using Video = Implementation;
#else
struct Video {
  static inline Video* implementation = nullptr;
};
#endif
#ifdef IRONARM_REWARDS_HAVE_SHOP
using Shop = ShopManager;
#else
struct Shop {
  static inline Shop* instance = nullptr;
};
#endif

// Asks for a rewarded video that grants ad kind `kind` once it is watched to
// the end. False when no video can be asked for (the caller refuses).
template <class A = AdsBuff, class V = Video>
bool showRewardedVideo(int kind) {
  if constexpr (requires(A& a, V& v) {
                  A::instance;
                  V::implementation;
                  a.adsKind = 0;
                  v.ShowRewardedVideo();
                }) {
    if (!A::instance || !V::implementation) return false;
    A::instance->adsKind = kind;
    V::implementation->ShowRewardedVideo();
    return true;
  } else {
    return false;
  }
}

// The gold the shop's 100-gem offer pays right now (its offers redrawn first).
template <class S = Shop>
double purchasedGold100() {
  if constexpr (requires(S& s) {
                  S::instance;
                  s.UpdateShopPanelText();
                  s.purchasedGold100;
                }) {
    if (S::instance) {
      S::instance->UpdateShopPanelText();
      return static_cast<double>(S::instance->purchasedGold100);
    }
  }
  // The shop's rule: the training gold of the dumbbell that matches the
  // stages cleared (the last one once all are), times the exchange
  // multiplier, times the offer's 100.
  const DumbbellManager* dm = DumbbellManager::instance;
  const PlayerManager* pm = PlayerManager::instance;
  if (!dm || !pm || !DataCtrl::dataCtrl || dm->dumbbellGoldReward.empty()) return 0;
  const int count = static_cast<int>(dm->dumbbellGoldReward.size());
  const int lv = DataCtrl::dataCtrl->challengeLv;
  int base = lv > count ? lv - 2 : lv - 1;
  base = base < 0 ? 0 : (base >= count ? count - 1 : base);
  return dm->dumbbellGoldReward[base] * pm->gemToGoldPow * 100;
}

// The year of the last daily claim, when the save keeps one (0: not known).
template <class D = DataCtrl>
int yearCheck() {
  if constexpr (requires(D& d) { static_cast<int>(d.yearCheck); }) return D::dataCtrl ? static_cast<int>(D::dataCtrl->yearCheck) : 0;
  else return 0;
}
template <class D = DataCtrl>
void setYearCheck(int year) {
  if constexpr (requires(D& d) { d.yearCheck = year; }) {
    if (D::dataCtrl) D::dataCtrl->yearCheck = year;
  }
}

}  // namespace reward_links
