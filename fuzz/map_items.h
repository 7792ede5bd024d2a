// The map files of placed items (lines, filled areas, pictures): each target
// writes its input into one of the files of its kind (picked by the input's
// length, so the corpus covers them all), starts a journey on the fixed rail
// line and draws the first item of each kind in view.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace fuzz {

void RunMapItems(const std::vector<const char*>& files, const std::uint8_t* data,
                 std::size_t size);

}  // namespace fuzz
