#pragma once
// The base of every manager and scripted object: lifecycle hooks called by the
// engine, plus the routines and named delayed calls the behaviour owns.
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

#include "engine/routine.h"

namespace engine {

class Game;
class GameObject;
class Random;
class Input;

using RoutineHandle = uint64_t;

class Behaviour {
 public:
  Behaviour() = default;
  virtual ~Behaviour() = default;
  Behaviour(const Behaviour&) = delete;
  Behaviour& operator=(const Behaviour&) = delete;

  // Hooks. awake: after the scene build (or template factory) that made it;
  // start: before its first frame step; update: every logic frame while its
  // object is active and it is enabled; onDestroy: when its object goes.
  virtual void awake() {}
  virtual void start() {}
  virtual void update() {}
  virtual void onEnable() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}

  bool enabled = true;

  GameObject& gameObject() const { return *object_; }
  Game& game() const { return *game_; }
  bool isActiveAndEnabled() const;

  // Routines.
  RoutineHandle startRoutine(Routine routine, const std::string& name = {});
  void stopRoutine(RoutineHandle handle);
  void stopRoutine(const std::string& name);
  void stopAllRoutines();
  bool isRoutineRunning(const std::string& name) const;

  // Named delayed calls.
  void invoke(const std::string& name, float delaySeconds, std::function<void()> fn);
  void invokeRepeating(const std::string& name, float delaySeconds, float repeatSeconds, std::function<void()> fn);
  void cancelInvoke(const std::string& name);
  void cancelAllInvokes();
  bool isInvoking(const std::string& name) const;

  // Shorthands.
  float deltaTime() const;
  double time() const;
  Random& random() const;
  Input& input() const;

 private:
  friend class GameObject;
  friend class Game;
  Game* game_ = nullptr;
  GameObject* object_ = nullptr;
  bool awoken_ = false;
  bool started_ = false;
};

// One live instance per manager type, reached through T::instance. It is set
// when the object is added to its scene object (the game's "when it is
// created"); registering a second live one is a programming error; destruction
// clears only itself, so every test can build a fresh scene.
template <class T>
class SingleInstance {
 public:
  static inline T* instance = nullptr;
  static void registerInstance(T* self) {
    if (instance != nullptr) throw std::logic_error("a second live instance was created");
    instance = self;
    registered_ = static_cast<SingleInstance*>(self);
  }

 protected:
  SingleInstance() = default;
  ~SingleInstance() {
    if (registered_ == this) {
      instance = nullptr;
      registered_ = nullptr;
    }
  }

 private:
  static inline SingleInstance* registered_ = nullptr;
};

}  // namespace engine
