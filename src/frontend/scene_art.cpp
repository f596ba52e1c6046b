/*
 * Lists what a scene will draw, so that art and texts can be made ready before they are first
 * needed. One recursive walk over the object tree gathers sprites with their pixel sizes, labels
 * and the image widgets on screen. A second pass asks the renderer where each world sprite lands
 * and records its look. For the gym, both run over a scratch game that is started, given the
 * save's values and stepped until "Main" is up.
 */
#include "frontend/scene_art.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <tuple>

#include "app/game_app.h"
#include "core/save_status.h"
#include "platform/settings_store.h"
#include "frontend/draw_image.h"
#include "frontend/renderer.h"

namespace frontend {

namespace {

// The state of one walk. `shown` is inherited down the recursion and put back on the way out, so
// siblings don't affect each other. The view is held by reference and must outlive the walk.
struct Walk {
  explicit Walk(const View& v) : view(v) {}
  const View& view;
  float ppu = 0;  // output pixels per world unit
  std::vector<ArtUse> out;
  // Sprite, box cut to whole pixels, and scale in thousandths: a 120.7 x 80.2 box at scale 0.5 is
  // keyed (120, 80, 500), so 120.1 x 80.9 counts as the same use. The first use met decides which
  // list it goes to.
  std::set<std::tuple<std::string, int, int, int>> seen;

  std::vector<ArtUse> hidden;  // under an inactive object: after what shows now
  // A skinned sprite's other frames (faces, hair by grade) come up seldom, a
  // closed panel at any tap: they go last, after the panels.
  std::vector<ArtUse> otherFrames;
  bool otherFrame = false;
  std::vector<LabelUse>* labels = nullptr;
  std::vector<LabelUse> hiddenLabels;
  std::vector<WidgetLook>* widgets = nullptr;
  bool shown = true;

  void add(const std::string& sprite, float w, float h, float scale, bool sliced = false, bool fit = false) {
    // A box under half a pixel either way gets no entry, the same limit as for placing world
    // sprites.
    if (sprite.empty() || w < 0.5f || h < 0.5f) return;
    if (seen.emplace(sprite, static_cast<int>(w), static_cast<int>(h), static_cast<int>(scale * 1000)).second)
      (otherFrame ? otherFrames : shown ? out : hidden).push_back({sprite, w, h, scale, sliced, fit, shown && !otherFrame});
  }

  void object(const engine::GameObject& o, bool canvas) {
    const bool wasShown = shown;
    // An active child of an inactive parent still counts as hidden.
    shown = shown && o.activeSelf();
    canvas = canvas || o.isCanvasRoot();
    if (canvas) {
      const engine::Rect px = view.toPixels(o.canvasRect());
      // A canvas root's own scale is left out; `view.scale` alone sizes it.
      const engine::Vec2 cs = o.isCanvasRoot() ? engine::Vec2{1, 1} : o.canvasScale();
      // The smaller axis counts, and mirroring does not: a canvas scale of (-1, 0.5) at view scale
      // 0.5 gives 0.25.
      const float scale = std::min(std::fabs(cs.x), std::fabs(cs.y)) * view.scale;
      if (o.image) add(o.image->sprite, px.w, px.h, scale, o.image->sliceInset > 0, o.image->preserveAspect);
      // Only boxes overlapping the output qualify; one that merely touches its edge, say ending at
      // x = 0, is left out.
      if (o.image && widgets && shown && !o.image->sprite.empty() && px.x < view.pixelWidth &&
          px.y < view.pixelHeight && px.x + px.w > 0 && px.y + px.h > 0)
        widgets->push_back({*o.image, px, scale, o.button && o.button->pressed, o.button && !o.button->interactable});
      // Text is sized by its height, so only the vertical scale counts here.
      if (o.text && labels) (shown ? *labels : hiddenLabels).push_back({o.text.get(), px, std::fabs(cs.y) * view.scale});
      if (o.slider) {
        add(o.slider->backgroundSprite, px.w, px.h, scale);
        add(o.slider->fillSprite, px.w, px.h, scale);
      }
    } else if (ppu > 0 && (o.spriteRenderer || o.skinnedSprite)) {
      const engine::Vec2 ws = o.worldScale();
      // A skinned sprite without a sprite renderer is measured as one world unit square.
      const engine::Vec2 size = o.spriteRenderer ? o.spriteRenderer->size : engine::Vec2{1, 1};
      // Size 2 at world scale -0.5 and 100 pixels per unit gives 100 pixels; without `fabs` a
      // mirrored sprite would be negative and dropped by `add`.
      const float w = std::fabs(size.x * ws.x) * ppu, h = std::fabs(size.y * ws.y) * ppu;
      if (o.spriteRenderer) add(o.spriteRenderer->sprite, w, h, 0);
      if (o.skinnedSprite) {
        // The current frame goes in first, so the loop over all frames finds it already in `seen`
        // and doesn't list it among the late ones.
        add(o.skinnedSprite->current(), w, h, 0);
        otherFrame = true;
        for (const std::string& f : o.skinnedSprite->frames) add(f, w, h, 0);
        otherFrame = false;
      }
    }
    const engine::GameObject* content = canvas && o.scrollView ? o.scrollView->content : nullptr;
    for (auto& c : o.children()) {
      if (c.get() == content) scrolled(*c, view.toPixels(o.canvasRect()));
      else object(*c, canvas);
    }
    shown = wasShown;
  }

  // A list lists what its viewport shows, as the drawer draws only those rows:
  // a long list's other rows are scrolled to, not opened to.
  void scrolled(const engine::GameObject& content, const engine::Rect& viewport) {
    const bool wasShown = shown;
    shown = shown && content.activeSelf();
    const engine::Rect px = view.toPixels(content.canvasRect());
    const engine::Vec2 cs = content.canvasScale();
    const float scale = std::min(std::fabs(cs.x), std::fabs(cs.y)) * view.scale;
    if (content.image) add(content.image->sprite, px.w, px.h, scale, content.image->sliceInset > 0, content.image->preserveAspect);
    if (content.text && labels) (shown ? *labels : hiddenLabels).push_back({content.text.get(), px, std::fabs(cs.y) * view.scale});
    for (auto& row : content.children()) {
      const engine::Rect rp = view.toPixels(row->canvasRect());
      // Rows that only touch an edge are skipped: with a viewport from 100 to 500, a row from 60
      // to 100 is out and one from 90 to 130 is in.
      if (rp.y + rp.h <= viewport.y || rp.y >= viewport.y + viewport.h) continue;
      object(*row, true);
    }
    shown = wasShown;
  }
};

}  // namespace

std::vector<ArtUse> sceneArt(const engine::Game& game, const View& view, std::vector<LabelUse>* labels,
                             std::vector<WidgetLook>* widgets) {
  Walk w(view);
  w.labels = labels;
  w.widgets = widgets;
  // Without a camera `ppu` stays 0 and the walk passes over world sprites.
  if (const engine::Camera* cam = game.mainCamera()) w.ppu = SceneRenderer::canvasPixelsPerUnit(*cam) * view.scale;
  for (auto& r : game.roots()) w.object(*r, false);
  w.out.insert(w.out.end(), w.hidden.begin(), w.hidden.end());
  w.out.insert(w.out.end(), w.otherFrames.begin(), w.otherFrames.end());
  if (labels) labels->insert(labels->end(), w.hiddenLabels.begin(), w.hiddenLabels.end());
  // A member of a local is not moved on return by itself; without `std::move` the list would be
  // copied.
  return std::move(w.out);
}

namespace {

// Every value of `from` written into `to`, of the kind it was stored with.
void copyValues(const platform::SettingsStore& from, platform::SettingsStore& to) {
  using Kind = platform::StoreValue::Kind;
  for (const std::string& key : from.keys()) {
    const platform::StoreValue* v = from.find(key);
    if (!v) continue;
    if (v->kind == Kind::Int) to.setInt(key, v->i);
    else if (v->kind == Kind::Float) to.setFloat(key, v->f);
    else to.setString(key, v->text());
  }
}

}  // namespace

std::vector<WorldLook> worldLooks(const engine::Game& game, const View& view) {
  std::vector<WorldLook> out;
  if (!game.mainCamera() || !game.mainCameraObject()) return out;
  std::vector<const engine::GameObject*> items;
  SceneRenderer::worldItems(game, items);
  const WorldFrame frame = SceneRenderer::worldFrame(game, view);
  // Turned parts alike but for their turn take slots in the order drawn, one
  // a turn: a part turned as one before it is drawn from that one's slot.
  std::map<std::tuple<std::string, int, int, uint32_t, int>, std::vector<std::tuple<double, float, float>>> turned;
  for (const engine::GameObject* o : items) {
    WorldPlacement at;
    if (!SceneRenderer::placeWorldSprite(*o, frame, at) || at.offscreen) continue;
    WorldLook l;
    l.sprite = *at.name;
    l.width = at.dst.w, l.height = at.dst.h;
    // Skinned sprites without a renderer take the colour a sprite renderer starts with.
    l.tint = o->spriteRenderer ? o->spriteRenderer->color : engine::SpriteRenderer{}.color;
    l.angle = at.angle;
    l.pivotX = at.pivot.x, l.pivotY = at.pivot.y;
    l.flip = at.flip;
    // Upright, unflipped sprites are listed each time they occur, in slot 0; only turned or
    // flipped ones are compared.
    if (l.angle != 0 || l.flip != 0) {
      const uint32_t rgb = (uint32_t{toByte(l.tint.r)} << 16) | (uint32_t{toByte(l.tint.g)} << 8) | toByte(l.tint.b);
      auto& turns = turned[{l.sprite, static_cast<int>(l.width), static_cast<int>(l.height), rgb, l.flip}];
      const std::tuple<double, float, float> turn{l.angle, l.pivotX, l.pivotY};
      // Alike parts turned 10, 20 and 10 degrees about one pivot give slots 0 and 1, and the third
      // is dropped. The match is exact, pivot included.
      if (std::find(turns.begin(), turns.end(), turn) != turns.end()) continue;
      l.slot = static_cast<int>(turns.size());
      turns.push_back(turn);
    }
    out.push_back(std::move(l));
  }
  return out;
}

GymArt gymArt(const View& view, const platform::SettingsStore* save) {
  app::Options o;
  o.memoryStore = true;
  o.autoFlush = false;
  o.offline = true;
  // What the opened save told the player stays told: the scratch game's start says all is well.
  const core::SaveStatus status = core::saveStatus();
  // Declared outside the `try`, so it runs after the scratch game is gone, on every way out,
  // exceptions included.
  struct Restore {
    const core::SaveStatus& s;
    ~Restore() { core::setSaveState(s.state, s.detail); }
  } restore{status};
  try {
    app::GameApp scratch(o);
    scratch.start();
    // Copied after `start` and before "Main" is loaded, so the saved values replace those the
    // start wrote and the scene is built on them.
    if (save) copyValues(*save, scratch.store());
    scratch.game().loadScene("Main");
    // Gives the load up to ten frames to take effect; after that the result is empty.
    for (int i = 0; i < 10 && scratch.game().sceneName() != "Main"; ++i) scratch.stepFrame();
    if (scratch.game().sceneName() != "Main") return {};
    // Its first frame starts the managers: the figure takes the save's looks then.
    scratch.stepFrame();
    GymArt art;
    std::vector<LabelUse> labels;
    art.sprites = sceneArt(scratch.game(), view, &labels, &art.widgets);
    art.world = worldLooks(scratch.game(), view);
    // The labels point at texts the scratch game owns, so their keys are made while it still
    // lives.
    for (const LabelUse& l : labels) {
      TextKey body, outline;
      if (!SceneRenderer::textKeys(*l.text, l.box, l.scale, body, outline)) continue;
      art.labels.push_back(std::move(body));
      if (outline.outline > 0) art.labels.push_back(std::move(outline));
    }
    return art;
  } catch (const std::exception&) {
    return {};  // art is then rasterised when first shown, as always
  }
}

}  // namespace frontend
