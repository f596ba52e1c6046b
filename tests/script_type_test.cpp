// The script verb `type`: text typed into the focused field reaches it whole,
// spaces included, as the window's keyboard would deliver it.
#include <gtest/gtest.h>

#include "app/game_app.h"
#include "app/script.h"
#include "engine/game.h"
#include "headless_game.h"

TEST(ScriptTest, TypeFillsTheFocusedFieldWithTheRestOfTheLine) {
  app::GameApp game(testsupport::gameOptions(true));
  game.start();
  game.stepFrame();
  app::Script s;
  std::string err;
  ASSERT_TRUE(app::parseScript("tap OptionManager.OptionPanelOnOff\ntap OptionManager.inputField\ntype  SPRING 2026 \n", s, err))
      << err;
  ASSERT_TRUE(app::runScript(game, s, err)) << err;
  const engine::GameObject* field = game.game().findWidget("OptionManager.inputField");
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->inputField->text, "SPRING 2026");

  EXPECT_FALSE(app::parseScript("type\n", s, err));
  EXPECT_NE(err.find("line 1"), std::string::npos) << err;
}
