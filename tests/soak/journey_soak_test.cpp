// Whole journeys on the shipped map through the game's own ticks and frames.
// Soak: one journey by the autopilot, which stops at every station. LongSoak
// (run by scripts/soak.sh): three such journeys back to back, then one with
// ENTER held the whole way, and the heap after the third journey against the
// heap after the first.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "game/game_state.h"
#include "game/world/node.h"
#include "tests/soak/journey_run.h"
#include "tools/line/line_description.h"

namespace {

using soak::Driver;
using soak::Journey;

constexpr long kMaxTicks = 400000;  // more than an hour of play: a journey that never ends
constexpr long long kMegabyte = 1024 * 1024;
// Frames as a player's machine draws them, about 33 a second.
constexpr int kTicksPerFrame = 3;
// The short soak draws two and a half frames a second, so that it fits in
// about a minute of the sanitizer build.
constexpr int kShortTicksPerFrame = 40;

class Soak : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::current_path(KESTRUNE_GAME_DIR);
    backend_ = &platform::headless::InstallHeadless();
    ResetGameState();
    soak::StartGame(*backend_);
  }

  Journey Run(Driver driver, int number, int ticksPerFrame) {
    const Journey journey = soak::RunJourney(*backend_, driver, ticksPerFrame, kMaxTicks);
    std::printf("journey %d (%s): score %d -> %d, %ld ticks, %ld frames of %zu draws on average, "
                "heap in use %zu bytes, %zu track segments kept\n",
                number, driver == Driver::Autopilot ? "autopilot" : "ENTER held", journey.scoreBefore,
                journey.scoreAfter, journey.ticks, journey.frames,
                journey.frames ? journey.draws / static_cast<std::size_t>(journey.frames) : 0, journey.heapAfter,
                TTrackSegment::list.Size());
    for (const soak::ScoreChange& change : journey.changes)
      std::printf("  %-16s %+4d  %s\n", change.station.c_str(), change.points, change.message.c_str());
    std::fflush(stdout);  // the long soak shows each journey as it ends
    EXPECT_TRUE(journey.reachedEndOfLine) << "journey " << number << " after " << journey.ticks << " ticks";
    EXPECT_TRUE(journey.backAtTitle) << "journey " << number;
    EXPECT_GT(journey.soundsPlayed, 0u) << "journey " << number;
    EXPECT_TRUE(backend_->messageBoxes.empty());
    return journey;
  }

  platform::headless::HeadlessBackend* backend_ = nullptr;
};

class LongSoak : public Soak {};

// The codes of the stop points of the journey just run, in line order.
std::vector<std::int32_t> StopCodes() {
  std::vector<std::int32_t> codes;
  for (const auto& node : TNode::list)
    if (!node->stnName.empty()) codes.push_back(node->special);
  return codes;
}

// Every station scored, in line order, for the points its stop text announces;
// every stop at the stop point or within two units of it.
void ExpectStopsAtEveryStation(const Journey& journey, int number) {
  SCOPED_TRACE("journey " + std::to_string(number));
  const auto& stations = line::TheLine().stations;
  ASSERT_EQ(journey.changes.size(), stations.size());
  std::int32_t announced = 0;
  for (std::size_t k = 0; k < stations.size(); ++k) {
    const soak::ScoreChange& change = journey.changes[k];
    EXPECT_TRUE(change.scoredStop) << change.message;
    EXPECT_EQ(change.station, stations[k].name);
    EXPECT_EQ(change.points, soak::AnnouncedPoints(change.message)) << change.message;
    EXPECT_EQ(change.points, 50) << stations[k].name << ": " << change.message;
    announced += soak::AnnouncedPoints(change.message);
  }
  EXPECT_EQ(journey.scoreAfter - journey.scoreBefore, announced);
  EXPECT_EQ(StopCodes(), std::vector<std::int32_t>(stations.size(), kServedStop));
}

// Every station run past at speed and fined, in line order.
void ExpectOvershootsEveryStation(const Journey& journey) {
  const auto& stations = line::TheLine().stations;
  ASSERT_EQ(journey.changes.size(), stations.size());
  for (std::size_t k = 0; k < stations.size(); ++k) {
    const soak::ScoreChange& change = journey.changes[k];
    EXPECT_FALSE(change.scoredStop);
    EXPECT_EQ(change.station, stations[k].name);
    EXPECT_EQ(change.points, -100);
    EXPECT_EQ(change.message, stations[k].name + " station overshot, -100 points");
  }
  EXPECT_EQ(journey.scoreAfter - journey.scoreBefore, -100 * static_cast<std::int32_t>(stations.size()));
  EXPECT_EQ(StopCodes(), std::vector<std::int32_t>(stations.size(), kOvershotStop));
}

TEST_F(Soak, OneJourneyByAutopilotStopsAtEveryStation) {
  const Journey journey = Run(Driver::Autopilot, 1, kShortTicksPerFrame);
  EXPECT_EQ(journey.scoreBefore, 0);
  ExpectStopsAtEveryStation(journey, 1);
}

TEST_F(LongSoak, ThreeJourneysByAutopilotThenOneWithEnterHeld) {
  std::vector<Journey> journeys;
  for (int number = 1; number <= 3; ++number) {
    journeys.push_back(Run(Driver::Autopilot, number, kTicksPerFrame));
    ExpectStopsAtEveryStation(journeys.back(), number);
  }
  // The points of successive journeys add up.
  EXPECT_EQ(journeys[0].scoreBefore, 0);
  EXPECT_EQ(journeys[1].scoreBefore, journeys[0].scoreAfter);
  EXPECT_EQ(journeys[2].scoreBefore, journeys[1].scoreAfter);

  const Journey held = Run(Driver::EnterHeld, 4, kTicksPerFrame);
  EXPECT_EQ(held.scoreBefore, journeys[2].scoreAfter);
  ExpectOvershootsEveryStation(held);

  // Each journey adds its track segments to those of the earlier ones, and
  // keeps nothing else.
  const long long grown =
      static_cast<long long>(journeys[2].heapAfter) - static_cast<long long>(journeys[0].heapAfter);
  std::printf("heap after the third journey minus after the first: %lld bytes\n", grown);
  EXPECT_LT(std::llabs(grown), kMegabyte);
}

}  // namespace
