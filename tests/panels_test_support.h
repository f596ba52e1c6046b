#pragma once
// Helpers of the panel tests (defined in panels_test.cpp), shared with the
// upgrade and dumbbell panel tests.
#include <string>
#include <vector>

#include "app/game_app.h"

namespace panels_test {
app::Options options();
void start(app::GameApp& app);
engine::GameObject& widget(app::GameApp& app, const std::string& name);
void tap(app::GameApp& app, const std::string& name);
int count(const std::vector<std::string>& clips, const std::string& clip);
}  // namespace panels_test
