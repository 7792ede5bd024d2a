// The files of placed pictures: houses and other scenery (x, y, slot, rotation).
#include "fuzz/map_items.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::RunMapItems({"houses_2.csv", "objects.txt"}, data, size);
  return 0;
}
