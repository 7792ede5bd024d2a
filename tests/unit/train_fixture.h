// The train on a small rail line, driven tick by tick through the headless backend.
#pragma once

#include <memory>
#include <string>

#include "game/game_state.h"
#include "game/train/driving_tick.h"
#include "game/train/player.h"
#include "game/world/node.h"
#include "platform/headless/headless.h"
#include "tests/unit/test_support.h"

namespace train_test {

// Node numbers of tests/fixtures/train_line.txt (world x, y after loading).
enum FixtureNode {
  kStart = 5,        // (400, 0), heading 26 degrees toward node 6
  kYellow = 6,       // (500, 50)
  kAlder = 7,        // (900, 100), stop point named "Alder"
  kTunnelIn = 9,     // (1200, 100)
  kTunnelOut = 10,   // (1500, 100)
  kBirch = 11,       // (1800, 100), stop point named "Birch"
  kEndNode = 13,     // (2300, 100), "Cedar"
  kLastNode = 14,    // (2400, 100)
};

// Six new cars with their defaults and pictures, as a new journey makes them.
inline void NewTrain() {
  game.leadCar = std::make_shared<TPlayer>();
  game.leadCar->coord = TCoordinate::New();
  const int pictures[5] = {0, 0, 1, 1, 1};
  for (int i = 0; i < 5; ++i) {
    game.cars[i] = std::make_shared<TPlayer>();
    game.cars[i]->coord = TCoordinate::New();
    game.cars[i]->trainImg = pictures[i];
  }
}

inline void LoadLine(const std::string& path) {
  TNode::LoadFromFile(path, "");
  TNode::AssignAngles();
}

// A fresh game on the fixture line with the train placed at its start.
inline platform::headless::HeadlessBackend& TrainOnFixtureLine() {
  auto& backend = test_support::FreshGame();
  backend.now = 1000;
  LoadLine(test_support::Fixture("train_line.txt"));
  NewTrain();
  TPlayer::AssignInitialNodes();
  game.showTitle = 0;
  return backend;
}

// Sounds the headless backend records by their source.
inline void GiveSounds() {
  auto one = std::make_shared<platform::headless::HeadlessSound>();
  one->source = "Sound/sound1.ogg";
  auto two = std::make_shared<platform::headless::HeadlessSound>();
  two->source = "Sound/sound2.ogg";
  game.sound1 = one;
  game.sound2 = two;
}

// One driving tick, 10 ms after the last one, with ENTER (and ESC) as given.
inline void Tick(platform::headless::HeadlessBackend& backend, bool enter, bool escape = false) {
  backend.now += 10;
  backend.keys[platform::KEY_ENTER] = enter;
  backend.keys[platform::KEY_ESCAPE] = escape;
  DrivingTick();
}

inline TNode& Node(int index) { return *TNode::GetNode(index); }

inline float DistanceTo(const TPlayer& car, int index) {
  const TCoordinate& at = *Node(index).coord;
  return distance(car.coord->x, at.x, car.coord->y, at.y);
}

}  // namespace train_test
