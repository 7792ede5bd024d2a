/*
 * Makes smooth noise from random values hashed at whole-number lattice corners: ValueNoise blends
 * the four corners around a point, and FractalNoise adds finer, weaker layers of it. Wrapping the
 * corner coordinates makes the pattern repeat.
 */
#include "tools/common/noise.h"

#include <cmath>

#include "tools/common/rng.h"

namespace gen {

namespace {
// Floor modulo, so -1 with period 4 gives 3 and negative cells wrap too; a period of 0 or less
// leaves v as it is.
std::int64_t Wrap(std::int64_t v, int period) {
  if (period <= 0) return v;
  const std::int64_t m = v % period;
  return m < 0 ? m + period : m;
}
double Smooth(double t) { return t * t * (3.0 - 2.0 * t); }
}  // namespace

double ValueNoise(double x, double y, double cell, int period, std::uint64_t seed) {
  const double fx = x / cell, fy = y / cell;
  const auto ix = static_cast<std::int64_t>(std::floor(fx));
  const auto iy = static_cast<std::int64_t>(std::floor(fy));
  const double tx = Smooth(fx - static_cast<double>(ix)), ty = Smooth(fy - static_cast<double>(iy));
  auto at = [&](std::int64_t cx, std::int64_t cy) {
    return Hash01(Wrap(cx, period), Wrap(cy, period), seed);
  };
  const double a = at(ix, iy), b = at(ix + 1, iy), c = at(ix, iy + 1), d = at(ix + 1, iy + 1);
  return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

double FractalNoise(double x, double y, double cell, int period, int octaves, std::uint64_t seed) {
  double sum = 0.0, weight = 1.0, total = 0.0;
  for (int o = 0; o < octaves; ++o) {
    sum += weight * ValueNoise(x, y, cell, period, seed + static_cast<std::uint64_t>(o) * 7919u);
    total += weight;
    weight *= 0.5;
    // Halving the cell doubles the number of cells in one repeat, so the period doubles to keep
    // the same tile size in pixels.
    cell *= 0.5;
    if (period > 0) period *= 2;
  }
  return sum / total;
}

}  // namespace gen
