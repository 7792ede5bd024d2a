// The static part of the driving screen: its bounds in the draw log, its key,
// and a backend that shows it from what it kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "game/draw_world.h"
#include "game/game_state.h"
#include "game/static_scene.h"
#include "game/train/player.h"
#include "game/world/object.h"
#include "game/world/polygon.h"
#include "game/world/segment.h"
#include "game/world/tile.h"
#include "tests/unit/game_fixture.h"

using platform::headless::CallKind;
using platform::headless::DrawCall;
using platform::headless::HeadlessBackend;
using test_support::Segment;

namespace {

// Keeps the static part when `keep` is on: draws it for `otherView` instead
// (as a backend rendering a kept part would) and says it is on the screen.
class KeepingBackend : public HeadlessBackend {
 public:
  bool keep = false;
  platform::StaticView otherView;
  std::size_t keptFrom = 0, keptTo = 0;  // the draws of the second painting

  bool BeginStatic(const platform::StaticKey& key, const platform::DrawState& entry,
                   const platform::StaticPainter& paint) override {
    HeadlessBackend::BeginStatic(key, entry, paint);
    if (!keep) return false;
    paint(otherView);  // each painting starts from the entry state again
    keptFrom = calls.size();
    paint(otherView);
    keptTo = calls.size();
    return true;
  }
};

bool SameDraw(const DrawCall& a, const DrawCall& b) {
  return a.kind == b.kind && a.x == b.x && a.y == b.y && a.x2 == b.x2 && a.y2 == b.y2 &&
         a.points == b.points && a.pictureSource == b.pictureSource &&
         a.state.red == b.state.red && a.state.green == b.state.green &&
         a.state.blue == b.state.blue && a.state.alpha == b.state.alpha &&
         a.state.rotation == b.state.rotation && a.state.blend == b.state.blend;
}

std::vector<DrawCall> Slice(const std::vector<DrawCall>& calls, std::size_t from, std::size_t to) {
  return {calls.begin() + static_cast<long>(from), calls.begin() + static_cast<long>(to)};
}

std::size_t IndexOf(const std::vector<DrawCall>& calls, CallKind kind) {
  for (std::size_t i = 0; i < calls.size(); ++i)
    if (calls[i].kind == kind) return i;
  return calls.size();
}

class StaticPartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto owned = std::make_unique<KeepingBackend>();
    backend = owned.get();
    platform::Install(std::move(owned));
    platform::SetAppTitle("Kestrune");
    ResetGameState();
    StartUp(game_fixture::Pictures());
    NewTrain();
    game.showTitle = 0;

    // One item of each layer in tile (0, 0), and a road in tile (1, 0).
    auto house = std::make_shared<platform::headless::HeadlessPicture>();
    house->width = house->height = 10;
    house->source = "house";
    game.images[1] = house;
    Segment(100, 100, 300, 100, 1);
    Segment(100, 200, 300, 200, 2);
    Segment(1100, 50, 1200, 50, 1);
    auto water = TPolygon::New();
    water->polygon = {10, 10, 90, 10, 50, 90};
    water->coordinates = 6;
    water->x = 50, water->y = 90, water->status = 3;
    TTile::AddPolygonToTile(water, 3);
    auto object = TObject::New();
    object->coord = TCoordinate::Create(400, 300, 0.0f);
    object->status = 1;
    object->objRotation = 30;
    TTile::AddObjectToTile(object, 1);
    backend->recordStaticMarks = true;
    backend->ClearLog();
  }

  static void NewTrain() {
    game.leadCar = std::make_shared<TPlayer>();
    game.leadCar->coord = TCoordinate::Create(350, 150, 0.0f);
    for (auto& car : game.cars) {
      car = std::make_shared<TPlayer>();
      car->coord = TCoordinate::Create(300, 150, 0.0f);
    }
  }

  KeepingBackend* backend = nullptr;
  game_fixture::GameFolder folder;
};

TEST_F(StaticPartTest, TheMarksHoldExactlyTheBackgroundAndTheBottomLayer) {
  for (int darkness : {0, 5, 9}) {
    game.darkness = darkness;
    game.cameraX = 37;
    game.cameraY = -12;
    platform::SetColor(10, 20, 30);  // in daylight the background takes the colour in force
    backend->ClearLog();
    DrawWorld();
    const std::vector<DrawCall> frame = backend->calls;
    const std::size_t begin = IndexOf(frame, CallKind::StaticBegin);
    const std::size_t end = IndexOf(frame, CallKind::StaticEnd);
    ASSERT_EQ(begin, 0u) << "the static part opens the world pass";
    ASSERT_LT(end, frame.size());
    EXPECT_EQ(std::count_if(frame.begin(), frame.end(),
                            [](const DrawCall& c) { return c.kind == CallKind::StaticBegin; }),
              1);
    EXPECT_EQ(frame[begin].staticKey.view.cameraX, 37);
    EXPECT_EQ(frame[begin].staticKey.view.cameraY, -12);
    EXPECT_EQ(frame[begin].staticKey.view.darkness, darkness);
    EXPECT_EQ(frame[begin].state.red, 10);  // the state the part starts from

    // What the background and the bottom layer draw by themselves.
    platform::SetColor(10, 20, 30);
    backend->ClearLog();
    if (darkness > 0) platform::SetColor(245 - 20 * darkness, 245 - 20 * darkness, 245 - 20 * darkness);
    platform::TileImage(game.grass, -37.0f, 12.0f);
    TTile::DrawBottomLayer();
    const std::vector<DrawCall> alone = backend->calls;

    const std::vector<DrawCall> inside = Slice(frame, begin + 1, end);
    ASSERT_EQ(inside.size(), alone.size()) << "darkness " << darkness;
    for (std::size_t i = 0; i < alone.size(); ++i)
      EXPECT_TRUE(SameDraw(inside[i], alone[i])) << "darkness " << darkness << ", draw " << i;
    EXPECT_EQ(inside.front().kind, CallKind::Tile);
    // The train follows at once.
    ASSERT_LT(end + 1, frame.size());
    EXPECT_EQ(frame[end + 1].pictureSource, "Images/cab_1.png");
  }
}

TEST_F(StaticPartTest, TheKeyFollowsTheFadeTheTrainAndTheJourney) {
  const struct {
    int darkness, fade, next;
  } fades[] = {{0, 1, 1}, {8, 1, 9}, {9, 1, 9}, {4, -1, 3}, {0, -1, 0}, {5, 0, 5}};
  for (const auto& f : fades) {
    game.darkness = f.darkness;
    game.tunnelFade = f.fade;
    const platform::StaticKey key = StaticKeyNow();
    EXPECT_EQ(key.view.darkness, f.darkness);
    EXPECT_EQ(key.next.darkness, f.next) << f.darkness << " " << f.fade;
  }
  game.tunnelFade = 0;

  // Until the lead car's first update the camera stays where the last screen
  // left it; the key says where the train takes it.
  game.cameraX = 5000;
  game.cameraY = -70;
  const platform::StaticKey first = StaticKeyNow();
  EXPECT_EQ(first.view.cameraX, 5000);
  EXPECT_EQ(first.view.cameraY, -70);
  EXPECT_EQ(first.next.cameraX, 350 - 400);
  EXPECT_EQ(first.next.cameraY, 150 - 300);
  game.leadCar->CameraOn(game.cameraX, game.cameraY);  // what its update does
  const platform::StaticKey following = StaticKeyNow();
  EXPECT_EQ(following.view.cameraX, following.next.cameraX);
  EXPECT_EQ(following.view.cameraY, following.next.cameraY);

  // A new map, a new journey; the same one frame after frame.
  NewStaticMap();
  const std::uint32_t journey = StaticKeyNow().journey;
  EXPECT_NE(journey, 0u);
  EXPECT_EQ(StaticKeyNow().journey, journey);
  NewStaticMap();
  EXPECT_NE(StaticKeyNow().journey, journey);
  EXPECT_TRUE(StaticKeyNow().keepable);
}

// An item that may show beyond its tile's widened square shows from some
// cameras only: such a map is drawn as it comes.
TEST_F(StaticPartTest, AMapIsKeptWhileEveryItemStaysWithinReachOfItsTile) {
  const auto judged = [] {
    NewStaticMap();
    return StaticKeyNow().keepable;
  };
  EXPECT_EQ(JudgeStaticMap().items, 5u);
  EXPECT_TRUE(judged());

  // Lines light a pixel past their ends: a road of tile (0, 0) may end 198
  // units past its square, not 199.
  Segment(900, 500, 1198, 500, 1);
  EXPECT_TRUE(judged());
  Segment(900, 600, 1199, 600, 1);
  EXPECT_EQ(JudgeStaticMap().beyondReach, 1u);
  EXPECT_FALSE(judged());
  // Tile 0 takes in coordinates down to -999, its square begins at 0.
  TTile::ClearItems();
  Segment(-150, 10, -198, 10, 1);
  EXPECT_TRUE(judged());
  Segment(-150, 20, -250, 20, 1);
  EXPECT_FALSE(judged());

  // A picture turned any way stays within the circle through its farthest
  // corner from the handle.
  TTile::ClearItems();
  auto wide = std::make_shared<platform::headless::HeadlessPicture>();
  wide->width = 600;
  wide->height = 10;
  wide->handleX = 300;
  wide->handleY = 5;
  game.images[2] = wide;
  auto object = TObject::New();
  object->coord = TCoordinate::Create(880, 500, 0.0f);  // turned any way, at most 182 past tile 0's square
  object->status = 2;
  TTile::AddObjectToTile(object, 2);
  EXPECT_TRUE(judged());
  object->coord->x = 940;  // its end may reach 242 past the tile
  EXPECT_FALSE(judged());

  // Points past `coordinates` are drawn in window units, whatever the camera.
  TTile::ClearItems();
  auto cut = TPolygon::New();
  cut->polygon = {10, 10, 90, 10, 50, 90, 60, 95};
  cut->coordinates = 6;
  cut->x = 50, cut->y = 90, cut->status = 4;
  TTile::AddPolygonToTile(cut, 4);
  EXPECT_FALSE(judged());
}

// A drawing of part of the window draws the background and the tiles that
// can reach that part, in their order.
TEST_F(StaticPartTest, APartOfTheWindowDrawsTheTilesThatReachIt) {
  game.darkness = 0;
  const auto roadsDrawn = [&](const platform::StaticView& part) {
    backend->keep = true;
    backend->otherView = part;
    backend->ClearLog();
    DrawWorld();
    std::vector<float> starts;
    for (const DrawCall& c : Slice(backend->calls, backend->keptFrom, backend->keptTo))
      if (c.kind == CallKind::Line && c.state.red == 220) starts.push_back(c.x + part.cameraX);
    return starts;
  };
  // Tile (1, 0) reaches from x 800 on: a part ending at 799 leaves it out.
  EXPECT_EQ(roadsDrawn({0, 0, 0, 0, 0, 799, 100}), std::vector<float>{100.0f});
  EXPECT_EQ(roadsDrawn({0, 0, 0, 0, 0, 800, 100}), (std::vector<float>{100.0f, 1100.0f}));
  // Tile (0, 0) reaches to x 1200: a part from 1201 on leaves it out.
  EXPECT_EQ(roadsDrawn({1000, 0, 0, 201, 0, 128, 128}), std::vector<float>{1100.0f});
  EXPECT_EQ(roadsDrawn({1000, 0, 0, 200, 0, 128, 128}), (std::vector<float>{100.0f, 1100.0f}));
  // The whole window from far away draws no road at all.
  EXPECT_TRUE(roadsDrawn({5000, 5000, 0}).empty());
}

TEST_F(StaticPartTest, AKeptPartIsDrawnFromTheEntryStateAndTheFrameGoesOnAsBefore) {
  game.cameraX = 20;
  game.cameraY = 30;
  game.darkness = 0;
  platform::SetColor(10, 20, 30);
  platform::SetRotation(0.0f);
  DrawWorld();
  const std::vector<DrawCall> plain = backend->calls;
  int r, g, b;
  platform::GetColor(r, g, b);

  backend->keep = true;
  backend->otherView = {-480, 250, 0};
  backend->ClearLog();
  platform::SetColor(10, 20, 30);
  DrawWorld();
  const std::vector<DrawCall> kept = backend->calls;

  // The other view is drawn from the entry state, shifted by the camera.
  const std::vector<DrawCall> other = Slice(kept, backend->keptFrom, backend->keptTo);
  ASSERT_FALSE(other.empty());
  EXPECT_EQ(other.front().kind, CallKind::Tile);
  EXPECT_EQ(other.front().x, 480.0f);
  EXPECT_EQ(other.front().y, -250.0f);
  EXPECT_EQ(other.front().state.red, 10);
  const auto road = std::find_if(other.begin(), other.end(), [](const DrawCall& c) {
    return c.kind == CallKind::Line && c.state.red == 220;
  });
  ASSERT_NE(road, other.end());
  EXPECT_EQ(road->x, 100.0f + 480.0f);
  EXPECT_EQ(road->y, 100.0f - 250.0f);
  EXPECT_EQ(game.cameraX, 20) << "the game's own view is back";
  EXPECT_EQ(game.cameraY, 30);

  // Nothing of the frame's own static part is passed on, and the rest of the
  // frame is drawn as it is without the keeping.
  const std::size_t end = IndexOf(kept, CallKind::StaticEnd);
  ASSERT_EQ(end, backend->keptTo);
  const std::size_t plainEnd = IndexOf(plain, CallKind::StaticEnd);
  const std::vector<DrawCall> rest = Slice(kept, end, kept.size());
  const std::vector<DrawCall> plainRest = Slice(plain, plainEnd, plain.size());
  ASSERT_EQ(rest.size(), plainRest.size());
  for (std::size_t i = 0; i < rest.size(); ++i)
    EXPECT_TRUE(SameDraw(rest[i], plainRest[i])) << "draw " << i;
  int r2, g2, b2;
  platform::GetColor(r2, g2, b2);
  EXPECT_EQ(r2, r);
  EXPECT_EQ(g2, g);
  EXPECT_EQ(b2, b);
  EXPECT_EQ(platform::GetRotation(), 0.0f);
}

TEST_F(StaticPartTest, MarksAreLeftOutOfTheLogUnlessAskedFor) {
  backend->recordStaticMarks = false;
  DrawWorld();
  EXPECT_EQ(backend->calls.front().kind, CallKind::Tile);
  EXPECT_EQ(IndexOf(backend->calls, CallKind::StaticBegin), backend->calls.size());
}

}  // namespace
