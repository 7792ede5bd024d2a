// The files of filled areas: platforms, underground platforms and water.
#include "fuzz/map_items.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::RunMapItems({"brantholm_platforms_2.csv", "brantholm_platforms_underground.csv",
                     "brantholm_rivers_polygons.csv"},
                    data, size);
  return 0;
}
