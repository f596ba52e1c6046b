#pragma once
// Draws one frame of the scene graph: the camera's world (sprite renderers and
// skinned sprites, by sorting order then tree order), then every canvas by its
// order, each widget in tree order (images, sliders, texts, input fields,
// buttons' pressed look), scroll views clipping their content.
#include <SDL.h>

#include <chrono>
#include <vector>

#include "engine/game.h"
#include "frontend/baked_sprites.h"
#include "frontend/draw_list.h"
#include "frontend/sdl_handles.h"
#include "frontend/shake_layer.h"
#include "frontend/scene_art.h"
#include "frontend/sprite_cache.h"
#include "frontend/text_cache.h"
#include "frontend/view.h"
#include "frontend/widget_bakes.h"

namespace frontend {

// Letterbox bars around the canvas.
inline constexpr engine::Color kBarColor{0.03f, 0.04f, 0.08f, 1};

// How the world is seen in one drawing: from where, onto which output.
struct WorldFrame {
  engine::Vec2 camPos;  // the world position at the middle of the canvas
  engine::Vec2 centre;  // that middle, in output pixels
  float ppu = 0;        // output pixels per world unit
  int outW = 0, outH = 0;
  // Groups marked to move on whole pixels (GameObject::wholePixels) step as
  // one; only where sprites land on whole pixels anyway (the software renderer).
  bool snapGroups = false;
};

// Where and how one world sprite is drawn.
struct WorldPlacement {
  const std::string* name = nullptr;
  SDL_FRect dst{};      // its box in output pixels (SDL truncates it to whole pixels)
  SDL_FPoint pivot{};   // from the box's corner: what it turns about
  double angle = 0;     // degrees clockwise, as SDL takes it
  int flip = 0;         // SDL_RendererFlip bits
  bool offscreen = false;  // wholly outside the output: not drawn
};

// The shaken world, seen from where the camera rests, in a layer a margin
// larger than the canvas, copied moved by (dx, dy) whole output pixels.
struct ShakeLayout {
  engine::Vec2 rest;
  long dx = 0, dy = 0;
};

class SceneRenderer {
 public:
  SceneRenderer(SDL_Renderer* renderer, SpriteCache& sprites, TextCache& texts);

  // `realSeconds` drives the caret blink of a focused input field.
  void draw(const engine::Game& game, const View& view, double realSeconds);

  // Has every sprite the scene can show (hidden panels too) rasterised on a
  // worker thread, at the size it will be drawn, unless it already is.
  void prepareArt(const engine::Game& game, const View& view);
  // The same for art listed ahead (the gym's while the title shows).
  void prepareArt(const std::vector<ArtUse>& uses);
  void prepareArt(const GymArt& gym);
  // Renders prepared texts, makes textures of the sprites rasterised ahead
  // and bakes the listed world looks whose art is there until `until` (the
  // frame thread's time to spare before its next frame); true while some are
  // left that could be done now.
  bool prepareSome(std::chrono::steady_clock::time_point until);

  // The keys of a label's glyphs and of its outline (outline 0: none); false: nothing to draw.
  static bool textKeys(const engine::Text& t, engine::Rect px, float scale, TextKey& body, TextKey& outline);

  // Pixels per world unit on the canvas for the game's camera (1920 / (2 x size)).
  static float canvasPixelsPerUnit(const engine::Camera& cam);

  // The world's sprites in the order they are drawn (sorting order, then tree order).
  static void worldItems(const engine::Game& game, std::vector<const engine::GameObject*>& out);
  // The game's camera seen on `view`, from `from` (a world position) when given.
  static WorldFrame worldFrame(const engine::Game& game, const View& view, const engine::Vec2* from = nullptr);
  // Where a world sprite lands; false when it draws nothing at all (no art,
  // see-through, under half a pixel). The one placement the drawing and the
  // redraw check both use, so that they round alike.
  static bool placeWorldSprite(const engine::GameObject& o, const WorldFrame& f, WorldPlacement& out);
  // The layer and its offset while the camera shakes; false: the shake is
  // off, or too wide for the layer's margin.
  static bool shakeLayout(const engine::Game& game, const View& view, ShakeLayout& out);
  // The view of the shaken world's layer for the screen's `view`.
  static View shakeLayerView(const View& view, engine::Rect canvasPx);
  // How far (output pixels) the shaken world may stray from where it rests
  // and still be copied from the layer; the fight's shake reaches about 12.
  static constexpr int kShakeMargin = 32;
  const BakedSprites& baked() const { return baked_; }
  const ShakeLayer& shakeLayer() const { return shake_; }
  // Widget art baked for its box and tint (used with the software renderer).
  WidgetBakes& widgetBakes() { return widgets_; }

 private:
  // The camera's background colour, then the world over it, seen from the
  // camera or from `from` (a world position) when given.
  void drawWorld(const engine::Game& game, const View& view, engine::Rect canvasPx, engine::Color bg,
                 const engine::Vec2* from = nullptr);
  // While the camera shakes: the world as seen from where the camera rests,
  // drawn into a layer a margin larger than the canvas (only what changed in
  // it, as on the screen: `shake_`), then copied whole, moved by the shake rounded to
  // whole pixels. False: the shake is not on, or is too wide for the margin.
  // Nothing of the layer is copied under `hidden` (an opaque fill drawn later).
  bool drawShakenWorld(const engine::Game& game, const View& view, engine::Rect canvasPx, engine::Color bg,
                       engine::Rect hidden);
  bool coversCanvas(const engine::GameObject& o);
  // What an opaque widget fill hides of the canvas; empty when it covers
  // less than `minShare` of it.
  static engine::Rect hiddenByWidgets(const std::vector<const engine::GameObject*>& canvases, const View& view,
                                      engine::Rect canvasPx, float minShare);
  void drawWidget(const engine::GameObject& o, const View& view, double realSeconds);
  void drawScrolledContent(const engine::GameObject& content, const engine::Rect& viewport, const View& view,
                           double realSeconds);
  void drawImageComponent(const engine::GameObject& o, const engine::Image& img, engine::Rect px, float scale);
  // An image drawn as a widget (`owner`) with it draws it. `ahead`: drawn for
  // its bake only (onto a target nothing shows), and only when the sprite's
  // texture is there at the size the drawing asks for; false when it is not.
  bool drawImageAs(const engine::Image& img, bool pressed, bool disabled, engine::Rect px, float scale,
                   const void* owner, bool ahead);
  // The sprite's texture when the drawing would take it as it is (not grow it)
  // at `pixelsPerUnit`; null when it is not there yet.
  const SpriteTexture* readyAt(const std::string& name, float pixelsPerUnit) const;
  // Makes the target of widgets drawn ahead the renderer's (once a round of
  // them); false when it cannot.
  bool drawAhead();
  void drawSlider(const engine::Slider& s, engine::Rect px, float scale);
  void drawText(const engine::Text& t, engine::Rect px, float scale);
  void drawInputField(const engine::InputField& f, engine::Rect px, float scale, double realSeconds);
  WidgetBakes* bakes() { return software_ ? &widgets_ : nullptr; }
  // Bakes listed looks whose sprite has its texture at the size the drawing
  // will ask for, until `until`; true when time ran out with some ready.
  bool bakeAheadSome(std::chrono::steady_clock::time_point until);
  // Queues a widget drawn straight for its bake in time to spare.
  void bakeLater(const engine::Image& img, bool pressed, bool disabled, engine::Rect px, float scale);

  SDL_Renderer* r_;
  int preparedLoads_ = -1;  // the scene load whose art was last prepared
  float worldPpu_ = 0;      // the world's scale in the last frame drawn
  std::vector<const engine::GameObject*> worldScratch_;  // the world's sprites, kept between frames
  bool zooming_ = false;    // it changed since the frame before
  int fightFrames_ = 0;      // frames drawn since the fight on started
  SpriteCache& sprites_;
  TextCache& texts_;
  bool software_ = false;  // draws with the processor: baking pays off
  ShakeLayer shake_{r_};          // the world while the camera shakes
  int shakeIdleFrames_ = 0;       // frames drawn since it last served
  BakedSprites baked_;
  WidgetBakes widgets_{r_};
  std::vector<WorldLook> bakesAhead_;  // the gym's first frame's, not baked yet
  std::vector<WidgetLook> widgetsAhead_;
  TexturePtr aheadTarget_;             // what widgets drawn for their bakes are drawn onto
  bool aheadTargetSet_ = false;        // it is the renderer's target now
  int bakesAheadLoads_ = -1;           // the scene drawn while they wait (-1: none drawn yet)
};

}  // namespace frontend
