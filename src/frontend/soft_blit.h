#pragma once
// Copies of art at its own size onto a 32-bit image in memory, four pixels a
// step where the machine has SSE2. SDL's own blitters go a pixel at a time and
// take the slowest path of all as soon as a colour or an alpha is applied (a
// fade, the fever tint); the software renderer's window frame spends most of
// its time in them. Clear runs of four are skipped and solid ones copied.
//
// Both images keep their pixels as 0xAARRGGBB (ARGB8888, or RGB888 with its
// top byte unused). The blend is the usual "over" with straight alpha,
// rounded to the nearest step:
//   out = (src * a + dst * (255 - a)) / 255
// and the target's own alpha, where it has one, is laid over the same way.
#include <cstdint>

namespace frontend::softblit {

struct Pixels {
  uint32_t* px = nullptr;
  int pitch = 0;  // in pixels
  int w = 0, h = 0;
  bool alpha = false;  // the top byte holds an alpha; without, every pixel is solid
};

struct Tint {
  uint8_t r = 255, g = 255, b = 255, a = 255;
  bool none() const { return (r & g & b & a) == 255; }
};

// Copies the `w` x `h` pixels of `src` at (sx, sy) to `dst` at (dx, dy),
// modulated by `tint`, blended with what lies there when `blend`, else
// replacing it. The caller has cut both rectangles to their images.
void copy(const Pixels& src, int sx, int sy, Pixels& dst, int dx, int dy, int w, int h, Tint tint, bool blend);

// Sets the `w` x `h` pixels of `dst` at (x, y) to `pixel` (cut to the image by the caller).
void fill(Pixels& dst, int x, int y, int w, int h, uint32_t pixel);

}  // namespace frontend::softblit
