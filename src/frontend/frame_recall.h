#pragma once
// Pictures of frames drawn before, kept for frames that come back. The title's
// figure flips between two looks and the breathing figure steps through the
// same few heights, so most of their frames were drawn before, call for call:
// such a frame's damage is put back from its picture, a plain copy, instead of
// drawn again layer by layer from art gone cold since.
//
// A frame is told by the fingerprints of all its calls (textures by their
// serial, so art rewritten or made anew is another frame). A picture is kept
// in square cells of the screen, only for a frame seen lately, and under a
// budget: a screen that never repeats itself keeps nothing.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace frontend {

class FrameRecall {
 public:
  static constexpr size_t kBudgetBytes = size_t{20} << 20;
  explicit FrameRecall(size_t budgetBytes = kBudgetBytes) : budget_(budgetBytes) {}

  // Puts back `damaged` of the frame `sig` on `screen`; false (nothing
  // written): some of it is not kept, the frame must be drawn.
  bool restore(uint64_t sig, const std::vector<SDL_Rect>& damaged, SDL_Surface& screen);
  // After the frame `sig` was drawn on `screen`, its damage `damaged`: keeps
  // those pixels if the frame was seen lately, or adds them to its picture.
  void keep(uint64_t sig, const std::vector<SDL_Rect>& damaged, const SDL_Surface& screen);
  void forget();

  size_t bytes() const;
  size_t pictures() const { return pictures_.size(); }

 private:
  static constexpr int kCell = 32;
  static constexpr size_t kSeen = 32;  // frames remembered, kept or not
  // A picture not put back for this many damaged frames is let go of: the
  // title's, once the gym shows.
  static constexpr uint64_t kStale = 120;
  // One row of cells of a picture: the kept cells side by side, left to
  // right, so that a damaged row across kept cells is put back in one copy.
  struct Band {
    std::vector<int16_t> rank;     // per cell of the row: its place among the kept (-1: not kept)
    int kept = 0;
    std::vector<uint32_t> pixels;  // kCell rows of kept x kCell pixels
  };
  struct Picture {
    uint64_t sig = 0;
    uint64_t used = 0;  // the damaged frame it was last kept or put back on
    std::vector<Band> bands;
  };
  // Forgets everything if the screen is not the size and kind the pictures are.
  void fit(const SDL_Surface& screen);
  Picture* find(uint64_t sig);
  bool seenLately(uint64_t sig) const;
  // Room for `more` bytes, the least recently used pictures but `keep`'s let go of.
  bool makeRoom(size_t more, uint64_t keep);
  static size_t bytesOf(const Picture& p);

  std::vector<Picture> pictures_;
  uint64_t seen_[kSeen] = {};
  size_t seenNext_ = 0;
  uint64_t clock_ = 0;  // damaged frames so far
  int w_ = 0, h_ = 0, cols_ = 0, rows_ = 0;
  Uint32 format_ = 0;
  size_t budget_;
};

}  // namespace frontend
