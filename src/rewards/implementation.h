#pragma once
// The bridge to the rewarded-video service: every video the game plays goes
// through here, and only a video watched to the end reaches AdsBuffManager.
#include <cstdint>

#include "engine/behaviour.h"

class Implementation : public engine::Behaviour {
 public:
  static inline Implementation* implementation = nullptr;

  Implementation();
  ~Implementation() override;

  void start() override;

  // The banner strip at the bottom of the canvas.
  void ShawBanner();
  void ShowInterstitial() {}
  // Plays a video for the pending AdsBuffManager::adsKind.
  void ShowRewardedVideo();
  // The service's one report per video.
  void CompleteMethod(bool completed);

  // The game's way of asking for a video: the kind it grants goes into
  // AdsBuffManager::adsKind, then the video plays. False when no bridge or
  // ad manager is up (the caller refuses).
  static bool RequestRewardedVideo(int adsKind);

 private:
  // Reports of a request made before this scene (or by a replaced bridge) are dropped.
  static inline uint64_t generation_ = 0;
  uint64_t mine_ = 0;
};
