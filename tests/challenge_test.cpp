// The stage challenge and its arm-wrestling match, played through the real
// widgets of the main scene: the stage panel, the taps on the tap area, the
// give-up button and the result panel's buttons.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/game_app.h"
#include "challenges/challenge_manager.h"
#include "challenges/opponent_data.h"
#include "core/data_ctrl.h"
#include "core/player_manager.h"
#include "engine/game.h"
#include "localization/language_manager.h"
#include "presentation/audio_manager.h"
#include "presentation/bg_manager.h"
#include "presentation/message_manager.h"
#include "presentation/panel_on_off_manager.h"
#include "training/gold_mode_manager.h"
#include "training/player_controller.h"
#include "training/training_arm.h"
#include "headless_game.h"
#include "panels_test_support.h"
#include "challenge_test_support.h"

namespace {

using challenge_test::Stage;
using challenge_test::at;

// The level is that of the next opponent to beat, counted from 1, while opponents are indexed from
// 0. At level 1 only opponent 0 is open, and with it only the first tab of ten.
TEST(StageChallenge, FreshSaveShowsOneTabAndOneOpenSlotWhoseLockTakesTheTaps) {
  Stage g;
  g.tap("UIManager.ChallengeBtnImage");
  ASSERT_TRUE(PanelOnOffManager::instance->isShown(PanelOnOffManager::kChallenge));
  EXPECT_TRUE(g.shown(at("TapBtnObj", 0)));
  for (int t = 1; t < 6; ++t) EXPECT_FALSE(g.shown(at("TapBtnObj", t))) << t;
  EXPECT_EQ(g.cm().TapBtnImage[0]->sprite, g.cm().BtnWhite) << "no highlight up to level 10";
  EXPECT_FALSE(g.shown(at("LockFrame", 0)));
  const OpponentData& od = *OpponentData::instance;
  EXPECT_EQ(g.cm().OpponentNameText[0]->text, od.opponentName[0]);
  EXPECT_EQ(g.cm().GoldRewardText[0]->text, "200");
  EXPECT_EQ(g.cm().BtnText[0]->text, g.text(161));
  for (int i = 1; i < 10; ++i) {
    ASSERT_TRUE(g.shown(at("LockFrame", i))) << i;
    // The hit test runs at the centre of the slot, not of the lock, to show that a tap meant for
    // the slot cannot get past the lock.
    engine::GameObject& slot = *g.game().findWidget(at("SlotBtn", i));
    EXPECT_EQ(g.game().hitTest(slot.canvasRect().center())->name, at("LockFrame", i)) << "the lock takes the tap";
  }
  g.tap(at("SlotBtn", 3));  // lands on the lock
  EXPECT_FALSE(g.cm().isChallenge);

  // Past level 10 the second stage opens and the shown tab is highlighted.
  g.d().challengeLv = 12;
  // Row i of tab t is opponent 10 * t + i, open while that index is below the level. At level 12
  // the second tab has opponents 10 and 11 open, and row 2, opponent 12, is the first locked one.
  g.cm().UpdateChallengePanel();  // as the developer keys do
  g.tap(at("TapBtnObj", 1));
  EXPECT_TRUE(g.shown(at("TapBtnObj", 1)));
  EXPECT_FALSE(g.shown(at("TapBtnObj", 2)));
  EXPECT_EQ(g.cm().TapBtnImage[1]->sprite, g.cm().BtnYellow);
  EXPECT_EQ(g.cm().TapBtnImage[0]->sprite, g.cm().BtnWhite);
  EXPECT_FALSE(g.shown(at("LockFrame", 1)));  // opponent 11
  EXPECT_TRUE(g.shown(at("LockFrame", 2)));   // opponent 12
  EXPECT_EQ(g.cm().OpponentNameText[0]->text, od.opponentName[10]);
}

TEST(StageChallenge, TheClosedPanelsRowsAlreadyHoldTheirOpponentsSoTheirArtIsReadyAhead) {
  Stage g;
  ASSERT_FALSE(PanelOnOffManager::instance->isShown(PanelOnOffManager::kChallenge));
  const OpponentData& od = *OpponentData::instance;
  int dressed = 0;
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(g.cm().OpponentNameText[i]->text, od.opponentName[i]) << i;
    // An opponent may lack some of these layers, so the test counts the filled sprites over all 30
    // images instead of demanding one in each.
    for (const char* layer : {"Beard", "Hair", "Band"}) {
      engine::GameObject* o = g.game().find(std::string("ChallengeManager.Opponent") + layer + "[" + std::to_string(i) + "]");
      ASSERT_NE(o, nullptr);
      dressed += !o->image->sprite.empty();
    }
  }
  EXPECT_GT(dressed, 5) << "the portraits wear their looks before the panel first opens";
}

TEST(StageChallenge, BeatingTheNewestOpensTheNextWithoutCoolDownAndAnOldOneCostsOne) {
  Stage g(false);
  g.strong();
  // The expected pay includes the player's gold buff, since the table holds only the unbuffed
  // reward.
  const double single = OpponentData::instance->oppoenentGoldReward[0] * PlayerManager::instance->goldBuffSum;
  g.winMatch(0, 0);
  ASSERT_TRUE(g.shown("ChallengeManager.RewardBtn"));
  EXPECT_TRUE(g.shown("ChallengeManager.AdsRewardBtn"));
  EXPECT_FALSE(g.shown("ChallengeManager.OkBtn"));
  EXPECT_EQ(g.cm().ChallengeResultText->text, g.text(251));
  // currentFight counts from 1 and stays at the deciding fight, so a third fight would show here
  // as 3.
  EXPECT_EQ(g.cm().currentFight, 2) << "2:0 ends after the second fight";
  g.tap("ChallengeManager.RewardBtn");
  EXPECT_EQ(static_cast<int>(g.d().challengeLv), 2);
  EXPECT_EQ(static_cast<double>(g.d().gold), single);
  EXPECT_EQ(static_cast<int>(g.d().challengeCoolTimeRemain), 0);
  EXPECT_FALSE(g.cm().isChallenge);
  EXPECT_FALSE(g.cm().ChallengeResultPanel->activeInHierarchy());
  EXPECT_TRUE(g.cm().TrainingObjs->activeSelf());

  // The same opponent again, now below the level: the gold is paid a second time, the level stays
  // at 2 and the cool-down starts.
  g.winMatch(0, 0);
  g.tap("ChallengeManager.RewardBtn");
  EXPECT_EQ(static_cast<int>(g.d().challengeLv), 2) << "an opponent already beaten opens nothing";
  EXPECT_EQ(static_cast<double>(g.d().gold), 2 * single);
  EXPECT_EQ(static_cast<int>(g.d().challengeCoolTimeRemain), 60);
  // The extra 0.05 s lets the third one-second tick fall inside the wait without reaching a
  // fourth: 60 - 3 = 57.
  g.seconds(3.05);
  EXPECT_EQ(static_cast<int>(g.d().challengeCoolTimeRemain), 57);
  g.tap("UIManager.ChallengeBtnImage");
  EXPECT_EQ(MessageManager::instance->lastKind, 3);
  EXPECT_FALSE(PanelOnOffManager::instance->isShown(PanelOnOffManager::kChallenge));
}

TEST(StageChallenge, TheVideoRewardPaysExactlyThreeSingleRewards) {
  Stage g;
  g.strong();
  // Level 8 makes opponent 7 the newest one, so this win also raises the level to 9 and starts no
  // cool-down.
  g.d().challengeLv = 8;
  g.winMatch(0, 7);
  // The match's own reward fields are read after the win and before the payout, giving the single
  // reward that the factor of 3 is measured against.
  const double gold = g.cm().challengeGoldReward * PlayerManager::instance->goldBuffSum;
  const double exp = g.cm().challengeExpReward * PlayerManager::instance->expBuffSum;
  EXPECT_NE(g.cm().ChallengeRewradInfoText->text.find(g.text(18)), std::string::npos);
  // Experience is checked as a difference, because destiExp need not start at zero; the gold of a
  // new save does.
  const double destiExp = PlayerManager::instance->destiExp;
  g.cm().ChallengeResultBtn(3);  // as the completed video does
  EXPECT_EQ(static_cast<double>(g.d().gold), 3 * gold);
  EXPECT_DOUBLE_EQ(PlayerManager::instance->destiExp - destiExp, 3 * exp);
  EXPECT_EQ(static_cast<int>(g.d().challengeLv), 9);
  EXPECT_EQ(static_cast<int>(g.d().challengeCoolTimeRemain), 0);
}

TEST(StageChallenge, AfterTheLastOpponentTheLevelRestsAt61) {
  Stage g;
  g.strong();
  g.d().challengeLv = 60;
  // The first round beats opponent 5 * 10 + 9 = 59, the last, and moves the level from 60 to 61.
  // The second beats him again and must not push it to 62.
  for (int round = 0; round < 2; ++round) {
    g.winMatch(5, 9);
    EXPECT_EQ(g.cm().currentOpponent, 59);
    g.tap("ChallengeManager.RewardBtn");
    EXPECT_EQ(static_cast<int>(g.d().challengeLv), 61) << round;
    // The second win is over an opponent already beaten. Clearing the cool-down keeps the panel
    // button from refusing the next match.
    g.d().challengeCoolTimeRemain = 0;
  }
}

TEST(StageChallenge, AFightShowsItsStageArenaAndTheLastStageItsPlanet) {
  Stage g;
  // Level 57 opens opponents up to index 56, the one fought on the last stage below.
  g.d().challengeLv = 57;
  BgManager& bg = *BgManager::instance;
  g.startFight(0, 3);
  EXPECT_TRUE(bg.FightBgObj->activeSelf());
  EXPECT_FALSE(bg.TrainingBgObj->activeSelf());
  EXPECT_EQ(bg.FightBg->sprite, "FightBg0");
  EXPECT_FALSE(bg.PlanetBgObj->activeSelf());
  EXPECT_EQ(AudioManager::instance->BGMSource->clip, "FightChallengeBGM");
  // Ends the match as given up without playing it; the button's 0 then closes the result with no
  // reward, which brings back the training background and music.
  g.cm().isGiveUp = true;
  g.cm().WinLoseCheck();
  g.cm().ChallengeResultBtn(0);
  EXPECT_TRUE(bg.TrainingBgObj->activeSelf());
  EXPECT_EQ(AudioManager::instance->BGMSource->clip, "MainBGM");
  g.d().challengeCoolTimeRemain = 0;
  // Tab 5, row 6 is opponent 56. The tab picks the arena and the row picks the planet, hence
  // FightBg5 and entry 6 of the planet tables.
  g.startFight(5, 6);
  EXPECT_EQ(bg.FightBg->sprite, "FightBg5");
  ASSERT_TRUE(bg.PlanetBgObj->activeSelf());
  EXPECT_EQ(bg.PlanetBgImage->sprite, bg.PlanetBg[6]);
  EXPECT_EQ(bg.PlanetBgImage->color.r, bg.PlanetBgColor[6].r);
  // The opponent figure shows opponent 56's parts in its skin, and its critical face on a critical push.
  EXPECT_EQ(PlayerManager::instance->OpponentSprite[0]->frame, 56);
  EXPECT_EQ(PlayerManager::instance->OpponentSkinImage->color.g, OpponentData::instance->OpponentSkinColor[56].g);
  g.untilLive();
  // Set by hand so the critical face does not depend on a random roll. The head has six frames per
  // opponent, so his second face is frame 56 * 6 + 1 = 337.
  g.cm().opponentCriticalHeadPow = 0.5f;
  g.frames(1);
  EXPECT_EQ(g.pc().OpponentHead->frame, 56 * 6 + 1);
  EXPECT_EQ(g.pc().OpponentHead->current(), "Face02");
}

TEST(StageChallenge, TheWrestlingArmsReachTheClaspWhereverItSinks) {
  Stage g;
  g.startFight(0, 0);
  g.untilLive();
  engine::GameObject& clasp = *g.pc().ArmsObj;
  // The shares put the clasp in the middle, near the losing end and near the winning end, so the
  // arms are tried at quite different lengths and angles.
  for (double share : {0.5, 0.1, 0.95}) {
    // Both gauge values are set to the same share, so the frame that follows has no difference
    // between them to work off.
    g.cm().fightGage = g.pc().fightDestiGage = g.cm().maxFightGage * share;
    g.cm().opponentPower = 0;  // holds still
    g.frames(1);
    for (engine::GameObject* arm : {g.pc().PlayerArm, g.pc().OppoenentArm}) {
      const FightArmAim* found = nullptr;
      // The aim is one of several possible behaviours on the arm, so it is looked up by type;
      // `found` stays null if the arm has none, and the assertion stops the test before it is
      // used.
      for (const auto& b : arm->behaviours())
        if ((found = dynamic_cast<const FightArmAim*>(b.get()))) break;
      ASSERT_NE(found, nullptr);
      const FightArmAim& aim = *found;
      const engine::Vec2 d = clasp.worldPosition() - arm->worldPosition();
      // The reach is stored unscaled. The arm's own scale and that of its fightArm both stretch
      // it, so it needs both factors before it can be compared with a world distance.
      const float reach = aim.reach * arm->localScale.x * aim.fightArm->localScale.x;
      // The shiver moves the clasp by 0.01 after the arms were placed in a frame.
      EXPECT_NEAR(reach, d.length(), 0.015) << share;
      // The angle has a tolerance for the same reason as the length: the clasp still shivers after
      // the arms have been turned towards it.
      EXPECT_NEAR(arm->localRotation, FightArmAim::angleTo(arm->worldPosition(), clasp.worldPosition(), aim.mirrored), 0.6);
    }
  }
}

TEST(StageChallenge, GaugeSizeFollowsTheWeakerSideAndTheGap) {
  Stage g;
  ChallengeManager& cm = g.cm();
  cm.isChallenge = true;
  const double a = OpponentData::instance->opponentPower[3];
  struct Case {
    // The size is 100 times the weaker power, and half as much again when one side is twice the
    // other. With 2a against a that is 100a * 1.5 = 150a; with a/2 against a it is 50a * 1.5 =
    // 75a.
    double player, expected;
  } cases[] = {{2 * a, 150 * a}, {a, 100 * a}, {a / 2, 75 * a}};
  for (const Case& c : cases) {
    PlayerManager::instance->playerPowerSum = c.player;
    cm.FightSetting(3);
    EXPECT_DOUBLE_EQ(cm.maxFightGage, c.expected);
    // A fight starts with the gauge in the middle, whichever side is stronger.
    EXPECT_DOUBLE_EQ(cm.fightGage, c.expected / 2);
  }
  cm.isChallenge = false;
}

TEST(StageChallenge, OneAllGoesToTheThirdFightAndTwoLossesLoseTheMatch) {
  Stage g;
  g.strong();
  g.startFight(0, 0);
  EXPECT_EQ(g.cm().ChallengeResultText->text, g.text(162));
  EXPECT_TRUE(g.cm().FightObjs->activeSelf());
  EXPECT_FALSE(g.cm().TrainingObjs->activeSelf());
  g.winFight();
  EXPECT_EQ(g.cm().ChallengeRewradInfoText->text, g.text(165));
  g.loseFight();
  // The heading still names the second fight while its result shows; only the info line below
  // tells a won fight (165) from a lost one (166).
  EXPECT_EQ(g.cm().ChallengeResultText->text, g.text(163));
  EXPECT_EQ(g.cm().ChallengeRewradInfoText->text, g.text(166));
  EXPECT_EQ(g.cm().playerWin, 1);
  // Waits long enough for the fight's result to give way to the next ready panel, where the
  // heading changes to the third fight.
  g.seconds(2.1);
  EXPECT_EQ(g.cm().currentFight, 3);
  EXPECT_EQ(g.cm().ChallengeResultText->text, g.text(164));
  g.loseFight();
  EXPECT_EQ(g.cm().ChallengeResultText->text, g.text(252));
  EXPECT_EQ(g.cm().ChallengeRewradInfoText->text, g.text(157));
  g.untilButtons();
  EXPECT_TRUE(g.shown("ChallengeManager.OkBtn"));
  EXPECT_FALSE(g.shown("ChallengeManager.RewardBtn"));
  // The gold is noted before the button, to show that a lost match pays nothing although one fight
  // was won.
  const double gold = g.d().gold;
  g.tap("ChallengeManager.OkBtn");
  EXPECT_EQ(static_cast<double>(g.d().gold), gold);
  EXPECT_EQ(static_cast<int>(g.d().challengeLv), 1);
  EXPECT_EQ(static_cast<int>(g.d().challengeCoolTimeRemain), g.cm().challengeCoolTimeMax);
}

TEST(StageChallenge, GiveUpEndsALiveFightAtOnceAndWaitsOutAFightResult) {
  Stage g;
  g.strong();
  g.startFight(0, 0);
  g.untilLive();
  g.tap("UIManager.ChallengeBtnImage");  // the give-up button now
  EXPECT_EQ(g.cm().ChallengeResultText->text, g.text(250));
  EXPECT_TRUE(g.cm().isResultOn);
  g.untilButtons();
  ASSERT_TRUE(g.shown("ChallengeManager.OkBtn"));
  g.tap("ChallengeManager.OkBtn");
  EXPECT_FALSE(g.cm().isChallenge);
  EXPECT_EQ(static_cast<int>(g.d().challengeCoolTimeRemain), g.cm().challengeCoolTimeMax);

  // Pressed while a fight's result shows, it waits for the next fight to go live.
  g.d().challengeCoolTimeRemain = 0;
  g.startFight(0, 0);
  g.winFight();
  g.tap("UIManager.ChallengeBtnImage");
  // The heading is still that of the first fight, so the press has not ended the match yet.
  EXPECT_EQ(g.cm().ChallengeResultText->text, g.text(162));
  g.seconds(2.1);
  EXPECT_EQ(g.cm().ChallengeResultText->text, g.text(163)) << "the next ready panel";
  g.untilLive();
  // The match goes live first and the stored request is taken up by the next frame, which ends it
  // without another tap.
  g.frames(1);
  EXPECT_EQ(g.cm().ChallengeResultText->text, g.text(250));
  EXPECT_FALSE(g.live());
}

TEST(StageChallenge, AnExhaustedPlayerFacesTriplePushes) {
  Stage g;
  g.startFight(0, 0);
  g.untilLive();
  ChallengeManager& cm = g.cm();
  cm.opponentCriticalProbability = 0;  // uncritical pushes only, from the next roll on
  cm.criticalPow = 1;
  cm.criticalTime = 0;
  const double a = cm.opponentPower;
  for (bool exhausted : {false, true}) {
    g.pc().isExhausted = exhausted;
    const double k = exhausted ? 3 : 1;
    for (int i = 0; i < 12; ++i) {
      // Without this the pushes would add up and could decide the fight during the samples. Both
      // gauge values go back to the middle, the first by hand and the second from it.
      cm.fightGage = cm.maxFightGage / 2;  // keep the fight going
      g.pc().fightDestiGage = cm.fightGage;
      g.seconds(0.1);
      // An uncritical push lies between 1 and 1.5 times the opponent's power, so an exhausted
      // player meets 3 to 4.5 times. The ranges do not overlap, and an untripled push cannot pass
      // as a tripled one; the last decimals allow for rounding.
      EXPECT_GE(cm.opponentPowerSum, k * a * 0.9999) << exhausted;
      EXPECT_LE(cm.opponentPowerSum, k * a * 1.5001) << exhausted;
    }
  }
}

TEST(StageChallenge, RefusalsAtThePanelButton) {
  Stage g;
  g.d().challengeCoolTimeRemain = 30;
  // Both reasons to refuse hold at once, so the message shown tells which is tested first.
  // Clearing the cool-down then lets the gold mode message through.
  GoldModeManager::instance->isGoldMode = true;
  g.tap("UIManager.ChallengeBtnImage");
  EXPECT_EQ(MessageManager::instance->lastKind, 3) << "the cool-down wins over gold mode";
  g.d().challengeCoolTimeRemain = 0;
  g.tap("UIManager.ChallengeBtnImage");
  EXPECT_EQ(MessageManager::instance->lastKind, 32);
  GoldModeManager::instance->isGoldMode = false;
  g.cm().isDumbbellChallenge = true;
  g.game().clearPlayedClips();
  // lastKind still holds 32 from the refusal before and could not show that no message came, so
  // the number of messages is compared instead. This refusal gives only the sound.
  const int shownBefore = MessageManager::instance->shownCount;
  g.cm().OpenChallengePanel();
  EXPECT_EQ(g.game().playedClips(), std::vector<std::string>{"BtnNo01Efx"});
  EXPECT_EQ(MessageManager::instance->shownCount, shownBefore);
  EXPECT_FALSE(PanelOnOffManager::instance->isShown(PanelOnOffManager::kChallenge));
  g.cm().isDumbbellChallenge = false;
}

TEST(StageChallenge, AMatchCutShortByQuittingPaysNothingAndStoresNoFlag) {
  // The process id keeps test processes that run at the same time from sharing one save file.
  const std::string save = (std::filesystem::temp_directory_path() / ("ironarm_stage_" + std::to_string(::getpid()) + ".db")).string();
  std::filesystem::remove(save);
  {
    Stage g(true, save);
    g.strong();
    g.startFight(0, 0);
    g.winFight();
    g.winFight();  // the match is won, its reward not taken
    // Quitting writes the save while the match still waits for its reward button. The second run
    // must find the state from before the match: level 1, no gold, no cool-down and the training
    // scene.
    g.app.onQuit();
  }
  {
    Stage g(true, save);
    EXPECT_FALSE(g.cm().isChallenge);
    EXPECT_EQ(static_cast<double>(g.d().gold), 0.0);
    EXPECT_EQ(static_cast<int>(g.d().challengeLv), 1);
    EXPECT_EQ(static_cast<int>(g.d().challengeCoolTimeRemain), 0);
    EXPECT_TRUE(g.cm().TrainingObjs->activeSelf());
  }
  for (const char* ext : {"", "-wal", "-shm"}) std::filesystem::remove(save + ext);
}

}  // namespace
