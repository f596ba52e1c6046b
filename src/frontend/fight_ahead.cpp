/*
 * Works out which background sprites the next fight will need and at what pixel size, reading the
 * game's manager singletons without changing them. fightAheadArt gives up with an empty list
 * unless the managers and camera exist, no fight is running and the matching panel is shown. It
 * then derives a pixel scale from a widened camera and passes each candidate sprite to addAt.
 */
#include "frontend/fight_ahead.h"

#include <cmath>

#include "challenges/challenge_manager.h"
#include "frontend/renderer.h"
#include "presentation/bg_manager.h"
#include "presentation/camera_manager.h"
#include "presentation/panel_on_off_manager.h"

namespace frontend {

namespace {

// `sprite` on the renderer of `o`, at the size drawWorld gives it at `ppu`.
void addAt(std::vector<ArtUse>& out, const engine::GameObject* o, const engine::SpriteRenderer* sr,
           const std::string& sprite, float ppu) {
  // Absent objects, renderers or sprite names are skipped, so the caller need not check each one.
  if (!o || !sr || sprite.empty()) return;
  const engine::Vec2 ws = o->worldScale();
  // A mirrored object has a negative scale, hence fabs: size 4 at scale -1.5 and 100 pixels per
  // unit asks for 600 pixels.
  out.push_back({sprite, std::fabs(sr->size.x * ws.x) * ppu, std::fabs(sr->size.y * ws.y) * ppu});
}

}  // namespace

std::vector<ArtUse> fightAheadArt(const engine::Game& game, const View& view) {
  std::vector<ArtUse> out;
  const ChallengeManager* cm = ChallengeManager::instance;
  const PanelOnOffManager* panels = PanelOnOffManager::instance;
  const BgManager* bg = BgManager::instance;
  const CameraManager* cams = CameraManager::instance;
  const engine::Camera* cam = game.mainCamera();
  if (!cm || !panels || !bg || !cams || !cam || ChallengeManager::inFight()) return out;
  // The start buttons fight the streamer while the studio panel is on, else the stage.
  const bool studio = cm->isBjPanelOn;
  if (!panels->isShown(studio ? PanelOnOffManager::kBjChallenge : PanelOnOffManager::kChallenge)) return out;
  // A fight opens with the camera wide.
  engine::Camera wide = *cam;
  // Only the local copy is widened; the game's own camera keeps its size.
  wide.orthographicSize = cams->zoomOutLimit;
  const float ppu = SceneRenderer::canvasPixelsPerUnit(wide) * view.scale;
  if (studio) {
    addAt(out, bg->FightBgObj, bg->FightBg, bg->BjFightBgSprite, ppu);
    return out;
  }
  const int n = cm->currentChallengeStage;
  // A stage number outside the sprite list adds no backdrop.
  if (n >= 0 && n < static_cast<int>(bg->FightBgSprite.size())) addAt(out, bg->FightBgObj, bg->FightBg, bg->FightBgSprite[n], ppu);
  if (n == 1 && bg->Fight02BgTextImage)
    for (const std::string& s : bg->Fight02BgTextSprite) addAt(out, bg->Fight02BgTextObj, bg->Fight02BgTextImage, s, ppu);
  if (n == 5 && bg->PlanetBgImage)
    for (const std::string& s : bg->PlanetBg) addAt(out, bg->PlanetBgObj, bg->PlanetBgImage, s, ppu);
  return out;
}

bool fightShowing() { return ChallengeManager::inFight(); }

}  // namespace frontend
