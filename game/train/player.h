// One car of the train. The lead car is game.leadCar; the five cars behind it
// are game.cars.
#pragma once

#include <cstdint>
#include <memory>

#include "game/world/coordinate.h"

class TNode;

class TPlayer {
 public:
  std::shared_ptr<TCoordinate> coord;
  float oldDist = 0.0f;
  float acceleration = 0.0f;
  float speed = 0.0f;  // world units per logic tick
  std::shared_ptr<TNode> oldNode;
  std::shared_ptr<TNode> nextNode;
  std::shared_ptr<TNode> overshootNode;
  std::int32_t overshoot = 0;
  std::int32_t nodeCounter = 6;
  std::int32_t initialNode = 5;
  std::int32_t trainImg = 0;

  virtual ~TPlayer() = default;
  virtual void Update();
  virtual void Draw();
  // The camera that keeps this car at window position (400, 300), as the
  // lead car's update sets it.
  void CameraOn(std::int32_t& x, std::int32_t& y) const;
  // The same camera for a car standing at world point (x, y).
  static void CameraOn(float x, float y, std::int32_t& cameraX, std::int32_t& cameraY);

  // Places the six cars on the rail line. False when the line has no start
  // node (fewer than initialNode nodes): nothing is placed then.
  static bool AssignInitialNodes();
  static void UpdateCars();
  static void DrawCars();
  static void UpdateSpeed(float step);
};
