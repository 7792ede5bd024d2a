// What measured runs share: the spread of a figure over repeated rounds, a
// quantile of many, the game's frame and the floor frame it is weighed against.
#pragma once

#include <chrono>
#include <vector>

namespace bench_support {

struct Spread {
  double min = 0, median = 0, max = 0;
};

Spread SpreadOf(std::vector<double> values);
// Milliseconds since `from` on the steady clock.
double MsSince(std::chrono::steady_clock::time_point from);

// The value at share `q` (0..1) of the sorted values; 0 for none.
double Quantile(std::vector<double> values, double q);

// Clear, the grass tiled over the window from the camera, present: what any
// frame of the driving screen costs. Leaves the drawing state as it was.
void FloorFrame();

// One frame of the game as its loop draws it: clear, the current screen, present.
void GameFrame();

}  // namespace bench_support
