// Smooth value noise, optionally repeating, for textures.
#pragma once

#include <cstdint>

namespace gen {

// Value noise in [0, 1) at (x, y) on a lattice of cell `cell`; with
// `period` > 0 the lattice repeats every `period` cells, so a texture of
// period * cell pixels tiles without a seam.
double ValueNoise(double x, double y, double cell, int period, std::uint64_t seed);

// A sum of octaves of ValueNoise, each half the cell and twice the period.
double FractalNoise(double x, double y, double cell, int period, int octaves, std::uint64_t seed);

}  // namespace gen
