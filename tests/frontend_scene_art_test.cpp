// The gym's art listed ahead is the art the gym shows from the save that is
// loaded: a late save's figure and dumbbell, not a fresh game's; its figure's
// tinted and turned parts baked ahead are the very pixels baked on the spot.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <string>

#include "app/game_app.h"
#include "core/save_status.h"
#include "frontend/renderer.h"
#include "frontend/scene_art.h"
#include "frontend/screenshot.h"
#include "platform/settings_store.h"
#include "test_support.h"

namespace {

// Fills whichever store it is given, so the store handed to gymArt and the one inside the running
// game hold the same values. The tests compare art from both, which means nothing unless the two
// saves match.
void writeLateSave(platform::SettingsStore& s) {
  s.setInt("playerLv", 950);
  s.setInt("challengeLv", 95);
  s.setInt("dumbbellchallengeLv", 60);
  s.setInt("currentDumbbell", 59);
  s.setNumberText("gold", 1e300);
}

// Keys each shown entry as name@WxH, with the sizes cut to whole pixels: 120.7 by 80.2 becomes
// "@120x80". One sprite at two sizes gives two keys, exact repeats fall together, and entries not
// shown are dropped.
std::set<std::string> shownSprites(const std::vector<frontend::ArtUse>& uses) {
  std::set<std::string> out;
  for (const frontend::ArtUse& u : uses)
    if (u.shown) out.insert(u.sprite + "@" + std::to_string(static_cast<int>(u.width)) + "x" +
                            std::to_string(static_cast<int>(u.height)));
  return out;
}

// The gym itself on the late save, one logic frame in, as its first drawn frame shows it.
std::unique_ptr<app::GameApp> lateGym() {
  app::Options o;
  o.memoryStore = true;
  o.autoFlush = false;
  o.offline = true;
  auto game = std::make_unique<app::GameApp>(o);
  game->openStore();
  // The store has to be open before it is written, and it is filled before start() and the scene
  // load so that the gym comes up from these values.
  writeLateSave(game->store());
  game->start();
  game->game().loadScene("Main");
  game->stepFrame();
  return game;
}

TEST(GymArt, IsListedFromTheSaveTheGymWillShowAndKeepsWhatTheOpenedSaveTold) {
  // The same view serves both lists and the running scene, since the compared keys include drawn
  // sizes.
  const frontend::View view = frontend::View::fit(1080, 1920);
  platform::MemoryStore save;
  writeLateSave(save);
  // The save status is shared by the whole process. A marker is set before both gymArt calls to
  // show that neither overwrites it, and Ok is put back afterwards so that later tests do not
  // inherit the marker.
  core::setSaveState(core::SaveState::Restored, "yesterday");
  const frontend::GymArt fresh = frontend::gymArt(view);
  const frontend::GymArt late = frontend::gymArt(view, &save);
  EXPECT_EQ(core::saveStatus().state, core::SaveState::Restored);
  EXPECT_EQ(core::saveStatus().detail, "yesterday");
  core::setSaveState(core::SaveState::Ok);
  ASSERT_FALSE(late.sprites.empty());
  ASSERT_FALSE(late.labels.empty());

  auto app = lateGym();
  app::GameApp& game = *app;
  const std::set<std::string> shows = shownSprites(frontend::sceneArt(game.game(), view));
  const std::set<std::string> listedLate = shownSprites(late.sprites), listedFresh = shownSprites(fresh.sprites);
  // Checked one way only: the list may hold more than the gym shows, but not less.
  for (const std::string& s : shows) EXPECT_TRUE(listedLate.count(s)) << s << " shows but was not listed";
  bool freshMisses = false;
  for (const std::string& s : shows) freshMisses = freshMisses || !listedFresh.count(s);
  EXPECT_TRUE(freshMisses) << "a fresh game's gym shows the late save's figure too: the test shows nothing";
}

TEST(GymArt, TheFirstGymFrameDrawnAfterBakingAheadBakesNoWorldArtAndFewWidgetsAndLooksTheSame) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  frontend::OffscreenCanvas ahead(1080, 1920), onTheSpot(1080, 1920);
  ASSERT_TRUE(ahead.ok() && onTheSpot.ok());
  platform::MemoryStore save;
  writeLateSave(save);
  const frontend::GymArt gym = frontend::gymArt(ahead.view(), &save);
  int turned = 0;
  // Counts the parts with an angle or a flip. With none, the pixel comparison below would say
  // nothing about turned art.
  for (const frontend::WorldLook& l : gym.world) turned += l.angle != 0 || l.flip != 0;
  ASSERT_GT(turned, 0) << "the late figure lifts its dumbbell turned";

  frontend::SceneRenderer& scene = ahead.drawing().scene();
  scene.prepareArt(gym);
  ahead.drawing().sprites().finishPreparing();
  // Repeats until prepareSome reports nothing left. Each pass gets a new deadline five seconds
  // ahead, so the loop ends when the work does, not after a fixed total time.
  while (scene.prepareSome(std::chrono::steady_clock::now() + std::chrono::seconds(5))) {
  }
  // Taken before anything is drawn, so any later rise in these counters comes from the draw
  // itself.
  const int bakedAhead = scene.baked().bakes(), widgetsAhead = scene.widgetBakes().bakes();
  EXPECT_GT(bakedAhead, 0);
  EXPECT_GT(widgetsAhead, 0);

  auto app = lateGym();
  app::GameApp& game = *app;
  // Both canvases draw the same game with no step in between, so a differing pixel comes from the
  // baking and not from movement.
  ahead.draw(game.game());
  onTheSpot.draw(game.game());
  EXPECT_EQ(scene.baked().bakes(), bakedAhead) << "the first gym frame baked world art on the spot";
  EXPECT_GT(onTheSpot.drawing().scene().baked().bakes(), 0) << "with nothing ahead the same frame bakes: the test shows nothing";
  // Widgets' nine-slices: most are there already.
  EXPECT_LT(scene.widgetBakes().bakes() - widgetsAhead, onTheSpot.drawing().scene().widgetBakes().bakes() / 2);
  const SDL_Surface* a = ahead.surface();
  const SDL_Surface* b = onTheSpot.surface();
  // The loop below walks both surfaces by the first one's width and height, so equal sizes must
  // hold before any row is read.
  ASSERT_TRUE(a && b && a->w == b->w && a->h == b->h);
  int rowsDiffering = 0;
  for (int y = 0; y < a->h; ++y)
    rowsDiffering += std::memcmp(static_cast<const char*>(a->pixels) + y * a->pitch,
                                 static_cast<const char*>(b->pixels) + y * b->pitch, static_cast<size_t>(a->w) * 4) != 0;
  EXPECT_EQ(rowsDiffering, 0);
}

TEST(SceneArt, ALongListListsTheRowsItsViewportShowsAndTheClosedPanelsComeBeforeTheOtherFaces) {
  const frontend::View view = frontend::View::fit(1080, 1920);
  app::Options o;
  o.memoryStore = true;
  o.autoFlush = false;
  o.offline = true;
  o.startMain = true;
  app::GameApp game(o);
  game.start();
  game.stepFrame();
  const std::vector<frontend::ArtUse> uses = frontend::sceneArt(game.game(), view);
  // The dumbbell list holds sixty rows, each bar drawn at its own size; a screen shows a few.
  int bars = 0;
  for (const frontend::ArtUse& u : uses) bars += u.sprite == "DumbbellBar";
  EXPECT_GT(bars, 0);
  EXPECT_LT(bars, 20);
  // What shows, then the closed panels' art, then the figure's other faces.
  size_t lastShown = 0, lastPanel = 0;
  // Keeps the last index of each kind; an entry neither shown nor scaled moves neither. For shown,
  // shown, panel, face the result is lastShown 1 and lastPanel 2, and the face count starts at 3.
  for (size_t i = 0; i < uses.size(); ++i) {
    if (uses[i].shown) lastShown = i;
    else if (uses[i].scale > 0) lastPanel = i;
  }
  EXPECT_GT(lastPanel, lastShown);
  int facesAfter = 0;
  // rfind with position 0 matches only at the start of the name, so this is a prefix test.
  for (size_t i = lastPanel + 1; i < uses.size(); ++i) facesAfter += uses[i].sprite.rfind("Face", 0) == 0;
  EXPECT_GT(facesAfter, 5);
}

}  // namespace
