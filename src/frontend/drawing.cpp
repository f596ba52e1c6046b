#include "frontend/drawing.h"

namespace frontend {

Drawing::Drawing(SDL_Renderer* renderer, const DrawingSetup& setup, FontFiles files)
    : sprites_(renderer, setup.spriteDir, setup.log),
      fonts_(std::move(files)),
      texts_(renderer, fonts_),
      scene_(renderer, sprites_, texts_) {}

void Drawing::spreadNewArt() {
  // Of a 16 ms frame: a panel drawn whole takes most of the rest.
  texts_.setFrameBudget(std::chrono::microseconds(3000));
  scene_.widgetBakes().setFrameBudget(std::chrono::microseconds(1500));
}

std::unique_ptr<Drawing> Drawing::create(SDL_Renderer* renderer, const DrawingSetup& setup, std::string& error) {
  FontFiles files;
  if (!locateFonts(setup.fontPath, files, error)) return nullptr;
  return std::make_unique<Drawing>(renderer, setup, std::move(files));
}

}  // namespace frontend
