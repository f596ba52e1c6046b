#pragma once
// Drawn frames of a long list scrolling: every part of it is drawn once first
// (as a player scrolling it has), then each timed frame moves it 37 px, turning
// at either end, steps the logic with `stepLogic` and draws.
#include <benchmark/benchmark.h>

#include "engine/game.h"
#include "frontend/screenshot.h"

template <class StepLogic>
void sweepScrollList(benchmark::State& state, frontend::OffscreenCanvas& canvas, engine::Game& game,
                     engine::GameObject& view, StepLogic stepLogic) {
  engine::ScrollView& sv = *view.scrollView;
  const float maxScroll = sv.maxScroll(view.size.y);
  for (float y = 0; y <= maxScroll; y += 400) {
    sv.scrollY = y;
    canvas.draw(game);
  }
  float y = 0, step = 37;
  for (auto _ : state) {
    y += step;
    if (y > maxScroll || y < 0) {
      step = -step;
      y += 2 * step;
    }
    sv.scrollY = y;
    stepLogic();
    canvas.draw(game);
  }
}
