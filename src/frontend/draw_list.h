#pragma once
// A frame's drawing calls, recorded instead of run, so that on a target that
// keeps its pixels (the software renderer's window surface, an off-screen
// image) only what differs from the previous frame is drawn again: the calls
// of both frames are matched, the pixels of the unmatched ones make up the
// damage, and every call reaching into the damage is run clipped to it.
// A tap that moves one arm redraws the arm, not the gym behind it.
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "frontend/frame_recall.h"

namespace frontend {

// The drawing calls of the front end. While a DrawList records on `r` they are
// kept (with the texture's colour, alpha, blend and scale modes, the draw colour and
// the clip as they are now); otherwise they go straight to SDL.
namespace gfx {
void copy(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* src, const SDL_Rect* dst);
void copyF(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* src, const SDL_FRect* dst);
void copyExF(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* src, const SDL_FRect* dst, double angle,
             const SDL_FPoint* centre, SDL_RendererFlip flip);
void fillRectF(SDL_Renderer* r, const SDL_FRect* rect);
// A copy at the art's own size whose pixels `look` fingerprints: recorded, it
// matches a call of another texture that looks alike.
void copyLooking(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* src, const SDL_Rect* dst, uint64_t look);
void geometry(SDL_Renderer* r, SDL_Texture* t, const SDL_Vertex* vertices, int count, const int* indices,
              int indexCount);
}  // namespace gfx

// Textures are told apart by a serial kept in their user data, so a new texture
// at a freed one's address never passes for it. A texture whose pixels are
// rewritten in place must be given a new serial.
void textureChanged(SDL_Texture* t);

struct DamageStats {
  bool full = false;      // everything was drawn
  int rects = 0;          // damaged rectangles drawn
  long pixels = 0;        // their area
  int calls = 0;          // calls run
  int straight = 0;       // of them, copies and fills made straight into the image's memory
  bool recalled = false;  // the damage was put back from a picture of this frame drawn before
  bool missed = false;    // on an image of its own: a copy could not be made (the image is not whole)
  std::vector<SDL_Rect> damaged;  // the rectangles drawn again (empty when full)
};

class DrawList {
 public:
  // Calls on `r` are recorded from now until end().
  void begin(SDL_Renderer* r);
  void end();
  void clear();
  bool empty() const { return ops_.empty(); }
  // Some list records the calls on `r` now (the frame is drawn in part).
  static bool isRecording(SDL_Renderer* r) { return recording(r) != nullptr; }
  size_t size() const { return ops_.size(); }

  // Runs this frame on its renderer. With `previous` (the frame last run on the
  // same target, its pixels still there) only the damage is drawn; without, all.
  // `screen`: the image a software renderer draws on, where plain copies at
  // the art's own size are made straight into its memory (null: all by SDL).
  // `recall`: pictures of frames drawn before on `screen`, put back where this
  // frame is one of them, kept where it came back.
  DamageStats run(const DrawList* previous, SDL_Rect output, SDL_Surface* screen = nullptr,
                  FrameRecall* recall = nullptr);
  // The fingerprints of all the calls, in order: alike for frames drawn alike.
  uint64_t signature() const;
  // Runs this frame on an image of its own (a layer), every call a copy or a
  // fill made straight into its memory; false, nothing drawn: some call is
  // not such a one, or the renderer draws on a target. Record it with forImage().
  bool runOnImage(const DrawList* previous, SDL_Surface& image, DamageStats& st);
  // The calls recorded from now on are for an image of their own, not for
  // the renderer's output: a copy reaching out of that is not cut to it.
  void forImage() { forImage_ = true; }

  // One recorded call.
  enum Kind : uint8_t { Copy, CopyEx, Fill, Geometry };
  struct Op {
    Kind kind = Copy;
    bool hasSrc = false, clipped = false;
    bool exact = true;  // clipping it changes none of the pixels it draws
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    SDL_ScaleMode scale = SDL_ScaleModeLinear;
    int flip = 0;
    SDL_Texture* tex = nullptr;
    uintptr_t serial = 0;
    SDL_Rect src{}, clip{}, bounds{};
    SDL_Rect cover{};  // pixels it surely overwrites whatever lay there (empty for most calls)
    SDL_FRect dst{};
    SDL_FPoint centre{};
    double angle = 0;
    uint32_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
    uint64_t look = 0;  // what its pixels look like (0: unknown: told apart by texture)
    uint64_t hash = 0;
  };
 private:
  static DrawList* recording(SDL_Renderer* r);
  Op& add(Kind kind, SDL_Texture* t);
  void finish(Op& op, SDL_FRect reach);
  bool same(const Op& a, const DrawList& other, const Op& b) const;
  void runOp(const Op& op, const SDL_Rect* within) const;
  // Makes a plain copy or a solid fill itself on `screen_`; false: it is left to SDL.
  bool copyStraight(const Op& op, const SDL_Rect* within) const;
  // `copyStraight` can make the call (a plain copy, a solid fill): the
  // copy's texture's format and size.
  static bool goesStraight(const Op& op, Uint32& format, int& tw, int& th);
  mutable int straight_ = 0;
  bool forImage_ = false;           // recorded for runOnImage
  bool straightOnly_ = false;       // running on an image of its own: SDL draws nothing
  mutable bool missed_ = false;     // a copy it could not make there
  // The first call worth running in `d`: the last one that overwrites all of it.
  size_t firstVisible(const SDL_Rect& d) const;
  // Runs the calls reaching into `d`, each only where no solid call above it
  // covers it; returns how many ran. `within`: the damage they are cut to
  // (null: a whole frame, stretched copies drawn uncut).
  int runWithin(const SDL_Rect& d, const SDL_Rect* within) const;
  struct Culling {
    std::vector<uint32_t> calls;       // the calls reaching into the rectangle
    std::vector<SDL_Rect> covered;     // what the calls above surely overwrite
    std::vector<SDL_Rect> pieces, scratch;
    std::vector<uint32_t> firstPiece;  // call k's pieces: [firstPiece[k + 1], firstPiece[k])
  };
  mutable Culling culling_;
  // The damage against `previous`, as disjoint rectangles; false: draw all.
  bool damage(const DrawList& previous, SDL_Rect output, std::vector<SDL_Rect>& out) const;

  // What matching against the last frame works with, kept for the next frame.
  struct Matching {
    struct Slot {
      uint64_t hash;
      uint32_t first;  // the fingerprint's first call not yet tried
      bool used;       // holds a fingerprint (its calls may all be tried by now)
    };
    std::vector<Slot> table;
    std::vector<uint32_t> chain;  // a call: the next of its fingerprint
    std::vector<char> kept;
  };
  mutable Matching matching_;

  SDL_Renderer* renderer_ = nullptr;
  SDL_Surface* screen_ = nullptr;  // while running: where copies go straight
  mutable bool queued_ = false;    // SDL holds calls of this run not yet made
  // Has SDL make the calls it holds: they were made before what comes next.
  void flushQueued() const;
  DrawList* outer_ = nullptr;  // the list that was recording when this one began
  std::vector<Op> ops_;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;

  friend void gfx::copy(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const SDL_Rect*);
  friend void gfx::copyF(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const SDL_FRect*);
  friend void gfx::copyExF(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const SDL_FRect*, double, const SDL_FPoint*,
                           SDL_RendererFlip);
  friend void gfx::fillRectF(SDL_Renderer*, const SDL_FRect*);
  friend void gfx::geometry(SDL_Renderer*, SDL_Texture*, const SDL_Vertex*, int, const int*, int);
};

// Frames drawn one after another on a target that keeps its pixels between
// them: each frame's calls are recorded, then only its damage is drawn.
class IncrementalFrames {
 public:
  // `screen`: as for DrawList::run.
  template <class DrawAll>
  DamageStats draw(SDL_Renderer* r, SDL_Surface* screen, DrawAll&& drawAll) {
    DrawList& now = lists_[current_];
    now.begin(r);
    drawAll();
    now.end();
    SDL_Rect output{0, 0, 0, 0};
    SDL_GetRendererOutputSize(r, &output.w, &output.h);
    last_ = now.run(valid_ ? &lists_[1 - current_] : nullptr, output, screen, &recall_);
    valid_ = true;
    current_ = 1 - current_;
    return last_;
  }
  // The target's pixels are gone (a new window surface): the next frame draws all.
  void invalidate() { valid_ = false; }
  const DamageStats& last() const { return last_; }

 private:
  DrawList lists_[2];
  FrameRecall recall_;
  int current_ = 0;
  bool valid_ = false;
  DamageStats last_;
};

}  // namespace frontend
