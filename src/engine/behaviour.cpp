/*
 * Passes a behaviour's routines, timed calls and frame queries on to the game that runs it.
 * Routine and timer calls hand over `this`, so that names and cancellations concern this behaviour
 * alone. Apart from isActiveAndEnabled, these methods use the game pointer unchecked, so it must
 * be set before they are called.
 */
#include "engine/behaviour.h"

#include "engine/game.h"

namespace engine {

// A behaviour with no object counts as inactive.
bool Behaviour::isActiveAndEnabled() const { return enabled && object_ && object_->activeInHierarchy(); }

RoutineHandle Behaviour::startRoutine(Routine routine, const std::string& name) {
  return game_->startRoutine(this, std::move(routine), name);
}
void Behaviour::stopRoutine(RoutineHandle handle) { game_->stopRoutine(this, handle); }
void Behaviour::stopRoutine(const std::string& name) { game_->stopRoutines(this, &name); }
// A null name means all routines of this behaviour; cancelAllInvokes uses null the same way.
void Behaviour::stopAllRoutines() { game_->stopRoutines(this, nullptr); }
bool Behaviour::isRoutineRunning(const std::string& name) const { return game_->isRoutineRunning(this, name); }

void Behaviour::invoke(const std::string& name, float delaySeconds, std::function<void()> fn) {
  // The negative repeat time marks a call that runs once.
  game_->invoke(this, name, delaySeconds, -1.0f, std::move(fn));
}
void Behaviour::invokeRepeating(const std::string& name, float delaySeconds, float repeatSeconds,
                                std::function<void()> fn) {
  game_->invoke(this, name, delaySeconds, repeatSeconds, std::move(fn));
}
void Behaviour::cancelInvoke(const std::string& name) { game_->cancelInvokes(this, &name); }
void Behaviour::cancelAllInvokes() { game_->cancelInvokes(this, nullptr); }
bool Behaviour::isInvoking(const std::string& name) const { return game_->isInvoking(this, name); }

float Behaviour::deltaTime() const { return game_->deltaTime(); }
double Behaviour::time() const { return game_->time(); }
Random& Behaviour::random() const { return game_->random(); }
Input& Behaviour::input() const { return game_->input(); }

}  // namespace engine
