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
  addDataCtrl(game);
  LanguageManager& lm = addLanguageManager(game);

  GameObject& cam = game.createObject("Main Camera");
  cam.addCamera().orthographicSize = 7;
  game.setMainCamera(&cam);

  GameObject& canvas = game.createCanvas("Canvas", 0);
  GameObject& managerObj = game.createObject("TitleManager");
  TitleManager& tm = managerObj.addBehaviour<TitleManager>();

  // Backdrop: a soft spotlight behind the figure and the floor it stands on.
  GameObject& glow = widget(canvas, "TitleManager.Glow", 90, 560, 900, 900);
  glow.addImage().sprite = "CooldownDisc";
  glow.image->color = Color::hex(0x3D8BFF, 0.22f);
  GameObject& glowCore = widget(canvas, "TitleManager.GlowCore", 240, 710, 600, 600);
  glowCore.addImage().sprite = "CooldownDisc";
  glowCore.image->color = Color::hex(0x8CC4FF, 0.16f);
  GameObject& floor = widget(canvas, "TitleManager.Floor", 0, 1330, 1080, 590);
  floor.addImage().color = Color::hex(0x141B33);
  GameObject& floorEdge = widget(canvas, "TitleManager.FloorEdge", 0, 1330, 1080, 8);
  floorEdge.addImage().color = Color::hex(0x2C3A63);

  // The title: drawn art for Korean, English and Japanese, written for the rest.
  GameObject& titleArt = widget(canvas, "TitleManager.TitleTextImage", 90, 150, 900, 380);
  titleArt.addImage().preserveAspect = true;
  GameObject& titleText = widget(canvas, "TitleManager.TitleText", 60, 170, 960, 340);
  engine::Text& title = label(titleText, 132, Color::hex(0xFFC93C), true);
  title.outline = 8;

  GameObject& figure = widget(canvas, "TitleManager.TitleImage", 190, 560, 700, 880);
  engine::Image& figureImage = figure.addImage();
  figureImage.preserveAspect = true;

  GameObject& touch = widget(canvas, "TitleManager.TouchText", 60, 1470, 960, 130);
  engine::Text& touchText = label(touch, 68, Color::white(), true);
  touchText.outline = 5;

  GameObject& warning = widget(canvas, "TitleManager.WarningText", 90, 1690, 900, 120);
  engine::Text& warningText = label(warning, 34, Color::hex(0xB9C3E6), false);

  GameObject& version = widget(canvas, "TitleManager.VersionText", 540, 1836, 510, 60);
  engine::Text& versionText = label(version, 34, Color::hex(0xB9C3E6, 0.8f), false);
  versionText.align = engine::HAlign::Right;
  versionText.wrap = false;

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
  figureImage.sprite = tm.TitleImage01;
  tm.AudioMusic = &musicSource;
  tm.AudioEfx = &efxSource;
  tm.TitleBGM = "TitleBGM";
  tm.StartEfx = "StartEfx";

  lm.titleRedraw = [] {
    if (TitleManager::instance) TitleManager::instance->UpdateText();
  };
}

}  // namespace scenes
