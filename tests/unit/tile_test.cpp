// Tiles: filing, lookup, the visibility test and the layered drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "game/game_state.h"
#include "game/world/object.h"
#include "game/world/polygon.h"
#include "game/world/segment.h"
#include "game/world/tile.h"
#include "tests/unit/test_support.h"

namespace {

using platform::headless::CallKind;
using platform::headless::DrawCall;
using platform::headless::HeadlessBackend;

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

using test_support::Segment;

std::shared_ptr<TPolygon> Polygon(std::vector<float> points, std::int32_t status) {
  auto polygon = TPolygon::New();
  polygon->polygon = std::move(points);
  polygon->coordinates = static_cast<std::int32_t>(polygon->polygon.size());
  if (!polygon->polygon.empty()) {
    polygon->x = static_cast<std::int32_t>(polygon->polygon[polygon->polygon.size() - 2]);
    polygon->y = static_cast<std::int32_t>(polygon->polygon.back());
    polygon->status = status;
  }
  TTile::AddPolygonToTile(polygon, polygon->status);
  return polygon;
}

std::shared_ptr<TObject> Object(float x, float y, std::int32_t slot, std::int32_t rotation = 0) {
  auto object = TObject::New();
  object->coord = TCoordinate::Create(x, y, 0.0f);
  object->status = slot;
  object->objRotation = rotation;
  TTile::AddObjectToTile(object, slot);
  return object;
}

// A picture in `slot` with layer code `layer`, named so that draws can be told apart.
void Picture(std::int32_t slot, std::int32_t layer, const std::string& name) {
  auto picture = std::make_shared<platform::headless::HeadlessPicture>();
  picture->width = picture->height = 10;
  picture->source = name;
  game.images[static_cast<std::size_t>(slot)] = picture;
  game.imageLayers[static_cast<std::size_t>(slot)] = layer;
}

// A short readable name for each draw: what it is, told by where it stands.
std::string Describe(const DrawCall& call) {
  if (call.kind == CallKind::Picture) return call.pictureSource;
  if (call.kind == CallKind::Line) return "line@" + std::to_string(static_cast<int>(call.x));
  if (call.kind == CallKind::Polygon) return "poly@" + std::to_string(static_cast<int>(call.points[0]));
  return "?";
}

std::vector<std::string> Names(const HeadlessBackend& backend) {
  std::vector<std::string> names;
  for (const auto& call : backend.calls) names.push_back(Describe(call));
  return names;
}

TEST(TileIndex, TruncatesTowardZeroOnEachAxis) {
  struct Case {
    float coordinate;
    std::int32_t index;
  } cases[] = {
      {0, 0}, {999, 0}, {1000, 1}, {1999, 1}, {-1, 0}, {-999, 0}, {-1000, -1}, {-1999, -1},
      {-2000, -2}, {999.9f, 0}, {-0.5f, 0},
      // Absurd values clamp instead of overflowing the conversion.
      {NAN, 0}, {INFINITY, kMax}, {-INFINITY, kMin}, {1e30f, kMax}, {-1e30f, kMin},
  };
  for (const Case& c : cases) EXPECT_EQ(TTile::IndexOf(c.coordinate), c.index) << c.coordinate;

  // Whole-number map coordinates: the float rule agrees with whole-number division.
  for (std::int32_t k = -10000; k <= 10000; ++k) {
    for (std::int32_t offset : {-1, 0, 1, 999}) {
      const std::int32_t c = 1000 * k + offset;
      ASSERT_EQ(TTile::IndexOf(static_cast<float>(c)), c / 1000) << c;
    }
  }
}

TEST(TileFiling, EachItemGoesToOneListOfTheTileOfItsPosition) {
  test_support::FreshGame();
  game.imageLayers[7] = 1;
  game.imageLayers[8] = -1;
  game.imageLayers[9] = 4;

  auto road = Segment(-500, 1500, 5000, 5000, 1);  // judged by its first end only
  auto rail = Segment(10, 10, 20, 20, 2);
  auto river = Segment(-1000, -1, 0, 0, 3);
  Segment(3000, 3000, 0, 0, 0);  // no list, but a tile
  auto water = Polygon({100, 100, 200, 100, 150, 1200}, 3);  // last point in tile (0, 1)
  auto under = Polygon({10, 10, 20, 10, 5, 5}, 5);
  auto none = Polygon({}, 0);
  auto plain = Object(50, 50, 0);
  auto top = Object(60, 60, 7);
  auto tunnel = Object(70, 70, 8);
  auto other = Object(80, 80, 9);
  Object(4500, 4500, 38);
  Object(5500, 5500, -1);

  // Tiles in the order they were first reached.
  std::vector<std::pair<int, int>> order;
  for (const auto& tile : TTile::list) order.emplace_back(tile->x, tile->y);
  EXPECT_EQ(order, (std::vector<std::pair<int, int>>{
                       {0, 1}, {0, 0}, {-1, 0}, {3, 3}, {4, 4}, {5, 5}}));

  auto t01 = TTile::ReturnActiveTile(0, 1);
  auto t00 = TTile::ReturnActiveTile(0, 0);
  auto tm1 = TTile::ReturnActiveTile(-1, 0);
  ASSERT_TRUE(t01 && t00 && tm1);
  EXPECT_EQ(t01->roads, (std::vector{road}));
  EXPECT_EQ(t01->bottomPolygons, (std::vector{water}));
  EXPECT_EQ(t00->rails, (std::vector{rail}));
  EXPECT_EQ(tm1->rivers, (std::vector{river}));
  EXPECT_EQ(t00->polygons, (std::vector{under, none}));
  EXPECT_EQ(t00->objects, (std::vector{plain, other}));
  EXPECT_EQ(t00->topObjects, (std::vector{top}));
  EXPECT_EQ(t00->tunnelObjects, (std::vector{tunnel}));
  for (auto [x, y] : {std::pair{3, 3}, {4, 4}, {5, 5}}) {
    auto tile = TTile::ReturnActiveTile(x, y);
    ASSERT_TRUE(tile);
    EXPECT_TRUE(tile->roads.empty() && tile->rails.empty() && tile->rivers.empty() &&
                tile->objects.empty() && tile->topObjects.empty() && tile->tunnelObjects.empty());
  }
  EXPECT_EQ(TTile::ReturnActiveTile(1, 1), nullptr);
  EXPECT_EQ(TObject::list.Size(), 6u);  // the unfiled ones stay in the class list
}

TEST(TileLookup, StaysExactAcrossClearingAndHandMadeTiles) {
  test_support::FreshGame();
  Segment(1500, 1500, 0, 0, 1);
  EXPECT_EQ(TTile::list.Size(), 1u);

  // A tile made by hand and given its indices afterwards is found and filed into.
  auto hand = TTile::New();
  hand->x = 7;
  hand->y = -2;
  EXPECT_EQ(TTile::ReturnActiveTile(7, -2), hand);
  Segment(7500, -2500, 0, 0, 2);
  EXPECT_EQ(hand->rails.size(), 1u);
  EXPECT_EQ(TTile::list.Size(), 2u);

  hand->Destroy();
  EXPECT_EQ(TTile::ReturnActiveTile(7, -2), nullptr);
  EXPECT_EQ(TTile::list.Size(), 1u);

  TTile::ClearItems();
  EXPECT_TRUE(TTile::list.Empty());
  EXPECT_EQ(TTile::ReturnActiveTile(1, 1), nullptr);
  Segment(1500, 1500, 0, 0, 1);
  ASSERT_EQ(TTile::list.Size(), 1u);
  EXPECT_EQ(TTile::ReturnActiveTile(1, 1), TTile::list.Items().front());

  // A list emptied without ClearItems leaves no stale tile behind.
  TTile::list.Clear();
  EXPECT_EQ(TTile::ReturnActiveTile(1, 1), nullptr);
  Segment(1500, 1500, 0, 0, 1);
  EXPECT_EQ(TTile::list.Size(), 1u);
  EXPECT_EQ(TTile::ReturnActiveTile(1, 1), TTile::list.Items().front());
}

TEST(TileVisibility, SquareOverlapsTheWidenedWindowEdgesIncluded) {
  struct Case {
    std::int32_t x, y, cameraX, cameraY;
    bool visible;
  } cases[] = {
      {-1, -1, 0, 0, true}, {1, 0, 0, 0, true}, {0, -1, 0, 0, true},
      {2, 0, 0, 0, false}, {0, 1, 0, 0, false}, {-2, 0, 0, 0, false}, {0, -2, 0, 0, false},
      // x: begins exactly at cameraX + 1000, ends exactly at cameraX - 200.
      {2, 0, 1000, 0, true}, {2, 0, 999, 0, false}, {0, 0, 1200, 0, true}, {0, 0, 1201, 0, false},
      // y: begins exactly at cameraY + 800, ends exactly at cameraY - 200.
      {0, 1, 0, 200, true}, {0, 1, 0, 199, false}, {0, 0, 0, 1200, true}, {0, 0, 0, 1201, false},
      // Absurd indices and cameras: no overflow, and the sensible answer.
      {kMax, kMax, kMax, kMax, false}, {kMin, kMin, kMin, kMin, false},
      {kMax, 0, 0, 0, false}, {0, 0, kMin, 0, false},
  };
  test_support::FreshGame();
  auto tile = TTile::New();
  for (const Case& c : cases) {
    tile->x = c.x;
    tile->y = c.y;
    game.cameraX = c.cameraX;
    game.cameraY = c.cameraY;
    EXPECT_EQ(tile->IsVisible(), c.visible)
        << "tile " << c.x << "," << c.y << " camera " << c.cameraX << "," << c.cameraY;
  }
}

TEST(TileVisibility, ItemsAreJudgedByTheirTileAlone) {
  auto& backend = test_support::FreshGame();
  // In tile 0 (square from 0), though its own position lies left of 0.
  Segment(-500, 100, -450, 100, 1);
  // In tile -1, whose square reaches the widened window.
  Segment(-1100, 100, -1050, 100, 1);

  game.cameraX = -1400;  // window -1400..-600, widened -1600..-400
  TTile::DrawBottomLayer();
  EXPECT_EQ(Names(backend), (std::vector<std::string>{"line@300"}));  // only tile -1

  backend.ClearLog();
  game.cameraX = 0;
  TTile::DrawBottomLayer();
  EXPECT_EQ(Names(backend), (std::vector<std::string>{"line@-500", "line@-1100"}));

  // A segment filed in a tile out of view is not drawn though it crosses the window.
  backend.ClearLog();
  Segment(5000, 100, 100, 100, 2);
  TTile::DrawBottomLayer();
  EXPECT_EQ(backend.calls.size(), 2u);
}

// The frame finds its tiles through the index; it must draw exactly what a
// walk of every tile in making order draws, wherever the camera stands.
TEST(TileVisibility, TheIndexedViewDrawsWhatTheFullWalkDraws) {
  auto& backend = test_support::FreshGame();
  // Tiles made in a scrambled order, across negative and positive indices.
  for (int i = 0; i < 121; ++i) {
    const int tx = (i * 37) % 11 - 5;
    const int ty = (i * 53) % 11 - 5;
    Segment(tx * 1000.0f + 10, ty * 1000.0f + 10, tx * 1000.0f + 20, ty * 1000.0f + 10, 1);
  }
  const int cameras[] = {-6500, -5200, -3001, -1200, -201, -200, 0, 1, 999, 1000, 1200, 4321};
  for (int cx : cameras) {
    for (int cy : cameras) {
      game.cameraX = cx;
      game.cameraY = cy;
      backend.ClearLog();
      TTile::DrawBottomLayer();
      const auto drawn = Names(backend);
      backend.ClearLog();
      for (const auto& tile : TTile::list)
        if (tile->IsVisible()) tile->DrawRoads();
      EXPECT_EQ(drawn, Names(backend)) << "camera " << cx << "," << cy;
    }
  }
}

// One tile holding an item of every list; each darkness draws its own set.
TEST(TileDrawing, EachDarknessDrawsItsLayersInOrderAndColour) {
  auto& backend = test_support::FreshGame();
  Picture(1, 0, "object");
  Picture(2, 1, "top");
  Picture(3, -1, "tunnel");
  // Filed out of drawing order: the passes give the order.
  Object(500, 500, 3, 60);
  Object(400, 400, 2, 45);
  Segment(10, 0, 20, 0, 2);  // rail
  Object(300, 300, 1, 30);
  Polygon({30, 1, 40, 1, 35, 9}, 4);  // platform
  Polygon({40, 1, 50, 1, 45, 9}, 5);  // underground platform
  Segment(11, 0, 20, 0, 1);  // road
  Segment(12, 0, 20, 0, 3);  // river
  Polygon({20, 1, 30, 1, 25, 9}, 3);  // water

  struct Drawn {
    std::string name;
    int r, g, b;
    float rotation;
    bool operator==(const Drawn&) const = default;
  };
  auto Grey = [](const char* name, int g, float rotation = 0) { return Drawn{name, g, g, g, rotation}; };
  struct Case {
    std::int32_t darkness;
    std::vector<Drawn> drawn;
  } cases[] = {
      {0, {{"poly@20", 0, 33, 137, 0}, {"line@12", 0, 33, 137, 0}, Grey("line@11", 220),
           Grey("poly@30", 165), Grey("object", 255, 30), {"line@10", 138, 127, 113, 0},
           Grey("top", 255, 45)}},
      {1, {{"poly@20", 0, 32, 132, 0}, {"line@12", 0, 32, 132, 0}, Grey("line@11", 204),
           Grey("poly@30", 165), Grey("poly@40", 165), Grey("object", 204, 30),
           {"line@10", 136, 125, 111, 0}, Grey("top", 204, 45)}},
      {3, {{"poly@20", 0, 30, 122, 0}, {"line@12", 0, 30, 122, 0}, Grey("line@11", 172),
           Grey("poly@30", 165), Grey("poly@40", 165), Grey("object", 172, 30),
           {"line@10", 132, 121, 107, 0}, Grey("top", 172, 45)}},
      {4, {{"poly@20", 0, 29, 117, 0}, {"line@12", 0, 29, 117, 0}, Grey("line@11", 156),
           Grey("poly@30", 165), Grey("poly@40", 165), Grey("object", 156, 30),
           {"line@10", 130, 119, 105, 0}, Grey("top", 156, 45), Grey("tunnel", 255, 60)}},
      {7, {{"poly@20", 0, 26, 102, 0}, {"line@12", 0, 26, 102, 0}, Grey("line@11", 108),
           Grey("poly@30", 165), Grey("poly@40", 165), Grey("object", 108, 30),
           {"line@10", 124, 113, 99, 0}, Grey("top", 108, 45), Grey("tunnel", 255, 60)}},
      {8, {Grey("poly@40", 165), {"line@10", 122, 111, 97, 0}, Grey("tunnel", 255, 60)}},
      {9, {Grey("poly@40", 165), {"line@10", 120, 109, 95, 0}, Grey("tunnel", 255, 60)}},
  };
  for (const Case& c : cases) {
    backend.ClearLog();
    game.darkness = c.darkness;
    TTile::DrawBottomLayer();
    std::vector<Drawn> drawn;
    for (const auto& call : backend.calls)
      drawn.push_back({Describe(call), call.state.red, call.state.green, call.state.blue,
                       call.state.rotation});
    EXPECT_EQ(drawn.size(), c.drawn.size()) << "darkness " << c.darkness;
    for (std::size_t i = 0; i < std::min(drawn.size(), c.drawn.size()); ++i) {
      EXPECT_EQ(drawn[i], c.drawn[i]) << "darkness " << c.darkness << " draw " << i << ": "
                                      << drawn[i].name << " " << drawn[i].r << ","
                                      << drawn[i].g << "," << drawn[i].b << " rot "
                                      << drawn[i].rotation;
    }
    // The layer hands over white and unrotated.
    const auto& state = platform::CurrentDrawState();
    EXPECT_EQ(state.red + state.green + state.blue, 3 * 255) << "darkness " << c.darkness;
    EXPECT_EQ(state.rotation, 0.0f) << "darkness " << c.darkness;
  }
}

TEST(TileDrawing, EachPassLeavesItsDrawingState) {
  test_support::FreshGame();
  auto tile = TTile::New();  // every list empty
  using Pass = void (TTile::*)();
  struct Case {
    const char* name;
    Pass pass;
    std::int32_t darkness;
    bool white;      // else the colour is untouched
    float rotation;  // 77 is the rotation in force before the pass
  } cases[] = {
      {"bottom polygons", &TTile::DrawBottomPolygons, 9, true, 77},
      {"polygons", &TTile::DrawPolygons, 0, true, 77},
      {"rivers", &TTile::DrawRivers, 7, true, 77},
      {"rivers skipped", &TTile::DrawRivers, 8, false, 77},
      {"roads skipped", &TTile::DrawRoads, 9, false, 77},
      {"objects", &TTile::DrawObjects, 2, true, 77},
      {"objects skipped", &TTile::DrawObjects, 8, false, 77},
      {"rails", &TTile::DrawRails, 9, true, 0},
      {"top objects", &TTile::DrawTopObjects, 0, true, 0},
      {"top objects skipped", &TTile::DrawTopObjects, 8, false, 77},
      {"tunnel objects", &TTile::DrawTunnelObjects, 4, true, 0},
      {"tunnel objects skipped", &TTile::DrawTunnelObjects, 3, false, 77},
  };
  for (const Case& c : cases) {
    platform::SetColor(1, 2, 3);
    platform::SetRotation(77);
    game.darkness = c.darkness;
    ((*tile).*c.pass)();
    const auto& state = platform::CurrentDrawState();
    EXPECT_EQ(state.red, c.white ? 255 : 1) << c.name;
    EXPECT_EQ(state.blue, c.white ? 255 : 3) << c.name;
    EXPECT_EQ(state.rotation, c.rotation) << c.name;
  }

  // The objects pass leaves the rotation of its last object.
  game.imageLayers[4] = 0;
  Object(100, 100, 4, 10);
  Object(200, 100, 4, 20);
  game.darkness = 0;
  TTile::ReturnActiveTile(0, 0)->DrawObjects();
  EXPECT_EQ(platform::CurrentDrawState().rotation, 20.0f);
}

TEST(TileDrawing, LaterTilesCoverEarlierOnesAndTopObjectsDrawTwice) {
  auto& backend = test_support::FreshGame();
  Picture(1, 0, "objectA");
  Picture(2, 1, "topB");
  // Tile A first, then tile B.
  Segment(900, 10, 1100, 10, 2);  // A's rail
  Object(950, 20, 1);
  Polygon({1000, 0, 1100, 0, 1050, 100}, 3);  // B's water, filed after A was made
  Object(1050, 50, 2, 90);
  Object(5050, 50, 2, 90);  // a top object out of view

  TTile::DrawBottomLayer();
  EXPECT_EQ(Names(backend),
            (std::vector<std::string>{"objectA", "line@900", "poly@1000", "topB"}));

  backend.ClearLog();
  TTile::DrawTopLayer();
  ASSERT_EQ(Names(backend), (std::vector<std::string>{"topB"}));
  EXPECT_EQ(backend.calls[0].state.rotation, 90.0f);
  EXPECT_EQ(platform::CurrentDrawState().rotation, 0.0f);
}

TEST(TileDrawing, AnEmptyMapDrawsNothingAndKeepsTheState) {
  auto& backend = test_support::FreshGame();
  platform::SetColor(1, 2, 3);
  platform::SetRotation(5);
  TTile::DrawBottomLayer();
  TTile::DrawTopLayer();
  EXPECT_TRUE(backend.calls.empty());
  EXPECT_EQ(platform::CurrentDrawState().red, 1);
  EXPECT_EQ(platform::CurrentDrawState().rotation, 5.0f);
}

}  // namespace
