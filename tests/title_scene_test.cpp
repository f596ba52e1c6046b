// The title scene through the real app: the tap that starts the game, the
// title by language, the animation, the music and the start sound, and what
// the screen shows, drawn off-screen.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/game_app.h"
#include "app/script.h"
#include "core/data_ctrl.h"
#include "frontend/screenshot.h"
#include "localization/language_manager.h"
#include "presentation/title_manager.h"

namespace {

// Drives the real app on an in-memory store with short scripts of taps and frame counts, so game
// time moves only as a test asks. The basic fixture starts the app, insists on the title scene,
// and lets tests read the scene's live widgets, the played clips and the queued audio events. The
// drawing fixture adds an off-screen canvas and judges a widget by the pixels that change when it
// is hidden. TitleManager::instance lives and dies with its scene, so it has to be fetched again
// after a scene load.
app::Options titleOptions() {
  app::Options o;
  o.memoryStore = true;
  o.autoFlush = false;
  o.offline = true;
  return o;
}

struct TitleFixture : ::testing::Test {
  app::GameApp app{titleOptions()};
  void SetUp() override {
    app.start();
    ASSERT_EQ(app.game().sceneName(), "Title");
    ASSERT_NE(TitleManager::instance, nullptr);
  }
  // A failed ASSERT leaves this helper but not the calling test, which goes on to its own checks
  // after the script error is reported.
  void run(const std::string& text) {
    app::Script s;
    std::string err;
    ASSERT_TRUE(app::parseScript(text, s, err)) << err;
    ASSERT_TRUE(app::runScript(app, s, err)) << err;
  }
  const std::string& str(int n) { return LanguageManager::languageManager->text(n); }
  int played(const std::string& clip) {
    auto& c = app.game().playedClips();
    return static_cast<int>(std::count(c.begin(), c.end(), clip));
  }
  // LocalizeChanged takes no argument, so the new number has to be in DataCtrl before the call.
  void setLanguage(int language) {
    DataCtrl::dataCtrl->Language = language;
    LanguageManager::languageManager->LocalizeChanged();
  }
};

}  // namespace

TEST_F(TitleFixture, ATapLoadsMainOneSecondLaterAndNotBefore) {
  // A tap uses up one frame itself: 1 + 59 = 60 frames leave the title standing, and the next one
  // loads the main scene.
  run("tap TitleManager.TapArea\nframes 59\n");
  EXPECT_EQ(app.game().sceneName(), "Title");
  EXPECT_EQ(TitleManager::instance->TouchText->text, str(220));
  EXPECT_FALSE(TitleManager::instance->AudioMusic->isPlaying());
  run("frames 1\n");
  EXPECT_EQ(app.game().sceneName(), "Main");
  EXPECT_EQ(TitleManager::instance, nullptr) << "the title went with its scene";
}

TEST_F(TitleFixture, ASecondTapDuringTheDelayNeitherPostponesNorRepeats) {
  // 1 + 29 + 1 + 29 makes the same 60 frames as in the single-tap test, so the load still falls on
  // the next frame. A delay restarted by the second tap would end 30 frames later.
  run("tap TitleManager.TapArea\nframes 29\ntap TitleManager.TapArea\nframes 29\n");
  EXPECT_EQ(app.game().sceneName(), "Title");
  run("frames 1\n");
  EXPECT_EQ(app.game().sceneName(), "Main");
  EXPECT_EQ(played("StartEfx"), 1);
}

TEST_F(TitleFixture, TheTitleIsArtForKoreanEnglishJapaneseAndTextForTheRest) {
  // Indexed by the language number: 0 is Korean, 1 English, 2 Japanese.
  const char* art[] = {"TitleText_KR", "TitleText_EN", "TitleText_JP"};
  TitleManager& tm = *TitleManager::instance;
  for (int language = 0; language < 10; ++language) {
    setLanguage(language);
    SCOPED_TRACE(language);
    if (language < 3) {
      EXPECT_TRUE(tm.TitleTextImage->activeSelf());
      EXPECT_EQ(tm.TitleTextImage->image->sprite, art[language]);
      EXPECT_EQ(tm.TitleText->text, "");
    } else {
      EXPECT_FALSE(tm.TitleTextImage->activeSelf());
      EXPECT_EQ(tm.TitleText->text, str(218));
      EXPECT_FALSE(str(218).empty());
    }
    EXPECT_EQ(tm.TouchText->text, str(219));
    EXPECT_EQ(tm.WarningText->text, str(221));
    EXPECT_EQ(tm.VersionText->text, std::string("ver_") + IRONARM_VERSION);
  }
  // The loop leaves the language at 9, so the two texts are compared in that language.
  EXPECT_NE(str(219), str(220)) << "the prompt and the loading text must differ";
}

TEST_F(TitleFixture, TheFigureFlipsEveryTenthOfASecondUntilTheTap) {
  engine::Image& figure = *TitleManager::instance->TitleImage;
  EXPECT_EQ(figure.sprite, "TitleImage01");
  // A tenth of a second is 6 frames: the picture holds through frame 5 and changes on frame 6.
  run("frames 5\n");
  EXPECT_EQ(figure.sprite, "TitleImage01");
  run("frames 1\n");
  EXPECT_EQ(figure.sprite, "TitleImage02");
  run("frames 6\n");
  EXPECT_EQ(figure.sprite, "TitleImage01");
  // After 18 frames the second picture is due. The 30 frames that follow the tap span five flip
  // periods, an odd number, so an animation still running would end on the other picture. They
  // also stay short of the one-second delay, which keeps the figure reference valid.
  run("frames 6\ntap TitleManager.TapArea\n");
  const std::string shown = figure.sprite;
  run("frames 30\n");
  EXPECT_EQ(figure.sprite, shown);
}

TEST_F(TitleFixture, MusicPlaysAtTheStoredVolumeAndEffectsFollowTheSwitch) {
  DataCtrl::dataCtrl->BGMVolume = 0.25f;
  DataCtrl::dataCtrl->isEfx = 0;
  // Drops the events of the first start, so that the search below can find only what the reload
  // produced.
  app.game().takeAudioEvents();
  app.game().loadScene("Title");  // the title starts again with these settings
  TitleManager& tm = *TitleManager::instance;
  auto events = app.game().takeAudioEvents();
  // The old title's loop stops with it; the new one plays.
  auto music = std::find_if(events.begin(), events.end(),
                            [](auto& e) { return e.clip == "TitleBGM" && e.kind == engine::AudioEvent::Kind::Play; });
  ASSERT_NE(music, events.end());
  EXPECT_EQ(music->sourceId, tm.AudioMusic->id());
  EXPECT_FLOAT_EQ(music->volume, 0.25f);
  EXPECT_TRUE(music->loop);
  // Empties the clip list, so a start sound found after the tap can only come from that tap. The
  // tap must still stop the music and change the prompt, which shows that the switch mutes the
  // sound and not the start.
  app.game().clearPlayedClips();
  run("tap TitleManager.TapArea\n");
  EXPECT_EQ(played("StartEfx"), 0) << "effects are switched off";
  EXPECT_FALSE(tm.AudioMusic->isPlaying());
  EXPECT_EQ(tm.TouchText->text, str(220));
}

namespace {

// Drawn at the canvas size with the game's own art and fonts.
struct TitleDrawing : TitleFixture {
  std::unique_ptr<frontend::OffscreenCanvas> out;
  void SetUp() override {
    TitleFixture::SetUp();
    out = std::make_unique<frontend::OffscreenCanvas>(1080, 1920);
    ASSERT_TRUE(out->ok()) << out->error();
  }
  engine::Rect rectOf(const std::string& name) { return app.game().find(name)->canvasRect(); }
  static bool same(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
  // Samples every second pixel in both directions, 540 x 960 = 518,400 colours, row by row.
  // footprint walks the same grid in the same order, and its running index depends on that.
  std::vector<SDL_Color> grab() {
    out->draw(app.game());
    std::vector<SDL_Color> px;
    for (int y = 0; y < 1920; y += 2)
      for (int x = 0; x < 1080; x += 2) px.push_back(out->pixel(x, y));
    return px;
  }
  // What one widget adds to the screen: the pixels that change when it is hidden,
  // as the share of its box they cover and the share lying outside its box.
  struct Footprint {
    double inBox = 0, outside = 0;
  };
  Footprint footprint(const std::string& name) {
    engine::GameObject& w = *app.game().find(name);
    const engine::Rect r = w.canvasRect();
    // No frame is stepped between the two grabs, so the animation stands still and any difference
    // comes from hiding the widget.
    const auto shown = grab();
    w.setActive(false);
    const auto hidden = grab();
    w.setActive(true);
    size_t inside = 0, changedIn = 0, changedOut = 0, i = 0;
    for (int y = 0; y < 1920; y += 2)
      for (int x = 0; x < 1080; x += 2, ++i) {
        const bool in = r.contains({static_cast<float>(x), static_cast<float>(y)});
        inside += in;
        if (!same(shown[i], hidden[i])) ++(in ? changedIn : changedOut);
      }
    const size_t changed = changedIn + changedOut;
    // A widget that changes no pixel reports 1 for the outside share, so it fails the check for 0
    // instead of passing by drawing nothing. With 5,000 samples in the box and 1,000 of them
    // changed, inBox is 0.2.
    return {inside ? static_cast<double>(changedIn) / inside : 0, changed ? static_cast<double>(changedOut) / changed : 1};
  }
};

}  // namespace

TEST_F(TitleDrawing, TheLogoSitsInItsBoxAndThePromptIsWritten) {
  // Two languages with an art title and one with a written title, which covers far less of its box
  // and so gets the lower threshold.
  for (int language : {1, 0, 4}) {
    setLanguage(language);
    SCOPED_TRACE(language);
    const std::string title = language < 3 ? "TitleManager.TitleTextImage" : "TitleManager.TitleText";
    Footprint logo = footprint(title);
    EXPECT_GT(logo.inBox, language < 3 ? 0.2 : 0.05) << "the title covers a good part of its box";
    EXPECT_EQ(logo.outside, 0) << "and nothing outside it";
    Footprint prompt = footprint("TitleManager.TouchText");
    EXPECT_GT(prompt.inBox, 0.03);
    EXPECT_LT(prompt.inBox, 0.6) << "letters, not a filled box";
    EXPECT_EQ(prompt.outside, 0);
  }
  // Checked after the loop, when the widgets of all three languages have been drawn.
  EXPECT_TRUE(out->drawing().sprites().missingNames().empty())
      << "missing art: " << *out->drawing().sprites().missingNames().begin();
}

TEST_F(TitleDrawing, TheTwoAnimationFramesDiffer) {
  out->draw(app.game());
  std::vector<SDL_Color> first;
  const engine::Rect fig = rectOf("TitleManager.TitleImage");
  // The second pass below must visit the pixels in this same order, because it compares them by a
  // running index.
  for (int y = static_cast<int>(fig.y); y < fig.y + fig.h; y += 2)
    for (int x = static_cast<int>(fig.x); x < fig.x + fig.w; x += 2) first.push_back(out->pixel(x, y));
  run("frames 6\n");
  ASSERT_EQ(TitleManager::instance->TitleImage->sprite, "TitleImage02");
  out->draw(app.game());
  size_t i = 0, changed = 0;
  for (int y = static_cast<int>(fig.y); y < fig.y + fig.h; y += 2)
    for (int x = static_cast<int>(fig.x); x < fig.x + fig.w; x += 2) changed += !same(out->pixel(x, y), first[i++]);
  EXPECT_GT(changed, first.size() / 100) << "at least 1 % of the figure moves";
}

TEST_F(TitleFixture, TheTitleMusicGoesWithItsSceneWhenTheGymIsLoadedWithoutATap) {
  ASSERT_TRUE(TitleManager::instance->AudioMusic->isPlaying());
  // Copied before the load, since the audio source goes away with the title scene.
  const uint32_t music = TitleManager::instance->AudioMusic->id();
  app.game().takeAudioEvents();
  app.game().loadScene("Main");  // as a start straight into the gym does
  run("frames 2\n");
  auto events = app.game().takeAudioEvents();
  EXPECT_TRUE(std::any_of(events.begin(), events.end(), [&](auto& e) {
    return e.kind == engine::AudioEvent::Kind::Stop && e.sourceId == music;
  })) << "the title's loop would play on under the gym's";
}
