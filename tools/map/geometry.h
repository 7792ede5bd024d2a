// Plane geometry in design units (y down the screen, angles clockwise).
#pragma once

#include <cmath>
#include <vector>

namespace map {

struct Vec2 {
  double x = 0, y = 0;
};
inline Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2 operator*(Vec2 a, double s) { return {a.x * s, a.y * s}; }
inline double Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
inline double Length(Vec2 a) { return std::hypot(a.x, a.y); }
inline Vec2 Normalised(Vec2 a) {
  const double l = Length(a);
  return l > 0 ? a * (1.0 / l) : Vec2{1, 0};
}
inline Vec2 Dir(double radians) { return {std::cos(radians), std::sin(radians)}; }
inline Vec2 RightOf(Vec2 d) { return {-d.y, d.x}; }  // right of travel on the y-down screen

using Polyline = std::vector<Vec2>;

constexpr double kPi = 3.14159265358979323846;
inline double Degrees(double radians) { return radians * 180.0 / kPi; }

// A rectangle of half sizes (along, across) turned by `heading`, as 4 corners.
std::vector<Vec2> Box(Vec2 centre, double heading, double halfAlong, double halfAcross);
// How far p lies from a convex outline (either winding); 0 inside it.
double DistanceToOutline(const std::vector<Vec2>& convex, Vec2 p);
// How far p lies from the straight line through a and c.
double OffLine(Vec2 p, Vec2 a, Vec2 c);
// A convex outline of an ellipse with `n` corners.
std::vector<Vec2> EllipseOutline(Vec2 centre, double rx, double ry, double rotation, int n);

}  // namespace map
