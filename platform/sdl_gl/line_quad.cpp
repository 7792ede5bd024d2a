#include "platform/sdl_gl/line_quad.h"

#include <algorithm>
#include <cmath>

namespace platform::sdl_gl {
namespace {

// Signs as the rasteriser takes them: zero counts as positive.
bool Positive(float v) { return v >= 0.0f; }

float Fraction(float f) { return f - std::floor(f); }

// A position in 1/256 pixel, rounded half away from zero after the float
// sum, as the rasteriser rounds a line's corners (its triangles round to
// even, so the corners are handed over already on the grid).
int Snap(float pixels) {
  const float f = 256.0f * pixels;
  return f >= 0.0f ? static_cast<int>(f + 0.5f) : static_cast<int>(f - 0.5f);
}

// Pixel centres sit half a pixel in; a grid value back in window pixels.
float Unsnap(int fixed) { return static_cast<float>(fixed) / 256.0f + 0.5f; }

// An end of the line along the major axis (m) and the minor one (n): where
// it is, and how far from the centre of its pixel (-0.5 up to 0.5).
struct End {
  float m, n, offM, offN;
};

End EndAt(float m, float n) {
  return {m, n, m - std::floor(m) - 0.5f, n - std::floor(n) - 0.5f};
}

bool InDiamond(const End& e) { return std::fabs(e.offM) + std::fabs(e.offN) < 0.5f; }

// Beyond this many pixels out, the grid of 1/256 pixel would overflow.
constexpr float kReach = 4194304.0f;

// Cuts a line reaching past the square of kReach back to it (GL has clipped
// such lines at its viewport long before); false when none of it is inside.
bool CutToReach(float& ax, float& ay, float& bx, float& by) {
  if (std::fabs(ax) <= kReach && std::fabs(ay) <= kReach && std::fabs(bx) <= kReach &&
      std::fabs(by) <= kReach)
    return true;
  const double dx = static_cast<double>(bx) - ax, dy = static_cast<double>(by) - ay;
  double from = 0.0, to = 1.0;
  auto cut = [&](double p, double q) {  // keeps the part where p * t <= q
    if (p == 0.0) return q >= 0.0;
    const double t = q / p;
    if (p < 0.0) from = std::max(from, t);
    else to = std::min(to, t);
    return from <= to;
  };
  if (!cut(-dx, ax + kReach) || !cut(dx, kReach - ax) || !cut(-dy, ay + kReach) ||
      !cut(dy, kReach - ay))
    return false;
  const float x0 = static_cast<float>(ax + from * dx), y0 = static_cast<float>(ay + from * dy);
  bx = static_cast<float>(ax + to * dx);
  by = static_cast<float>(ay + to * dy);
  ax = x0;
  ay = y0;
  return true;
}

}  // namespace

bool QuadOfLine(float ax, float ay, float bx, float by, LineQuad& quad) {
  if (!std::isfinite(ax) || !std::isfinite(ay) || !std::isfinite(bx) || !std::isfinite(by) ||
      !CutToReach(ax, ay, bx, by))
    return false;
  const float dx = bx - ax, dy = by - ay;
  if (dx == 0.0f && dy == 0.0f) return false;
  const bool acrossX = std::fabs(dx) >= std::fabs(dy);
  const float major = acrossX ? dx : dy, minor = acrossX ? dy : dx;
  const float step = minor / major;
  End a = acrossX ? EndAt(ax, ay) : EndAt(ay, ax);
  End b = acrossX ? EndAt(bx, by) : EndAt(by, bx);
  // An end on a pixel boundary across the line belongs to the pixel it runs into.
  if (b.offN == -0.5f && minor > 0.0f) b.offN = 0.5f;

  // The rasteriser's sign tests: along x they take the offsets as they are
  // and negate those across; along y the other way round.
  const float sM = acrossX ? 1.0f : -1.0f, sN = -sM;
  const bool forward = Positive(sM * major), rising = Positive(sN * minor);

  // The first pixel is lit when the line leaves the diamond around its centre.
  bool lightStart;
  if (InDiamond(a)) {
    lightStart = true;
  } else if (Positive(sM * a.offM) == forward) {
    lightStart = false;  // starts past the centre
  } else if (Positive(sN * a.offN) != rising) {
    lightStart = true;
  } else {
    const float crossing = Fraction(a.n) + a.offM * step;
    lightStart = crossing > 0.0f && crossing < 1.0f;
  }
  // The last one when the line leaves its diamond before it ends.
  bool lightEnd;
  if (InDiamond(b)) {
    lightEnd = false;
  } else if (Positive(sM * b.offM) != forward) {
    lightEnd = false;  // ends before the centre
  } else if (Positive(sN * b.offN) == rising) {
    lightEnd = true;
  } else {
    const float crossing = Fraction(b.n) + b.offM * step;
    lightEnd = (acrossX ? crossing > 0.0f : crossing >= 0.0f) && crossing < 1.0f;
  }

  // Whether the bare parallelogram between the ends already holds the end
  // pixels; where not, that end moves to its pixel's boundary.
  bool holdsStart, holdsEnd;
  if (acrossX) {
    holdsStart = Positive(-a.offM) != Positive(-major);
    holdsEnd = Positive(b.offM) == Positive(major) || b.offM == 0.0f;
  } else {
    holdsStart = Positive(a.offM) == Positive(-major);
    holdsEnd = Positive(-b.offM) == Positive(-major) || b.offM == 0.0f;
  }
  const float toBoundary = major > 0.0f ? -0.5f : 0.5f;
  const float moveA = holdsStart != lightStart ? -a.offM + toBoundary : 0.0f;
  const float moveB = holdsEnd != lightEnd ? -b.offM + toBoundary : 0.0f;

  // The corners on the 1/256 grid, half a pixel either side across the line.
  const int startM = Snap(a.m + moveA - 0.5f), startN = Snap(a.n + moveA * step - 0.5f);
  const int endM = Snap(b.m + moveB - 0.5f), endN = Snap(b.n + moveB * step - 0.5f);
  const int ms[4] = {startM, endM, endM, startM};
  const int ns[4] = {startN - 128, endN - 128, endN + 128, startN + 128};
  for (int i = 0; i < 4; ++i) {
    quad.x[i] = Unsnap(acrossX ? ms[i] : ns[i]);
    quad.y[i] = Unsnap(acrossX ? ns[i] : ms[i]);
  }
  return true;
}

}  // namespace platform::sdl_gl
