// Driving with one key: the drive step by state, the stop checks, scoring.
#include <gtest/gtest.h>

#include "game/train/driving.h"
#include "tests/unit/train_fixture.h"

using namespace train_test;

namespace {

enum class Step { None, Accelerate, Brake };

// The speed a car has after one drive step from speed 0.3 and factor 0.5.
float SpeedAfter(Step step) {
  switch (step) {
    case Step::Accelerate:
      return 0.3f + (0.5f + 0.00033f) * 0.00033f;
    case Step::Brake:
      return 0.3f + (0.5f - 0.0005f) * -0.0005f;
    default:
      return 0.3f;
  }
}

// The lead car at rest or moving at (x, 100) between nodes 6 and 8 of the line.
TPlayer& LeadAt(float x, float speed, int nextNode) {
  TPlayer& lead = *game.leadCar;
  lead.coord->x = x;
  lead.coord->y = 100.0f;
  lead.speed = speed;
  lead.nodeCounter = nextNode;
  lead.nextNode = TNode::GetNode(nextNode);
  lead.oldNode = TNode::GetNode(nextNode - 1);
  return lead;
}

// The lead car run on past the Alder stop point, watched for an overshoot.
TPlayer& LeadPastAlder(float x, float speed) {
  TPlayer& lead = LeadAt(x, speed, kAlder + 1);
  lead.overshoot = 1;
  lead.overshootNode = TNode::GetNode(kAlder);
  return lead;
}

}  // namespace

TEST(DriveStep, WhatEnterDoesInEachState) {
  struct Case {
    int state, enterHeld;
    std::int32_t now;  // doorTimer is 1000
    int stateAfter, enterHeldAfter;
    std::int32_t doorTimerAfter;
    Step step;
  } cases[] = {
      {0, 0, 9000, 0, 1, 1000, Step::Accelerate},
      {1, 1, 9000, 1, 1, 1000, Step::Accelerate},  // held on since accelerating
      {1, 0, 9000, 1, 0, 1000, Step::Brake},
      {2, 0, 4000, 2, 0, 1000, Step::None},  // not later than doorTimer + 3000
      {2, 0, 4001, 3, 0, 4001, Step::None},
      {3, 1, 4000, 3, 1, 1000, Step::None},
      {3, 1, 4001, 0, 1, 1000, Step::None},  // closed; no speed step yet
      {4, 1, 9000, 4, 1, 1000, Step::None},  // ENTER not let go since accelerating
      {4, 0, 9000, 2, 0, 9000, Step::None},
      {5, 0, 9000, 1, 1, 1000, Step::Accelerate},
      {6, 0, 9000, 6, 0, 1000, Step::None},
      {-1, 0, 9000, -1, 0, 1000, Step::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "state " << c.state << " enterHeld " << c.enterHeld
                                    << " at " << c.now);
    auto& backend = TrainOnFixtureLine();
    backend.now = c.now;
    game.trainState = c.state;
    game.enterHeld = c.enterHeld;
    game.doorTimer = 1000;
    game.leadCar->acceleration = 0.5f;
    game.leadCar->speed = 0.3f;
    for (auto& car : game.cars) car->speed = 0.3f;
    DriveStep();
    EXPECT_EQ(game.trainState, c.stateAfter);
    EXPECT_EQ(game.enterHeld, c.enterHeldAfter);
    EXPECT_EQ(game.doorTimer, c.doorTimerAfter);
    EXPECT_EQ(game.leadCar->speed, SpeedAfter(c.step));
    EXPECT_EQ(game.cars[4]->speed, SpeedAfter(c.step));
  }
}

TEST(DriveStep, AccelerateAndBrakeStepsGoThroughTheLeadCarsFactor) {
  struct Case {
    float step, factor;
    float factorAfter, speedStep;
  } cases[] = {
      {0.00033f, 0.0f, 0.5f, 0.000165f},    // from rest: half a step
      {0.00033f, 0.09f, 0.5f, 0.000165f},   // below 0.1 after the step
      {0.00033f, 0.5f, 0.5f + 0.00033f, (0.5f + 0.00033f) * 0.00033f},
      {0.00033f, 0.9997f, 1.0f, 0.00033f},  // above 1 after the step
      {0.00033f, 1.0f, 1.0f, 0.00033f},
      {-0.0005f, 0.0f, 0.5f, -0.00025f},
      {-0.0005f, 0.1004f, 0.5f, -0.00025f},
      {-0.0005f, 0.8f, 0.8f - 0.0005f, (0.8f - 0.0005f) * -0.0005f},
      {-0.0005f, 1.01f, 1.0f, -0.0005f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.step << " from " << c.factor);
    TrainOnFixtureLine();
    game.leadCar->acceleration = c.factor;
    game.leadCar->speed = 0.2f;
    for (auto& car : game.cars) car->speed = 0.2f;
    TPlayer::UpdateSpeed(c.step);
    EXPECT_EQ(game.leadCar->acceleration, c.factorAfter);
    EXPECT_EQ(game.leadCar->speed, 0.2f + c.speedStep);
    for (auto& car : game.cars) {
      EXPECT_EQ(car->speed, 0.2f + c.speedStep);
      EXPECT_EQ(car->acceleration, 0.0f);
    }
  }
}

TEST(StopChecks, DrivingStateChangesOfTheLeadCar) {
  struct Case {
    const char* what;
    float x, speed;
    int oldCode, enterHeld, state;
    int stateAfter;
  } cases[] = {
      {"at rest in brake mode", 700.0f, 0.0f, 0, 0, 1, 5},
      {"at rest in accelerate mode", 700.0f, 0.0f, 0, 0, 0, 0},
      {"past a stop point, ENTER up", 700.0f, 0.3f, kStopPoint, 0, 0, 1},
      {"past a stop point, whatever the state", 700.0f, 0.3f, kStopPoint, 0, 4, 1},
      {"past a stop point, ENTER held", 700.0f, 0.3f, kStopPoint, 1, 0, 0},
      {"past a served stop", 700.0f, 0.3f, kServedStop, 0, 0, 0},
      {"at rest past a stop point", 700.0f, 0.0f, kStopPoint, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TrainOnFixtureLine();
    TPlayer& lead = LeadAt(c.x, c.speed, kAlder);
    lead.oldNode->special = c.oldCode;
    game.enterHeld = c.enterHeld;
    game.trainState = c.state;
    lead.Update();
    EXPECT_EQ(game.trainState, c.stateAfter);
    EXPECT_EQ(game.score, 0);
  }
}

TEST(StopChecks, PointsAndTextsOfBothKindsOfStop) {
  struct Case {
    float d;
    int undershootPoints, overshootPoints;
    const char* undershootText;
    const char* overshootText;
  } cases[] = {
      {0.6f, 50, 50, "PERFECT STOP! 50 points!", "PERFECT STOP! 50 points!"},
      {1.5f, 50, 50, "1m undershoot,  50 points!", "1m overshoot, 50 points!"},
      {2.9f, 50, 50, "2m undershoot,  50 points!", "2m overshoot, 50 points!"},
      {3.2f, 47, 15, "3m undershoot,  47 points!", "3m overshoot, 15 points!"},
      {10.5f, 40, 13, "10m undershoot,  40 points!", "10m overshoot, 13 points!"},
      {11.2f, 19, 13, "11m undershoot,  19 points!", "11m overshoot, 13 points!"},
      {12.7f, 19, 12, "12m undershoot,  19 points!", "12m overshoot, 12 points!"},
      {25.5f, 12, 8, "25m undershoot,  12 points!", "25m overshoot, 8 points!"},
      {30.5f, 10, 6, "30m undershoot,  10 points!", "30m overshoot, 6 points!"},
      {48.5f, 1, 0, "48m undershoot,  1 points!", "48m overshoot, 0 points!"},
      {49.9f, 0, 0, "49m undershoot,  0 points!", "49m overshoot, 0 points!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.d);
    for (bool past : {false, true}) {
      TrainOnFixtureLine();  // accelerate mode: a stop is scored in any mode
      game.score = 7;
      game.overshootMessage = "an older penalty";
      TPlayer& lead = past ? LeadPastAlder(900.0f + c.d, 0.0f) : LeadAt(900.0f - c.d, 0.0f, kAlder);
      lead.Update();
      EXPECT_EQ(game.trainState, 4);
      EXPECT_EQ(Node(kAlder).special, kServedStop);
      EXPECT_EQ(game.score, 7 + (past ? c.overshootPoints : c.undershootPoints));
      EXPECT_EQ(game.stopMessage, past ? c.overshootText : c.undershootText);
      EXPECT_EQ(game.overshootMessage, "");
      EXPECT_EQ(game.nextStation, "Birch");
      EXPECT_EQ(lead.overshoot, 0);
    }
  }
}

TEST(StopChecks, NoStopFromFiftyUnitsShortOrOutsideTheWatch) {
  auto& backend = TrainOnFixtureLine();
  game.trainState = 1;
  TPlayer& lead = LeadAt(850.0f, 0.0f, kAlder);
  Tick(backend, false);
  EXPECT_EQ(game.trainState, 5);
  EXPECT_EQ(Node(kAlder).special, kStopPoint);
  Tick(backend, true);  // ENTER at rest in brake mode accelerates again
  EXPECT_EQ(game.trainState, 1);
  EXPECT_EQ(game.enterHeld, 1);
  EXPECT_GT(lead.speed, 0.0f);

  // At rest 20 units past the stop point but beyond the node after it: the
  // watch goes on, neither scored nor penalised.
  TrainOnFixtureLine();
  TPlayer& beyond = LeadPastAlder(920.0f, 0.0f);
  beyond.oldNode = TNode::GetNode(kAlder + 1);
  beyond.nextNode = TNode::GetNode(kAlder + 2);
  beyond.Update();
  EXPECT_EQ(beyond.overshoot, 1);
  EXPECT_EQ(game.score, 0);
  EXPECT_EQ(game.trainState, 0);
  EXPECT_EQ(Node(kAlder).special, kStopPoint);
}

TEST(StopChecks, RunningOnMoreThan25UnitsPastTheStopPointCosts100) {
  auto& backend = TrainOnFixtureLine();
  game.score = 30;
  game.nextStation = "Alder";
  TPlayer& lead = LeadPastAlder(925.0f, 0.3f);
  Tick(backend, false);  // exactly 25 past: no penalty yet; ENTER up switches to brake mode
  EXPECT_EQ(game.trainState, 1);
  EXPECT_EQ(lead.overshoot, 1);
  EXPECT_EQ(game.score, 30);

  Tick(backend, true);  // braking does not save it
  EXPECT_EQ(lead.overshoot, 0);
  EXPECT_EQ(game.score, -70);
  EXPECT_EQ(Node(kAlder).special, kOvershotStop);
  EXPECT_EQ(game.trainState, 0);
  EXPECT_EQ(game.overshootMessage, "Alder station overshot, -100 points");
  EXPECT_EQ(game.nextStation, "Birch");

  for (int i = 0; i < 200; ++i) Tick(backend, false);  // once only
  EXPECT_EQ(game.score, -70);
}

TEST(StopChecks, ComingToRestJustOver25UnitsPastIsScoredWithoutPenalty) {
  auto& backend = TrainOnFixtureLine();
  TPlayer& lead = LeadPastAlder(925.0f, 0.0002f);
  Tick(backend, false);  // found 25 past, then creeps on
  ASSERT_GT(lead.coord->x, 925.0f);
  EXPECT_EQ(lead.overshoot, 1);
  Tick(backend, false);  // at rest just over 25 past
  EXPECT_EQ(game.trainState, 4);
  EXPECT_EQ(game.score, 8);
  EXPECT_EQ(game.stopMessage, "25m overshoot, 8 points!");
  for (int i = 0; i < 100; ++i) Tick(backend, false);
  EXPECT_EQ(game.score, 8);
  EXPECT_EQ(game.overshootMessage, "");
}

TEST(StopChecks, TheEndOfTheLineShowsTheTitleFromTheNextTick) {
  auto& backend = TrainOnFixtureLine();
  game.score = 12;
  game.trainState = 0;
  TPlayer& lead = LeadAt(2299.5f, 0.3f, kEndNode);
  lead.nextNode = TNode::GetNode(kEndNode);
  Tick(backend, true);
  EXPECT_EQ(lead.oldNode, TNode::GetNode(kEndNode));
  EXPECT_EQ(game.showTitle, 0);

  const float carX = game.cars[0]->coord->x;
  game.tunnelFade = 1;
  game.fadeStepTime = 0;
  game.nextSound1 = 0;
  Tick(backend, true);
  EXPECT_EQ(game.showTitle, 1);
  // The rest of the tick still runs, and nothing else changes.
  EXPECT_NE(game.cars[0]->coord->x, carX);
  EXPECT_EQ(game.fadeStepTime, backend.now);
  EXPECT_EQ(game.nextSound1, backend.now + 1000);
  EXPECT_EQ(game.trainState, 0);
  EXPECT_EQ(game.score, 12);
}

TEST(DrivingTick, TheInputStep) {
  auto* backend = &TrainOnFixtureLine();
  EXPECT_TRUE(test_support::EndsProgram([&] { Tick(*backend, false, true); }));

  backend = &TrainOnFixtureLine();
  game.enterHeld = 0;
  Tick(*backend, true, true);  // ENTER drives; ESC is not looked at
  EXPECT_EQ(game.enterHeld, 1);
  EXPECT_GT(game.leadCar->speed, 0.0f);

  Tick(*backend, false);
  EXPECT_EQ(game.enterHeld, 0);
}

// ENTER held on from accelerating keeps accelerating after a yellow signal
// and does not open the doors; one tick with ENTER up changes both.
TEST(DrivingTick, EnterMustBeLetGoBeforeItBrakesOrOpensTheDoors) {
  auto* backend = &TrainOnFixtureLine();
  TPlayer& lead = *game.leadCar;
  lead.speed = 0.3f;
  lead.acceleration = 0.5f;
  Tick(*backend, true);
  game.trainState = 1;  // a yellow signal
  float speed = lead.speed;
  Tick(*backend, true);
  EXPECT_GT(lead.speed, speed);
  Tick(*backend, false);
  speed = lead.speed;
  Tick(*backend, true);
  EXPECT_LT(lead.speed, speed - 0.0001f);
  EXPECT_EQ(game.trainState, 1);

  backend = &TrainOnFixtureLine();
  game.trainState = 4;
  game.enterHeld = 1;
  for (int i = 0; i < 50; ++i) Tick(*backend, true);
  EXPECT_EQ(game.trainState, 4);
  Tick(*backend, false);
  Tick(*backend, true);
  EXPECT_EQ(game.trainState, 2);
  EXPECT_EQ(game.doorTimer, backend->now);
}

TEST(DrivingTick, DoorsWaitForEnterAfterTheirTime) {
  auto& backend = TrainOnFixtureLine();
  TPlayer& lead = *game.leadCar;
  game.trainState = 4;
  game.enterHeld = 0;
  Tick(backend, true);
  const std::int32_t opened = backend.now;
  ASSERT_EQ(game.trainState, 2);
  for (int i = 0; i < 500; ++i) Tick(backend, false);  // 5 s without ENTER: still open
  EXPECT_EQ(game.trainState, 2);
  Tick(backend, true);
  EXPECT_EQ(game.trainState, 3);
  EXPECT_EQ(game.doorTimer, opened + 5010);

  while (backend.now < game.doorTimer + 2990) Tick(backend, true);
  EXPECT_EQ(game.trainState, 3);
  Tick(backend, true);  // 3000 ms: not yet
  EXPECT_EQ(game.trainState, 3);
  backend.now -= 9;
  Tick(backend, true);  // 3001 ms: closed, no speed step in this tick
  EXPECT_EQ(game.trainState, 0);
  EXPECT_EQ(lead.speed, 0.0f);
  Tick(backend, true);
  EXPECT_GT(lead.speed, 0.0f);
}

// The whole road of two stations along the fixture line, on scripted keys.
TEST(Journey, AlongTheFixtureLine) {
  auto& backend = TrainOnFixtureLine();
  GiveSounds();
  TPlayer& lead = *game.leadCar;
  int ticks = 0;
  auto drive = [&](auto enterWanted, auto until) {
    while (!until() && ++ticks < 100000) Tick(backend, enterWanted());
  };

  // Accelerate through the yellow signal, holding ENTER: brake mode, but still accelerating.
  drive([] { return true; }, [&] { return game.trainState == 1; });
  EXPECT_EQ(lead.oldNode, TNode::GetNode(kYellow));
  const float atSignal = lead.speed;
  Tick(backend, true);
  EXPECT_GT(lead.speed, atSignal);

  // Let go where the train coasts to rest short of Alder.
  drive([] { return true; }, [&] {
    return 5000.0f * lead.speed * lead.speed >= DistanceTo(lead, kAlder) - 15.0f;
  });
  drive([] { return false; }, [&] { return lead.speed == 0.0f; });
  EXPECT_EQ(game.trainState, 4);
  EXPECT_EQ(Node(kAlder).special, kServedStop);
  EXPECT_GT(game.score, 0);
  EXPECT_NE(game.stopMessage.find("m undershoot,  "), std::string::npos);
  EXPECT_EQ(game.nextStation, "Birch");
  EXPECT_FALSE(backend.printed.empty());  // the running sounds played on the way

  // Doors open and close, then on through the tunnel.
  drive([] { return true; }, [&] { return game.trainState == 0; });
  const std::int32_t doorsClosed = backend.now;
  EXPECT_GT(doorsClosed - game.doorTimer, 3000);
  drive([] { return true; }, [&] { return game.tunnelFade == 1; });
  EXPECT_EQ(lead.oldNode, TNode::GetNode(kTunnelIn));
  drive([] { return true; }, [&] { return game.tunnelFade == -1; });
  EXPECT_GT(game.darkness, 0);
  const int darkest = game.darkness;

  // Run through Birch holding ENTER, let go past it: brake mode, then the penalty.
  drive([] { return true; }, [&] { return lead.oldNode == TNode::GetNode(kBirch); });
  EXPECT_EQ(game.trainState, 0);
  EXPECT_EQ(lead.overshoot, 1);
  drive([] { return false; }, [&] { return game.trainState == 1; });
  const int scoreBefore = game.score;
  drive([] { return false; }, [&] { return game.trainState == 0; });
  EXPECT_EQ(game.score, scoreBefore - 100);
  EXPECT_EQ(game.overshootMessage, "Birch station overshot, -100 points");
  EXPECT_EQ(game.nextStation, "Cedar");
  EXPECT_EQ(Node(kBirch).special, kOvershotStop);
  EXPECT_LT(game.darkness, darkest);

  // On to the end of the line.
  drive([] { return true; }, [&] { return game.showTitle == 1; });
  EXPECT_EQ(lead.oldNode, TNode::GetNode(kEndNode));
  EXPECT_LT(ticks, 100000);
}
