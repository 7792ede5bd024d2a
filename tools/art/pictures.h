// The placed pictures of the picture index, one function per family, and the
// pictures start-up loads by name.
#pragma once

#include "tools/common/image.h"

namespace art {

// A placed picture by its slot (see tools/common/picture_slots.h).
gen::Image BuildingPicture(int slot);  // houses, blocks, stations and the like
gen::Image NaturePicture(int slot);    // trees, bushes, fields, rocks
gen::Image RailwayPicture(int slot);   // canopies, sheds, bridges, tunnels, lamps
gen::Image VehiclePicture(int slot);   // boats and cars

gen::Image Grass();      // the tiled background
gen::Image LeadCab();    // cab_1: the car with the driver's cab
gen::Image Coach();      // cab_2: the cars behind
gen::Image Headlight();  // lights the track ahead of the cab

}  // namespace art
