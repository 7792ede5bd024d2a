// Map files with absurd numbers: the ends of the 32-bit range, digits past it
// (they wrap) and float notation (read up to the "e"). A journey still starts,
// ticks and draws, and every conversion on the way stays defined.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

#include "game/game_state.h"
#include "game/loop.h"
#include "game/title.h"
#include "game/train/player.h"
#include "game/world/node.h"
#include "game/world/segment.h"
#include "tests/unit/game_fixture.h"

namespace {

// Points at and past both ends of the range, in every map-line file.
const std::string kFarPoints =
    "2147483647 -2147483648,-2147483648 2147483647,3e38 -3e38,-3e38 1e30,"
    "300000000000000000000000000000000000000 -99999999999999999999,2147483647 2147483647\n";

const std::string kFarObjects =
    "2147483647\t-2147483648\t1\t2147483647\n"
    "-2147483648\t2147483647\t1\t-2147483648\n"
    "3e38\t-3e38\t1\t1e30\n";

// The line spans the whole range: the start node (the fifth) stands at world
// (4294967296, 0), far past where a whole-number camera can follow.
const std::string kFarLine = game_fixture::RailLine({
    "-2147483648\t-2147483648", "2147483647\t2147483647", "-2147483648\t2147483647",
    "2147483647\t-2147483648", "2147483647\t2147483647\t0\tFar", "-2147483648\t-2147483648\t2",
    "3e38\t-3e38\t1", "-1e30\t1e30\t4", "-2147483648\t5\t6", "2147483647\t5"});

bool Finite(const TCoordinate& point) { return std::isfinite(point.x) && std::isfinite(point.y); }

}  // namespace

TEST(AbsurdMap, AJourneyAcrossTheWholeRangeStartsTicksAndDraws) {
  auto& backend = test_support::FreshGame();
  game_fixture::GameFolder folder(kFarLine);
  for (const char* name : game_fixture::kMapFiles) folder.Write(name, kFarPoints);
  folder.Write("houses_2.csv", kFarObjects);
  folder.Write("objects.txt", kFarObjects);
  StartUp(game_fixture::Pictures());

  StartJourney();
  ASSERT_EQ(game.showTitle, 0);
  EXPECT_EQ(TNode::list.Size(), 10u);
  EXPECT_EQ(TNode::GetNode(5)->coord->x, 4294967296.0f);
  EXPECT_EQ(TNode::GetNode(5)->coord->y, 0.0f);
  EXPECT_FALSE(TSegment::list.Empty());

  backend.now = 1000;
  backend.keys[platform::KEY_ENTER] = true;
  for (int frame = 0; frame < 50; ++frame) {
    UpdateGame();
    DrawGame();
    backend.now += 10;
  }
  // Past the end of the whole-number range the camera stops at its end.
  EXPECT_EQ(game.cameraX, INT_MAX);
  EXPECT_EQ(game.cameraY, -300);
  EXPECT_TRUE(Finite(*game.leadCar->coord));
  for (const auto& car : game.cars) EXPECT_TRUE(Finite(*car->coord));
  EXPECT_FALSE(backend.calls.empty());
}
