#pragma once
// The main scene's heads-up display: level, gold and gems, the experience, HP,
// fever and fight bars, the three challenge buttons with their cool-downs, the
// ad-buff buttons with their remaining time, the floating "+amount" texts and
// the HUD captions. It also runs fever mode (200 counted taps fill the gauge,
// then a power boost, its own music and a blinking gauge until it drains) and
// holds the shared button sprites and the big-number formatter.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/behaviour.h"
#include "engine/components.h"
#include "engine/game_object.h"
#include "presentation/number_format.h"
#include "presentation/redraw_key.h"

class LevelUpEffect;

class UIManager : public engine::Behaviour, public engine::SingleInstance<UIManager> {
 public:
  // Shared button sprites other panels copy when they start.
  std::string BtnBlue = "BtnBlue", BtnRed = "BtnRed", BtnGreen = "BtnGreen", BtnYellow = "BtnYellow",
              BtnWhite = "BtnWhite", BtnGray = "BtnGray";

  // Bars.
  engine::Slider* ExpSlider = nullptr;
  engine::Slider* FeverSlider = nullptr;
  engine::Slider* PlayerHpSlider = nullptr;
  engine::Slider* FightGageSlider = nullptr;
  // Labels.
  engine::Text* LvText = nullptr;
  engine::Text* GoldText = nullptr;
  engine::Text* GemText = nullptr;
  engine::Text* GemSubText = nullptr;
  engine::Text* FightSliderText = nullptr;
  engine::Text* PlayerHpSldierText = nullptr;
  engine::Text* ExpAddAmountText = nullptr;
  engine::Text* GoldAddAmountText = nullptr;
  engine::Text* ChallengeBtnText = nullptr;
  engine::Text* DumbbellChallengeBtnText = nullptr;
  engine::Text* BjChallengeBtnText = nullptr;
  // The add-amount texts' objects: rewards scale them to 1.5, the HUD shrinks them back.
  engine::GameObject* ExpAddAmountTextTransfom = nullptr;
  engine::GameObject* GoldAddAmountTextTransform = nullptr;
  // Images.
  engine::Image* HpSliderFillColor = nullptr;  // the HP bar's fill
  engine::Image* FeverSliderFill = nullptr;    // the fever bar's fill
  engine::Image* AutoBtnSlider = nullptr;      // radial fills of the ad-buff buttons
  engine::Image* AdsBuffx2BtnSlider = nullptr;
  engine::Image* AdsGoldExpBtnSlider = nullptr;
  engine::Image* ChallengeBtnImage = nullptr;
  engine::Image* DumbbellChallengeBtnImage = nullptr;
  engine::Image* BjChallengeBtnImage = nullptr;
  // Objects.
  engine::GameObject* AutoBtn = nullptr;
  engine::GameObject* AdsBuffx2Btn = nullptr;
  engine::GameObject* AdsGoldExpBtn = nullptr;
  engine::GameObject* FeverEffectObj = nullptr;
  // Sprites.
  std::string ChallengeBtnSprite = "SideChallenge", GiveUpSprite = "SideGiveUp", BjChallengeBtnSprite = "SideBjChallenge";
  std::vector<std::string> FeverEffectSprite;  // the two blink phases of FeverImage
  engine::SpriteRenderer* FeverImage = nullptr;
  // HUD caption labels: label i shows text i. An entry may stay empty until
  // the screen that owns that caption is built.
  std::vector<engine::Text*> BtnText;

  int feverMaxCount = 200;
  bool isFever = false;
  engine::Color feverColor{0, 141 / 255.0f, 1, 1};
  engine::Color HpSliderOriginalColor = engine::Color::white();
  // A dark, drained red: the normal HP red is bright, and an exhausted bar must
  // read differently at a glance.
  static constexpr engine::Color kExhaustedColor{0.42f, 0.04f, 0.09f, 1};
  engine::Color HpSliderExhaustedColor = kExhaustedColor;
  // The fever gauge's resting colour and the grey of a cooling-down button.
  static constexpr engine::Color kFeverRestColor{0, 200 / 255.0f, 1, 1};
  static constexpr engine::Color kCoolDownGrey{0.5f, 0.5f, 0.5f, 1};
  static constexpr engine::Color kAutoPackageColor{0, 187 / 255.0f, 1, 1};
  // The bars' fill images (inset in their frames) follow their sliders every frame.
  std::vector<std::pair<engine::Slider*, engine::Image*>> barFills;
  // Played on the figure whenever the level rises.
  LevelUpEffect* levelUpEffect = nullptr;
  // The unit words of the language in use, picked again on every ChangeNumber.
  const presentation::UnitList* unit = nullptr;

  void awake() override;
  void start() override;
  void update() override;

  void LvTextUpdate();
  void UpdatePlayerHpSlider();
  void SliderSetting();
  void AddFeverCount();
  engine::Routine FeverMode();
  void GoldUIOff();
  void ExpUIOff();
  void UpdateText();
  // The short form with units of a whole number's decimal text, in the current language.
  std::string ChangeNumber(std::string_view numberToChange);
  // The same into a label's own text (no allocation once the label has grown).
  void ChangeNumber(std::string_view numberToChange, std::string& out);

  // The per-frame steps, in their order.
  void FightPlayerHpOpponentHpSliderUpdate();
  void UpdateGoldGemText();
  void AddAmountTextScaleUpdate();
  void ExpFeverSliderUpdate();
  void UpdateChallengeBtnText();
  void UpdateAdsUiBtnSliderUpdate();

  // The fill of the experience and HP bars, worked out in double precision
  // from the stored values (the sliders keep their float values and ranges).
  float expFillFraction() const;
  float hpFillFraction() const;

 private:
  int language_() const;
  // Fever begins: the boost, the effect, the drain routine, the figure and the music.
  void feverStart_();
  // Writes `value` as "{0:#0}" and its short form into `out`.
  void amountInto_(double value, std::string& out);
  void syncBarFills_();
  std::string scratch_;
  int shownLevel_ = -1;
  // What each label was last written from: it is formatted again only when that changed.
  presentation::RedrawKey<2> shownGold_, shownFight_;
  presentation::RedrawKey<3> shownGem_, shownHp_;
};
