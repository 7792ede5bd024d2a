// The files of lines: roads, rails and rivers ("x y,x y,..." a line).
#include "fuzz/map_items.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::RunMapItems({"tavisk_roads_2.csv", "brantholm_rail.csv", "brantholm_rivers.csv"}, data,
                    size);
  return 0;
}
