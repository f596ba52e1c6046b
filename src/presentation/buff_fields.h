#pragma once
// What the HUD, the tap handler and the messages read of the rewarded-ad buffs
// and the gem shop. Those managers come with their own screens; until one is
// in the build (or while it lacks a field) each read gives the idle value:
// no auto touch, no buff time, no gems from a video, no gold bought.
#include <string>

#include "engine/components.h"

#if __has_include("rewards/ads_buff_manager.h")
#include "rewards/ads_buff_manager.h"
#define IRONARM_HAVE_ADS_BUFF 1
#endif
#if __has_include("shop/shop_manager.h")
#include "shop/shop_manager.h"
#define IRONARM_HAVE_SHOP 1
#endif

namespace buff_fields {

#ifdef IRONARM_HAVE_ADS_BUFF
using AdsBuff = AdsBuffManager;
#else
struct AdsBuff {
  static inline AdsBuff* instance = nullptr;
};
#endif
#ifdef IRONARM_HAVE_SHOP
using Shop = ShopManager;
#else
struct Shop {
  static inline Shop* instance = nullptr;
};
#endif

// Auto touch is on (the tap handler taps every frame in training).
template <class A = AdsBuff>
bool isAuto() {
  if constexpr (requires(A& a) { a.isAuto; }) return A::instance && A::instance->isAuto;
  else return false;
}

// Length of one ad buff in seconds (the HUD's radial fills are remaining / this).
template <class A = AdsBuff>
float adsCoolTimeMax() {
  if constexpr (requires(A& a) { a.adsCoolTimeMax; }) return A::instance ? static_cast<float>(A::instance->adsCoolTimeMax) : 0.0f;
  else return 0.0f;
}

// The gems the last random-gem video paid (message 4).
template <class A = AdsBuff>
int adsGem() {
  if constexpr (requires(A& a) { a.adsGem; }) return A::instance ? static_cast<int>(A::instance->adsGem) : 0;
  else return 0;
}

// The auto-touch toggle image of the ad buffs (the HUD whitens it with a package).
template <class A = AdsBuff>
engine::Image* AutoBtnImage() {
  if constexpr (requires(A& a) { a.AutoBtnImage; }) return A::instance ? A::instance->AutoBtnImage : nullptr;
  else return nullptr;
}

// Gold bought by the last exchange (message 13).
template <class S = Shop>
double purchasedGold() {
  if constexpr (requires(S& s) { s.purchasedGold; }) return S::instance ? static_cast<double>(S::instance->purchasedGold) : 0.0;
  else return 0.0;
}

}  // namespace buff_fields
