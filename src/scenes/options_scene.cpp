/*
 * Builds the options panel row by row and then the shop panel. OptionManager is created first; the
 * row helpers store their labels, marks and controls in its fields, and the buttons call back into
 * it. Captions with a slot of their own go into OptionText, while those that reuse another text go
 * into repeatedText with a text number. The HUD must be built before this runs, because its option
 * button and second gem counter are looked up by name.
 */
#include "scenes/options_scene.h"

#include <string>

#include "localization/language_manager.h"
#include "localization/option_manager.h"
#include "presentation/panel_on_off_manager.h"
#include "scenes/panels_scene.h"
#include "scenes/shop_panel_scene.h"

namespace scenes {

using namespace panelkit;
using engine::Color;
using engine::GameObject;

namespace {

// Rows of the panel, from its top. The band at kSaveRowY is kept free for the
// save export and import buttons.
constexpr float kMusicY = 104, kEfxY = 200, kGemSubY = 296, kLanguageY = 394, kGridY = 448, kCouponY = 630,
                kInputY = 716, kLinksY = 816, kSaveRowY = 912, kExitY = 1010, kRowH = 88;
// Captions end at 450, which leaves 20 before the controls that start at 470.
constexpr float kLeft = 40, kCaptionW = 410;

// Buttons ask for the manager when clicked instead of keeping a pointer from build time. Each
// handler tests the result, so a click without a manager does nothing.
OptionManager* om() { return OptionManager::instance; }

std::string named(const std::string& field) { return "OptionManager." + field; }
std::string indexed(const char* field, int i) { return named(field) + "[" + std::to_string(i) + "]"; }

engine::Text& caption(GameObject& parent, const std::string& name, float x, float y, float w, float h, float size,
                      engine::HAlign align = engine::HAlign::Left, Color color = kText) {
  GameObject& o = widget(parent, name, x, y, w, h);
  engine::Text& t = label(o, size, color, true, align);
  t.fitToBox = true;
  t.minFontSize = 24;
  fitWidth(o, 20);
  return t;
}

// A row's caption at the left: long translations take a second line.
engine::Text& rowCaption(GameObject& parent, int index, float y, float h) {
  GameObject& o = widget(parent, indexed("OptionText", index), kLeft, y, kCaptionW, h);
  engine::Text& t = label(o, 36, kText, true, engine::HAlign::Left);
  t.wrap = true;
  t.fitToBox = true;
  t.minFontSize = 24;
  return t;
}

GameObject& button(GameObject& parent, const std::string& name, engine::Rect r, const char* sprite,
                   std::function<void()> onClick) {
  GameObject& b = widget(parent, name, r.x, r.y, r.w, r.h);
  image(b, sprite).sliceInset = 28;
  b.addButton().onClick = std::move(onClick);
  return b;
}
// A button's centred caption; light art takes dark text.
// The margin is wide by default: translations run longer than the width estimate thinks.
engine::Text& buttonCaption(GameObject& b, float size, bool light, float margin = 30) {
  // The margin counts on both sides: a 300 wide button with the default 30 leaves 240 for the
  // text, and a 178 wide language button with 8 leaves 162.
  engine::Text& t = caption(b, b.name + ".Text", margin, 0, b.size.x - 2 * margin, b.size.y - 6, size, engine::HAlign::Center,
                            light ? kTextOnLight : kText);
  if (!light) t.outline = 4;
  return t;
}

// An on/off pair: each button with its box, and a mark in the box of the setting in force.
void switchPair(GameObject& p, OptionManager& o, const char* field, float y, GameObject*& onCheck,
                GameObject*& offCheck, void (OptionManager::*op)(int)) {
  // The loop value is also the argument given to the manager's method: 1 for the left button, 0
  // for the right one.
  for (int on = 1; on >= 0; --on) {
    const std::string name = named(std::string(field) + (on ? "OnBtn" : "OffBtn"));
    GameObject& b = button(p, name, {on ? 470.0f : 730.0f, y, 240, kRowH}, "BtnWhite", [op, on] {
      if (om()) (om()->*op)(on);
    });
    image(widget(b, name + ".Box", 14, 14, 56, 56), "CheckBox");
    GameObject& mark = widget(b, named(std::string(field) + (on ? "OnCheck" : "OffCheck")), 10, 6, 64, 64);
    image(mark, "CheckMark");
    (on ? onCheck : offCheck) = &mark;
    engine::Text& t = caption(b, name + ".Text", 78, 0, 150, kRowH - 6, 38, engine::HAlign::Center, kTextOnLight);
    // The exact float comparison works because the caller passes the constant itself; a computed y
    // could miss it and send the captions to the wrong list.
    if (y == kEfxY) o.OptionText[on ? 4 : 5] = &t;
    else o.repeatedText.push_back({&t, on ? 202 : 203});  // the second pair repeats the first one's captions
  }
}

// The volume's knob rides on the track's fill; it moves only when the volume does.
class VolumeKnob : public engine::Behaviour {
 public:
  engine::Slider* slider = nullptr;
  // The start value -1 lies outside the slider's 0 to 1, so the first update always places the
  // knob.
  float travel = 0, shown = -1;
  void update() override {
    const float v = slider ? slider->normalized() : 0;
    if (v == shown) return;
    shown = v;
    // Half the knob's width is taken off so that its centre sits at the end of the fill. With a
    // travel of 500 and a 76 wide knob, x is -38 at 0, 212 at one half and 462 at full volume.
    gameObject().localPosition.x = v * travel - gameObject().size.x / 2;
  }
};

void volumeRow(GameObject& p, OptionManager& o) {
  o.OptionText[1] = &rowCaption(p, 1, kMusicY, kRowH);
  GameObject& track = widget(p, named("BGMSlider"), 470, kMusicY + 14, 500, 56);
  engine::Slider& s = track.addSlider();
  s.backgroundSprite = "BarFrame";
  s.backgroundColor = Color::white();
  s.fillSprite = "BarFill";
  s.fillColor = kGold;
  o.BGMSlider = &s;
  GameObject& knob = widget(track, named("BGMSlider.Knob"), -38, -10, 76, 76);
  image(knob, "SliderKnob");
  VolumeKnob& k = knob.addBehaviour<VolumeKnob>();
  k.slider = &s;
  k.travel = track.size.x;
  // The track is eleven steps: a tap sets the volume of the step it lands on.
  constexpr int kSteps = 11;
  const float w = track.size.x / kSteps;
  for (int k = 0; k < kSteps; ++k) {
    // Each step is about 45 wide and reaches 14 above and below the 56 high track, giving a taller
    // area to tap.
    GameObject& step = widget(track, indexed("BGMSlider.Step", k), w * k, -14, w, 84);
    // The image is invisible and there only to catch taps, hence the raycast flag.
    image(step, "", Color::clear()).raycastTarget = true;
    step.addButton().onClick = [k] {
      // Dividing by ten, not eleven, lets the end steps reach both limits: step 0 gives 0, step 5
      // gives 0.5 and step 10 gives 1.
      if (om() && om()->BGMSlider) om()->BGMSlider->value = static_cast<float>(k) / (kSteps - 1);
    };
  }
}

void languageGrid(GameObject& p, OptionManager& o) {
  o.OptionText[6] = &caption(p, indexed("OptionText", 6), kLeft, kLanguageY, kCaptionW, 50, 40);
  const LanguageManager* lm = LanguageManager::languageManager;
  for (int i = 0; i < OptionManager::kLanguageCount; ++i) {
    // Five buttons to a row: language 7 sits in column 2, row 1, at x 420, y 540. Two rows end at
    // 620, just above the coupon row at 630, so more than ten languages would need the rows below
    // moved.
    const float x = kLeft + (i % 5) * 190.0f, y = kGridY + (i / 5) * 92.0f;
    GameObject& b = button(p, indexed("LanguageBtn", i), {x, y, 178, 80}, "BtnWhite", [i] {
      if (om()) om()->SelectLanguage(i);
    });
    // Each language written in its own words, whatever the language in use.
    engine::Text& name = buttonCaption(b, 34, true, 8);
    // Set once at build time and left out of the redraw lists, so a language change does not touch
    // it. A language without an entry in the table gets no name here.
    if (lm && i < static_cast<int>(lm->Langs.size())) name.text = lm->Langs[i].langLocalize;
    GameObject& check = widget(b, indexed("LanguageCheck", i), 140, -20, 48, 48);
    image(check, "CheckMark");
    // Added in language order, so the list index equals the number passed to SelectLanguage.
    o.LanguageCheck.push_back(&check);
  }
}

void couponRows(GameObject& p, OptionManager& o) {
  o.OptionText[7] = &caption(p, indexed("OptionText", 7), kLeft, kCouponY, 250, 72, 40);
  // The cover button below has the same x and width and spans 626 to 706 against this line's 630
  // to 702. Move or resize them together, or the code shows at an edge.
  GameObject& line = widget(p, named("CouponLine"), 300, kCouponY, 680, 72);
  flatFrame(line, kInnerArt);
  engine::Text& code = caption(line, named("CouponCodeText"), 16, 0, 648, 72, 38, engine::HAlign::Center, kGem);
  o.CouponCodeText = &code;
  // The cover over the code: a video takes it away for this run.
  GameObject& cover = button(p, named("CouponAdsBtn"), {300, kCouponY - 4, 680, 80}, "BtnYellow", [] {
    if (om()) om()->AdsCouponBtn();
  });
  image(widget(cover, named("CouponAdsBtn.Icon"), 18, 10, 60, 60), "IconVideo").preserveAspect = true;
  o.OptionText[8] = &caption(cover, indexed("OptionText", 8), 90, 0, 570, 74, 38, engine::HAlign::Center, kTextOnLight);
  o.CouponAdsBtn = &cover;

  GameObject& field = widget(p, named("inputField"), kLeft, kInputY, 640, 88);
  image(field, "BtnWhite").sliceInset = 28;
  engine::InputField& f = field.addInputField();
  f.characterLimit = 32;
  f.fontSize = 40;
  o.inputField = &field;
  GameObject& apply = button(p, named("CuponApplyBtn"), {700, kInputY, 280, 88}, "BtnGreen", [] {
    if (om()) om()->CuponApplyBtn();
  });
  o.OptionText[9] = &buttonCaption(apply, 40, false);
}

void linkRows(GameObject& p, OptionManager& o) {
  // One row per button: its name, its slot in OptionText and the manager method it calls.
  struct Link {
    const char* name;
    int text;
    void (OptionManager::*op)();
  };
  const Link links[] = {{"PrivacyPolicyBtn", 10, &OptionManager::PrivacyPolicyBtn},
                        {"ReviewBtn", 11, &OptionManager::ReviewBtn},
                        {"UserCodeCheck", 12, &OptionManager::UserCodeCheck}};
  for (int i = 0; i < 3; ++i) {
    // Copied so that the handler holds the method pointer itself; the table is local and gone by
    // the time a button is clicked.
    auto op = links[i].op;
    GameObject& b = button(p, named(links[i].name), {kLeft + i * 320.0f, kLinksY, 300, kRowH}, "BtnBlue", [op] {
      if (om()) (om()->*op)();
    });
    o.OptionText[links[i].text] = &buttonCaption(b, 36, false);
  }
  widget(p, named("SaveRow"), kLeft, kSaveRowY, 940, kRowH);  // save export and import go here

  GameObject& exit = button(p, named("ExitPanelBtn"), {kLeft, kExitY, 300, kRowH}, "BtnRed", [] {
    if (om()) om()->ExitPanelBtn();
  });
  // The exit caption has no slot in OptionText, so it is listed with its text number instead.
  o.repeatedText.push_back({&buttonCaption(exit, 40, false), 229});
  o.VersionText = &caption(p, named("VersionText"), 560, kExitY, 420, kRowH, 34, engine::HAlign::Right, kTextSecondary);
}

}  // namespace

void addOptionsAndShop(engine::Game& game, PanelOnOffManager& pm) {
  OptionManager& o = game.createObject("OptionManager").addBehaviour<OptionManager>();
  // Sized before any row is built, because the helpers write slots by index and do not append.
  // Slots up to 12 are used, so the count must be at least 13.
  o.OptionText.assign(OptionManager::kOptionTextCount, nullptr);
  GameObject& p = panel(game, pm, -1, named("OptionPanel"), 11);
  o.OptionPanel = &p;
  // Slot 0 takes the title that came with the panel; if none is found it stays null.
  if (GameObject* title = p.findChild(named("OptionPanel.Title"))) o.OptionText[0] = title->text.get();
  GameObject& close = widget(p, named("OptionPanel.CloseBtn"), kPanelWidth - 132, 8, 124, 124);
  image(close, "CloseBtn").preserveAspect = true;
  close.addButton().onClick = [] {
    if (om()) om()->OptionPanelOnOff();
  };

  volumeRow(p, o);
  o.OptionText[2] = &rowCaption(p, 2, kEfxY, kRowH);
  switchPair(p, o, "Efx", kEfxY, o.EfxOnCheck, o.EfxOffCheck, &OptionManager::EfxOnOffBtn);
  o.OptionText[3] = &rowCaption(p, 3, kGemSubY, kRowH);
  switchPair(p, o, "GemSub", kGemSubY, o.GemSubOnCheck, o.GemSubOffCheck, &OptionManager::GemSubTextOnOffBtn);
  languageGrid(p, o);
  couponRows(p, o);
  linkRows(p, o);

  // The HUD's buttons and second gem counter, built with the HUD.
  if (GameObject* b = game.find(named("OptionPanelOnOff"))) {
    // The HUD button is switched on and wired here, once there is a manager to answer it. It calls
    // the same toggle as the panel's close button.
    b->setActive(true);
    if (b->button) b->button->onClick = [] {
      if (om()) om()->OptionPanelOnOff();
    };
  }
  o.GemTextSub = game.find("UIManager.GemSubText");

  if (LanguageManager* lm = LanguageManager::languageManager)
    lm->mainRedraw.push_back([] {
      // One registered callback refreshes the panel's texts on a language redraw, so the labels
      // need no entries of their own.
      if (om()) om()->UpdateTexts();
    });

  addShopPanel(game, pm);
}

}  // namespace scenes
