#include "tools/sound/clack.h"

#include <algorithm>
#include <cmath>

#include "tools/common/rng.h"

namespace sound {

namespace {
constexpr double kTwoPi = 6.283185307179586;

// One wheel striking the joint: a short burst of filtered noise, the ring of
// the rail at a few frequencies, and a low thump of the axle.
void Strike(std::vector<double>& out, double start, double loud, const ClackVoice& v, gen::Rng& rng) {
  const int first = static_cast<int>(start * kRate);
  const double modes[][3] = {{1730, 0.030, 0.35}, {2810, 0.022, 0.25}, {4350, 0.014, 0.18}, {6100, 0.008, 0.1}};
  double lowpass = 0;
  for (int i = 0; i < kRate / 5 && first + i < static_cast<int>(out.size()); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double noise = rng.Uniform() * 2 - 1;
    lowpass += (noise - lowpass) * 0.45;
    double s = (noise - lowpass) * std::exp(-t / 0.0035) * 0.9;
    for (const auto& m : modes) s += m[2] * std::sin(kTwoPi * m[0] * v.pitch * t) * std::exp(-t / m[1]);
    s += v.weight * std::sin(kTwoPi * 95 * t) * std::exp(-t / 0.045) * std::min(1.0, t / 0.002);
    out[static_cast<std::size_t>(first + i)] += loud * s;
  }
}
}  // namespace

std::vector<float> Clack(const ClackVoice& voice) {
  const double length = 0.12 + voice.axleGap + 0.2;
  std::vector<double> mix(static_cast<std::size_t>(length * kRate), 0.0);
  gen::Rng rng(voice.seed);
  Strike(mix, 0.004, 1.0, voice, rng);
  Strike(mix, 0.004 + voice.axleGap, 0.8, voice, rng);
  double peak = 0;
  for (double s : mix) peak = std::max(peak, std::fabs(s));
  std::vector<float> out;
  out.reserve(mix.size());
  for (std::size_t i = 0; i < mix.size(); ++i) {
    // Normalised to a comfortable level, with a short fade at the very end.
    const double tail = std::min(1.0, static_cast<double>(mix.size() - i) / (0.01 * kRate));
    out.push_back(static_cast<float>(mix[i] / peak * 0.7 * tail));
  }
  return out;
}

}  // namespace sound
