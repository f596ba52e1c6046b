#include "scenes/player_figure_scene.h"

#include <string>
#include <vector>

#include "core/player_manager.h"
#include "dumbbells/dumbbell_manager.h"
#include "scenes/build_kit.h"
#include "scenes/burst_scene.h"
#include "scenes/figure_parts.h"
#include "scenes/opponent_figure_scene.h"
#include "training/dumbbell_look.h"
#include "training/figure_pose.h"
#include "training/grade_look.h"
#include "training/player_anim_controller.h"
#include "training/player_controller.h"
#include "training/training_arm.h"

namespace scenes {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using kit::sprite;
using figure::part;
using figure::partUnder;
using figure::skinned;

namespace {

// Figure space: sprite pixels at scale 1, origin on the ground between the
// feet, y up. The root's scale turns it into world units.
const Color kSkin = Color::hex(0xFFD2B0);

std::vector<std::string> repeated(const std::string& first, const std::string& name, int count) {
  std::vector<std::string> v{first};
  for (int i = 0; i < count; ++i) v.push_back(name);
  return v;
}

// 28 grades, four to a shape family: "Hair1" for E..B, "Hair2" for A..SS, ...
std::vector<std::string> byTier(const std::string& stem) {
  std::vector<std::string> v;
  for (int g = 0; g < 28; ++g) v.push_back(stem + std::to_string(g / 4 + 1));
  return v;
}

// Draw order of the figure's parts, back to front.
enum Order {
  kAura = -5, kLeftArm = 10, kLeftHand = 20, kBelt = 25, kUpperArm = 30, kLegs = 40, kShoes = 50, kBottom = 60,
  kTorso = 70, kTop = 80, kChestStar = 85, kHead = 90, kHair = 100, kFace = 110, kHairBand = 112, kHairStar = 114,
  kSweat = 116, kDizzy = 118, kBar = 120, kPlates = 121, kForearm = 130, kWristBand = 140, kFeverFlame = 200
};

// The fight rig in world units, between the two figures standing at the fight
// position (scaled to kFightFigureScale): the clasp (ArmsObj) at the middle,
// the two arms turning from their shoulders to it, the table under them.
constexpr float kArmPx = 0.0052f;  // world units per pixel of the arm and hand art
constexpr int kTableOrder = 150, kOppArmOrder = 156, kArmOrder = 160, kHandOrder = 170;

void addFightArms(engine::Game& game, PlayerController& pc) {
  GameObject& fight = game.createObject("ChallengeManager.FightObjs");
  GameObject& arms = fight.createChild("PlayerController.ArmsObj");
  arms.localPosition = {0, 0.62f};
  pc.ArmsObj = &arms;

  // Shoulders: the figure's shoulder point (180, -440) at the fight position.
  const Vec2 shoulder{pc.FightPos.x + 180 * kFightFigureScale, pc.FightPos.y + 440 * kFightFigureScale};
  const Vec2 armSize{360 * kArmPx, 200 * kArmPx};
  const Vec2 fightPivot{30.0f / 360, 1 - 105.0f / 200}, resultPivot{30.0f / 360, 1 - 118.0f / 200};
  const float reach = 315 * kArmPx;
  // The table: its arm rest under the lowest clasp, in front of the bodies.
  const float tableTop = -0.32f;
  sprite(fight, "FightTable", "FightTable", {0, tableTop}, {760 * 0.0053f, 420 * 0.0053f}, kTableOrder,
         {0.5f, 1 - 60.0f / 420});

  struct Side {
    GameObject* arm;
    GameObject* fightArm;
    GameObject* resultArm;
  };
  auto side = [&](const std::string& armName, const std::string& who, bool mirrored, int order, Color tint) -> Side {
    GameObject& arm = fight.createChild(armName);
    arm.localPosition = {mirrored ? -shoulder.x : shoulder.x, shoulder.y};
    GameObject& f = sprite(arm, "PlayerController.Fight" + who + "Arm", "", {0, 0}, armSize, order, fightPivot, tint);
    GameObject& r = sprite(arm, "PlayerController.Result" + who + "Arm", "", {0, 0}, armSize, order, resultPivot, tint);
    GameObject& h = sprite(r, "PlayerController.Result" + who + "Hand", "", {(354 - 30) * kArmPx * (mirrored ? -1 : 1), -5 * kArmPx},
                           {200 * kArmPx, 140 * kArmPx}, order + 1, {6.0f / 200, 0.5f}, tint);
    for (GameObject* o : {&f, &r, &h}) o->spriteRenderer->flipX = mirrored;
    FightArmAim& aim = arm.addBehaviour<FightArmAim>();
    aim.arm = &arm;
    aim.fightArm = &f;
    aim.resultArm = &r;
    aim.clasp = &arms;
    aim.reach = reach;
    aim.mirrored = mirrored;
    aim.restPoint = {mirrored ? 0.35f : -0.35f, tableTop + 0.05f};
    return {&arm, &f, &r};
  };
  Side player = side("PlayerController.PlayerArm", "Player", false, kArmOrder, kSkin);
  pc.PlayerArm = player.arm;
  pc.FightPlayerArm = &skinned(*player.fightArm, repeated("", "FightArm", 28));
  sprite(*player.fightArm, "FightArmBand", "FightArmBand", {0, 0}, armSize, kArmOrder + 1, fightPivot);
  pc.ResultPlayerArm = &skinned(*player.resultArm, repeated("", "ResultArm", 28));
  pc.ResultPlayerHand = &skinned(*game.find("PlayerController.ResultPlayerHand"), repeated("", "ResultHand", 1));

  Side opp = side("PlayerController.OppoenentArm", "Opponent", true, kOppArmOrder, Color::white());
  pc.OppoenentArm = opp.arm;
  pc.FightOpponentArm = &skinned(*opp.fightArm, repeated("", "FightArm", 69));
  pc.ResultOpponentArm = &skinned(*opp.resultArm, repeated("", "ResultArm", 69));
  pc.ResultOpponentHand = &skinned(*game.find("PlayerController.ResultOpponentHand"), repeated("", "ResultHand", 69));
  GameObject& oppIK = arms.createChild("PlayerController.OpponentArmIK");
  oppIK.localPosition = {0.6f, 0.4f};
  pc.OpponentArmIK = &oppIK;

  // The clasped hands at the middle: the hand and its tinted part by the gauge.
  const Vec2 handSize{300 * kArmPx, 300 * kArmPx};
  GameObject& handColor = sprite(arms, "PlayerController.HandColor", "FightHandColor1", {0, 0}, handSize, kHandOrder);
  GameObject& hand = sprite(arms, "PlayerController.Hand", "FightHand1", {0, 0}, handSize, kHandOrder + 1, {0.5f, 0.5f}, kSkin);
  pc.Hand = hand.spriteRenderer.get();
  pc.HandColor = handColor.spriteRenderer.get();
  for (int i = 0; i < 10; ++i) {
    pc.HandSprite.push_back("FightHand" + std::to_string(i));
    pc.HandColorSprite.push_back("FightHandColor" + std::to_string(i));
  }
  fight.setActive(false);
}

}  // namespace

PlayerController& addPlayerFigure(engine::Game& game) {
  GameObject& root = game.createObject("PlayerController.PlayerTrasform");
  root.localPosition = kit::canvasToWorld(kFeetOnCanvas);
  root.localScale = {kFigureScale, kFigureScale};
  std::vector<engine::SpriteRenderer*> skin;
  auto skinPart = [&](GameObject& o) -> GameObject& {
    o.spriteRenderer->color = kSkin;
    skin.push_back(o.spriteRenderer.get());
    return o;
  };

  // Fever: the aura behind the figure and a flame that blinks by its head.
  GameObject& fever = root.createChild("UIManager.FeverEffectObj");
  part(fever, "FeverAura", "FeverAura", 800, 1000, {400, 980}, {0, 0}, kAura);
  part(fever, "UIManager.FeverImage", "FeverEffect01", 128, 128, {64, 64}, {-250, -960}, kFeverFlame);

  // Legs, shoes and the costume's bottom share the Legs frame.
  const Vec2 hip{0, -265};
  skinPart(part(root, "Legs", "Legs", 300, 280, {150, 10}, hip, kLegs));
  part(root, "Shoes", "FigureShoes", 300, 280, {150, 10}, hip, kShoes);
  GameObject& bottom = part(root, "PlayerManager.BodySptire[1]", "", 300, 280, {150, 10}, hip, kBottom);
  skinned(bottom, byTier("CostumeBottom"));

  // The upper body bobs as one: arms, torso, costume top and head.
  GameObject& upper = root.createChild("UpperBody");
  upper.wholePixels = true;
  GameObject& leftArm = skinPart(part(upper, "LeftArm", "LeftArm", 240, 420, {170, 50}, {-180, -492}, kLeftArm));
  GameObject& leftHand = skinPart(part(upper, "PlayerController.PlayerLeftHand", "", 160, 170, {80, 16}, {-258, -162}, kLeftHand));
  skinned(leftHand, {"LeftHand0", "LeftHand1", "LeftHand2"});
  // A band at the free arm's wrist marks the higher grades of a costume tier.
  GameObject& belt = partUnder(leftArm, {-180, -492}, "CostumeBelt", "ForearmBand", 260, 440, {130, 180}, {-262, -186}, kBelt);
  belt.localScale = {0.8f, 0.8f};
  const Vec2 waist{0, -250};
  skinPart(part(upper, "Torso", "Torso", 520, 400, {260, 394}, waist, kTorso));
  GameObject& top = part(upper, "PlayerManager.BodySptire[0]", "", 520, 400, {260, 394}, waist, kTop);
  skinned(top, byTier("CostumeTop"));
  GameObject& chestStar = part(upper, "ChestStar", "ParticleStar", 96, 96, {48, 48}, {0, -470}, kChestStar, Color::hex(0xFFC93C));

  // The head turns about its neck.
  const Vec2 neck{0, -608};
  GameObject& head = upper.createChild("Head");
  head.localPosition = {neck.x, -neck.y};
  skinPart(partUnder(head, neck, "HeadSkin", "Head", 400, 440, {200, 400}, neck, kHead));
  GameObject& hair = partUnder(head, neck, "PlayerManager.HairSprite", "", 400, 440, {200, 400}, neck, kHair);
  skinned(hair, byTier("Hair"));
  GameObject& face = partUnder(head, neck, "PlayerController.PlayerHead", "", 400, 440, {200, 400}, neck, kFace);
  std::vector<std::string> faces;
  for (int i = 0; i < 14; ++i) faces.push_back(std::string("Face") + (i < 10 ? "0" : "") + std::to_string(i));
  skinned(face, faces);
  GameObject& hairBand = partUnder(head, neck, "HairBand", "Headband1", 400, 440, {200, 400}, neck, kHairBand);
  GameObject& hairStar = partUnder(head, neck, "HairStar", "ParticleStar", 96, 96, {48, 48}, {0, -935}, kHairStar, Color::hex(0xFFC93C));
  GameObject& sweat = partUnder(head, neck, "Sweat", "SweatDrop", 40, 56, {20, 3}, {175, -880}, kSweat);
  GameObject& dizzy = partUnder(head, neck, "Dizzy", "DizzyStars", 200, 80, {100, 44}, {0, -935}, kDizzy);

  // The lifting forearm turns about the elbow; the dumbbell sits at its grip.
  GameObject& training = upper.createChild("ChallengeManager.TrainingObjs");
  // The upper arm of the lifting arm; in a fight the wrestling arm takes its place.
  skinPart(part(training, "UpperArm", "UpperArm", 260, 220, {60, 70}, {180, -492}, kUpperArm));
  GameObject& ik = training.createChild("PlayerController.TraingArmIK");
  ik.localPosition = {1.5f, -6};
  const Vec2 elbow{316, -412};
  GameObject& forearm = skinPart(part(training, "Forearm", "Forearm", 260, 440, {130, 380}, elbow, kForearm));
  GameObject& wristBand = partUnder(forearm, elbow, "WristBand", "ForearmBand", 260, 440, {130, 380}, elbow, kWristBand);
  // The grip, 284 px along the forearm from the elbow.
  GameObject& grip = forearm.createChild("Grip");
  grip.localPosition = {0, 284};
  GameObject& dumbbell = grip.createChild("DumbbellManager.Dumbbell");
  engine::SpriteRenderer& bar = dumbbell.addSpriteRenderer();
  bar.sprite = "DumbbellBar";
  bar.size = {560, 200};
  bar.sortingOrder = kBar;
  DumbbellLook& look = dumbbell.addBehaviour<DumbbellLook>();
  look.bar = &bar;
  look.unitsPerPixel = 1;
  look.baseScale = 0.75f;
  for (int i = 0; i < 2 * DumbbellLook::kMaxPlatesPerSide; ++i)
    look.plates[i] = &sprite(dumbbell, "Plate" + std::to_string(i), "Plate1", {0, 0}, {36, 112}, kPlates);
  GameObject& handPos = grip.createChild("PlayerController.SpawnRewardHandPos");

  GameObject& controllerObj = game.createObject("PlayerController");
  PlayerController& pc = controllerObj.addBehaviour<PlayerController>();
  controllerObj.addBehaviour<PlayerAnimController>();
  pc.PlayerTrasform = &root;
  pc.FightScale = {kFightFigureScale, kFightFigureScale};
  pc.TraingArmIK = &ik;
  pc.SpawnRewardHandPos = &handPos;
  pc.PlayerHead = face.skinnedSprite.get();
  pc.PlayerLeftHand = leftHand.skinnedSprite.get();
  engine::Animator& anim = root.addAnimator();
  anim.transition = playerAnimTransition();
  pc.PlayerAnim = &anim;
  addFightArms(game, pc);
  addOpponentFigure(game, pc);

  // Made after the controller, so the forearm follows the target in the same frame.
  TrainingArm& arm = training.addBehaviour<TrainingArm>();
  arm.target = &ik;
  arm.forearm = &forearm;

  GradeLook& grades = root.addBehaviour<GradeLook>();
  grades.hair = &hair;
  grades.hairBand = &hairBand;
  grades.hairStar = &hairStar;
  grades.costume = {&top, &bottom};
  grades.wristBand = &wristBand;
  grades.costumeBelt = &belt;
  grades.chestStar = &chestStar;

  FigurePose& pose = root.addBehaviour<FigurePose>();
  pose.anim = &anim;
  pose.upperBody = &upper;
  pose.head = &head;
  pose.skin = skin;
  pose.skinColor = kSkin;
  pose.sweat = &sweat;
  pose.dizzy = &dizzy;
  pose.hand = &handPos;
  pose.burst = [&game](bool critical, Vec2 at) { makeBurst(game, critical ? BurstKind::Critical : BurstKind::Lift, at); };

  if (DumbbellManager* dm = DumbbellManager::instance) {
    dm->Dumbbell = &bar;
    // Entry 0 is the gold dumbbell; every other entry shows the bar its plates are laid on.
    dm->DumbbellSprite.assign(61, "DumbbellBar");
    dm->DumbbellSprite[0] = "DumbbellGold";
  }
  if (PlayerManager* pm = PlayerManager::instance) {
    pm->HairSprite = hair.skinnedSprite.get();
    pm->BodySptire = {top.skinnedSprite.get(), bottom.skinnedSprite.get()};
  }
  return pc;
}

}  // namespace scenes
