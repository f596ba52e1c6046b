// The options panel through the real game: coupons read from a real HTTP
// server on loopback, the switches, the language and the volume (kept in the
// real SQLite save), the links and the exit confirmation.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "app/game_app.h"
#include "core/app_services.h"
#include "core/data_ctrl.h"
#include "engine/game.h"
#include "localization/language_manager.h"
#include "localization/option_manager.h"
#include "platform/ad_service.h"
#include "platform/device.h"
#include "platform/http_client.h"
#include "presentation/audio_manager.h"
#include "presentation/exit_panel.h"
#include "presentation/message_manager.h"
#include "presentation/ui_manager.h"
#include "headless_game.h"
#include "loopback_http_server.h"
#include "test_support.h"

namespace {

constexpr const char* kSheet = "/coupon.tsv";

// Fills in only the status and the body and leaves the route's other fields at their defaults. The
// status is separate from the body so that a 404 can carry a well-formed coupon line.
testsupport::HttpRoute answer(int status, std::string body) {
  testsupport::HttpRoute r;
  r.status = status;
  r.body = std::move(body);
  return r;
}

// Both limits lie far below the 3000 ms delay of the silent route, so that request fails while
// openAndWait() is still waiting, which it does for at least 2000 ms.
platform::CurlHttpOptions quickHttp() {
  platform::CurlHttpOptions o;
  o.totalTimeoutMs = 600;  // the silent server is given up on quickly
  o.connectTimeoutMs = 600;
  return o;
}

// Holds the HTTP client and the game together. The client is declared before the game, so it is
// destroyed after it and the pointer put into the app services stays valid for the game's whole
// life.
struct OptionsGame {
  // With a null server the coupon address stays as gameOptions() set it. The addresses must be
  // filled in before GameApp is built from the options, and the client is put in place after
  // start() but before the first frame.
  explicit OptionsGame(testsupport::LoopbackHttpServer* server, const std::string& save = {}) : http(quickHttp()) {
    app::Options o = testsupport::gameOptions(true, save);
    if (server) o.addresses.couponUrl = server->url(kSheet);
    o.addresses.privacyUrl = "https://ironarm.example/privacy";
    o.addresses.storeUrl = "javascript:alert(1)";  // never reaches the browser
    app = std::make_unique<app::GameApp>(o);
    app->start();
    core::appServices().http = &http;  // the real client for the coupon sheet
    frames(1);
  }
  platform::CurlHttpClient http;
  std::unique_ptr<app::GameApp> app;
  engine::Game& game() { return app->game(); }
  DataCtrl& d() { return *DataCtrl::dataCtrl; }
  // Looked up through the static instance on every call and not stored, because a test may load
  // the scene again halfway through.
  OptionManager& om() { return *OptionManager::instance; }
  const std::string& text(int n) { return LanguageManager::languageManager->text(n); }
  // Polls the client before each step, so an answer delivered by the poll is there for the game in
  // the same frame.
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      http.poll();
      app->stepFrame();
    }
  }
  // Press and release happen with no frame between them, and the frame that follows lets the game
  // react. A missing widget ends only this helper: the failure is recorded and the calling test
  // goes on.
  void tap(const std::string& name) {
    engine::GameObject* w = game().findWidget(name);
    ASSERT_NE(w, nullptr) << name;
    game().pressWidget(*w);
    game().releaseWidget(*w);
    frames(1);
  }
  // Opens the panel and waits for the sheet's answer (or its failure).
  void openAndWait() {
    if (!om().isShown()) tap("OptionManager.OptionPanelOnOff");
    ASSERT_TRUE(om().isShown());
    // Up to 400 rounds of at least 5 ms give a request two seconds or more, against its 600 ms
    // limit. With nothing pending the loop ends at once.
    for (int i = 0; i < 400 && http.pending() > 0; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      frames(1);
    }
    // Tells a request that finished, well or badly, from a wait that simply ran out of rounds.
    ASSERT_EQ(http.pending(), 0u);
    frames(1);
  }
  void close() {
    if (om().isShown()) tap("OptionManager.OptionPanel.CloseBtn");
  }
  // Types into the coupon field as the keyboard does, then presses redeem.
  void redeem(const std::string& typed) {
    // The field has to be focused before the text is queued, and one frame has to pass before the
    // text arrives in it. The clips are cleared only after typing, so the first clip a test then
    // finds belongs to the redeem press.
    engine::GameObject& field = *game().findWidget("OptionManager.inputField");
    game().focusField(&field);
    game().input().queueText(typed);
    frames(1);
    EXPECT_EQ(field.inputField->text, typed);
    game().clearPlayedClips();
    tap("OptionManager.CuponApplyBtn");
    EXPECT_EQ(field.inputField->text, "") << "the field is emptied";
  }
  // After redeem() the tests expect 21 for a paid code, 23 for a refused one and 24 for one
  // already used.
  int lastMessage() { return MessageManager::instance->lastKind; }
  bool coverShown() { return om().CouponAdsBtn->activeSelf(); }
};

TEST(Options, TheCurrentCouponPaysOnceAndAWrongOneIsRefused) {
  testsupport::LoopbackHttpServer server;
  // Each line is a code, a tab and a reward. The first line ends in CR LF, so the reward must
  // still read as 500, and the second line must not replace the first as the current coupon.
  server.route(kSheet, answer(200, "SPRING 2026\t500\r\nOLD\t10\n"));
  OptionsGame g(&server);
  g.openAndWait();
  EXPECT_TRUE(g.om().isCouponCheck);
  EXPECT_EQ(g.om().savedCoupon, "SPRING 2026");
  EXPECT_EQ(g.om().couponReward, 500);
  EXPECT_NE(g.om().CouponCodeText->text.find("SPRING 2026"), std::string::npos);
  EXPECT_NE(g.om().CouponCodeText->text.find("500"), std::string::npos);
  EXPECT_TRUE(g.coverShown());

  // Letter case and spaces count; every try shows "checking" first.
  for (const char* wrong : {"spring 2026", "SPRING 2026 ", " SPRING 2026", "SPRING2026", ""}) {
    SCOPED_TRACE(wrong);
    const int shown = MessageManager::instance->shownCount;
    g.redeem(wrong);
    EXPECT_EQ(g.lastMessage(), 23);
    // Two messages per try: "checking" (22) and then the refusal (23).
    EXPECT_EQ(MessageManager::instance->shownCount, shown + 2);
    EXPECT_EQ(g.game().playedClips().front(), AudioManager::instance->Message);  // message 22
    EXPECT_EQ(g.d().gem, 0);
  }

  g.redeem("SPRING 2026");
  EXPECT_EQ(g.lastMessage(), 21);
  EXPECT_EQ(g.game().playedClips().front(), AudioManager::instance->Message);
  EXPECT_EQ(g.d().gem, 500);
  EXPECT_EQ(g.d().coupon.get(), "SPRING 2026");
  // The same code again: the stored coupon now equals the sheet's, so message 24 appears and the
  // gems stay at 500.
  g.redeem("SPRING 2026");
  EXPECT_EQ(g.lastMessage(), 24);
  EXPECT_EQ(g.game().playedClips().front(), AudioManager::instance->Message);
  EXPECT_EQ(g.d().gem, 500);
  // Five wrong tries and two right ones have all been answered from a single request.
  EXPECT_EQ(server.hits(kSheet), 1) << "read once per run";

  // Next run: the stored code is the sheet's, so the cover goes without a video.
  g.game().loadScene("Main");
  g.frames(1);
  g.openAndWait();
  EXPECT_FALSE(g.coverShown());
  EXPECT_FALSE(g.app->ads().isShowing());

  // A new code in the sheet can be redeemed again.
  server.route(kSheet, answer(200, "SUMMER\t300"));
  g.game().loadScene("Main");
  g.frames(1);
  g.openAndWait();
  EXPECT_TRUE(g.coverShown());
  g.redeem("SUMMER");
  EXPECT_EQ(g.lastMessage(), 21);
  // The gems carry over the scene load: 500 from the first code plus 300 from the second.
  EXPECT_EQ(g.d().gem, 800);
}

TEST(Options, ABadSheetChangesNothingAndTheNextOpeningTriesAgain) {
  struct Case {
    const char* what;
    testsupport::HttpRoute route;
  };
  // Each case spoils one thing. The 404 body would be valid under status 200, and the large body
  // is 10 << 20 = 10,485,760 letters followed by a proper tab and reward.
  const Case cases[] = {
      {"404", answer(404, "CODE\t500")},
      {"no tab", answer(200, "CODE 500\n")},
      {"word reward", answer(200, "CODE\tabc\n")},
      {"negative reward", answer(200, "CODE\t-5\n")},
      {"fraction", answer(200, "CODE\t5.5\n")},
      {"no code", answer(200, "\t500\n")},
      {"10 MiB", answer(200, std::string(10 << 20, 'A') + "\t500")},
      {"silent", [] {
         // The body is well formed, but it is held back for 3000 ms and the client gives up after
         // 600 ms.
         testsupport::HttpRoute r;
         r.delayMs = 3000;
         r.body = "CODE\t500";
         return r;
       }()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::LoopbackHttpServer server;
    server.route(kSheet, c.route);
    // Built after the server and so destroyed before it. A fresh pair for each case keeps one
    // case's coupon and gems out of the next.
    OptionsGame g(&server);
    // A starting amount other than zero makes a wrongly applied reward visible in either
    // direction: -5 would leave 65.
    g.d().gem = 70;
    g.openAndWait();
    EXPECT_FALSE(g.om().isCouponCheck);
    EXPECT_EQ(g.om().savedCoupon, "");
    EXPECT_EQ(g.om().CouponCodeText->text, "");
    EXPECT_TRUE(g.coverShown());
    g.redeem("CODE");
    EXPECT_EQ(g.lastMessage(), 23);
    EXPECT_EQ(g.d().gem, 70);
    // The value the save holds while no code has been redeemed.
    EXPECT_EQ(g.d().coupon.get(), "empty");

    // Fixed sheet, next opening: read again and redeemable.
    server.route(kSheet, answer(200, "CODE\t5"));
    // A failed read leaves isCouponCheck false, and opening the panel anew starts another request.
    // The final amount is 70 + 5 = 75.
    g.close();
    g.openAndWait();
    EXPECT_TRUE(g.om().isCouponCheck);
    g.redeem("CODE");
    EXPECT_EQ(g.d().gem, 75);
  }
}

TEST(Options, TheCouponVideoUncoversTheCodeForThisRun) {
  testsupport::LoopbackHttpServer server;
  server.route(kSheet, answer(200, "CODE\t5"));
  OptionsGame g(&server);
  g.openAndWait();
  g.tap("OptionManager.CouponAdsBtn");
  ASSERT_TRUE(g.app->ads().isShowing());
  // Turns the video's length into frames at 60 a second, with two more so that its end has been
  // handled.
  g.frames(static_cast<int>(platform::LocalAdService::kVideoSeconds * 60) + 2);
  EXPECT_FALSE(g.coverShown());
  EXPECT_TRUE(g.om().isAdsCoupon);
  EXPECT_EQ(g.d().adsSum, 1);
  // Closing and reopening shows that the cover stays away for the rest of the run, not just until
  // the panel closes.
  g.close();
  g.openAndWait();
  EXPECT_FALSE(g.coverShown());
}

TEST(Options, SwitchesSoundAndGemCounterFollowTheirButtons) {
  OptionsGame g(nullptr);
  g.openAndWait();
  // Counts the checkbox clips since the last clear; each comparison adds 0 or 1.
  auto clicks = [&] {
    int n = 0;
    for (const auto& c : g.game().playedClips()) n += c == AudioManager::instance->CheckBox;
    return n;
  };
  g.game().clearPlayedClips();
  g.tap("OptionManager.EfxOffBtn");
  EXPECT_EQ(g.d().isEfx, 0);
  EXPECT_EQ(clicks(), 0) << "effects off: no click";
  EXPECT_FALSE(g.om().EfxOnCheck->activeSelf());
  EXPECT_TRUE(g.om().EfxOffCheck->activeSelf());
  g.tap("OptionManager.EfxOnBtn");
  EXPECT_EQ(g.d().isEfx, 1);
  // The clips were not cleared in between, so this one click is the total of both presses: none
  // for off, one for on.
  EXPECT_EQ(clicks(), 1);
  EXPECT_TRUE(g.om().EfxOnCheck->activeSelf());

  engine::GameObject* gemSub = g.game().find("UIManager.GemSubText");
  ASSERT_NE(gemSub, nullptr);
  g.d().gem = 1234;
  g.tap("OptionManager.GemSubOnBtn");
  EXPECT_EQ(g.d().isGemTextSub, 1);
  EXPECT_TRUE(gemSub->activeSelf());
  EXPECT_TRUE(g.om().GemSubOnCheck->activeSelf());
  g.tap("OptionManager.GemSubOffBtn");
  EXPECT_FALSE(gemSub->activeSelf());

  g.tap("OptionManager.UserCodeCheck");
  EXPECT_EQ(g.lastMessage(), 38);
  // Only web addresses are opened.
  auto& device = dynamic_cast<platform::FakeDevice&>(g.app->device());
  g.tap("OptionManager.PrivacyPolicyBtn");
  g.tap("OptionManager.ReviewBtn");
  // Comparing the whole list shows that two taps opened one address: the https one is there and
  // the javascript: one is not.
  EXPECT_EQ(device.openedUrls(), std::vector<std::string>{"https://ironarm.example/privacy"});
  g.tap("OptionManager.ExitPanelBtn");
  EXPECT_TRUE(ExitPanelManager::instance->isShown());
}

TEST(Options, ALanguageRedrawsTheHudPanelAndCouponLineAtOnce) {
  testsupport::LoopbackHttpServer server;
  server.route(kSheet, answer(200, "CODE\t5"));
  OptionsGame g(&server);
  g.openAndWait();
  // Ends on 1, English, which the literal check after the loop relies on.
  for (int lang : {0, 2, 4, 1}) {
    SCOPED_TRACE(lang);
    g.game().clearPlayedClips();
    engine::GameObject& b = *g.game().findWidget("OptionManager.LanguageBtn[" + std::to_string(lang) + "]");
    g.game().pressWidget(b);
    g.game().releaseWidget(b);
    g.app->game().step();  // the same frame the button is handled in
    EXPECT_EQ(g.d().Language, lang);
    EXPECT_EQ(UIManager::instance->BtnText[5]->text, g.text(5));
    EXPECT_EQ(g.om().OptionText[2]->text, g.text(200));
    EXPECT_NE(g.om().CouponCodeText->text.find(g.text(66)), std::string::npos);
    // Exactly one check mark may be lit, so the previous language's mark must have gone out.
    for (int i = 0; i < OptionManager::kLanguageCount; ++i) EXPECT_EQ(g.om().LanguageCheck[i]->activeSelf(), i == lang);
  }
  // The comparisons in the loop take their expected text from the same manager; this fixed word
  // shows that the table really switched.
  EXPECT_EQ(LanguageManager::languageManager->text(5), "Shop");
}

TEST(Options, TheVolumeIsAppliedAtOnceAndKeptAcrossARestart) {
  testsupport::TempDir dir;
  const std::string save = dir.file("save.db").string();
  {
    OptionsGame g(nullptr, save);
    EXPECT_FLOAT_EQ(g.om().BGMSlider->value, 1.0f);
    g.openAndWait();
    g.tap("OptionManager.BGMSlider.Step[3]");
    EXPECT_FLOAT_EQ(g.d().BGMVolume, 0.3f);
    EXPECT_FLOAT_EQ(AudioManager::instance->BGMSource->volume, 0.3f);
    // Quitting comes before the first game is destroyed at the end of the block, so the second
    // game opens a finished save.
    g.app->onQuit();
  }
  OptionsGame g(nullptr, save);
  // The panel has not been opened in this run, so the slider and the music must have taken the
  // saved volume at startup.
  EXPECT_FLOAT_EQ(g.om().BGMSlider->value, 0.3f);
  EXPECT_FLOAT_EQ(AudioManager::instance->BGMSource->volume, 0.3f);
}

}  // namespace
