/*
 * Builds the opponent's figure from layered parts and wires it to the fight. Two lists grow along
 * the way: the renderers that take the skin colour, and the parts whose frame number is the look
 * row. The lists and chosen parts then go to OpponentFigure, PlayerManager and PlayerController.
 * The player controller's fight position must be set before the call, and the wrestling arm must
 * exist if the tattoo is to be added.
 */
#include "scenes/opponent_figure_scene.h"

#include <string>
#include <vector>

#include "challenges/opponent_figure.h"
#include "challenges/opponent_look.h"
#include "core/player_manager.h"
#include "scenes/figure_parts.h"
#include "scenes/player_figure_scene.h"
#include "training/figure_pose.h"
#include "training/player_controller.h"

namespace scenes {

using engine::GameObject;
using engine::Vec2;
using figure::part;
using figure::partUnder;
using figure::skinned;

namespace {

// One frame list per part, row by row; `pick` names the part's sprite of a row.
template <class F>
std::vector<std::string> rows(F pick) {
  // Entry k belongs to look row k, with none skipped, so one frame number picks the same opponent
  // on every part built from such a list.
  std::vector<std::string> v;
  for (int k = 0; k < opponent_look::kRows; ++k) v.push_back(pick(opponent_look::row(k)));
  return v;
}

// Sorting orders, higher in front: the beard (95) covers the head (90) but lies under the hair
// (100). The gaps leave room for layers in between.
enum Order { kLeftArm = 10, kLeftHand = 20, kLegs = 40, kShoes = 50, kBottom = 60, kTorso = 70, kTop = 80,
             kHead = 90, kBeard = 95, kHair = 100, kBand = 105, kFace = 110 };

}  // namespace

void addOpponentFigure(engine::Game& game, PlayerController& pc) {
  // Without the fight objects the figure becomes an object of its own, so building goes on.
  GameObject* fightObjs = game.find("ChallengeManager.FightObjs");
  GameObject& root = fightObjs ? fightObjs->createChild("PlayerController.OpponentTransform")
                               : game.createObject("PlayerController.OpponentTransform");
  // Across the table from the player: the fight position mirrored.
  root.localPosition = {-pc.FightPos.x, pc.FightPos.y};
  // The negative x scale flips the whole rig, so the parts below keep the player's unmirrored
  // coordinates.
  root.localScale = {-kFightFigureScale, kFightFigureScale};

  std::vector<engine::SpriteRenderer*> skin;
  std::vector<engine::SkinnedSprite*> parts;
  // Returns its argument, as byRow does, so the two can be nested for a part that is both skin and
  // framed by row. The part must already have a sprite renderer.
  auto skinPart = [&](GameObject& o) -> GameObject& {
    skin.push_back(o.spriteRenderer.get());
    return o;
  };
  auto byRow = [&](GameObject& o, std::vector<std::string> frames) -> GameObject& {
    parts.push_back(&skinned(o, std::move(frames)));
    return o;
  };

  GameObject& upper = root.createChild("OpponentUpperBody");
  upper.wholePixels = true;
  GameObject& leftArm = skinPart(part(upper, "OpponentLeftArm", "LeftArm", 240, 420, {170, 50}, {-180, -492}, kLeftArm));
  (void)leftArm;
  skinPart(part(upper, "OpponentLeftHand", "LeftHand1", 160, 170, {80, 16}, {-258, -162}, kLeftHand));
  // Legs, shoes and bottom share this joint, one size and one pivot, which keeps the clothes
  // aligned with the legs. Change them together.
  const Vec2 hip{0, -265};
  skinPart(part(root, "OpponentLegs", "Legs", 300, 280, {150, 10}, hip, kLegs));
  part(root, "OpponentShoes", "FigureShoes", 300, 280, {150, 10}, hip, kShoes);
  GameObject& bottom = byRow(part(root, "OpponentBottom", "", 300, 280, {150, 10}, hip, kBottom),
                             rows([](const opponent_look::Row& r) { return std::string(r.bottom); }));
  const Vec2 waist{0, -250};
  GameObject& torso = skinPart(byRow(part(upper, "OpponentTorso", "", 520, 400, {260, 394}, waist, kTorso),
                                     rows([](const opponent_look::Row& r) { return std::string(r.torso); })));
  GameObject& top = byRow(part(upper, "OpponentTop", "", 520, 400, {260, 394}, waist, kTop),
                          rows([](const opponent_look::Row& r) { return std::string(r.top); }));

  const Vec2 neck{0, -608};
  GameObject& head = upper.createChild("OpponentHeadPivot");
  // Joints are written with y growing downwards while local positions grow upwards, so -608
  // becomes 608.
  head.localPosition = {neck.x, -neck.y};
  auto headPart = [&](const char* name, int order) -> GameObject& {
    return partUnder(head, neck, name, "", 400, 440, {200, 400}, neck, order);
  };
  skinPart(byRow(headPart("OpponentHeadSkin", kHead), rows([](const opponent_look::Row& r) { return std::string(r.head); })));
  GameObject& beard = byRow(headPart("OpponentBeard", kBeard), rows([](const opponent_look::Row& r) { return std::string(r.beard); }));
  GameObject& hair = byRow(headPart("OpponentHair", kHair), rows([](const opponent_look::Row& r) { return std::string(r.hair); }));
  GameObject& band = byRow(headPart("OpponentBand", kBand), rows([](const opponent_look::Row& r) { return std::string(r.headband); }));
  // The face stays out of the row-framed parts because its list has several frames per opponent.
  // Frames are grouped by row: with six faces, row 2 and face 3 is frame 2 * 6 + 3 = 15.
  GameObject& face = headPart("PlayerController.OpponentHead", kFace);
  std::vector<std::string> faces;
  for (int k = 0; k < opponent_look::kRows; ++k)
    for (const char* f : opponent_look::kFaces) faces.push_back(f);
  pc.OpponentHead = &skinned(face, std::move(faces));

  // The tattoo rides on the opponent's wrestling arm.
  if (pc.FightOpponentArm) {
    GameObject* arm = game.find("PlayerController.FightOpponentArm");
    if (arm && arm->spriteRenderer) {
      GameObject& tattoo = arm->createChild("OpponentTattoo");
      engine::SpriteRenderer& r = tattoo.addSpriteRenderer();
      // Copying the arm's renderer gives the tattoo the same drawing settings. Then the sprite is
      // cleared, the order raised by one to lie over the arm, and the colour set to white so the
      // arm's skin tint does not carry over.
      r = *arm->spriteRenderer;
      r.sprite.clear();
      r.sortingOrder += 1;
      r.color = engine::Color::white();
      parts.push_back(&skinned(tattoo, rows([](const opponent_look::Row& row) { return std::string(row.tattoo); })));
    }
  }

  engine::Animator& anim = root.addAnimator();
  pc.OpponentAnim = &anim;

  OpponentFigure& look = root.addBehaviour<OpponentFigure>();
  // The torso is both framed by row and coloured as skin, so it can serve as both sources.
  look.frameSource = torso.skinnedSprite.get();
  look.skinSource = torso.spriteRenderer.get();
  // The arms and hand found by name below join only this copy of the list; any that is absent is
  // skipped.
  look.skin = skin;
  for (const char* name : {"PlayerController.FightOpponentArm", "PlayerController.ResultOpponentArm",
                           "PlayerController.ResultOpponentHand", "PlayerController.HandColor"})
    if (GameObject* o = game.find(name); o && o->spriteRenderer) look.skin.push_back(o->spriteRenderer.get());
  look.hair = {beard.spriteRenderer.get(), hair.spriteRenderer.get()};
  look.band = {band.spriteRenderer.get()};
  look.wear = {top.spriteRenderer.get(), bottom.spriteRenderer.get()};
  look.upperBody = &upper;
  look.head = &head;

  if (PlayerManager* pm = PlayerManager::instance) {
    // Done after the tattoo has joined the list, since a part added later would be missing from
    // the manager's copy.
    pm->OpponentSprite = parts;
    pm->OpponentSkinImage = torso.spriteRenderer.get();
  }
}

}  // namespace scenes
