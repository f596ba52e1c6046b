/*
 * Assembles the title screen in one call: save data and text table first, then camera, canvas,
 * manager, widgets and audio. Canvas children stack in creation order, so the backdrop is made
 * first and the invisible tap button last. The texts stay empty here; TitleManager gets pointers
 * to them and to the images, and the language manager's redraw hook calls its UpdateText. Taps
 * take the same route, through the static instance.
 */
#include "scenes/title_scene.h"

#include "localization/language_manager.h"
#include "presentation/title_manager.h"
#include "scenes/scene_common.h"

namespace scenes {

namespace {

using engine::Color;
using engine::GameObject;

GameObject& widget(GameObject& parent, const std::string& name, float x, float y, float w, float h) {
  GameObject& o = parent.createChild(name);
  o.localPosition = {x, y};
  o.size = {w, h};
  return o;
}

// Wraps by default; a text that must stay on one line turns wrap off afterwards, as the version
// does.
engine::Text& label(GameObject& o, float fontSize, Color color, bool bold) {
  engine::Text& t = o.addText();
  t.fontSize = fontSize;
  t.color = color;
  t.bold = bold;
  t.wrap = true;
  return t;
}

}  // namespace

void buildTitleScene(engine::Game& game) {
  // Also shows, and then clears, a pending notice about a save that was set aside.
  addDataCtrl(game);
  LanguageManager& lm = addLanguageManager(game);

  GameObject& cam = game.createObject("Main Camera");
  cam.addCamera().orthographicSize = 7;
  game.setMainCamera(&cam);

  GameObject& canvas = game.createCanvas("Canvas", 0);
  GameObject& managerObj = game.createObject("TitleManager");
  TitleManager& tm = managerObj.addBehaviour<TitleManager>();

  // The sunburst with the podium the figure stands on fills the screen.
  GameObject& backdrop = widget(canvas, "TitleManager.Background", 0, 0, engine::kCanvasWidth, engine::kCanvasHeight);
  backdrop.addImage().sprite = "TitleBg";
  // A dark footer under the small print keeps it readable over the rays.
  GameObject& band = widget(canvas, "TitleManager.BottomBand", 0, 1794, engine::kCanvasWidth, 126);
  band.addImage().color = Color::hex(0x141B33);
  GameObject& bandEdge = widget(canvas, "TitleManager.BottomBandEdge", 0, 1790, engine::kCanvasWidth, 4);
  bandEdge.addImage().color = Color::hex(0x2C3A63);

  // The title: drawn art for Korean, English and Japanese, written for the rest.
  GameObject& titleArt = widget(canvas, "TitleManager.TitleTextImage", 60, 60, 960, 560);
  titleArt.addImage().preserveAspect = true;
  GameObject& titleText = widget(canvas, "TitleManager.TitleText", 40, 140, 1000, 400);
  engine::Text& title = label(titleText, 180, Color::hex(0xFFC93C), true);
  title.outline = 10;

  // The figure's feet stand on the podium (its top face is around y 1620).
  GameObject& figure = widget(canvas, "TitleManager.TitleImage", 60, 696, 960, 942);
  // The box reaches y 696 + 942 = 1638, a little past the podium's 1620. The prompt below it runs
  // from 1672 to 1782, clear of the footer's edge at 1790.
  engine::Image& figureImage = figure.addImage();
  figureImage.preserveAspect = true;

  GameObject& touch = widget(canvas, "TitleManager.TouchText", 40, 1672, 1000, 110);
  engine::Text& touchText = label(touch, 72, Color::white(), true);
  touchText.outline = 6;

  GameObject& warning = widget(canvas, "TitleManager.WarningText", 60, 1798, 960, 114);
  engine::Text& warningText = label(warning, 34, Color::hex(0xB9C3E6), false);

  GameObject& version = widget(canvas, "TitleManager.VersionText", 540, 16, 520, 56);
  engine::Text& versionText = label(version, 34, Color::hex(0xFFFFFF, 0.75f), false);
  versionText.align = engine::HAlign::Right;
  versionText.wrap = false;
  versionText.outline = 3;

  // Last, so it is on top of everything for taps; it draws nothing.
  GameObject& tap = widget(canvas, "TitleManager.TapArea", 0, 0, engine::kCanvasWidth, engine::kCanvasHeight);
  tap.addButton().onClick = [] {
    if (TitleManager::instance) TitleManager::instance->ScreenClick();
  };

  GameObject& music = game.createObject("TitleManager.AudioMusic");
  engine::AudioSource& musicSource = music.addAudioSource();
  musicSource.loop = true;
  GameObject& efx = game.createObject("TitleManager.AudioEfx");
  engine::AudioSource& efxSource = efx.addAudioSource();

  // The manager was added before its widgets existed, so these fields are not wired until here and
  // nothing it runs while being added can count on them.
  tm.TitleText = &title;
  tm.TouchText = &touchText;
  tm.VersionText = &versionText;
  tm.WarningText = &warningText;
  tm.TitleTextImage = &titleArt;
  tm.TitleImage = &figureImage;
  tm.TitleText_KR = "TitleText_KR";
  tm.TitleText_EN = "TitleText_EN";
  tm.TitleText_JP = "TitleText_JP";
  tm.TitleImage01 = "TitleImage01";
  tm.TitleImage02 = "TitleImage02";
  // Must follow the TitleImage01 assignment, since the sprite is read from that field.
  figureImage.sprite = tm.TitleImage01;
  tm.AudioMusic = &musicSource;
  tm.AudioEfx = &efxSource;
  tm.TitleBGM = "TitleBGM";
  tm.StartEfx = "StartEfx";

  // A single hook, not a list: assigning it replaces any callback set before. It looks the manager
  // up when called and does nothing if there is none.
  lm.titleRedraw = [] {
    if (TitleManager::instance) TitleManager::instance->UpdateText();
  };
}

}  // namespace scenes
