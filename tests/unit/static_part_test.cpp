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

  // The key once the map has been judged (a small map takes one frame).
  static platform::StaticKey JudgedKey() {
    StaticKeyNow();
    return StaticKeyNow();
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

TEST_F(StaticPartTest, TheKeyFollowsTheFadeTheJourneyAndTheMap) {
  const struct {
    int darkness, fade, next;
  } fades[] = {{0, 1, 1}, {8, 1, 9}, {9, 1, 9}, {4, -1, 3}, {0, -1, 0}, {5, 0, 5}};
  for (const auto& f : fades) {
    game.darkness = f.darkness;
    game.tunnelFade = f.fade;
    EXPECT_EQ(StaticKeyNow().nextDarkness, f.next) << f.darkness << " " << f.fade;
  }
  game.tunnelFade = 0;

  const platform::StaticKey first = JudgedKey();
  EXPECT_TRUE(first.keepable);
  ASSERT_NE(first.cameraBound, nullptr);
  EXPECT_TRUE(first.cameraBound->empty());
  EXPECT_EQ(JudgedKey().journey, first.journey) << "the same journey, frame after frame";
  NewTrain();  // what every new journey does first
  const platform::StaticKey second = StaticKeyNow();
  EXPECT_NE(second.journey, first.journey);

  // A road running 198 units past its tile (0, 0) shows whenever it is on the
  // screen; one running 201 units past shows its last units only from the
  // cameras that see tile (0, 0).
  Segment(900, 500, 1198, 500, 1);
  NewTrain();
  EXPECT_TRUE(JudgedKey().cameraBound->empty());
  Segment(900, 600, 1201, 600, 1);
  NewTrain();
  const platform::StaticKey bound = JudgedKey();
  EXPECT_TRUE(bound.keepable);
  ASSERT_EQ(bound.cameraBound->size(), 1u);
  const platform::CameraBoundSpot& spot = bound.cameraBound->front();
  EXPECT_EQ(spot.left, 1200.0f);  // the part beyond the widened square, with a line's spread
  EXPECT_EQ(spot.right, 1203.0f);
  EXPECT_EQ(spot.top, 598.0f);
  EXPECT_EQ(spot.bottom, 602.0f);
  // The cameras TTile::IsVisible passes tile (0, 0) for.
  EXPECT_EQ(spot.fromLeft, -1000);
  EXPECT_EQ(spot.fromRight, 1200);
  EXPECT_EQ(spot.fromTop, -800);
  EXPECT_EQ(spot.fromBottom, 1200);
  auto tile = TTile::ReturnActiveTile(0, 0);
  ASSERT_NE(tile, nullptr);
  for (const auto& [x, y] : {std::pair{-1000, -800}, {1200, 1200}, {-1001, 0}, {0, 1201}}) {
    game.cameraX = x;
    game.cameraY = y;
    const bool from = x >= spot.fromLeft && x <= spot.fromRight && y >= spot.fromTop && y <= spot.fromBottom;
    EXPECT_EQ(tile->IsVisible(), from) << x << ", " << y;
  }
}

TEST_F(StaticPartTest, PicturesAndCutOutlinesAreJudgedByWhatTheyCanCover) {
  TTile::ClearItems();
  auto wide = std::make_shared<platform::headless::HeadlessPicture>();
  wide->width = 600;
  wide->height = 10;
  wide->handleX = 300;
  wide->handleY = 5;
  game.images[2] = wide;
  auto object = TObject::New();
  object->coord = TCoordinate::Create(880, 500, 0.0f);  // turned any way, within 181 of tile 0
  object->status = 2;
  TTile::AddObjectToTile(object, 2);
  NewTrain();
  EXPECT_TRUE(JudgedKey().cameraBound->empty());
  object->coord->x = 940;  // its end reaches 240 past the tile
  NewTrain();
  const platform::StaticKey bound = JudgedKey();
  ASSERT_EQ(bound.cameraBound->size(), 1u);
  EXPECT_NEAR(bound.cameraBound->front().right, 940.0f + std::hypot(300.0f, 5.0f) + 1.0f, 0.01f);

  TTile::ClearItems();
  auto cut = TPolygon::New();
  cut->polygon = {10, 10, 90, 10, 50, 90, 60, 95};
  cut->coordinates = 6;  // the last point is drawn where it stands in window units
  cut->x = 50, cut->y = 90, cut->status = 4;
  TTile::AddPolygonToTile(cut, 4);
  NewTrain();
  EXPECT_FALSE(JudgedKey().keepable);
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
