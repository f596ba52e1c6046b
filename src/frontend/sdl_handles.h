#pragma once
// Owning handles for the SDL objects the front end keeps.
#include <SDL.h>

#include <memory>

namespace frontend {

// Destroys a texture, or while a frame's drawing calls are being recorded,
// once they have been run (a cache may let go of art the frame still draws).
void releaseTexture(SDL_Texture* t);

struct SdlDeleter {
  void operator()(SDL_Texture* t) const { releaseTexture(t); }
  void operator()(SDL_Surface* s) const { if (s) SDL_FreeSurface(s); }
  void operator()(SDL_Renderer* r) const { if (r) SDL_DestroyRenderer(r); }
  void operator()(SDL_Window* w) const { if (w) SDL_DestroyWindow(w); }
};

using TexturePtr = std::unique_ptr<SDL_Texture, SdlDeleter>;
using SurfacePtr = std::unique_ptr<SDL_Surface, SdlDeleter>;
using RendererPtr = std::unique_ptr<SDL_Renderer, SdlDeleter>;
using WindowPtr = std::unique_ptr<SDL_Window, SdlDeleter>;

}  // namespace frontend
