// The cars of the train: placing, one car's update, node events, camera, drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "game/train/player.h"
#include "tests/unit/train_fixture.h"

using namespace train_test;
using platform::headless::CallKind;

namespace {

// Works in double, as the placement code is expected to, so that the expected positions match
// exactly once rounded to float.
double Radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

// A line of `count` nodes 100 units apart, written to a file of its own.
void LoadStraightLine(const test_support::TempDir& dir, int count, int lastCode = 0) {
  std::string text;
  for (int i = 1; i <= count; ++i) {
    // Each row is an x and y pair. The tests below find node 5 at (400, 0) and node 7 at (600, 0)
    // once loaded.
    text += std::to_string(1000 + 100 * i) + "\t5000";
    // The optional third column, a node code, goes only on the last node, and only when lastCode
    // is non-zero.
    if (i == count && lastCode != 0) text += "\t" + std::to_string(lastCode);
    text += "\n";
  }
  LoadLine(dir.Write("line.txt", text));
}

}  // namespace

TEST(TrainCar, NewCarHasItsDefaults) {
  TPlayer car;
  EXPECT_EQ(car.coord, nullptr);
  // These defaults match the fixture's numbering: counting toward kYellow (6) from kStart (5).
  EXPECT_EQ(car.nodeCounter, 6);
  EXPECT_EQ(car.initialNode, 5);
  EXPECT_EQ(car.trainImg, 0);
  EXPECT_EQ(car.speed, 0.0f);
  EXPECT_EQ(car.acceleration, 0.0f);
  EXPECT_EQ(car.oldDist, 0.0f);
  EXPECT_EQ(car.overshoot, 0);
  EXPECT_EQ(car.oldNode, nullptr);
  EXPECT_EQ(car.nextNode, nullptr);
  EXPECT_EQ(car.overshootNode, nullptr);
}

TEST(TrainPlacing, LeadCarOnTheStartNodeAndFiveCarsBehindIt) {
  TrainOnFixtureLine();
  const TPlayer& lead = *game.leadCar;
  const auto start = TNode::GetNode(kStart);
  const auto next = TNode::GetNode(kYellow);
  ASSERT_EQ(start->coord->angle, 26.0f);  // toward (500, 50): 26.57 degrees, truncated

  EXPECT_EQ(lead.coord->x, 400.0f);
  EXPECT_EQ(lead.coord->y, 0.0f);
  EXPECT_EQ(lead.coord->angle, 26.0f);
  // The lead car's coordinate must be its own object, or moving the car would move node 5.
  EXPECT_NE(lead.coord, start->coord);  // a copy, not the node's own point
  EXPECT_EQ(lead.oldNode, start);
  EXPECT_EQ(lead.nextNode, next);
  EXPECT_EQ(lead.nodeCounter, 6);
  // The next station is the name of the first stop point ahead, node 7.
  EXPECT_EQ(game.nextStation, "Alder");

  const double h = Radians(26.0);
  // Car k stands 24*k units behind the lead along the reverse heading. For k = 1, cos 26° is
  // 0.8988, giving x ≈ 378.43 and y ≈ -10.52.
  for (int k = 1; k <= 5; ++k) {
    const TPlayer& car = *game.cars[k - 1];
    // Sine, cosine and product in double, rounded to float before the subtraction.
    EXPECT_EQ(car.coord->x, 400.0f - static_cast<float>(std::cos(h) * (24.0 * k))) << k;
    EXPECT_EQ(car.coord->y, 0.0f - static_cast<float>(std::sin(h) * (24.0 * k))) << k;
    EXPECT_NEAR(distance(car.coord->x, 400.0f, car.coord->y, 0.0f), 24.0f * k, 1e-4f);
    EXPECT_EQ(car.coord->angle, 26.0f);
    EXPECT_EQ(car.oldNode, start);
    EXPECT_EQ(car.nextNode, next);
    EXPECT_EQ(car.nodeCounter, 6);
  }
}

// With fewer nodes than the start node's index the train cannot be placed:
// nothing is placed, and updating or drawing the unplaced cars is harmless.
TEST(TrainPlacing, LineWithoutAStartNodeIsRefused) {
  // Every count here is below 5, so no node 5 exists to start from.
  for (int count : {0, 1, 4}) {
    SCOPED_TRACE(count);
    auto& backend = test_support::FreshGame();
    test_support::TempDir dir;
    LoadStraightLine(dir, count);
    NewTrain();
    // A sentinel value, so the test can show that a refused placement leaves the station name as
    // it was.
    game.nextStation = "unchanged";
    EXPECT_FALSE(TPlayer::AssignInitialNodes());
    EXPECT_EQ(game.nextStation, "unchanged");
    for (const TPlayer* car : {game.leadCar.get(), game.cars[0].get(), game.cars[4].get()}) {
      EXPECT_EQ(car->oldNode, nullptr);
      EXPECT_EQ(car->nextNode, nullptr);
      EXPECT_EQ(car->coord->x, 0.0f);
      EXPECT_EQ(car->coord->y, 0.0f);
    }
    // ENTER is released on every seventh tick, so both pressed and released ticks run over the
    // unplaced train.
    for (int i = 0; i < 50; ++i) Tick(backend, i % 7 != 0);
    game.leadCar->Draw();
    TPlayer::DrawCars();
    EXPECT_EQ(game.leadCar->coord->x, 0.0f);
  }

  test_support::FreshGame();
  test_support::TempDir dir;
  LoadStraightLine(dir, 8);
  // Eight nodes are enough, but placement is still refused while the cars do not exist.
  EXPECT_FALSE(TPlayer::AssignInitialNodes());  // no cars made yet
  NewTrain();
  // With one trailing car missing, placement is refused outright: even the lead car, which exists,
  // is left unplaced.
  game.cars[3].reset();
  EXPECT_FALSE(TPlayer::AssignInitialNodes());
  EXPECT_EQ(game.leadCar->oldNode, nullptr);
}

TEST(TrainPlacing, FiveNodesPlaceATrainThatNeverMoves) {
  auto& backend = test_support::FreshGame();
  test_support::TempDir dir;
  LoadStraightLine(dir, 5);
  NewTrain();
  ASSERT_TRUE(TPlayer::AssignInitialNodes());
  EXPECT_EQ(game.leadCar->oldNode, TNode::GetNode(5));
  // Node 5 is the last node, so the lead car has no next node to move toward.
  EXPECT_EQ(game.leadCar->nextNode, nullptr);
  game.cameraX = 11;
  // Three seconds of held ENTER raise the speed, but with no next node nothing moves and the
  // camera keeps its value. The first car sits 24 units behind at x = 376.
  for (int i = 0; i < 300; ++i) Tick(backend, true);
  EXPECT_GT(game.leadCar->speed, 0.0f);
  EXPECT_EQ(game.leadCar->coord->x, 400.0f);
  EXPECT_EQ(game.cars[0]->coord->x, 376.0f);
  EXPECT_EQ(game.cameraX, 11);
}

TEST(TrainUpdate, SpeedDecaysRestsAtZeroAndIsCapped) {
  // Each update decays the speed by 0.0001, clamps it at 0 and caps it at 0.67. The car then moves
  // by the resulting speed.
  struct Case {
    float entry;
    float speed;  // after the update
  } cases[] = {
      {0.00005f, 0.0f},              // below the decay: clamped, not negative
      {0.0001f, 0.0f},               // the decay itself gives 0
      {-0.0003f, 0.0f},              // a brake step below zero
      {0.5f, 0.5f - 0.0001f},        // moves by the rest
      {0.7f, 0.67f},                 // cut before the move, and stored
      {0.6701f, 0.6701f - 0.0001f},  // just under the cap after the decay
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    TrainOnFixtureLine();
    TPlayer& car = *game.cars[0];
    // Node 14 stands at (2400, 100), so from (0, 100) the heading is exactly +x. The new x
    // therefore equals the stored speed.
    car.coord->x = 0.0f;  // heading straight along +x for node 14
    car.coord->y = 100.0f;
    car.nextNode = TNode::GetNode(kLastNode);
    car.speed = c.entry;
    car.Update();
    EXPECT_EQ(car.speed, c.speed);
    EXPECT_EQ(car.coord->x, c.speed);
    EXPECT_EQ(car.coord->y, 100.0f);
  }
}

TEST(TrainUpdate, ArrivalByDistanceOrByPassingTheNode) {
  // A car arrives when it is less than 1 unit from its next node. It also arrives when its
  // distance has grown since a non-zero distance recorded on the last update.
  struct Case {
    const char* what;
    float x;  // node 6 stands at (500, 50)
    float speed;
    float oldDist;
    bool arrives;
    float xAfter;
  } cases[] = {
      {"0.9 short at rest", 499.1f, 0.0f, 0.0f, true, 499.1f},
      {"1.0 short at rest", 499.0f, 0.0f, 0.0f, false, 499.0f},
      {"farther than last tick", 503.0f, 0.0f, 2.0f, true, 503.0f},
      {"nearer than last tick", 503.0f, 0.0f, 4.0f, false, 503.0f},
      {"farther, but no last distance", 503.0f, 0.0f, 0.0f, false, 503.0f},
      {"moving, not put onto the node", 499.5f, 0.3f, 0.7f, true, 499.5f + (0.3f - 0.0001f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TrainOnFixtureLine();
    TPlayer& car = *game.cars[0];
    car.coord->x = c.x;
    car.coord->y = 50.0f;
    car.speed = c.speed;
    car.oldDist = c.oldDist;
    car.Update();
    // The car and node 6 share y = 50, so the distance is just the x gap: 503 gives 3, which is
    // more than 2 but less than 4.
    const float d = std::fabs(c.x - 500.0f);
    EXPECT_EQ(car.coord->x, c.xAfter);
    EXPECT_EQ(car.coord->y, 50.0f);
    if (c.arrives) {
      EXPECT_EQ(car.oldNode, TNode::GetNode(kYellow));
      EXPECT_EQ(car.nextNode, TNode::GetNode(kAlder));
      EXPECT_EQ(car.nodeCounter, 7);
      // 50 up over 400 across is 7.1 degrees, stored truncated as 7.
      EXPECT_EQ(car.coord->angle, 7.0f);  // node 6's heading toward (900, 100)
      EXPECT_EQ(car.oldDist, 0.0f);
    } else {
      EXPECT_EQ(car.nextNode, TNode::GetNode(kYellow));
      EXPECT_EQ(car.nodeCounter, 6);
      EXPECT_EQ(car.coord->angle, 26.0f);
      EXPECT_EQ(car.oldDist, d);
    }
  }
}

TEST(TrainUpdate, PastTheLastNodeTheCarStaysAndTheCameraHolds) {
  auto& backend = TrainOnFixtureLine();
  TPlayer& lead = *game.leadCar;
  lead.coord->x = 2399.5f;
  lead.coord->y = 100.0f;
  lead.nodeCounter = kLastNode;
  lead.nextNode = TNode::GetNode(kLastNode);
  lead.speed = 0.3f;
  // The lead car is 0.5 from node 14 and arrives. With no node after it, the count still rises to
  // 15.
  Tick(backend, false);
  EXPECT_EQ(lead.nextNode, nullptr);
  EXPECT_EQ(lead.nodeCounter, kLastNode + 1);
  EXPECT_EQ(lead.oldDist, 0.0f);

  lead.oldDist = 7.0f;
  game.cameraX = 123;
  game.cameraY = 456;
  const float x = lead.coord->x;
  lead.speed = 0.8f;
  // With no next node the lead car neither moves nor records a distance, and the camera is left
  // alone. The speed still decays and is capped.
  Tick(backend, false);
  EXPECT_EQ(lead.coord->x, x);
  EXPECT_EQ(lead.oldDist, 7.0f);
  EXPECT_EQ(game.cameraX, 123);
  EXPECT_EQ(game.cameraY, 456);
  EXPECT_EQ(lead.speed, 0.67f);  // still decayed and capped
}

TEST(TrainCamera, FollowsTheLeadCarTruncatedTowardZero) {
  // The camera is the lead car's position minus (400, 300), truncated toward zero. For example,
  // 1234.99 gives 834, and 0.5 - 300 = -299.5 gives -299.
  struct Case {
    float x, y;
    int cameraX, cameraY;
  } cases[] = {
      {400.9f, 300.0f, 0, 0},
      {399.5f, 299.2f, 0, 0},  // -0.5 and -0.8 give 0, not -1
      {398.0f, 1000.7f, -2, 700},
      {1234.99f, 0.5f, 834, -299},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    TrainOnFixtureLine();
    TPlayer& lead = *game.leadCar;
    lead.coord->x = c.x;
    lead.coord->y = c.y;
    lead.nextNode = TNode::GetNode(kLastNode);  // far away; the car is at rest
    lead.Update();
    EXPECT_EQ(game.cameraX, c.cameraX);
    EXPECT_EQ(game.cameraY, c.cameraY);
  }
}

TEST(TrainNodeEvents, FiredByTheLeadCarOnArrival) {
  struct Case {
    int code;
    int trainState, tunnelFade, overshoot;
  } cases[] = {
      {kPlainNode, 4, 0, 0},      {kYellowSignal, 1, 0, 0}, {kStopPoint, 4, 0, 1},
      {kServedStop, 4, 0, 0},     {kTunnelEntrance, 4, 1, 0}, {kTunnelExit, 4, -1, 0},
      {kEndOfLine, 4, 0, 0},      {kOvershotStop, 4, 0, 0},   {9, 4, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    TrainOnFixtureLine();
    // Each case gives node 8 one code and lets a trailing car and then the lead car reach it.
    TNode& node = Node(8);  // (1000, 100), node 9 follows it
    node.special = c.code;
    game.trainState = 4;
    // The trailing car goes first, so any event it fired would show before the lead car's turn
    // resets nothing.
    for (TPlayer* car : {game.cars[2].get(), game.leadCar.get()}) {
      car->coord->x = 999.5f;
      car->coord->y = 100.0f;
      car->nodeCounter = 8;
      car->nextNode = TNode::GetNode(8);
      car->speed = 0.3f;  // moving: a stop point just ahead is no stop
      car->Update();
      ASSERT_EQ(car->oldNode, TNode::GetNode(8));
      if (car != game.leadCar.get()) {  // a trailing car fires nothing
        EXPECT_EQ(game.trainState, 4);
        EXPECT_EQ(game.tunnelFade, 0);
      }
    }
    const TPlayer& lead = *game.leadCar;
    // Only a yellow signal changes trainState (to 1). Tunnel codes set the fade to 1 or -1. Only a
    // stop point passed while moving records an overshoot, and unknown code 9 does nothing.
    EXPECT_EQ(game.trainState, c.trainState);
    EXPECT_EQ(game.tunnelFade, c.tunnelFade);
    EXPECT_EQ(lead.overshoot, c.overshoot);
    EXPECT_EQ(lead.overshootNode, c.overshoot ? TNode::GetNode(8) : nullptr);
  }
}

TEST(TrainNodeEvents, ReachingTheLastNodeFiresNothing) {
  test_support::FreshGame();
  test_support::TempDir dir;
  // The last node carries a yellow-signal code, yet reaching it must leave trainState at 0.
  LoadStraightLine(dir, 7, kYellowSignal);
  NewTrain();
  ASSERT_TRUE(TPlayer::AssignInitialNodes());
  TPlayer& lead = *game.leadCar;
  lead.coord->x = 599.5f;  // node 7 stands at (600, 0)
  lead.nodeCounter = 7;
  lead.nextNode = TNode::GetNode(7);
  lead.Update();
  EXPECT_EQ(lead.oldNode, TNode::GetNode(7));
  EXPECT_EQ(lead.nextNode, nullptr);
  EXPECT_EQ(game.trainState, 0);
}

TEST(TrainRun, SixCarsRunAtOneSpeedAndKeepTheirSpacing) {
  auto& backend = TrainOnFixtureLine();
  // 4500 ticks of 10 ms with ENTER held: 45 seconds, enough to reach the 0.67 cap.
  for (int i = 0; i < 4500; ++i) Tick(backend, true);
  const TPlayer& lead = *game.leadCar;
  ASSERT_GT(lead.nodeCounter, kAlder + 1);  // past the bends of the line
  EXPECT_EQ(lead.speed, 0.67f);
  const TPlayer* ahead = &lead;
  for (const auto& car : game.cars) {
    EXPECT_EQ(car->speed, lead.speed);
    EXPECT_EQ(car->acceleration, 0.0f);
    // Each car is measured against the car ahead of it. The spacing may drift by up to 0.7 around
    // bends but stays near 24.
    EXPECT_NEAR(distance(car->coord->x, ahead->coord->x, car->coord->y, ahead->coord->y), 24.0f,
                0.7f);
    ahead = car.get();
  }
  // The lead car's x is past 400 here, so truncation matches the camera offset in the update.
  EXPECT_EQ(game.cameraX, static_cast<int>(lead.coord->x - 400.0f));
}

namespace {

// Headless pictures carry a source name, so that recorded draw calls can be told apart.
std::shared_ptr<platform::Picture> Picture(const char* source) {
  auto picture = std::make_shared<platform::headless::HeadlessPicture>();
  picture->source = source;
  return picture;
}

}  // namespace

TEST(TrainDraw, GreyByDarknessWithTheHeadlightOnTheLeadCarInTheDark) {
  for (int darkness : {0, 1, 9}) {
    SCOPED_TRACE(darkness);
    auto& backend = TrainOnFixtureLine();
    game.cabImages = {Picture("cab_1"), Picture("cab_2")};
    game.headlight = Picture("headlight");
    game.darkness = darkness;
    game.cameraX = 10;
    game.cameraY = -300;
    // Darkness 0, 1 and 9 give greys of 245, 225 and 65.
    const int grey = 245 - 20 * darkness;

    game.leadCar->Draw();
    game.cars[2]->Draw();
    const auto pictures = backend.Calls(CallKind::Picture);
    // The headlight is drawn only in the dark, for the lead car.
    ASSERT_EQ(pictures.size(), darkness > 0 ? 3u : 2u);

    const double h = Radians(26.0);
    // The cab picture is drawn 25 units behind the car along its heading. The screen position is
    // the world position minus the camera: (400 - 10, 0 + 300).
    const float backX = static_cast<float>(25.0 * std::cos(h));
    const float backY = static_cast<float>(25.0 * std::sin(h));
    const auto& cab = pictures[0];
    EXPECT_EQ(cab.pictureSource, "cab_1");
    EXPECT_EQ(cab.state.rotation, 26.0f);
    EXPECT_EQ(cab.state.red, grey);
    EXPECT_EQ(cab.state.blue, grey);
    EXPECT_EQ(cab.x, 390.0f - backX);
    EXPECT_EQ(cab.y, 300.0f - backY);
    if (darkness > 0) {
      const auto& light = pictures[1];
      EXPECT_EQ(light.pictureSource, "headlight");
      EXPECT_EQ(light.state.red, 255);
      EXPECT_EQ(light.state.rotation, 26.0f);
      EXPECT_EQ(light.x, 390.0f);
      EXPECT_EQ(light.y, 300.0f);
    }
    const auto& third = pictures.back();  // car 3 uses the second picture
    EXPECT_EQ(third.pictureSource, "cab_2");
    EXPECT_EQ(third.state.red, grey);
    // Drawing leaves the rotation reset to 0 but the colour still set to the grey.
    EXPECT_EQ(platform::GetRotation(), 0.0f);
    int red, green, blue;
    platform::GetColor(red, green, blue);
    EXPECT_EQ(red, grey);
    EXPECT_TRUE(backend.Calls(CallKind::Text).empty());
  }
}

TEST(TrainDraw, DebugTextsOnlyInDebugMode) {
  auto& backend = TrainOnFixtureLine();
  game.trainState = 5;
  game.enterHeld = 0;
  game.cameraX = 100;
  game.cameraY = -300;
  game.debugMode = 1;
  game.cars[1]->Draw();
  auto texts = backend.Calls(CallKind::Text);
  ASSERT_EQ(texts.size(), 2u);
  // The state text joins trainState and enterHeld and is drawn at a fixed screen spot.
  EXPECT_EQ(texts[0].text, "Trainstate:5 0");
  EXPECT_EQ(texts[0].x, 620.0f);
  EXPECT_EQ(texts[0].y, 560.0f);
  // The count is placed at the lead car's next node minus the camera: (500 - 100, 50 + 300).
  EXPECT_EQ(texts[1].text, "6");  // the lead car's count, at its next node (500, 50)
  EXPECT_EQ(texts[1].x, 400.0f);
  EXPECT_EQ(texts[1].y, 350.0f);
  EXPECT_EQ(texts[1].state.rotation, 0.0f);

  backend.ClearLog();
  // Without a next node, the count text is skipped and only the state line remains.
  game.leadCar->nextNode = nullptr;
  game.leadCar->Draw();
  EXPECT_EQ(backend.Calls(CallKind::Text).size(), 1u);

  backend.ClearLog();
  // Only debug mode 1 draws text, so mode 2 draws none from either call.
  game.debugMode = 2;
  game.leadCar->Draw();
  TPlayer::DrawCars();
  EXPECT_TRUE(backend.Calls(CallKind::Text).empty());
}
