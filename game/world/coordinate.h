// A point of the world in float units with a heading in degrees (0 along +x,
// growing clockwise on the y-down screen).
#pragma once

#include <cstdint>
#include <memory>

class TCoordinate {
 public:
  float x = 0.0f;
  float y = 0.0f;
  float angle = 0.0f;

  static std::shared_ptr<TCoordinate> New() { return std::make_shared<TCoordinate>(); }
  static std::shared_ptr<TCoordinate> Create(float x, float y, float angle);
  static std::shared_ptr<TCoordinate> Copy(const TCoordinate& source);

  void setPosition(float newX, float newY);
  void setAngle(float newAngle);
  float getDistance(const TCoordinate& other) const;
  float getDistanceSquared(const TCoordinate& other) const;
  // Heading toward `other` in whole degrees, 0 to 359.
  std::int32_t getAngle(const TCoordinate& other) const;
};

// The distance between (x1, y1) and (x2, y2): both x values first.
float distance(float x1, float x2, float y1, float y2);
