/*
 * Implements the point type: factories that make fresh shared points, position and angle setters,
 * Euclidean distance, and the whole-degree heading from one point toward another. The free
 * `distance` works out the same length on loose floats, taking both x values before both y values.
 */
#include "game/world/coordinate.h"

#include <cmath>

std::shared_ptr<TCoordinate> TCoordinate::Create(float x, float y, float angle) {
  auto point = New();
  point->x = x;
  point->y = y;
  point->angle = angle;
  return point;
}

// A new point with the same values, not shared with `source`, so later moves of either leave the
// other alone.
std::shared_ptr<TCoordinate> TCoordinate::Copy(const TCoordinate& source) {
  return Create(source.x, source.y, source.angle);
}

void TCoordinate::setPosition(float newX, float newY) {
  x = newX;
  y = newY;
}

void TCoordinate::setAngle(float newAngle) { angle = newAngle; }

float TCoordinate::getDistanceSquared(const TCoordinate& other) const {
  const float dx = x - other.x;
  const float dy = y - other.y;
  const float dx2 = dx * dx;
  const float dy2 = dy * dy;
  return dx2 + dy2;
}

float TCoordinate::getDistance(const TCoordinate& other) const {
  return static_cast<float>(std::sqrt(static_cast<double>(getDistanceSquared(other))));
}

// atan2 gives -180 to 180 degrees; adding 360 and taking the remainder brings it into 0 to 360,
// and the cast drops the fraction. Example: from (0, 0) toward (0, -10) atan2 gives -90, plus 360
// is 270, and the remainder leaves 270.
std::int32_t TCoordinate::getAngle(const TCoordinate& other) const {
  const double dx = static_cast<double>(other.x - x);
  const double dy = static_cast<double>(other.y - y);
  const double a = std::atan2(dy, dx);
  // Rounded to single precision before the remainder: a direction a hair
  // short of a whole degree counts as that degree.
  const float d = static_cast<float>(a * 57.29577951308232 + 360.0);
  const double r = std::fmod(static_cast<double>(d), 360.0);
  return static_cast<std::int32_t>(r);
}

float distance(float x1, float x2, float y1, float y2) {
  const double dx = static_cast<double>(x2 - x1);
  const double dy = static_cast<double>(y2 - y1);
  return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}
