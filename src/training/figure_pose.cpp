#include "training/figure_pose.h"

#include <cmath>
#include <memory>

#include "core/app_services.h"
#include "training/click_screen.h"
#include "training/player_anim_controller.h"
#include "training/player_controller.h"

namespace {
constexpr float kTwoPi = 6.2831853f;

engine::Color mix(engine::Color a, engine::Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
engine::Color times(engine::Color a, engine::Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
}  // namespace

// A calm breath at rest, 24 a minute: the upper body rises and falls four
// figure pixels, a step of a screen pixel every sixth of a second or so.
float idleBob(float t, bool saver) { return saver ? 0 : 4 * std::sin(t * kTwoPi * 0.4f); }

FightLook fightLook(bool won, bool lost, float t) {
  FightLook l;
  if (won) {
    // Hops for joy, chin up.
    l.bob = 26 * std::fabs(std::sin(t * kTwoPi * 1.6f));
    l.headTilt = 7 * std::sin(t * kTwoPi * 1.6f);
  } else if (lost) {
    // Slumps: the body sags, the head hangs, the colour drains.
    l.bob = -24;
    l.headDrop = 22;
    l.headTilt = -14;
    l.tint = {0.84f, 0.87f, 0.97f, 1};
    l.sweat = true;
  } else {
    // Straining against the other arm: a quiver, the head held still (a turned
    // head's art would be made again every frame).
    l.bob = 3 * std::sin(t * kTwoPi * 7.0f);
    l.sweat = true;
  }
  return l;
}

std::function<std::string(engine::Animator&)> playerAnimTransition() {
  struct Memory {
    bool exhausted = false, fever = false, dumbbellWin = false, dumbbellLose = false;
  };
  auto m = std::make_shared<Memory>();
  return [m](engine::Animator& a) -> std::string {
    if (a.hasTrigger("IsExhausted")) m->exhausted = true;
    if (a.hasTrigger("IsExhaustedEnd")) m->exhausted = false;
    if (a.hasTrigger("IsFever")) m->fever = true;
    if (a.hasTrigger("IsFeverEnd")) m->fever = false;
    if (a.hasTrigger("IsDumbbellWin")) m->dumbbellWin = true;
    if (a.hasTrigger("IsDumbbellLose")) m->dumbbellLose = true;
    if (a.hasTrigger("IsIdle")) m->dumbbellWin = m->dumbbellLose = false;
    if (m->dumbbellWin) return "DumbbellWin";
    if (m->dumbbellLose) return "DumbbellLose";
    if (m->exhausted) return "Exhausted";
    if (a.getBool("IsFight")) return "Fight";
    if (m->fever) return "Fever";
    if (a.getBool("IsLifting")) return "Lifting";
    return "Idle";
  };
}

void FigurePose::start() {
  if (upperBody) bodyRest_ = upperBody->localPosition;
  if (head) headRest_ = head->localPosition;
}

void FigurePose::sparks_() {
  const PlayerController* pc = PlayerController::instance;
  if (!burst || !hand || !pc) return;
  // A lift is done when the arm starts down without the player being exhausted.
  const bool lowering = pc->isTrainingReset;
  if (lowering && !wasLowering_ && !pc->isExhausted) burst(false, hand->worldPosition());
  wasLowering_ = lowering;
  const float critical = ClickScreen::instance ? ClickScreen::instance->critialHeadPow : 0;
  if (critical > lastCritical_) burst(true, hand->worldPosition());
  lastCritical_ = critical;
}

void FigurePose::update() {
  sparks_();
  if (!anim) return;
  const std::string& state = anim->state;
  const float t = static_cast<float>(time());
  float bob = idleBob(t, core::frameCapOn());  // figure pixels
  float headDrop = 0, headTilt = 0, squash = 1;
  engine::Color tintCol = engine::Color::white();
  bool sweating = false, dizzyOn = false;

  if (state == "Lifting") {
    bob = 7 * std::sin(t * kTwoPi * 3.0f);
    headTilt = 3;
    sweating = true;
  } else if (state == "Fever") {
    bob = 6 * std::sin(t * kTwoPi * 2.0f);
    const float pulse = 0.5f + 0.5f * std::sin(t * kTwoPi * 4.0f);
    tintCol = mix(engine::Color::white(), engine::Color{1, 0.72f, 0.55f, 1}, pulse);
  } else if (state == "Exhausted") {
    // Slumped: the head sinks and hangs, the body sags, the skin goes pale.
    const float k = std::min(1.0f, anim->stateTime / 0.25f);
    bob = -22 * k;
    headDrop = 26 * k;
    headTilt = -12 * k;
    squash = 1 - 0.05f * k;
    tintCol = {0.82f, 0.86f, 0.98f, 1};
    dizzyOn = true;
    sweating = true;
  } else if (state == "DumbbellWin" || state == "DumbbellLose" || state == "Fight") {
    // A result hops or slumps; a fight strains.
    const PlayerAnimController* pa = PlayerAnimController::instance;
    const bool fight = state == "Fight";
    const bool won = fight ? pa && pa->isWinAnim : state == "DumbbellWin";
    const bool lost = fight ? pa && pa->isLoseAnim : state == "DumbbellLose";
    const FightLook look = fightLook(won, lost, t);
    bob = look.bob;
    headDrop = look.headDrop;
    headTilt = look.headTilt;
    tintCol = look.tint;
    sweating = look.sweat;
  }

  if (upperBody) {
    upperBody->localPosition = {bodyRest_.x, bodyRest_.y + bob};
    upperBody->localScale = {1, squash};
  }
  if (head) {
    head->localPosition = {headRest_.x, headRest_.y - headDrop};
    head->localRotation = headTilt;
  }
  const engine::Color c = times(skinColor, tintCol);
  for (engine::SpriteRenderer* r : skin)
    if (r) r->color = c;
  if (sweat) sweat->setActive(sweating);
  if (dizzy) {
    dizzy->setActive(dizzyOn);
    dizzy->localRotation = dizzyOn ? 8 * std::sin(t * kTwoPi) : 0;
  }
}
