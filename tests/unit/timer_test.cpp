// The fixed-rate logic timer, run on the headless clock.
#include <gtest/gtest.h>

#include "tests/unit/test_support.h"
#include "timer/frl_timer.h"

using platform::headless::CallKind;

namespace {

// Each test gets a fresh headless game, because `backend` is initialised from FreshGame before any
// test body runs.
struct TimerTest : testing::Test {
  platform::headless::HeadlessBackend& backend = test_support::FreshGame();

  std::shared_ptr<TFRLTimer> Make(float rate, std::int32_t ring, std::int32_t at = 1000) {
    // The clock is set before creating the timer, so newTime and oldTime both start at `at`, which
    // is 1000 unless given.
    backend.now = at;
    return TFRLTimer::CreateFRL(rate, ring);
  }
  // One frame: the clock moves on by `ms`, then the timer measures and the
  // ticks due are counted.
  int Frame(TFRLTimer& timer, std::int32_t ms) {
    backend.now += ms;
    timer.ProcessTime();
    // The accumulator is drained tick by tick until no step is left. GetTween then counts the
    // frame as one render.
    int ticks = 0;
    while (timer.LogicUpdateRequired()) ++ticks;
    timer.GetTween();
    return ticks;
  }
};

}  // namespace

// A rate of 100 gives a step of 1/100 = 0.01 s. A ring length above zero turns the ring on with
// that many slots.
TEST_F(TimerTest, CreateSetsTheStepAndTheRing) {
  auto timer = Make(100.0f, 20);
  ASSERT_TRUE(timer);
  EXPECT_EQ(timer->logicFPS, 1.0f / 100.0f);
  EXPECT_EQ(timer->GetLogicFPS(), 0.0099999998f);
  EXPECT_EQ(timer->dssOn, 1);
  EXPECT_EQ(timer->dssArray.size(), 20u);
  EXPECT_EQ(timer->newTime, 1000.0f);
  EXPECT_EQ(timer->oldTime, 1000.0f);

  // A ring length of zero turns the ring off and leaves no slots.
  auto off = Make(100.0f, 0);
  EXPECT_EQ(off->dssOn, 0);
  EXPECT_TRUE(off->dssArray.empty());
  EXPECT_EQ(off->dssLenArray, 0);

  // A rate of zero or below, or a negative ring length, yields no timer.
  EXPECT_EQ(TFRLTimer::CreateFRL(0.0f, 20), nullptr);
  EXPECT_EQ(TFRLTimer::CreateFRL(-5.0f, 20), nullptr);
  EXPECT_EQ(TFRLTimer::CreateFRL(100.0f, -1), nullptr);
}

// A tick needs the accumulator to exceed one step. Exactly 0.01 with a 0.01 step gives none, and
// the tween is then 1.
TEST_F(TimerTest, AnAccumulatorOfExactlyOneStepGrantsNoTick) {
  auto timer = Make(100.0f, 0);
  timer->accumulator = timer->logicFPS;
  EXPECT_EQ(timer->LogicUpdateRequired(), 0);
  EXPECT_EQ(timer->GetTween(), 1.0f);
  EXPECT_EQ(timer->renderCount, 1);
}

TEST_F(TimerTest, SameMillisecondAddsNothingWithoutTheRingButTheAverageWithIt) {
  auto off = Make(100.0f, 0);
  EXPECT_EQ(off->ProcessTime(), 0.0f);
  EXPECT_EQ(off->LogicUpdateRequired(), 0);

  auto ring = Make(100.0f, 2);
  backend.now += 20;
  ring->ProcessTime();  // ring: 0.02, 0 -> adds 0.01
  const float added = ring->ProcessTime();  // same millisecond: ring 0.02, 0 -> 0.01 again
  EXPECT_FLOAT_EQ(added, 0.01f);
}

// Each 10 ms frame puts 0.01 into one of 20 slots, and the delta is their average. At k = 5 that
// is 5 × 0.01 / 20 = 0.0025, reaching 0.01 once the ring is full at k = 20.
TEST_F(TimerTest, RingRampsUpOverItsLength) {
  auto timer = Make(100.0f, 20);
  for (int k = 1; k <= 25; ++k) {
    backend.now += 10;
    const float delta = timer->ProcessTime();
    const float expected = k <= 20 ? k * 0.0005f : 0.01f;
    EXPECT_NEAR(delta, expected, 1e-6) << k;
  }
}

TEST_F(TimerTest, ALongFrameIsSpreadOverTheRing) {
  auto timer = Make(100.0f, 20);
  // The 2 s frame enters the ring as 2 / 20 = 0.1 s per frame, about 10 ticks each. In all that is
  // (2 + 19 × 0.01) / 0.01 = 219 ticks.
  for (int i = 0; i < 40; ++i) Frame(*timer, 10);  // settle: one tick a frame
  std::vector<int> ticks;
  ticks.push_back(Frame(*timer, 2000));
  for (int i = 0; i < 19; ++i) ticks.push_back(Frame(*timer, 10));
  int total = 0;
  for (int t : ticks) {
    EXPECT_GE(t, 9);
    EXPECT_LE(t, 12);
    total += t;
  }
  EXPECT_NEAR(total, 219, 2);  // the 2 s frame plus 19 short ones, none dropped

  // The second timer starts at the current clock, so its first frame measures exactly 2000 ms.
  auto off = Make(100.0f, 0, backend.now);
  EXPECT_NEAR(Frame(*off, 2000), 200, 1);  // all at once without the ring
}

// With 0.5 s already gathered, 500 ms more reaches exactly 1.0. The roll-over needs strictly more.
TEST_F(TimerTest, RatesRollOverStrictlyAfterOneSecond) {
  auto timer = Make(100.0f, 0);
  timer->fpsAccumulator = 0.5f;
  timer->updateCount = 7;
  timer->renderCount = 3;
  backend.now += 500;  // exactly 1.0: no roll-over
  timer->ProcessTime();
  EXPECT_EQ(timer->updatesPerSecond, 0);
  EXPECT_EQ(timer->fpsAccumulator, 1.0f);
  // A frame of over 2 s rolls over once per measurement, with the counts gathered in between.
  backend.now += 2500;
  timer->ProcessTime();
  EXPECT_EQ(timer->updatesPerSecond, 7);
  EXPECT_EQ(timer->rendersPerSecond, 3);
  EXPECT_EQ(timer->updateCount, 0);
  timer->GetTween();
  timer->ProcessTime();
  EXPECT_EQ(timer->rendersPerSecond, 1);
  EXPECT_GT(timer->fpsAccumulator, 1.0f);
  // The asserts fit one second taken off per roll-over, here 3.5 → 2.5 → 1.5 → 0.5.
  timer->ProcessTime();
  EXPECT_LE(timer->fpsAccumulator, 1.0f);
}

TEST_F(TimerTest, BackwardClockMeasuresNoTime) {
  // A reading below the last one yields zero. It also becomes the new base, so 10 → 30 measures 20
  // ms.
  auto timer = Make(100.0f, 0, 5000);
  backend.now = 10;
  EXPECT_EQ(timer->ProcessTime(), 0.0f);
  EXPECT_EQ(timer->accumulator, 0.0f);
  backend.now = 30;
  EXPECT_FLOAT_EQ(timer->ProcessTime(), 0.02f);  // measured from the new reading
}

TEST_F(TimerTest, LargeClockReadingsRoundToSinglePrecision) {
  // 1 << 24 is 16777216, where floats are 2 apart, so 16777219 is stored as 16777220 and the delta
  // is 4 ms.
  auto timer = Make(100.0f, 0, 1 << 24);
  backend.now = (1 << 24) + 3;  // rounds to a multiple of 2 ms
  EXPECT_FLOAT_EQ(timer->ProcessTime(), 0.004f);
  EXPECT_EQ(timer->newTime, 16777220.0f);
}

TEST_F(TimerTest, ShowsRatesAndRingAsText) {
  auto timer = Make(100.0f, 2);
  timer->updatesPerSecond = 100;
  timer->rendersPerSecond = -3;
  timer->ShowFPS(5, 7, 1, 1);
  timer->ShowFPS(5, 7, 0, 1);
  backend.now += 16;
  timer->ProcessTime();
  timer->ShowSpikeSuppression(0, 0);
  auto off = Make(100.0f, 0);
  off->ShowSpikeSuppression(3, 4);
  std::vector<std::tuple<std::string, float, float>> texts;
  for (const auto& call : backend.Calls(CallKind::Text)) texts.emplace_back(call.text, call.x, call.y);
  using T = std::tuple<std::string, float, float>;
  // The ring of 2 holds 0.016 and 0, averaged to a final 0.008. Without a ring, only the header
  // and the final delta appear.
  EXPECT_EQ(texts, (std::vector<T>{
                       T{"Logic FPS: 100", 5, 7},
                       T{"Render FPS: -3", 5, 27},
                       T{"Render FPS: -3", 5, 7},
                       T{"Delta Spike Suppressor:", 0, 0},
                       T{"0.0160000008", 0, 20},
                       T{"0.00000000", 0, 40},
                       T{"Final Delta: 0.00800000038", 0, 60},
                       T{"Delta Spike Suppressor:", 3, 4},
                       T{"Final Delta: 0.00000000", 3, 24},
                   }));
}
