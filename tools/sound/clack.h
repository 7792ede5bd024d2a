// The two running sounds: the clack of a wheel set over a rail joint.
#pragma once

#include <cstdint>
#include <vector>

namespace sound {

constexpr int kRate = 22050;

struct ClackVoice {
  double pitch;     // scales the ringing of the rail
  double axleGap;   // seconds between the two axles of the wheel set
  double weight;    // loudness of the low thump
  std::uint64_t seed;
};

// Samples in -1..1 at kRate.
std::vector<float> Clack(const ClackVoice& voice);

}  // namespace sound
