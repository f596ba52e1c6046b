/*
 * Keeps the main game screen in step with the game state: update() copies level, HP, gold, gems,
 * experience, cool-downs and buff timers into labels, sliders and buttons every frame. It also
 * runs fever, where a full gauge starts a routine that drains the gauge, blinks the bars and
 * changes the music. Numbers can exceed a float's range, so the sliders get scaled or converted
 * values while the visible fills are divided in double precision. The level check comes before the
 * per-frame steps because it sets the experience bar's range, and the fills come last because they
 * read what those steps wrote. The per-frame steps need DataCtrl and ChallengeManager to exist.
 */
#include "presentation/ui_manager.h"

#include "presentation/calm_motion.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/data_ctrl.h"
#include "core/game_manager.h"
#include "core/player_manager.h"
#include "dumbbells/dumbbell_manager.h"
#include "localization/language_manager.h"
#include "localization/phrases.h"
#include "presentation/audio_manager.h"
#include "presentation/level_up_effect.h"
#include "rewards/ads_buff_manager.h"
#include "challenges/challenge_manager.h"
#include "training/gold_mode_manager.h"
#include "training/player_controller.h"


namespace {

const std::string& text(int n) {
  return LanguageManager::textOf(n);
}

// The bar's float range cannot hold the experience of level 120 and above.
constexpr int kExpScaleLevel = 120;
// Multiplies both the bar's value and its maximum, so their ratio stays the same while both fit a
// float, which ends near 3.4e38: 5e40 becomes about 5e10.
const double kExpScale = static_cast<double>(1e-30f);

// Unity's yellow, the auto-touch fill without a package.
constexpr engine::Color kAutoYellow{1, 0.92156863f, 0.015686275f, 1};

// Writes only a text that differs from the one shown, so the per-frame callers leave an unchanged
// label alone. A null label is skipped.
void setText(engine::Text* label, const std::string& s) {
  if (label && label->text != s) label->text = s;
}

// A bar's fill worked out in double precision: experience and HP run far
// past what the bar's float range holds.
float fraction(double value, double maximum) {
  // Written as negations so that NaN, like zero and negative input, gives an empty bar.
  if (!(maximum > 0) || !(value > 0)) return 0;
  // Infinity divided by infinity would be NaN, so an infinite maximum is settled here: empty for a
  // finite value, full for an infinite one.
  if (!std::isfinite(maximum)) return std::isfinite(value) ? 0.0f : 1.0f;
  const double f = value / maximum;
  // A value past its maximum, such as 120 of 100, shows a full bar and no more.
  return f >= 1 ? 1.0f : static_cast<float>(f);
}

}  // namespace

// Without DataCtrl the language falls back to 1, English.
int UIManager::language_() const { return DataCtrl::dataCtrl ? static_cast<int>(DataCtrl::dataCtrl->Language) : 1; }

// Besides returning the text, this points unit at the current language's unit list, so unit
// follows a language change at the next number formatted.
std::string UIManager::ChangeNumber(std::string_view numberToChange) {
  const int lang = language_();
  unit = &presentation::unitListFor(lang);
  return presentation::ChangeNumber(numberToChange, lang);
}

void UIManager::ChangeNumber(std::string_view numberToChange, std::string& out) {
  const int lang = language_();
  unit = &presentation::unitListFor(lang);
  presentation::ChangeNumber(numberToChange, lang, out);
}

// Replaces whatever out held. Callers that need two amounts must copy the first before asking for
// the second.
void UIManager::amountInto_(double value, std::string& out) {
  const int lang = language_();
  unit = &presentation::unitListFor(lang);
  out = presentation::amountText(value, lang);
}

void UIManager::awake() {
  // The captions are redrawn first whenever the language changes.
  if (LanguageManager* lm = LanguageManager::languageManager)
    lm->mainRedraw.insert(lm->mainRedraw.begin(), [this] { UpdateText(); });
}

void UIManager::start() {
  // Set before SliderSetting() below, which uses it as the fever bar's maximum.
  feverMaxCount = 200;
  isFever = false;
  if (FeverEffectObj) FeverEffectObj->setActive(false);
  feverColor = {0, 141 / 255.0f, 1, 1};
  // Taken before any fever can paint the bar white; this is the colour the HP bar returns to after
  // fever or exhaustion.
  if (HpSliderFillColor) HpSliderOriginalColor = HpSliderFillColor->color;
  HpSliderExhaustedColor = kExhaustedColor;
  SliderSetting();
  LvTextUpdate();
  UpdatePlayerHpSlider();
  // Records the loaded level as already shown, so the first update() does not take it for a level
  // gained.
  shownLevel_ = DataCtrl::dataCtrl ? static_cast<int>(DataCtrl::dataCtrl->playerLv) : 1;
}

void UIManager::update() {
  // A new level: its text and the experience bar's range.
  const int lv = DataCtrl::dataCtrl->playerLv;
  if (lv != shownLevel_) {
    // Levelling gains one level a frame; a level set outright (a developer key) is no level-up.
    if (lv == shownLevel_ + 1 && levelUpEffect) levelUpEffect->play();
    shownLevel_ = lv;
    LvTextUpdate();
    SliderSetting();
  }
  FightPlayerHpOpponentHpSliderUpdate();
  UpdateGoldGemText();
  AddAmountTextScaleUpdate();
  ExpFeverSliderUpdate();
  UpdateChallengeBtnText();
  UpdateAdsUiBtnSliderUpdate();
  // Stays last: bars without their own fraction take their fill from the slider values written
  // above.
  syncBarFills_();
}

void UIManager::LvTextUpdate() {
  if (!LvText || !DataCtrl::dataCtrl) return;
  const int lv = DataCtrl::dataCtrl->playerLv;
  const int maxLv = PlayerManager::instance ? PlayerManager::instance->playerMaxLv : 1000;
  LvText->text = "Lv." + std::to_string(lv) + (lv >= maxLv ? "(Max)" : "");
}

void UIManager::UpdatePlayerHpSlider() {
  if (!DataCtrl::dataCtrl || !PlayerManager::instance) return;
  DataCtrl& d = *DataCtrl::dataCtrl;
  const double maxHp = PlayerManager::instance->playerMaxHpSum;
  // This changes the game data, not just the display: when the maximum drops from 500 to 400, a
  // player with 450 HP is cut to 400.
  if (d.playerCurrentHp > maxHp) d.playerCurrentHp = maxHp;
  if (PlayerHpSlider) {
    PlayerHpSlider->maxValue = static_cast<float>(maxHp);
    PlayerHpSlider->value = static_cast<float>(static_cast<double>(d.playerCurrentHp));
  }
}

// Sets the ranges of the fever and experience bars. The fever range is set even when the
// experience table is not there yet.
void UIManager::SliderSetting() {
  if (FeverSlider) FeverSlider->maxValue = static_cast<float>(feverMaxCount);
  const GameManager* gm = GameManager::instance;
  if (!ExpSlider || !gm || gm->lvExp.empty() || !DataCtrl::dataCtrl) return;
  const int lv = DataCtrl::dataCtrl->playerLv;
  const int maxLv = PlayerManager::instance ? PlayerManager::instance->playerMaxLv : 1000;
  const int last = static_cast<int>(gm->lvExp.size()) - 1;
  double m;
  if (lv < maxLv) {
    m = gm->lvExp[std::clamp(lv, 0, last)];
    // ExpFeverSliderUpdate() scales the value from the same level on. Both must switch together:
    // at level 119 both sides are raw, at 120 both are scaled.
    if (lv >= kExpScaleLevel) m *= kExpScale;
  } else {
    // At the cap the bar keeps the last level's requirement: with a cap of 1000 that is entry 999,
    // or the table's last entry if it is shorter.
    m = gm->lvExp[std::clamp(maxLv - 1, 0, last)] * kExpScale;
  }
  ExpSlider->maxValue = static_cast<float>(m);
}

// ---- fever ---------------------------------------------------------------------------

void UIManager::AddFeverCount() {
  DataCtrl& d = *DataCtrl::dataCtrl;
  // Nothing is added during fever, so the gauge only drains until the routine ends.
  if (isFever || d.feverCount >= static_cast<float>(feverMaxCount)) return;
  d.feverCount += 1.0f;
  if (d.feverCount >= static_cast<float>(feverMaxCount)) feverStart_();
}

// Both callers check that isFever is false first, which keeps a second FeverMode() from starting.
// The flag must be set before the routine runs, since its loop ends once the flag is clear, and
// before AbilitySumUpdate(), so that the sums are made with fever already on.
void UIManager::feverStart_() {
  isFever = true;
  if (FeverEffectObj) FeverEffectObj->setActive(true);
  if (PlayerManager::instance) PlayerManager::instance->AbilitySumUpdate();
  startRoutine(FeverMode(), "FeverMode");
  if (PlayerController* pc = PlayerController::instance)
    if (pc->PlayerAnim) pc->PlayerAnim->setTrigger("IsFever");
  if (AudioManager* audio = AudioManager::instance) audio->SwitchMusic(audio->FeverBGM);
}

engine::Routine UIManager::FeverMode() {
  co_await engine::waitSeconds(0.05f);
  for (;;) {
    DataCtrl& d = *DataCtrl::dataCtrl;
    // Each step takes 0.5% of the full gauge: with 200 that is 1 per 0.05 seconds, so a full gauge
    // lasts about ten seconds.
    d.feverCount = d.feverCount - static_cast<float>(feverMaxCount) * 0.005f;
    if (d.feverCount <= 0) {
      d.feverCount = 0;
      // Cleared before AbilitySumUpdate(), mirroring feverStart_(). The loop itself goes on to the
      // repaint below and leaves after it.
      isFever = false;
      if (PlayerManager::instance) PlayerManager::instance->AbilitySumUpdate();
      if (PlayerController* pc = PlayerController::instance)
        if (pc->PlayerAnim) pc->PlayerAnim->setTrigger("IsFeverEnd");
      if (AudioManager* audio = AudioManager::instance) {
        const bool gold = GoldModeManager::instance && GoldModeManager::instance->isGoldMode;
        // Music goes back to the mode still running, in order of rank: a fight, then a dumbbell
        // challenge, then gold mode, then the main theme.
        audio->SwitchMusic(ChallengeManager::inFight()                ? audio->FightChallengeBGM
                           : ChallengeManager::instance->isDumbbellChallenge ? audio->DumbbellChallengeBGM
                           : gold                      ? audio->GoldModeBGM
                                                       : audio->MainBGM);
      }
    }
    // The gauge and the HP bar blink every step; on calmer screens they hold the fever colour.
    const auto sprite = [this](size_t i) {
      if (FeverImage && i < FeverEffectSprite.size()) FeverImage->sprite = FeverEffectSprite[i];
    };
    // The fill's own colour remembers the blink: any other colour turns to feverColor, and
    // feverColor turns white at the next step.
    if (presentation::reduceMotion() || (FeverSliderFill && !(FeverSliderFill->color == feverColor))) {
      FeverSliderFill->color = feverColor;
      if (HpSliderFillColor) HpSliderFillColor->color = HpSliderOriginalColor;
      sprite(0);
    } else {
      if (FeverSliderFill) FeverSliderFill->color = engine::Color::white();
      if (HpSliderFillColor) HpSliderFillColor->color = engine::Color::white();
      sprite(1);
    }
    if (!isFever) break;
    co_await engine::waitSeconds(0.05f);
  }
  // Overrides whichever blink colour came last. The HP bar needs no reset here, as its per-frame
  // step repaints it once isFever is false.
  if (FeverSliderFill) FeverSliderFill->color = kFeverRestColor;
  if (FeverEffectObj) FeverEffectObj->setActive(false);
}

// ---- add-amount texts and captions ------------------------------------------------------

void UIManager::GoldUIOff() {
  // Dropping the pending call restarts the second: gains at 0 and 0.6 seconds clear the text at
  // 1.6, not at 1.0.
  cancelInvoke("GoldUIOffInvoke");
  invoke("GoldUIOffInvoke", 1.0f, [this] {
    if (GoldAddAmountText) GoldAddAmountText->text.clear();
  });
}

void UIManager::ExpUIOff() {
  // Has its own invoke name, so experience and gold texts time out independently.
  cancelInvoke("ExpUIOffInvoke");
  invoke("ExpUIOffInvoke", 1.0f, [this] {
    if (ExpAddAmountText) ExpAddAmountText->text.clear();
  });
}

void UIManager::UpdateText() {
  // A label's place in BtnText is also its text number, so reordering the list changes the
  // captions. Null entries are skipped.
  for (size_t i = 0; i < BtnText.size(); ++i)
    if (BtnText[i]) BtnText[i]->text = text(static_cast<int>(i));
}

// ---- the per-frame steps ---------------------------------------------------------------

void UIManager::FightPlayerHpOpponentHpSliderUpdate() {
  DataCtrl& d = *DataCtrl::dataCtrl;
  const double gage = ChallengeManager::instance->fightGage;
  if (FightGageSlider) FightGageSlider->value = static_cast<float>(gage);
  if (FightSliderText && shownFight_.changed({gage, 0})) {
    // "0.0": one decimal, no grouping.
    std::string s = presentation::formatOneDecimal(gage);
    std::erase(s, ',');
    setText(FightSliderText, s);
  }
  const double hp = d.playerCurrentHp;
  const double maxHp = PlayerManager::instance ? PlayerManager::instance->playerMaxHpSum : 0;
  if (PlayerHpSlider) {
    // Very large HP may not fit these floats; a fill paired with this bar in barFills uses
    // hpFillFraction() instead.
    PlayerHpSlider->maxValue = static_cast<float>(maxHp);
    PlayerHpSlider->value = static_cast<float>(hp);
  }
  // The language is among the compared values because the units depend on it: the same HP must be
  // written again after a language change.
  if (PlayerHpSldierText && shownHp_.changed({hp, maxHp, static_cast<double>(language_())})) {
    amountInto_(hp, scratch_);
    // Copied out because the next amountInto_() call overwrites scratch_.
    std::string line = scratch_;
    amountInto_(maxHp, scratch_);
    line += " / ";
    line += scratch_;
    setText(PlayerHpSldierText, line);
  }
  if (HpSliderFillColor) {
    const bool exhausted = PlayerController::instance && PlayerController::instance->isExhausted;
    // During fever the fever routine owns the colour.
    if (exhausted) HpSliderFillColor->color = HpSliderExhaustedColor;
    else if (!isFever) HpSliderFillColor->color = HpSliderOriginalColor;
  }
}

void UIManager::UpdateGoldGemText() {
  DataCtrl& d = *DataCtrl::dataCtrl;
  const int lang = language_();
  if (GoldText && shownGold_.changed({d.gold, static_cast<double>(lang)})) {
    amountInto_(d.gold, scratch_);
    setText(GoldText, scratch_);
  }
  const int gem = d.gem, sub = d.isGemTextSub;
  // The sub flag is compared too, since it alone decides whether the second label shows the amount
  // or nothing.
  if ((GemText || GemSubText) && shownGem_.changed({static_cast<double>(gem), static_cast<double>(sub), static_cast<double>(lang)})) {
    amountInto_(static_cast<double>(gem), scratch_);
    if (GemText) setText(GemText, scratch_);
    if (GemSubText) setText(GemSubText, sub == 1 ? scratch_ : std::string());
  }
}

void UIManager::AddAmountTextScaleUpdate() {
  for (engine::GameObject* t : {ExpAddAmountTextTransfom, GoldAddAmountTextTransform}) {
    // Shrinks by a fixed step per frame, not per second, and tests only x: 1.25 goes to 1.15, 1.05
    // and 0.95, then stops.
    if (t && t->localScale.x > 1) t->localScale = {t->localScale.x - 0.1f, t->localScale.y - 0.1f};
  }
}

void UIManager::ExpFeverSliderUpdate() {
  DataCtrl& d = *DataCtrl::dataCtrl;
  if (ExpSlider) {
    double exp = d.currentExp;
    // On reaching level 120, update() has already called SliderSetting() this frame, so the scaled
    // value meets a scaled maximum.
    if (d.playerLv >= kExpScaleLevel) exp *= kExpScale;
    ExpSlider->value = static_cast<float>(exp);
  }
  const float fever = d.feverCount;
  if (FeverSlider) FeverSlider->value = fever;
  if (isFever && fever <= 0) isFever = false;
  // A gauge stored full (the game stopped right as it filled) starts its fever now.
  if (!isFever && fever >= static_cast<float>(feverMaxCount)) feverStart_();
}

void UIManager::UpdateChallengeBtnText() {
  // Each button has three states, tested in this order: cooling down, then running, which offers
  // giving up, then ready. A remaining cool-down therefore hides the other two.
  DataCtrl& d = *DataCtrl::dataCtrl;
  struct Row {
    engine::Text* caption;
    engine::Image* image;
    int coolDown;
  };
  auto coolingDown = [](const Row& r, const std::string& sprite) {
    setText(r.caption, std::to_string(r.coolDown) + text(22));
    if (r.image) {
      r.image->color = kCoolDownGrey;
      r.image->sprite = sprite;
    }
  };
  auto ready = [](const Row& r, const std::string& caption, const std::string& sprite) {
    setText(r.caption, caption);
    if (r.image) {
      r.image->color = engine::Color::white();
      r.image->sprite = sprite;
    }
  };

  const Row stage{ChallengeBtnText, ChallengeBtnImage, d.challengeCoolTimeRemain};
  if (stage.coolDown > 0) coolingDown(stage, ChallengeBtnSprite);
  else if (ChallengeManager::instance->isChallenge) ready(stage, text(12), GiveUpSprite);
  else ready(stage, text(7), ChallengeBtnSprite);

  const Row bj{BjChallengeBtnText, BjChallengeBtnImage, d.bjChallengeCoolTimeRemain};
  if (bj.coolDown > 0) coolingDown(bj, BjChallengeBtnSprite);
  else if (ChallengeManager::instance->isBjChallenge) ready(bj, text(12), GiveUpSprite);
  else ready(bj, text(263), BjChallengeBtnSprite);

  const Row dumbbell{DumbbellChallengeBtnText, DumbbellChallengeBtnImage, d.dumbbellchallengeCoolTimeRemain};
  const int current = d.currentDumbbell;
  // The dumbbells are drawn from parts, not single sprites: the button keeps the dumbbell icon.
  const std::string icon = "IconDumbbell";
  if (dumbbell.coolDown > 0) {
    coolingDown(dumbbell, icon);
  } else if (ChallengeManager::instance->isDumbbellChallenge) {
    ready(dumbbell, text(12), GiveUpSprite);
  } else {
    const ChallengeManager& cm = *ChallengeManager::instance;
    // An index outside the table counts as 0 lifts. A requirement above maxCount is shown as text
    // 246 instead of a number.
    const int L = current >= 0 && current < static_cast<int>(cm.dumbbellChallengeLv.size()) ? cm.dumbbellChallengeLv[current] : 0;
    // "x10 Challenge": the lifts asked for, then the word.
    ready(dumbbell, L > cm.maxCount ? text(246) : "x" + std::to_string(L) + " " + text(6), icon);
  }
}

void UIManager::UpdateAdsUiBtnSliderUpdate() {
  DataCtrl& d = *DataCtrl::dataCtrl;
  const AdsBuffManager* ads = AdsBuffManager::instance;
  const float coolMax = ads ? static_cast<float>(ads->adsCoolTimeMax) : 0.0f;
  // Gives 0 when the maximum is 0 or the manager is absent, which avoids dividing by zero; 150
  // left of 600 gives 0.25.
  auto fraction = [coolMax](int remain) { return coolMax > 0 ? static_cast<float>(remain) / coolMax : 0.0f; };
  const int autoTime = d.adsAutoTouchRemainTime, x2Time = d.adsX2BuffRemainTime, goldTime = d.adsX2GoldRemainTime;
  const int package = d.packageItemLv;
  if (AutoBtnSlider) AutoBtnSlider->fillAmount = fraction(autoTime);
  if (AdsBuffx2BtnSlider) AdsBuffx2BtnSlider->fillAmount = fraction(x2Time);
  if (AdsGoldExpBtnSlider) AdsGoldExpBtnSlider->fillAmount = fraction(goldTime);
  // A package keeps this button visible with no time left, while the two below depend on their
  // timers alone.
  if (AutoBtn) AutoBtn->setActive(autoTime > 0 || package != 0);
  if (AdsBuffx2Btn) AdsBuffx2Btn->setActive(x2Time > 0);
  if (AdsGoldExpBtn) AdsGoldExpBtn->setActive(goldTime > 0);
  if (AutoBtnSlider) {
    if (package == 0) {
      AutoBtnSlider->color = kAutoYellow;
    } else {
      AutoBtnSlider->color = kAutoPackageColor;
      if (ads && ads->AutoBtnImage) ads->AutoBtnImage->color = engine::Color::white();
    }
  }
}

void UIManager::syncBarFills_() {
  for (auto& [bar, fill] : barFills) {
    if (!bar || !fill) continue;
    // Experience and HP are divided as doubles from the game data; the other bars use their
    // slider's own float range.
    fill->fillAmount = bar == ExpSlider ? expFillFraction() : bar == PlayerHpSlider ? hpFillFraction() : bar->normalized();
  }
}

float UIManager::expFillFraction() const {
  const GameManager* gm = GameManager::instance;
  // Without the table or the data, the slider's last value and range decide the fill.
  if (!gm || gm->lvExp.empty() || !DataCtrl::dataCtrl) return ExpSlider ? ExpSlider->normalized() : 0;
  const int lv = DataCtrl::dataCtrl->playerLv;
  const int maxLv = PlayerManager::instance ? PlayerManager::instance->playerMaxLv : 1000;
  const int last = static_cast<int>(gm->lvExp.size()) - 1;
  // The level's requirement, or at the cap the last one, as the bar's maximum.
  const double need = gm->lvExp[std::clamp(lv < maxLv ? lv : maxLv - 1, 0, last)];
  // No kExpScale here: both numbers are raw doubles, whose range reaches about 1.8e308.
  return fraction(DataCtrl::dataCtrl->currentExp, need);
}

float UIManager::hpFillFraction() const {
  if (!DataCtrl::dataCtrl || !PlayerManager::instance) return PlayerHpSlider ? PlayerHpSlider->normalized() : 0;
  return fraction(DataCtrl::dataCtrl->playerCurrentHp, PlayerManager::instance->playerMaxHpSum);
}
