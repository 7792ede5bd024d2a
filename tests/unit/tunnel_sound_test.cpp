// The tunnel fade and the running sounds that end every driving tick.
#include <gtest/gtest.h>

#include <vector>

#include "game/train/tunnel_sound.h"
#include "tests/unit/train_fixture.h"

using namespace train_test;

namespace {

// Calls the fade once a millisecond from `from` to `to` and returns the clock
// times at which the level changed.
std::vector<std::int32_t> FadeSteps(platform::headless::HeadlessBackend& backend,
                                    std::int32_t from, std::int32_t to) {
  std::vector<std::int32_t> steps;
  for (backend.now = from; backend.now <= to; ++backend.now) {
    const int level = game.darkness;
    UpdateTunnelFade();
    if (game.darkness != level) steps.push_back(backend.now);
  }
  return steps;
}

}  // namespace

TEST(TunnelFade, DarkensOneLevelEvery214Milliseconds) {
  auto& backend = test_support::FreshGame();
  game.tunnelFade = 1;
  const auto steps = FadeSteps(backend, 5000, 9000);
  ASSERT_EQ(steps.size(), 9u);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(steps[i], 5000 + 214 * (i + 1)) << i;
  EXPECT_EQ(game.darkness, 9);
  EXPECT_EQ(game.tunnelFade, 0);
  EXPECT_EQ(game.fadeStepTime, 0);

  game.tunnelFade = -1;
  EXPECT_EQ(FadeSteps(backend, 9001, 12000).size(), 9u);
  EXPECT_EQ(game.darkness, 0);
}

TEST(TunnelFade, ReversedMidwayGoesBackFromTheLevelReached) {
  auto& backend = test_support::FreshGame();
  game.tunnelFade = 1;
  FadeSteps(backend, 5000, 5000 + 4 * 214);
  ASSERT_EQ(game.darkness, 4);
  game.tunnelFade = -1;  // a tunnel exit before the fade is over
  const auto steps = FadeSteps(backend, 5000 + 4 * 214 + 1, 9000);
  ASSERT_EQ(steps.size(), 4u);
  EXPECT_EQ(steps[0], 5000 + 5 * 214);  // timed from the last step
  EXPECT_EQ(game.darkness, 0);
  EXPECT_EQ(game.tunnelFade, 0);
}

TEST(TunnelFade, AFadeThatStartsAtItsEndLevelEndsWithoutAStep) {
  for (int fade : {1, -1}) {
    SCOPED_TRACE(fade);
    auto& backend = test_support::FreshGame();
    const int level = fade == 1 ? 9 : 0;
    game.darkness = level;
    game.tunnelFade = fade;
    FadeSteps(backend, 5000, 5213);
    EXPECT_EQ(game.tunnelFade, fade);
    EXPECT_EQ(game.fadeStepTime, 5000);
    FadeSteps(backend, 5214, 5214);
    EXPECT_EQ(game.tunnelFade, 0);
    EXPECT_EQ(game.fadeStepTime, 0);
    EXPECT_EQ(game.darkness, level);
  }
}

TEST(TunnelFade, NoFadeNoChange) {
  auto& backend = test_support::FreshGame();
  game.darkness = 4;
  EXPECT_TRUE(FadeSteps(backend, 100, 5000).empty());
  EXPECT_EQ(game.fadeStepTime, 0);
}

TEST(RunningSounds, AtACrawlNothingPlaysAndTheMarksMoveWithTheClock) {
  auto& backend = TrainOnFixtureLine();
  GiveSounds();
  for (float speed : {0.0f, 0.02f}) {
    for (backend.now = 5000; backend.now < 8000; backend.now += 10) {
      game.leadCar->speed = speed;
      UpdateRunningSounds();
      EXPECT_EQ(game.nextSound1, backend.now + 1000);
      EXPECT_EQ(game.nextSound2, backend.now + 2000);
    }
  }
  // The first tick of the game only sets the marks, whatever the speed.
  game.nextSound1 = 0;
  game.leadCar->speed = 0.5f;
  UpdateRunningSounds();
  EXPECT_EQ(game.nextSound1, backend.now + 1000);
  EXPECT_TRUE(backend.soundsPlayed.empty());
  EXPECT_TRUE(backend.printed.empty());
}

TEST(RunningSounds, RhythmAtASteadySpeed) {
  struct Case {
    float speed;
    std::int32_t period, gap;  // sound1 to sound1, sound1 to sound2
  } cases[] = {{0.5f, 1136, 272}, {0.67f, 796, 204}, {0.1f, 1936, 432}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    auto& backend = TrainOnFixtureLine();
    GiveSounds();
    game.leadCar->speed = 0.0f;
    backend.now = 10000;
    UpdateRunningSounds();  // the last tick at rest
    game.leadCar->speed = c.speed;
    std::vector<std::int32_t> one, two;
    for (++backend.now; backend.now < 20000; ++backend.now) {
      const std::size_t played = backend.soundsPlayed.size();
      UpdateRunningSounds();
      for (std::size_t i = played; i < backend.soundsPlayed.size(); ++i)
        (backend.soundsPlayed[i] == "Sound/sound1.ogg" ? one : two).push_back(backend.now);
    }
    ASSERT_GE(one.size(), 3u);
    EXPECT_EQ(one[0], 11001);  // 1000 ms after the last tick at rest
    for (std::size_t i = 0; i < one.size(); ++i) {
      if (i > 0) {
        EXPECT_EQ(one[i] - one[i - 1], c.period) << i;
      }
      ASSERT_LT(i, two.size());
      EXPECT_EQ(two[i] - one[i], c.gap) << i;
    }
    // One line on standard output for each play, in the order played.
    ASSERT_EQ(backend.printed.size(), backend.soundsPlayed.size());
    for (std::size_t i = 0; i < backend.printed.size(); ++i)
      EXPECT_EQ("Sound/" + backend.printed[i] + ".ogg", backend.soundsPlayed[i]);
  }
}

TEST(RunningSounds, AfterAStallThePairCatchesUpOneOfEachPerTick) {
  auto& backend = TrainOnFixtureLine();
  GiveSounds();
  game.leadCar->speed = 0.5f;
  backend.now = 10000;
  UpdateRunningSounds();
  backend.now = 20000;  // the main loop stalled for ten seconds
  UpdateRunningSounds();
  EXPECT_EQ(backend.printed, (std::vector<std::string>{"sound1", "sound2"}));
  EXPECT_LT(game.nextSound1, backend.now);
  for (int i = 0; i < 10; ++i) {
    ++backend.now;
    const std::size_t before = backend.printed.size();
    UpdateRunningSounds();
    EXPECT_LE(backend.printed.size() - before, 2u);
  }
}
