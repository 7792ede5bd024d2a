/*
 * Checks TCoordinate's heading, distance and copy helpers against worked values, with every
 * heading measured from the origin.
 */
#include <gtest/gtest.h>

#include "game/world/coordinate.h"

TEST(Coordinate, HeadingsInWholeDegreesClockwise) {
  // Headings turn from +x toward +y, so (0, 1) is 90; (3, 4) lies at about 53.13 degrees and reads
  // 53.
  struct Case {
    float x, y;
    std::int32_t angle;
  } cases[] = {
      {1, 0, 0},   {0, 1, 90},  {-1, 0, 180}, {0, -1, 270}, {1, 1, 45},
      {1, -1, 315}, {3, 4, 53}, {0, 0, 0},
      // Rounded to single precision before the remainder: a hair short of 360 counts as 0.
      {1000000, -0.1f, 0},       {1000000, -0.3f, 359},
  };
  const TCoordinate origin;
  for (const Case& c : cases) {
    const auto target = TCoordinate::Create(c.x, c.y, 0);
    EXPECT_EQ(origin.getAngle(*target), c.angle) << c.x << ", " << c.y;
  }
}

TEST(Coordinate, DistancesAndCopies) {
  const TCoordinate origin;
  const auto p = TCoordinate::Create(3, 4, 10);
  EXPECT_EQ(origin.getDistance(*p), 5.0f);
  EXPECT_EQ(origin.getDistanceSquared(*p), 25.0f);
  // Both give 5 only if distance takes the x pair first and then the y pair: (0, 3, 0, 4) runs
  // from x 0 to 3 and from y 0 to 4.
  EXPECT_EQ(distance(0, 3, 0, 4), 5.0f);
  EXPECT_EQ(distance(3, 0, 4, 0), 5.0f);

  // The copy is a separate object, so moving and turning it leaves p at (3, 4) with angle 10.
  auto copy = TCoordinate::Copy(*p);
  copy->setPosition(7, 8);
  copy->setAngle(90);
  EXPECT_EQ(p->x, 3.0f);
  EXPECT_EQ(p->angle, 10.0f);
  EXPECT_EQ(copy->y, 8.0f);
  EXPECT_EQ(copy->angle, 90.0f);
  EXPECT_NE(copy.get(), p.get());
}
