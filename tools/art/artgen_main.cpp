// Makes the pictures beside the game: the placed pictures of the picture
// index with "Images/imageIndex.txt", the grass, the cars and the headlight.
// Usage: kestrune_artgen <game folder>
#include <cstdio>
#include <fstream>
#include <string>

#include "tools/art/pictures.h"
#include "tools/common/picture_slots.h"
#include "tools/common/png_file.h"

namespace {

gen::Image Placed(int slot) {
  switch (slot) {
    case gen::kTreeBroad: case gen::kTreeConifer: case gen::kTreeBirch: case gen::kBush:
    case gen::kFieldWheat: case gen::kFieldPlough: case gen::kFieldGreen: case gen::kRocks:
      return art::NaturePicture(slot);
    case gen::kCanopy: case gen::kTrainShed: case gen::kRoadBridge: case gen::kRailBridge:
    case gen::kTunnelPortal: case gen::kTunnelCover: case gen::kTunnelWall: case gen::kTunnelLamp:
    case gen::kUndergroundHall: case gen::kBufferStop: case gen::kLampPost:
      return art::RailwayPicture(slot);
    case gen::kBoat: case gen::kParkedCar:
      return art::VehiclePicture(slot);
    default:
      return art::BuildingPicture(slot);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <game folder>\n", argv[0]);
    return 2;
  }
  const std::string dir = std::string(argv[1]) + "/";
  bool ok = true;
  // Line n of the index fills picture slot n; the layer code follows a TAB.
  std::string index;
  for (int slot = 1; slot < gen::kSlotCount; ++slot) {
    const std::string path = std::string("Images/") + gen::kSlots[slot].file;
    ok = gen::WritePng(dir + path, Placed(slot)) && ok;
    index += path + '\t' + std::to_string(gen::kSlots[slot].layer) + '\n';
  }
  std::ofstream(dir + "Images/imageIndex.txt", std::ios::binary) << index;
  ok = gen::WritePng(dir + "Images/grass_2.png", art::Grass()) && ok;
  ok = gen::WritePng(dir + "Images/cab_1.png", art::LeadCab()) && ok;
  ok = gen::WritePng(dir + "Images/cab_2.png", art::Coach()) && ok;
  ok = gen::WritePng(dir + "Images/headlight.png", art::Headlight()) && ok;
  return ok ? 0 : 1;
}
