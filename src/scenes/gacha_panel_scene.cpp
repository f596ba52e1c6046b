/*
 * Builds the draw columns, result panels, odds box and level bar as one widget tree, and hands
 * pointers to the parts that change at run time to GachaManager. Those pointers go mostly into
 * vectors filled by push_back, so a position there is the column, slot or panel index and the
 * building loops must count up from 0. Columns, result frame, odds veil and level bar are added in
 * that order because later siblings lie over earlier ones. Control comes back through click
 * handlers, which look up the GachaManager singleton and pass it values captured while building.
 */
#include "scenes/gacha_panel_scene.h"

#include "items/gacha_manager.h"
#include "items/gacha_particle_manager.h"
#include "items/gacha_result_anim.h"
#include "localization/language_manager.h"
#include "presentation/panel_on_off_manager.h"
#include "scenes/burst_scene.h"
#include "scenes/items_scene.h"
#include "scenes/panels_scene.h"

namespace scenes {

using namespace panelkit;
using engine::Color;
using engine::GameObject;

namespace {

// Columns are 234 wide on a pitch of 243, which leaves a 9 px gap; column 3 starts at 30 + 3 * 243
// = 759. A button of 210 at x 12 leaves 12 px on both sides of its column.
constexpr float kColumnW = 234, kColumnPitch = 243, kColumnH = 1000;
constexpr float kBtnX = 12, kBtnW = 210, kBtnH = 160, kBtnTop = 318, kBtnPitch = 168;
constexpr float kResultTop = 196;  // below the level bar

// The index goes after the whole field, even a dotted one: "Gacha11Btn.InfoText" with 2 gives
// "GachaManager.Gacha11Btn.InfoText[2]".
std::string indexed(const std::string& field, int i) {
  return "GachaManager." + field + "[" + std::to_string(i) + "]";
}


// Returns the text it was given, so it can wrap a label or fitting call inside one expression.
engine::Text& outlined(engine::Text& t) {
  t.outline = 4;
  return t;
}

// Adds the button and wraps f so that the manager is looked up at the moment of the click; with no
// instance the click does nothing. f is copied into the handler and runs long after the builder
// has returned, so it must capture its values by copy, as the lambdas below do with k, n and
// count.
template <class F>
void onClick(GameObject& o, F f) {
  o.addButton().onClick = [f] {
    if (GachaManager::instance) f(*GachaManager::instance);
  };
}

// The paid draw of column k.
void paidDraw(GachaManager& g, int k, int n) {
  // Column order is hair, costume, shoes, relics, the same as in kKindArt. The default branch
  // takes column 3, but also any index out of range, so k has to be 0 to 3.
  switch (k) {
    case 0: g.GachaHairBtn(n); break;
    case 1: g.GachaCostumeBtn(n); break;
    case 2: g.GachaShoseBtn(n); break;
    default: g.GachaRelicBtn(n); break;
  }
}

// One draw button: its info line on top, a gem mark and the price below.
struct DrawButton {
  engine::Image* image;
  engine::Text* info;
  // Stays null for the video draw, which has no price line.
  engine::Text* price;
  // Handed back so that the caller can attach the click and, for the video draw, add more
  // children.
  GameObject* object;
};
// A null icon selects the video layout; otherwise the sprite named by icon is drawn beside the
// price. No click is attached here, since the video and paid draws call different methods.
DrawButton drawButton(GameObject& column, const std::string& field, int k, float y, const char* icon) {
  GameObject& b = widget(column, indexed(field, k), kBtnX, y, kBtnW, kBtnH);
  DrawButton out{&image(b, "BtnRed"), nullptr, nullptr, &b};
  // The caption starts at 6 and ends where the next row begins: 6 + 62 = 68 is the top of the
  // price, and 6 + 84 = 90 is the top of the video mark that addColumn places.
  GameObject& info = widget(b, indexed(field + ".InfoText", k), 8, 6, kBtnW - 16, icon ? 62 : 84);
  if (!icon) {
    // The video draw has no price line: a long caption takes two lines instead.
    engine::Text& t = outlined(fitted(label(info, 30, kText, true), 20));
    t.wrap = true;
    out.info = &t;
    return out;
  }
  out.info = &outlined(fittedLine(info, label(info, 32, kText, true), 20));
  GameObject& gem = widget(b, indexed(field + ".Icon", k), 18, 76, 62, 62);
  image(gem, icon).preserveAspect = true;
  GameObject& price = widget(b, indexed(field + ".PriceText", k), 84, 68, kBtnW - 96, 78);
  out.price = &outlined(fittedLine(price, label(price, 42, kText, true), 24));
  return out;
}

// Builds column k and appends one entry to each per-column vector of gm. Nothing checks that the
// entry lands at index k; that holds because addGachaPanel calls this for 0, 1, 2 and so on, once
// each.
void addColumn(GameObject& p, GachaManager& gm, int k) {
  GameObject& col = widget(p, indexed("Column", k), 30 + kColumnPitch * static_cast<float>(k), kContentTop, kColumnW,
                           kColumnH);
  flatFrame(col, kRowArt);
  GameObject& name = widget(col, indexed("GachaNameText", k), 8, 6, kColumnW - 16, 112);
  engine::Text& nameText = outlined(fitted(label(name, 29, kGold, true), 20));
  nameText.wrap = true;
  gm.GachaNameText.push_back(&nameText);

  // The machine with a capsule of the column's kind in front.
  GameObject& machine = widget(col, indexed("Machine", k), 37, 118, 160, 184);
  image(machine, "GachaMachine").preserveAspect = true;
  GameObject& kindBox = widget(col, indexed("KindIcon", k), 124, 214, 96, 96);
  image(kindBox, "SlotFrame", Color::hex(0xFFFFFF)).sliceInset = 24;
  // One sprite for each column, read with k unchecked: raising GachaManager::kColumns above 4
  // would read past the end, so this table has to grow with it.
  static constexpr const char* kKindArt[4] = {"Hair3", "CostumeTop3", "Shoes4", "Relic0"};
  GameObject& kindArt = widget(kindBox, indexed("KindIcon.Art", k), 10, 10, 76, 76);
  image(kindArt, kKindArt[k]).preserveAspect = true;
  // The relic column gets no odds button, so GachaProbabilityPanelOnOff receives 0, 1 or 2 from
  // here.
  if (k < 3) {
    GameObject& odds = widget(col, indexed("ProbabilityBtn", k), 6, 194, 120, 120);
    image(odds, "IconOdds").preserveAspect = true;
    onClick(odds, [k](GachaManager& g) { g.GachaProbabilityPanelOnOff(k); });
  }

  // The video draw: its mark, or the time left while it cools down.
  DrawButton ads = drawButton(col, "AdsBtn", k, kBtnTop, nullptr);
  // The video draw is identified by 7 + k, not by the column alone: column 0 sends 7 and column 3
  // sends 10.
  onClick(*ads.object, [k](GachaManager& g) { g.AdsGachaBtn(7 + k); });
  gm.AdsBtnImage.push_back(ads.image);
  gm.AdsInfoText.push_back(ads.info);
  // Both sit under the caption's two lines.
  GameObject& video = widget(*ads.object, indexed("GachaAdsImageObj", k), (kBtnW - 64) / 2, 90, 64, 60);
  image(video, "IconVideo").preserveAspect = true;
  gm.GachaAdsImageObj.push_back(&video);
  // Shares its place with the video mark above: the text spans 88 to 154 and the mark 90 to 150.
  // Both are handed to gm, because showing them together would overprint them.
  GameObject& time = widget(*ads.object, indexed("AdsBtnText", k), 8, 88, kBtnW - 16, 66);
  gm.AdsBtnText.push_back(&outlined(fittedLine(time, label(time, 46, kText, true), 28)));

  // kSizes and kFields run in parallel, and the vector choices in the loop follow the same order,
  // so a new draw size needs a change in each of them.
  static constexpr int kSizes[3] = {1, 11, 55};
  static const char* const kFields[3] = {"Gacha1Btn", "Gacha11Btn", "Gacha55Btn"};
  for (int s = 0; s < 3; ++s) {
    // Slot 0 of the button stack belongs to the video draw, hence s + 1. The 55 draw lands at 318
    // + 3 * 168 = 822 and ends at 982, just inside the column's height of 1000.
    DrawButton b = drawButton(col, kFields[s], k, kBtnTop + kBtnPitch * static_cast<float>(s + 1), "IconGem");
    const int n = kSizes[s];
    onClick(*b.object, [k, n](GachaManager& g) { paidDraw(g, k, n); });
    (s == 0 ? gm.Gacha1BtnImage : s == 1 ? gm.Gacha11BtnImage : gm.Gacha55BtnImage).push_back(b.image);
    (s == 0 ? gm.Gacha1InfoText : s == 1 ? gm.Gacha11InfoText : gm.Gacha55InfoText).push_back(b.info);
    (s == 0 ? gm.Gacha1PriceText : s == 1 ? gm.Gacha11PriceText : gm.Gacha55PriceText).push_back(b.price);
  }
}

// Where slot i of a result of `count` sits, and its size.
engine::Rect slotRect(int count, int i) {
  if (count == 1) return {330, 408, 360, 360};  // in the middle between the level bar and the controls
  if (count == 11) {
    // Eleven slots make rows of 4, 4 and 3. The last row starts half a pitch further right, 78 +
    // 108 = 186, so it stays centred under the others. Slot 10 is row 2, column 2: x = 186 + 432 =
    // 618, y = 236 + 460 = 696.
    const int row = i / 4, col = i % 4;
    const float x0 = row < 2 ? 78 : 186;
    return {x0 + 216.0f * static_cast<float>(col), 236 + 230.0f * static_cast<float>(row), 200, 200};
  }
  // Eight slots to a row, used for 55 and for any count other than 1 and 11. Slot 54 is row 6,
  // column 6, at x = 733 and y = 860; it ends at 964, above the control row at 990.
  return {73 + 110.0f * static_cast<float>(i % 8), kResultTop + 4 + 110.0f * static_cast<float>(i / 8), 104, 104};
}

// Builds the panel for draw size s (0, 1, 2 for 1, 11, 55 slots). Widgets repeated in each slot go
// into gm.result[s], while the auto controls go into vectors of gm itself.
void addResultPanel(GameObject& frame, GachaManager& gm, int s) {
  static constexpr int kSizes[3] = {1, 11, 55};
  const int count = kSizes[s];
  const std::string field = "Gacha" + std::to_string(count);
  GachaManager::ResultPanel& rp = gm.result[s];
  GameObject& panel = widget(frame, "GachaManager." + field + "Panel", 0, 0, frame.size.x, frame.size.y);
  rp.panel = &panel;
  GachaResultAnim& anim = panel.addBehaviour<GachaResultAnim>();
  // More slots get a shorter interval: 11 * 0.07 = 0.77 and 55 * 0.016 = 0.88, so the product
  // stays about the same for both large draws.
  anim.interval = count == 1 ? 0.0f : count == 11 ? 0.07f : 0.016f;
  anim.rollSeconds = count == 1 ? 0.35f : 0.15f;
  rp.anim = &anim;

  std::vector<GameObject*> slots;
  for (int i = 0; i < count; ++i) {
    const engine::Rect r = slotRect(count, i);
    GameObject& slot = widget(panel, indexed(field + "Particle", i), r.x, r.y, r.w, r.h);
    GachaParticleManager& particle = slot.addBehaviour<GachaParticleManager>();
    rp.Particle.push_back(&particle);
    // Everything that belongs to the revealed item hangs under content, so one setActive shows or
    // hides it whole. The capsule is a sibling of content, not a child, because it would otherwise
    // vanish with it.
    GameObject& content = widget(slot, indexed(field + "Result", i), 0, 0, r.w, r.h);
    // A single draw stands alone in a big space: a warm glow lifts it off the panel.
    if (count == 1)
      image(widget(content, indexed(field + "Glow", i), -r.w * 0.35f, -r.h * 0.35f, r.w * 1.7f, r.h * 1.7f),
            "ParticleGlow", Color::hex(0xFFE08A, 0.55f));
    engine::Image& bg = image(widget(content, indexed(field + "BgImage", i), 0, 0, r.w, r.h), "SlotFrame");
    bg.sliceInset = 24;
    rp.BgImage.push_back(&bg);
    GameObject& pic = widget(content, indexed(field + "ResultImage", i), r.w * 0.12f, r.h * 0.06f, r.w * 0.76f,
                             r.h * 0.7f);
    rp.ResultImage.push_back(addItemIcon(pic, indexed(field + "ResultImage", i)));
    // The grade starts at 64 % of the slot's height while the picture reaches down to 76 %, so
    // they overlap on purpose; being built later, the letters lie over the picture.
    GameObject& grade = widget(content, indexed(field + "ResultGradeText", i), 0, r.h * 0.64f, r.w, r.h * 0.36f);
    // The text size follows the slot: about 31 for a slot of 104, 60 for 200 and 108 for 360. The
    // outline below is thinner for the smallest slots.
    engine::Text& gradeText = label(grade, r.h * 0.3f, kText, true);
    gradeText.outline = count == 55 ? 4 : 6;
    rp.ResultGradeText.push_back(&gradeText);
    GameObject& capsule = widget(slot, indexed(field + "Capsule", i), r.w * 0.1f, r.h * 0.1f, r.w * 0.8f, r.h * 0.8f);
    image(capsule, "GachaCapsule", Color::hex(0xE9EEFF)).preserveAspect = true;
    // Entered in slot order, so index i means the same slot here as in the vectors of rp.
    anim.slots.push_back({&capsule, &content, &particle});
    // Content and capsule both start hidden, which leaves the slot empty until something switches
    // one of them on.
    content.setActive(false);
    capsule.setActive(false);
    slots.push_back(&slot);
  }
  // Bursts go on a layer over every slot, so a later slot never covers one.
  GameObject& layer = widget(panel, "GachaManager." + field + "Bursts", 0, 0, panel.size.x, panel.size.y);
  const CanvasBurstSize size = count == 1 ? CanvasBurstSize::Big : count == 11 ? CanvasBurstSize::Medium
                                                                               : CanvasBurstSize::Small;
  // The slot's centre can be used directly as a position on the layer because both are children of
  // panel and the layer sits at 0, 0; moving the layer would shift the bursts. For the single draw
  // this gives 330 + 180 = 510 and 408 + 180 = 588. The layer is held by reference, so it has to
  // live as long as the templates.
  GachaParticleManager::Template burst = [&layer, size](GameObject& slot) {
    makeCanvasBurst(layer, size, slot.localPosition + slot.size * 0.5f);
  };
  for (GachaParticleManager* p : rp.Particle) {
    // The burst size depends on how many slots share the panel, so the three templates are the
    // same function here.
    p->Particle_Big = p->Particle_Medium = p->Particle_Small = burst;
  }

  // The controls: auto, repeat, OK.
  const float y = 990;
  GameObject& autoBtn = widget(panel, indexed("GachaAutoBtn", s), 36, y, 270, 120);
  onClick(autoBtn, [](GachaManager& g) { g.GachaAutoBtn(); });
  // A clear image that takes taps over the full 270 by 120, so the caption works as well as the
  // check box.
  image(autoBtn, "", Color::clear()).raycastTarget = true;
  GameObject& box = widget(autoBtn, indexed("AutoGachaCheckBox", s), 0, 10, 100, 100);
  image(box, "CheckBox");
  GameObject& check = widget(box, indexed("AutoGachaCheckImage", s), 0, 0, 100, 100);
  image(check, "CheckMark");
  // There is one check mark in each result panel, yet the click above carries no panel index: the
  // auto setting is shared, and the marks at 0, 1 and 2 all have to show it.
  gm.AutoGachaCheckImage.push_back(&check);
  GameObject& autoText = widget(autoBtn, indexed("GachaAutoText", s), 110, 0, 160, 120);
  gm.GachaAutoText.push_back(&outlined(fittedLine(autoText, label(autoText, 44, kText, true, engine::HAlign::Left), 24)));

  GameObject& re = widget(panel, indexed("ReBtnImage", s), 330, y, 340, 120);
  rp.ReBtnImage = &image(re, "BtnRed");
  // Passes the number of draws, 1, 11 or 55, not the panel index s.
  onClick(re, [count](GachaManager& g) { g.ReBtn(count); });
  GameObject& gem = widget(re, indexed("ReBtnIcon", s), 30, 24, 72, 72);
  image(gem, "IconGem").preserveAspect = true;
  GameObject& reText = widget(re, indexed("ReBtnText", s), 110, 0, 214, 112);
  rp.ReBtnText = &outlined(fittedLine(reText, label(reText, 46, kText, true), 26));

  GameObject& ok = widget(panel, indexed("OkBtn", s), 700, y, 284, 120);
  image(ok, "BtnYellow");
  onClick(ok, [](GachaManager& g) { g.GachaResultPanelOff(); });
  GameObject& okText = widget(ok, indexed("OkBtnText", s), 8, 0, 268, 112);
  rp.OkBtnText = &fittedLine(okText, label(okText, 46, kTextOnLight, true), 26);
  panel.setActive(false);
}

void addLevelBar(GameObject& p, GachaManager& gm) {
  GameObject& bar = widget(p, "GachaManager.LvSliderObj", 40, kContentTop, 940, 84);
  image(bar, "PanelInner").sliceInset = 24;
  GameObject& cur = widget(bar, "GachaManager.LvCurrentText", 14, 0, 150, 84);
  gm.LvCurrentText = &outlined(fittedLine(cur, label(cur, 40, kGold, true), 26));
  GameObject& track = widget(bar, "GachaManager.LvSlider", 170, 22, 600, 40);
  engine::Slider& s = track.addSlider();
  s.backgroundSprite = "BarFrame";
  s.backgroundColor = Color::white();
  // The slider's own fill is made invisible; the inset image below shows the level instead.
  // Nothing here ties that image to the slider's value, so gm receives both and they have to be
  // updated together.
  s.fillColor = Color::clear();
  gm.LvSlider = &s;
  GameObject& fill = widget(track, "GachaManager.LvSliderFill", 4, 4, 592, 32);
  engine::Image& fillImage = image(fill, "BarFill", kGem);
  fillImage.fillMethod = engine::FillMethod::Horizontal;
  fillImage.fillAmount = 0;
  gm.LvSliderFill = &fillImage;
  GameObject& next = widget(bar, "GachaManager.LvNextText", 776, 0, 150, 84);
  gm.LvNextText = &outlined(fittedLine(next, label(next, 40, kGold, true), 26));
  gm.LvSliderObj = &bar;
  bar.setActive(false);
}

void addProbabilityPanel(GameObject& p, GachaManager& gm) {
  // The odds come up over a dimmed panel (the level bar, built after, stays bright
  // above the veil); the veil takes the taps meant for the draw buttons under it.
  GameObject& veil = widget(p, "GachaManager.GachaProbabilityPanel", 16, kContentTop - 6, kPanelWidth - 32,
                            p.size.y - kContentTop - 10);
  image(veil, "", Color::hex(0x070B18, 0.72f)).raycastTarget = true;
  GameObject& box = widget(veil, "GachaManager.GachaProbabilityPanel.Box", 124, 96, 740, 884);
  flatFrame(box, kInnerArt, true);
  GameObject& info = widget(box, "GachaManager.ProbabilityInfoText01", 56, 34, 628, 530);
  engine::Text& infoText = label(info, 42, kText, true, engine::HAlign::Left);
  infoText.valign = engine::VAlign::Top;
  fitted(infoText, 28);
  gm.ProbabilityInfoText01 = &infoText;
  GameObject& info2 = widget(box, "GachaManager.ProbabilityInfoText02", 56, 578, 628, 150);
  engine::Text& info2Text = fitted(label(info2, 32, kTextSecondary, false, engine::HAlign::Left), 22);
  info2Text.wrap = true;
  gm.ProbabilityInfoText02 = &info2Text;
  GameObject& ok = widget(box, "GachaManager.ProbabilityOkBtn", 230, 738, 280, 120);
  image(ok, "BtnYellow");
  // Closes the odds without an index, since a single box serves the three columns that have an
  // odds button.
  onClick(ok, [](GachaManager& g) { g.GachaProbabilityPanelOff(); });
  GameObject& okText = widget(ok, "GachaManager.ProbabilityOkText", 8, 0, 264, 112);
  gm.ProbabilityOkText = &fittedLine(okText, label(okText, 46, kTextOnLight, true), 26);
  // The manager gets the veil, not the box: hiding it removes the box too and frees the draw
  // buttons beneath.
  gm.GachaProbabilityPanel = &veil;
  veil.setActive(false);
}

}  // namespace

// Creates the GachaManager and fills it; the builders write straight into it, so it exists before
// the first column. The level bar comes last and therefore also lies over the result frame, which
// is why the result slots start below it.
GachaManager& addGachaPanel(engine::Game& game, PanelOnOffManager& pm) {
  GameObject& p = panel(game, pm, PanelOnOffManager::kGacha, "PanelOnOffManager.Panel[4]", 4);
  GachaManager& gm = game.createObject("GachaManager").addBehaviour<GachaManager>();
  for (int k = 0; k < GachaManager::kColumns; ++k) addColumn(p, gm, k);

  // The results cover the columns; the frame takes the taps meant for them.
  GameObject& frame = widget(p, "GachaManager.GachaResultPanel", 0, 0, kPanelWidth, kPanelBottom - kPanelTop);
  flatFrame(frame, kPanelArt, true);
  for (int s = 0; s < 3; ++s) addResultPanel(frame, gm, s);
  gm.GachaResultPanel = &frame;
  // The frame and the three panels inside it are all off now, so showing a result takes both the
  // frame and one panel switched on.
  frame.setActive(false);

  addProbabilityPanel(p, gm);
  addLevelBar(p, gm);

  // Static texts again after a language change.
  if (LanguageManager* lm = LanguageManager::languageManager)
    lm->mainRedraw.push_back([] {
      // Looks the manager up again on each redraw instead of keeping gm. The callback is
      // registered only if the LanguageManager already exists when the panel is built.
      if (GachaManager::instance) GachaManager::instance->UpdateGachaPanelText();
    });
  return gm;
}

}  // namespace scenes
