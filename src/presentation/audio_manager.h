#pragma once
// Every sound of the main scene: music and six effect channels, each on its own
// audio source, so a new sound on a channel cuts off the previous one there.
// Effects play only while the stored "isEfx" is 1; music always plays.
#include <string>

#include "engine/behaviour.h"
#include "engine/components.h"

class AudioManager : public engine::Behaviour, public engine::SingleInstance<AudioManager> {
 public:
  // Sources (set by the scene).
  engine::AudioSource* BGMSource = nullptr;
  engine::AudioSource* EfxSound = nullptr;
  engine::AudioSource* PanelSource = nullptr;
  engine::AudioSource* MessageSource = nullptr;
  engine::AudioSource* RewardSource = nullptr;
  engine::AudioSource* ExpGemRewardSource = nullptr;
  engine::AudioSource* GachaEfxSource = nullptr;

  // Clips, by the names the sound bank synthesises.
  std::string MainBGM = "MainBGM", FightChallengeBGM = "FightChallengeBGM",
              DumbbellChallengeBGM = "DumbbellChallengeBGM", FeverBGM = "FeverBGM", GoldModeBGM = "GoldModeBGM";
  std::string PanelOnEfx = "PanelOnEfx", SelectEfx = "SelectEfx", UpgradeEfx = "UpgradeEfx", BtnNo01Efx = "BtnNo01Efx",
              BuffApply = "BuffApply", TurnOff = "TurnOff", PurchaseItem = "PurchaseItem", PurchaseGold = "PurchaseGold",
              Coin01Efx = "Coin01Efx", ExpEfx = "ExpEfx", RefineSuccess = "RefineSuccess", RefineFail = "RefineFail",
              GachaRoll = "GachaRoll", GachaResult = "GachaResult", CheckBox = "CheckBox", Message = "Message",
              LevelUp = "LevelUp", ChallengeSuccess = "ChallengeSuccess", ChallengeFail = "ChallengeFail";

  // The main scene opens with the main music.
  void start() override;

  // Music: volume from the stored "BGMVolume", looping, always played.
  void PlayMusic(const std::string& clip);
  // Stops the music source, then plays `clip` on it: how every mode changes its music.
  void SwitchMusic(const std::string& clip);
  void PlayEfx(const std::string& clip);
  void PanelEfx(const std::string& clip);
  void PlayMessageEfx(const std::string& clip);
  void PlayRewardEfx(const std::string& clip);
  void ExpGemRewardEfx(const std::string& clip);
  void PlayGachaEfx(const std::string& clip);

 private:
  void playOn(engine::AudioSource* source, const std::string& clip);
};
