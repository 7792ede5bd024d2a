// Roads, rails and rivers as segments, and filled polygons: loading, filing, drawing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game_state.h"
#include "game/world/polygon.h"
#include "game/world/segment.h"
#include "game/world/tile.h"
#include "tests/unit/test_support.h"

namespace {

using platform::headless::CallKind;

// The map origin every test here loads with: world (x - 50, -y + 300).
void SetOrigin() {
  game.minX = 50;
  game.minY = -300;
}
// For example file point (100, 200) lands at world (50, 100).
float WorldX(int x) { return static_cast<float>(x - 50); }
float WorldY(int y) { return static_cast<float>(-y + 300); }

struct Ends {
  int x1, y1, x2, y2;  // as written in the file
};

// Builds count points "n n" joined by commas, n running up from start; Points(3, 5000) gives 5000
// 5000,5001 5001,5002 5002.
std::string Points(int count, int start) {
  std::string line;
  for (int i = 0; i < count; ++i) {
    if (i) line += ",";
    line += std::to_string(start + i) + " " + std::to_string(start + i);
  }
  return line;
}

// Consecutive points make segments. A -1 in either place makes no segment while other negatives
// pass, a space after a comma spoils the point, a third number is ignored, decimals are cut to
// whole numbers, a trailing comma adds nothing and an empty point reads as 0 0.
TEST(SegmentLoading, LinesBecomeSegmentsByThePointRules) {
  struct Case {
    const char* line;
    std::vector<Ends> segments;
  } cases[] = {
      {"100 200,110 230,125 260", {{100, 200, 110, 230}, {110, 230, 125, 260}}},
      {"100 200", {}},
      {"", {}},
      // A point with a 0 ends nothing, yet the next segment starts from it.
      {"100 200,300,110 230", {{300, 0, 110, 230}}},
      {"-1 200,110 230", {}},
      {"200 -1,110 230", {}},
      {"100 200, 110 230", {}},
      {"100 200 7,110 230 9", {{100, 200, 110, 230}}},
      {"100.9 200.2,110 230", {{100, 200, 110, 230}}},
      {"100 200,110 230,", {{100, 200, 110, 230}}},
      {"100 200,,110 230", {{0, 0, 110, 230}}},
      {"-100 -200,-110 -230", {{-100, -200, -110, -230}}},
  };
  // A fresh game per case keeps the static list from carrying segments over; every segment takes
  // status 1, the kind passed, and angle 0.
  for (const Case& c : cases) {
    test_support::FreshGame();
    test_support::TempDir dir;
    dir.Write("roads.csv", std::string(c.line) + "\n");
    SetOrigin();
    TSegment::LoadFromFile("roads.csv", dir.Folder(), 1);
    ASSERT_EQ(TSegment::list.Size(), c.segments.size()) << c.line;
    std::size_t i = 0;
    for (const auto& segment : TSegment::list) {
      const Ends& e = c.segments[i++];
      EXPECT_EQ(segment->coord1->x, WorldX(e.x1)) << c.line;
      EXPECT_EQ(segment->coord1->y, WorldY(e.y1)) << c.line;
      EXPECT_EQ(segment->coord2->x, WorldX(e.x2)) << c.line;
      EXPECT_EQ(segment->coord2->y, WorldY(e.y2)) << c.line;
      EXPECT_EQ(segment->status, 1);
      EXPECT_EQ(segment->coord1->angle, 0.0f);
    }
  }
}

// Without SetOrigin the file y is only negated, giving the world points in the comment. Each
// segment goes to the tile of its first end, world divided by 1000: the first to (0, 0), the
// second to (1, 1). Kinds 1 to 3 fill roads, rails and rivers; kind 0 still joins the list, 4
// kinds by 2 segments making 8, but no tile vector.
TEST(SegmentLoading, KindPicksTheListAndTheFirstEndPicksTheTile) {
  test_support::FreshGame();
  test_support::TempDir dir;
  // Crossing from tile (0, 0) into (1, 1): world (500, 500), (1500, 1500), (2500, 500).
  dir.Write("lines.csv", "500 -500,1500 -1500,2500 -500\n");
  for (int kind : {1, 2, 3, 0}) TSegment::LoadFromFile("lines.csv", dir.Folder(), kind);
  ASSERT_EQ(TSegment::list.Size(), 8u);
  auto t00 = TTile::ReturnActiveTile(0, 0);
  auto t11 = TTile::ReturnActiveTile(1, 1);
  ASSERT_TRUE(t00 && t11);
  EXPECT_EQ(TTile::list.Size(), 2u);
  for (const auto& tile : {t00, t11}) {
    ASSERT_EQ(tile->roads.size(), 1u);
    ASSERT_EQ(tile->rails.size(), 1u);
    ASSERT_EQ(tile->rivers.size(), 1u);
    EXPECT_EQ(tile->roads[0]->status, 1);
    EXPECT_EQ(tile->rails[0]->status, 2);
    EXPECT_EQ(tile->rivers[0]->status, 3);
  }
  // The shared middle point, x 1500, ends the tile (0, 0) road and starts the tile (1, 1) one.
  EXPECT_EQ(t00->roads[0]->coord2->x, 1500.0f);
  EXPECT_EQ(t11->roads[0]->coord1->x, 1500.0f);
}

// The first line keeps points 1 to 2500, making 2499 segments, and the second line's three points
// make 2 more; CR LF endings are accepted. Advancing 2498 reaches the first line's last segment.
TEST(SegmentLoading, ALineIsCutAfterItsFirst2500Points) {
  test_support::FreshGame();
  test_support::TempDir dir;
  dir.Write("long.csv", Points(3000, 1) + "\r\n" + Points(3, 5000) + "\r\n");
  TSegment::LoadFromFile("long.csv", dir.Folder(), 2);
  ASSERT_EQ(TSegment::list.Size(), 2499u + 2u);
  auto it = TSegment::list.begin();
  std::advance(it, 2498);
  EXPECT_EQ((*it)->coord2->x, 2500.0f);  // the last segment ends at point 2500
  EXPECT_EQ((*std::next(it))->coord1->x, 5000.0f);
}

// Draw subtracts the camera from each end: 100.5 - 60 = 40.5, 200 + 10 = 210, -30 - 60 = -90, 40 +
// 10 = 50. It sets no colour of its own.
TEST(SegmentDrawing, ALineRelativeToTheCameraWithItsEndPixel) {
  auto& backend = test_support::FreshGame();
  auto segment = TSegment::New();
  segment->coord1->setPosition(100.5f, 200);
  segment->coord2->setPosition(-30, 40);
  game.cameraX = 60;
  game.cameraY = -10;
  platform::SetColor(9, 8, 7);
  segment->Draw();
  ASSERT_EQ(backend.calls.size(), 1u);
  const auto& call = backend.calls[0];
  EXPECT_EQ(call.kind, CallKind::Line);
  EXPECT_EQ(call.x, 40.5f);
  EXPECT_EQ(call.y, 210.0f);
  EXPECT_EQ(call.x2, -90.0f);
  EXPECT_EQ(call.y2, 50.0f);
  EXPECT_TRUE(call.endPixel);
  EXPECT_EQ(call.state.red, 9);  // in the state the pass set

  backend.ClearLog();
  TSegment::DrawItems();
  EXPECT_EQ(backend.calls.size(), 1u);
  TSegment::ClearItems();
  EXPECT_TRUE(TSegment::list.Empty());
}

// A point with a 0, or with a single number, is left out of the outline; a line with no valid
// point still makes one polygon.
TEST(PolygonLoading, ValidPointsMakeTheOutline) {
  struct Case {
    const char* line;
    std::vector<int> points;  // as written
  } cases[] = {
      {"100 200,0 5,110 230,125 260", {100, 200, 110, 230, 125, 260}},
      {"100 200,110 230", {100, 200, 110, 230}},
      {"100 200 9,5,110 230,", {100, 200, 110, 230}},
      {"", {}},
      {"0 0,5", {}},
  };
  for (int kind : {3, 4}) {
    for (const Case& c : cases) {
      auto& backend = test_support::FreshGame();
      test_support::TempDir dir;
      dir.Write("shapes.csv", std::string(c.line) + "\n");
      SetOrigin();
      TPolygon::LoadFromFile("shapes.csv", dir.Folder(), kind);
      ASSERT_EQ(TPolygon::list.Size(), 1u) << c.line;
      const auto& polygon = TPolygon::list.Items().front();
      std::vector<float> world;
      for (std::size_t i = 0; i < c.points.size(); i += 2) {
        world.push_back(WorldX(c.points[i]));
        world.push_back(WorldY(c.points[i + 1]));
      }
      EXPECT_EQ(polygon->polygon, world) << c.line;
      EXPECT_EQ(polygon->coordinates, static_cast<std::int32_t>(world.size())) << c.line;
      const bool hasPoint = !world.empty();
      // The polygon's x and y are its last outline point cut to whole numbers, or -1 without a
      // point; such a polygon also gets status 0 instead of the kind.
      EXPECT_EQ(polygon->x, hasPoint ? static_cast<int>(world[world.size() - 2]) : -1) << c.line;
      EXPECT_EQ(polygon->y, hasPoint ? static_cast<int>(world.back()) : -1) << c.line;
      EXPECT_EQ(polygon->status, hasPoint ? kind : 0) << c.line;

      // Filed by its last point; one without a point goes to the polygons of tile (0, 0).
      auto tile = TTile::ReturnActiveTile(hasPoint ? polygon->x / 1000 : 0,
                                          hasPoint ? polygon->y / 1000 : 0);
      ASSERT_TRUE(tile) << c.line;
      // Kind 3 with a point files into bottomPolygons; kind 4 and pointless polygons file into
      // polygons.
      const auto& holder = kind == 3 && hasPoint ? tile->bottomPolygons : tile->polygons;
      EXPECT_EQ(holder, (std::vector{polygon})) << c.line;

      polygon->Draw();  // fewer than three points draw nothing
      EXPECT_EQ(backend.calls.size(), world.size() >= 6 ? 1u : 0u) << c.line;
      EXPECT_TRUE(backend.printed.empty());
    }
  }
}

// With the default origin, -1001 1999 becomes world (-1001, -1999); division truncating toward
// zero puts it in tile (-1, -1). 16777217 cannot be held exactly by a float and stores as
// 16777216, but x stays exact, and 16777217 / 1000 gives tile 16777.
TEST(PolygonLoading, PositionsAreWorkedOutInWholeNumbers) {
  test_support::FreshGame();
  test_support::TempDir dir;
  // Beyond 2^24 float would round; the whole-number transform does not.
  dir.Write("big.csv", "-1001 1999\n-2500 3500,16777217 -16777219\n");
  TPolygon::LoadFromFile("big.csv", dir.Folder(), 4);
  ASSERT_EQ(TPolygon::list.Size(), 2u);
  const auto& small = TPolygon::list.Items().front();
  EXPECT_EQ(small->x, -1001);
  EXPECT_EQ(small->y, -1999);
  const auto& big = TPolygon::list.Items().back();
  EXPECT_EQ(big->x, 16777217);
  EXPECT_EQ(big->y, 16777219);
  EXPECT_EQ(big->polygon[2], 16777216.0f);  // the stored outline is float
  auto tile = TTile::ReturnActiveTile(-1, -1);
  ASSERT_TRUE(tile);
  EXPECT_EQ(tile->polygons, (std::vector{small}));
  ASSERT_TRUE(TTile::ReturnActiveTile(16777, 16777));
}

// Kind 5 announces each polygon that keeps a point: lines one and four, not the empty line or the
// lone 0 5, so two messages for four polygons.
TEST(PolygonLoading, UndergroundPlatformsAreAnnounced) {
  auto& backend = test_support::FreshGame();
  test_support::TempDir dir;
  dir.Write("under.csv", "100 200,110 230,125 260\n\n0 5\n300 400\n");
  TPolygon::LoadFromFile("under.csv", dir.Folder(), 5);
  EXPECT_EQ(TPolygon::list.Size(), 4u);
  EXPECT_EQ(backend.printed, (std::vector<std::string>{"Underground found!", "Underground found!"}));
  // Underground platforms share the platforms' list.
  auto tile = TTile::ReturnActiveTile(0, 0);
  ASSERT_TRUE(tile);
  EXPECT_EQ(tile->polygons.size(), 4u);
  EXPECT_TRUE(tile->bottomPolygons.empty());

  backend.printed.clear();
  TPolygon::LoadFromFile("under.csv", dir.Folder(), 4);
  TPolygon::LoadFromFile("under.csv", dir.Folder(), 3);
  EXPECT_TRUE(backend.printed.empty());
}

// 2500 kept points make 5000 values, x from the last kept point 2500; the final line has no line
// feed yet still loads its three points.
TEST(PolygonLoading, ALineKeepsAtMost2500Points) {
  test_support::FreshGame();
  test_support::TempDir dir;
  dir.Write("long.csv", Points(3000, 1) + "\n" + Points(3, 7000));
  TPolygon::LoadFromFile("long.csv", dir.Folder(), 4);
  ASSERT_EQ(TPolygon::list.Size(), 2u);
  const auto& first = TPolygon::list.Items().front();
  EXPECT_EQ(first->coordinates, 5000);
  EXPECT_EQ(first->x, 2500);
  EXPECT_EQ(TPolygon::list.Items().back()->coordinates, 6);
}

// Draw writes the camera-shifted points into projected, 100 - 50 = 50 and 200 + 25 = 225, and
// leaves polygon as it was, so a second draw gives the same points instead of shifting twice.
TEST(PolygonDrawing, ProjectsAFreshCopyAndKeepsTheOutline) {
  auto& backend = test_support::FreshGame();
  auto polygon = TPolygon::New();
  polygon->polygon = {100, 200, 300, 200, 200, 400};
  polygon->coordinates = 6;
  game.cameraX = 50;
  game.cameraY = -25;
  polygon->Draw();
  polygon->Draw();
  const auto drawn = backend.Calls(CallKind::Polygon);
  ASSERT_EQ(drawn.size(), 2u);
  const std::vector<float> expected = {50, 225, 250, 225, 150, 425};
  EXPECT_EQ(drawn[0].points, expected);
  EXPECT_EQ(drawn[1].points, expected);
  EXPECT_EQ(polygon->projected, expected);
  EXPECT_EQ(polygon->polygon, (std::vector<float>{100, 200, 300, 200, 200, 400}));

  backend.ClearLog();
  TPolygon::DrawItems();
  EXPECT_EQ(backend.calls.size(), 1u);
  TPolygon::ClearItems();
  EXPECT_TRUE(TPolygon::list.Empty());
}

// Both loaders share the failure path: one message box with the application title and the file
// name, then the program ends.
TEST(MapLineFiles, AMissingFileEndsTheProgramWithItsName) {
  struct Case {
    const char* name;
    void (*load)(const platform::String&, const platform::String&, std::int32_t);
  } cases[] = {{"brantholm_rail.csv", &TSegment::LoadFromFile},
               {"brantholm_platforms_2.csv", &TPolygon::LoadFromFile}};
  for (const Case& c : cases) {
    auto& backend = test_support::FreshGame();
    test_support::TempDir dir;
    // The fresh folder is empty, so the named file is missing.
    EXPECT_TRUE(test_support::EndsProgram([&] { c.load(c.name, dir.Folder(), 2); })) << c.name;
    ASSERT_EQ(backend.messageBoxes.size(), 1u);
    EXPECT_EQ(backend.messageBoxes[0].first, "Kestrune");
    EXPECT_EQ(backend.messageBoxes[0].second, std::string("Could not load ") + c.name);
  }
}

}  // namespace
