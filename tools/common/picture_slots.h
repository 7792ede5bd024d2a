// The picture slots of the picture index: which picture each object of the
// map names, and its layer (1 drawn over the train, -1 only in the dark).
// Shared by the map generator and the picture generator so that they agree.
#pragma once

namespace gen {

enum Slot : int {
  kHouseRed = 1,
  kHouseBrown,
  kHouseGreyL,
  kHouseVilla,
  kTerrace,
  kFarmhouse,
  kBarn,
  kCityBlockA,
  kCityBlockB,
  kCityBlockC,
  kApartment,
  kChurch,
  kWarehouse,
  kTreeBroad,
  kTreeConifer,
  kTreeBirch,
  kBush,
  kFieldWheat,
  kFieldPlough,
  kFieldGreen,
  kStationSmall,
  kStationLarge,
  kCanopy,
  kTrainShed,
  kRoadBridge,
  kRailBridge,
  kTunnelPortal,
  kTunnelCover,
  kTunnelWall,
  kTunnelLamp,
  kUndergroundHall,
  kBufferStop,
  kBoat,
  kRocks,
  kParkedCar,
  kLampPost,
  kSignalBox,
  kSlotCount  // one past the last: 38, the game's number of picture slots
};

struct SlotInfo {
  const char* file;  // under Images/
  int layer;         // 1 top object, -1 tunnel object, 0 ordinary
};

// Indexed by slot; entry 0 is unused.
inline const SlotInfo kSlots[kSlotCount] = {
    {"", 0},
    {"house_1.png", 0},       {"house_2.png", 0},        {"house_3.png", 0},
    {"house_4.png", 0},       {"terrace.png", 0},        {"farmhouse.png", 0},
    {"barn.png", 0},          {"city_block_1.png", 0},   {"city_block_2.png", 0},
    {"city_block_3.png", 0},  {"apartment.png", 0},      {"church.png", 0},
    {"warehouse.png", 0},     {"tree_1.png", 0},         {"tree_2.png", 0},
    {"tree_3.png", 0},        {"bush.png", 0},           {"field_1.png", 0},
    {"field_2.png", 0},       {"field_3.png", 0},        {"station_1.png", 0},
    {"station_2.png", 0},     {"canopy.png", 1},         {"train_shed.png", 1},
    {"road_bridge.png", 0},   {"rail_bridge.png", 0},    {"tunnel_portal.png", 1},
    {"tunnel_cover.png", 1},  {"tunnel_wall.png", -1},   {"tunnel_lamp.png", -1},
    {"underground_hall.png", -1}, {"buffer_stop.png", 0}, {"boat.png", 0},
    {"rocks.png", 0},         {"parked_car.png", 0},     {"lamp_post.png", 0},
    {"signal_box.png", 0},
};

// The car pictures: cars are 24 units apart and drawn from 25 units behind
// their position, extending to the right of travel.
constexpr int kCarLength = 24;
constexpr int kCarWidth = 10;
constexpr double kTrackOffset = kCarWidth / 2.0;  // rails centre, right of the node line
constexpr double kGauge = 6;

// Sizes of the placed pictures (width along the picture's x, height along y).
struct Size {
  int w, h;
};
inline const Size kSizes[kSlotCount] = {
    {0, 0},
    {14, 12},  {16, 12},  {18, 16},  {20, 16},  {34, 12}, {24, 18},  {30, 18},  {20, 24},
    {26, 26},  {32, 28},  {22, 20},  {36, 22},  {60, 36}, {13, 13},  {11, 11},  {9, 9},
    {6, 6},    {200, 130}, {180, 120}, {160, 110}, {44, 18}, {120, 30}, {160, 30}, {240, 96},
    {24, 14},  {64, 22},  {30, 60},  {60, 60},  {50, 36}, {8, 8},    {120, 44}, {8, 14},
    {14, 6},   {10, 8},   {10, 5},   {4, 4},    {14, 10},
};

}  // namespace gen
