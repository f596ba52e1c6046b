#pragma once
// Routines: game logic that runs across frames, written as C++20 coroutines.
//
//   engine::Routine Blink() {
//     for (;;) { flip(); co_await engine::waitSeconds(0.1f); }
//   }
//   startRoutine(Blink(), "Blink");
//
// All coroutine plumbing lives in this header, so that a toolchain which spells
// it std::experimental only needs this file changed.
#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

// What a suspended routine waits for; read by the scheduler after each resume.
struct RoutineWait {
  enum class Kind { NextFrame, Seconds, Until } kind = Kind::NextFrame;
  float seconds = 0;
  std::function<bool()> until;
};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    std::exception_ptr error;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) { reset(); h_ = std::exchange(o.h_, {}); }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { reset(); }

  bool valid() const { return static_cast<bool>(h_); }
  bool done() const { return !h_ || h_.done(); }
  // Runs to the next wait; rethrows what the routine threw.
  void resume() {
    h_.resume();
    if (h_.promise().error) std::rethrow_exception(std::exchange(h_.promise().error, {}));
  }
  const RoutineWait& wait() const { return h_.promise().wait; }

 private:
  void reset() {
    if (h_) h_.destroy();
    h_ = {};
  }
  Handle h_;
};

namespace detail {
struct WaitAwaiter {
  RoutineWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) noexcept { h.promise().wait = std::move(wait); }
  void await_resume() const noexcept {}
};
}  // namespace detail

// Resumes on the first frame whose game time has reached now + seconds
// (within a microsecond, so a float 0.05 is exactly three 60 Hz frames).
inline detail::WaitAwaiter waitSeconds(float seconds) {
  return {RoutineWait{RoutineWait::Kind::Seconds, seconds, {}}};
}
// Resumes on the next logic frame.
inline detail::WaitAwaiter nextFrame() { return {RoutineWait{RoutineWait::Kind::NextFrame, 0, {}}}; }
// Resumes on the first later frame on which the condition holds.
inline detail::WaitAwaiter waitUntil(std::function<bool()> condition) {
  return {RoutineWait{RoutineWait::Kind::Until, 0, std::move(condition)}};
}

}  // namespace engine
