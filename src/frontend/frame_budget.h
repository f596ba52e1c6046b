#pragma once
// How long one drawn frame may spend making new art of one kind (texts
// rendered, widgets baked). Past it the rest waits for the frames after, so a
// panel opening with many new labels spreads them over a frame or two instead
// of stalling one. No limit unless one is set (screenshots and tests draw all).
#include <chrono>

namespace frontend {

class FrameBudget {
 public:
  using Clock = std::chrono::steady_clock;
  void setLimit(Clock::duration limit) { limit_ = limit; }
  bool limited() const { return limit_.count() > 0; }
  bool over() const { return limited() && spent_ >= limit_; }
  // Times `make` against the frame's budget.
  template <class Make>
  void spend(Make&& make) {
    const Clock::time_point t0 = Clock::now();
    make();
    spent_ += Clock::now() - t0;
  }
  void newFrame() { spent_ = Clock::duration::zero(); }

 private:
  Clock::duration limit_{0}, spent_{0};
};

}  // namespace frontend
