// The game's queue of sound events: drained in order, and when nothing drains
// it (no sound device yet) it keeps the newest few hundred.
#include <gtest/gtest.h>

#include <string>

#include "engine/game.h"

namespace {

engine::AudioEvent play(int n) { return {engine::AudioEvent::Kind::Play, static_cast<uint32_t>(n), "Clip" + std::to_string(n)}; }

TEST(AudioQueue, TakesEventsInOrderAndKeepsTheNewestWhenNothingDrainsIt) {
  engine::Game game;
  EXPECT_TRUE(game.takeAudioEvents().empty());
  for (int i = 0; i < 3; ++i) game.postAudio(play(i));
  auto first = game.takeAudioEvents();
  ASSERT_EQ(first.size(), 3u);
  EXPECT_EQ(first[2].clip, "Clip2");
  EXPECT_TRUE(game.takeAudioEvents().empty());

  // Far more than it holds, wrapping round several times.
  const int posted = 2000;
  for (int i = 0; i < posted; ++i) game.postAudio(play(i));
  auto kept = game.takeAudioEvents();
  ASSERT_GE(kept.size(), 64u);
  ASSERT_LT(kept.size(), static_cast<size_t>(posted));
  for (size_t i = 0; i < kept.size(); ++i)
    ASSERT_EQ(kept[i].sourceId, static_cast<uint32_t>(posted - kept.size() + i)) << "at " << i;
  // After a drain it starts afresh.
  game.postAudio(play(7));
  auto again = game.takeAudioEvents();
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(again[0].clip, "Clip7");
}

}  // namespace
