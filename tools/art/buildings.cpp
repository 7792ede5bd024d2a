/*
 * Draws the building pictures as seen from above, with one helper per kind of building, each built
 * from the shared roof, chimney, grain and shadow helpers on a blank, transparent picture.
 * BuildingPicture reads the slot's size from gen::kSizes and calls a helper with a fixed roof
 * colour and seed. Church and Warehouse ignore that size and use their own. Each helper paints
 * roofs first, then details, then grain, and ends with WithShadow. That last step returns a new
 * picture, so the grain is laid down before the shadow exists.
 */
#include <cmath>

#include "tools/art/art_util.h"
#include "tools/art/pictures.h"
#include "tools/common/picture_slots.h"
#include "tools/common/rng.h"

namespace art {

namespace {

using gen::Rgb;

// Every building picture has its front (the door side) at the bottom edge:
// the map turns it to face its road.
Image House(int w, int h, const Color& roof, bool hip, int chimneys, std::uint64_t seed) {
  // The roof spans from 0.5 to w - 1.5 and h - 1.5, so a 20-wide picture gets a roof from x 0.5 to
  // 18.5.
  Image im(w, h);
  if (hip)
    HipRoof(im, 0.5, 0.5, w - 1.5, h - 1.5, roof);
  else
    GableRoof(im, 0.5, 0.5, w - 1.5, h - 1.5, roof);
  gen::Rng rng(seed);
  // Chimneys fall in the back half of the roof, away from the front at the bottom edge. With h =
  // 16 they land between y 1.5 and 5; with chimneys = 0, as for the barn, the loop adds none.
  for (int i = 0; i < chimneys; ++i) Chimney(im, rng.Range(2, w - 6), rng.Range(1.5, h / 2.0 - 3));
  Grain(im, 0.12, seed);
  return WithShadow(im, 1.2, 1.2, 0.45);
}

Image LHouse(int w, int h, const Color& roof, std::uint64_t seed) {
  Image im(w, h);
  // A main wing along the front and a wing to the back on the left.
  GableRoof(im, 0.5, h * 0.42, w - 1.5, h - 1.5, roof);
  // The back wing spans y 0.5 to 0.62h and the front wing starts at 0.42h. Because the back wing
  // is drawn second, it lies over the front wing where the two overlap.
  GableRoof(im, 0.5, 0.5, w * 0.45, h * 0.62, roof, true);
  Chimney(im, w * 0.7, h * 0.5);
  Grain(im, 0.12, seed);
  return WithShadow(im, 1.2, 1.2, 0.45);
}

Image Terrace(int w, int h, const Color& roof, std::uint64_t seed) {
  Image im(w, h);
  GableRoof(im, 0.5, 0.5, w - 1.5, h - 1.5, roof);
  // Party walls between the dwellings, a chimney on each.
  for (double x = 8; x < w - 4; x += 8.5) {
    im.Line(x, 1, x, h - 2, 0.8, gen::Shade(roof, 0.6));
    Chimney(im, x - 1.2, 2);
  }
  Grain(im, 0.12, seed);
  return WithShadow(im, 1.2, 1.2, 0.45);
}

Image Block(int w, int h, const Color& roof, std::uint64_t seed, bool courtyard) {
  Image im(w, h);
  FlatRoof(im, 0.5, 0.5, w - 2, h - 2, roof, seed);
  if (courtyard) {
    // An inner yard with a tree.
    const double cx0 = w * 0.3, cy0 = h * 0.3, cx1 = w * 0.7 - 1, cy1 = h * 0.7 - 1;
    im.FillRect(cx0 - 1, cy0 - 1, cx1 + 1, cy1 + 1, gen::Shade(roof, 0.55));
    im.FillRect(cx0, cy0, cx1, cy1, Rgb(96, 120, 72));
    // The tree's shadow is the same circle moved one unit down and to the right, drawn first so
    // the crown covers most of it. Its radius is 0.3 of the yard's shorter side.
    im.FillCircle((cx0 + cx1) / 2 + 1, (cy0 + cy1) / 2 + 1, std::min(cx1 - cx0, cy1 - cy0) * 0.3, Rgb(0, 0, 0, 0.3));
    im.FillCircle((cx0 + cx1) / 2, (cy0 + cy1) / 2, std::min(cx1 - cx0, cy1 - cy0) * 0.3, Rgb(58, 100, 42));
  }
  Grain(im, 0.1, seed);
  return WithShadow(im, 2, 2, 0.5);
}

Image Church() {
  const int w = 36, h = 22;
  Image im(w, h);
  const Color roof = Rgb(80, 86, 96);
  // Nave along x, transept across, the tower at the west end.
  GableRoof(im, 8, 5, w - 2, h - 7, roof);
  GableRoof(im, 20, 1, 27, h - 2.5, roof, true);
  // The tower is a square with a spire of four triangles meeting at (5, 8.5). The top and left
  // faces are lighter and the bottom face darkest, as lit from the top left.
  im.FillRect(1, 4.5, 9, 12.5, Rgb(150, 140, 125));
  im.FillPolygon({1.5, 5, 8.5, 5, 5, 8.5}, Rgb(70, 110, 95));
  im.FillPolygon({8.5, 5, 8.5, 12, 5, 8.5}, Rgb(50, 85, 72));
  im.FillPolygon({1.5, 12, 8.5, 12, 5, 8.5}, Rgb(40, 70, 60));
  im.FillPolygon({1.5, 5, 5, 8.5, 1.5, 12}, Rgb(62, 98, 84));
  Grain(im, 0.1, 5);
  return WithShadow(im, 2.5, 2.5, 0.5);
}

Image Warehouse() {
  const int w = 60, h = 36;
  Image im(w, h);
  const Color roof = Rgb(150, 156, 160);
  im.FillRect(0.5, 0.5, w - 2, h - 2, gen::Shade(roof, 0.6));
  for (double x = 1.5; x < w - 2.5; x += 2) im.FillRect(x, 1.2, x + 1, h - 2.7, x / 2 == std::floor(x / 2) ? roof : gen::Shade(roof, 0.85));
  // Skylight bands start at y = 8 and repeat every 9 units while y < h - 4. With h = 36 that gives
  // y = 8, 17 and 26.
  for (double y = 8; y < h - 4; y += 9) im.FillRect(3, y, w - 5, y + 2, Rgb(190, 210, 220, 0.85));
  Grain(im, 0.08, 9);
  return WithShadow(im, 2, 2, 0.5);
}

Image StationBuilding(int w, int h, bool large) {
  Image im(w, h);
  if (large) {
    // A long hall with a raised middle and a clock turret.
    FlatRoof(im, 0.5, 3, w - 2, h - 2, Rgb(150, 110, 90), 31);
    GableRoof(im, w * 0.35, 0.5, w * 0.65, h - 1.5, Rgb(120, 60, 48), true);
    im.FillRect(w * 0.5 - 4, h * 0.5 - 4, w * 0.5 + 4, h * 0.5 + 4, Rgb(210, 200, 180));
    im.FillCircle(w * 0.5, h * 0.5, 2.6, Rgb(240, 240, 235));
    // The clock's single hand points toward the top edge.
    im.Line(w * 0.5, h * 0.5, w * 0.5, h * 0.5 - 2, 0.5, Rgb(20, 20, 20));
  } else {
    HipRoof(im, 0.5, 0.5, w - 1.5, h - 1.5, Rgb(150, 64, 46));
    Chimney(im, 8, 3);
    Chimney(im, w - 12, 3);
  }
  Grain(im, 0.1, 3);
  return WithShadow(im, 1.5, 1.5, 0.5);
}

}  // namespace

// An unknown slot yields a transparent picture of that slot's size. Each House call gets its own
// seed, so its chimneys land in different places.
Image BuildingPicture(int slot) {
  const gen::Size s = gen::kSizes[slot];
  switch (slot) {
    case gen::kHouseRed: return House(s.w, s.h, Rgb(168, 66, 48), false, 1, 1);
    case gen::kHouseBrown: return House(s.w, s.h, Rgb(118, 82, 58), false, 1, 2);
    case gen::kHouseGreyL: return LHouse(s.w, s.h, Rgb(92, 98, 108), 3);
    case gen::kHouseVilla: return House(s.w, s.h, Rgb(186, 124, 70), true, 2, 4);
    case gen::kTerrace: return Terrace(s.w, s.h, Rgb(140, 76, 60), 5);
    case gen::kFarmhouse: return House(s.w, s.h, Rgb(150, 48, 40), false, 2, 6);
    case gen::kBarn: return House(s.w, s.h, Rgb(110, 40, 36), false, 0, 7);
    case gen::kCityBlockA: return Block(s.w, s.h, Rgb(150, 146, 140), 8, false);
    case gen::kCityBlockB: return Block(s.w, s.h, Rgb(128, 120, 116), 9, true);
    case gen::kCityBlockC: return Block(s.w, s.h, Rgb(160, 150, 130), 10, true);
    case gen::kApartment: return House(s.w, s.h, Rgb(72, 76, 84), true, 3, 11);
    case gen::kChurch: return Church();
    case gen::kWarehouse: return Warehouse();
    case gen::kStationSmall: return StationBuilding(s.w, s.h, false);
    case gen::kStationLarge: return StationBuilding(s.w, s.h, true);
    case gen::kSignalBox: return House(s.w, s.h, Rgb(100, 60, 44), false, 1, 12);
    default: return Image(s.w, s.h);
  }
}

}  // namespace art
