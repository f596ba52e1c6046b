#pragma once
// What a label or a panel was last drawn from. Drawing again only when one of
// these values changed keeps the formatting of amounts off the frames where
// nothing moved (most frames: the HUD and the open panel show the same numbers).
#include <array>
#include <cstddef>

#include "presentation/number_format.h"

namespace presentation {

template <std::size_t N>
class RedrawKey {
 public:
  // Whether `now` differs from what was drawn last (always true the first
  // time); remembers it.
  // A change of notation redraws too: every amount is written anew.
  bool changed(const std::array<double, N>& now) {
    const Notation notation = currentNotation();
    if (drawn_ && now == last_ && notation == notation_) return false;
    last_ = now;
    notation_ = notation;
    drawn_ = true;
    return true;
  }
  void forget() { drawn_ = false; }

 private:
  std::array<double, N> last_{};
  bool drawn_ = false;
  Notation notation_ = Notation::Units;
};

}  // namespace presentation
