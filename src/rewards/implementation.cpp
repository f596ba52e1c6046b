#include "rewards/implementation.h"

#include "core/app_services.h"
#include "platform/ad_service.h"
#include "rewards/ads_buff_manager.h"

Implementation::Implementation() : mine_(++generation_) {
  implementation = this;
  if (platform::AdService* ads = core::appServices().ads) ads->initialize();
}

Implementation::~Implementation() {
  if (implementation == this) implementation = nullptr;
}

void Implementation::start() { ShawBanner(); }

void Implementation::ShawBanner() {
  if (platform::AdService* ads = core::appServices().ads) ads->showBanner();
}

void Implementation::ShowRewardedVideo() {
  platform::AdService* ads = core::appServices().ads;
  AdsBuffManager* ab = AdsBuffManager::instance;
  if (!ads || !ab) return;
  // Each video pays the kind it was asked for: a request the busy service
  // refuses may have overwritten adsKind meanwhile.
  const int kind = ab->adsKind;
  const uint64_t generation = mine_;
  ads->showRewardedVideo([kind, generation](bool completed) {
    Implementation* self = implementation;
    if (!self || self->mine_ != generation) return;
    if (completed && AdsBuffManager::instance) AdsBuffManager::instance->adsKind = kind;
    self->CompleteMethod(completed);
  });
}

void Implementation::CompleteMethod(bool completed) {
  // A closed or failed video grants nothing; its kind stays pending until the next request.
  if (completed && AdsBuffManager::instance) AdsBuffManager::instance->AdsResult();
}

bool Implementation::RequestRewardedVideo(int adsKind) {
  if (!implementation || !AdsBuffManager::instance) return false;
  AdsBuffManager::instance->adsKind = adsKind;
  implementation->ShowRewardedVideo();
  return true;
}
