// A fight's backdrop is made ready while the player picks an opponent: not
// while the gym shows alone (memory follows what shows), but once the stage
// or studio panel opens, so the fight's first frame draws it as it is; the
// faces and hands the figures show later are made ready as the fight starts.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "app/game_app.h"
#include "challenges/challenge_manager.h"
#include "frontend/screenshot.h"
#include "frontend/sprite_cache.h"
#include "headless_game.h"
#include "presentation/panel_on_off_manager.h"

namespace {

// The frame drawn, then everything asked for made ready and adopted.
void settle(app::GameApp& game, frontend::OffscreenCanvas& canvas) {
  game.stepFrame();
  canvas.draw(game.game());
  canvas.drawing().sprites().finishPreparing();
  canvas.drawing().scene().prepareSome(std::chrono::steady_clock::now() + std::chrono::seconds(10));
}

// Every frame of the skinned sprites shown in the world (faces, hands), and how many are not ready.
void unready(const engine::GameObject& o, frontend::SpriteCache& sprites, int& frames, int& missing) {
  if (!o.activeSelf() || o.isCanvasRoot()) return;
  if (o.skinnedSprite)
    for (const std::string& f : o.skinnedSprite->frames) {
      if (!sprites.exists(f)) continue;
      ++frames;
      missing += sprites.peek(f) == nullptr;
    }
  for (auto& c : o.children()) unready(*c, sprites, frames, missing);
}

struct Case {
  const char* what;
  int panel;
  bool studio;
  int stage;
  const char* backdrop;
};

TEST(FightAhead, TheBackdropIsReadyBeforeTheFightShowsIt) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  const Case cases[] = {
      {"first stage", PanelOnOffManager::kChallenge, false, 0, "FightBg0"},
      {"third stage", PanelOnOffManager::kChallenge, false, 2, "FightBg2"},
      {"streamer studio", PanelOnOffManager::kBjChallenge, true, 0, "BjFightBg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    app::GameApp game(testsupport::gameOptions(false));
    game.start();
    frontend::OffscreenCanvas canvas(1080, 1920);
    ASSERT_TRUE(canvas.ok());
    frontend::SpriteCache& sprites = canvas.drawing().sprites();
    for (int i = 0; i < 3; ++i) settle(game, canvas);
    EXPECT_EQ(sprites.peek(c.backdrop), nullptr) << "not made while no fight is in sight";

    ChallengeManager& cm = *ChallengeManager::instance;
    PanelOnOffManager::instance->PanelOnOff(c.panel);
    cm.isBjPanelOn = c.studio;
    cm.currentChallengeStage = c.stage;
    settle(game, canvas);
    const frontend::SpriteTexture* ready = sprites.peek(c.backdrop);
    ASSERT_NE(ready, nullptr) << "made while the panel shows";
    const SDL_Texture* texture = ready->texture;

    cm.ChallengeStartBtn(0);
    ASSERT_TRUE(ChallengeManager::inFight());
    game.stepFrame();
    canvas.draw(game.game());
    const frontend::SpriteTexture* drawn = sprites.peek(c.backdrop);
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->texture, texture) << "the fight's first frame drew the texture made ahead, at its size";

    // The faces and hands the fight shows later are made ready as it starts.
    settle(game, canvas);
    settle(game, canvas);
    int frames = 0, missing = 0;
    for (auto& root : game.game().roots()) unready(*root, sprites, frames, missing);
    EXPECT_GT(frames, 10);
    EXPECT_EQ(missing, 0) << "of " << frames << " frames";
  }
}

}  // namespace
