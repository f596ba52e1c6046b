#pragma once
// The options panel: music volume, the sound-effect switch, the second gem
// counter on the HUD, the language, gift coupons, the privacy and review
// links, the version, the user code and the way to the exit confirmation.
// A coupon's code is read from the coupon sheet the first time the panel
// opens in a run (again after a failed read); it hides behind a cover that a
// rewarded video removes, and it pays its gems once per device.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/components.h"

namespace engine {
class GameObject;
}

class OptionManager : public engine::Behaviour, public engine::SingleInstance<OptionManager> {
 public:
  static constexpr int kLanguageCount = 10;
  static constexpr int kOptionTextCount = 13;
  // The texts of OptionText 0..12.
  static constexpr int kOptionTexts[kOptionTextCount] = {11, 199, 200, 201, 202, 203, 204, 205, 206, 208, 207, 256, 257};

  std::string URL_coupon;  // the configured coupon sheet
  // Set by the scene.
  engine::GameObject* OptionPanel = nullptr;
  engine::GameObject *BGMOnCheck = nullptr, *BGMOffCheck = nullptr;  // no switch for the music: it always plays
  engine::GameObject *EfxOnCheck = nullptr, *EfxOffCheck = nullptr;
  engine::GameObject *GemSubOnCheck = nullptr, *GemSubOffCheck = nullptr;
  engine::Slider* BGMSlider = nullptr;
  engine::GameObject* GemTextSub = nullptr;  // the HUD's second gem counter
  std::vector<engine::GameObject*> LanguageCheck;
  std::vector<engine::Text*> OptionText;
  // Labels that repeat a caption of OptionText (the second switch's on and off).
  std::vector<std::pair<engine::Text*, int>> repeatedText;
  engine::Text* VersionText = nullptr;
  engine::GameObject* inputField = nullptr;  // holds the engine input field
  engine::Text* CouponCodeText = nullptr;
  engine::GameObject* CouponAdsBtn = nullptr;

  std::string savedCoupon;
  int couponReward = 0;
  bool isCouponCheck = false;
  bool isAdsCoupon = false;

  ~OptionManager() override;
  void start() override;
  void update() override;

  void OptionPanelOnOff();
  void SelectLanguage(int num);
  void EfxOnOffBtn(int num);
  void GemSubTextOnOffBtn(int num);
  void AdsCouponBtn();
  void CuponApplyBtn();
  void UserCodeCheck();
  void PrivacyPolicyBtn();
  void ReviewBtn();
  void ExitPanelBtn();
  void CancleExit();
  void ExitBtn();
  void UpdateCouponText();
  // A coupon video was watched to the end: the code shows for this run.
  void CouponVideoWatched();
  // The per-frame redraw while the panel is shown: the volume, the marks, the captions.
  void UpdateOptionPanel();
  // The captions and the coupon line in the language in use.
  void UpdateTexts();

  bool isShown() const;

 private:
  void readCouponSheet_();
  void openAddress_(const std::string& url);
  uint64_t couponRequest_ = 0;
};
