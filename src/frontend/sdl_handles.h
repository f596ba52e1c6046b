#pragma once
// Owning handles for the SDL objects the front end keeps.
#include <SDL.h>

#include <memory>

namespace frontend {

struct SdlDeleter {
  void operator()(SDL_Texture* t) const { if (t) SDL_DestroyTexture(t); }
  void operator()(SDL_Surface* s) const { if (s) SDL_FreeSurface(s); }
  void operator()(SDL_Renderer* r) const { if (r) SDL_DestroyRenderer(r); }
  void operator()(SDL_Window* w) const { if (w) SDL_DestroyWindow(w); }
};

using TexturePtr = std::unique_ptr<SDL_Texture, SdlDeleter>;
using SurfacePtr = std::unique_ptr<SDL_Surface, SdlDeleter>;
using RendererPtr = std::unique_ptr<SDL_Renderer, SdlDeleter>;
using WindowPtr = std::unique_ptr<SDL_Window, SdlDeleter>;

}  // namespace frontend
