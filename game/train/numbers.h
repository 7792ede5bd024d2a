// Small number helpers of the train code: truncation of a float to a whole
// number, and 32-bit sums that wrap instead of overflowing.
#pragma once

#include <cstdint>
#include <limits>

namespace train {

// Truncates toward zero. NaN gives 0 and values beyond the 32-bit range stick
// at its ends, so a runaway value can never make the conversion undefined.
inline std::int32_t TruncToInt(double value) {
  if (value != value) return 0;
  if (value <= -2147483649.0) return std::numeric_limits<std::int32_t>::min();
  if (value >= 2147483648.0) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(value);
}

// Clock times and totals wrap around like the 32-bit counters they are.
inline std::int32_t WrapAdd(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

}  // namespace train
