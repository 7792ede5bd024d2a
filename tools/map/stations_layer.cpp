#include <cmath>

#include "tools/common/picture_slots.h"
#include "tools/map/layers.h"

namespace map {

namespace {

// A straight rectangle beside the line from chainage s0 to s1, between two
// lateral offsets (right of the node line).
std::vector<Vec2> Strip(const line::Track& t, double s0, double s1, double lat0, double lat1) {
  return {LinePoint(t, s0, lat0), LinePoint(t, s1, lat0), LinePoint(t, s1, lat1), LinePoint(t, s0, lat1)};
}

constexpr double kPlatformBack = 170;  // platforms reach this far behind the stop point
constexpr double kPlatformFront = 25;  // and this far past it
constexpr double kPlatformWidth = 14;

void PlacePlatformLamps(MapBuild& b, double stop, double lat) {
  for (double s = stop - kPlatformBack + 12; s < stop + kPlatformFront; s += 40)
    b.map.objects.push_back({LinePoint(b.track, s, lat), gen::kLampPost, 0});
}

}  // namespace

void BuildStations(MapBuild& b) {
  const line::Track& t = b.track;
  // Brantholm: four platform tracks under one train shed, the station
  // building across their ends.
  {
    const double s0 = t.Begin() - 8, s1 = 30;
    for (auto [a, c] : {std::pair{-44.0, -30.0}, {-16.0, -2.0}, {12.0, 26.0}, {40.0, 54.0}}) {
      b.map.platforms.push_back(Strip(t, s0, s1, a, c));
      b.terrain.Mark(Strip(t, s0 - 4, s1 + 4, a - 2, c + 2), kStation);
      PlacePlatformLamps(b, 0, (a + c) / 2);
    }
    const double h = Degrees(LineHeading(t, 0));
    b.map.objects.push_back({LinePoint(t, -85, 6), gen::kTrainShed, h});
    b.map.houses.push_back({LinePoint(t, t.Begin() - 36, 6), gen::kStationLarge, h - 90});
    b.terrain.Mark(Strip(t, t.Begin() - 60, t.Begin() - 8, -70, 80), kStation);
  }
  for (std::size_t i = 0; i < t.Stations().size(); ++i) {
    const line::StationPlace& sp = t.Stations()[i];
    const line::Station& st = *sp.station;
    const double side = st.platformSide;
    // The platform beside the cars: the cars fill the 10 units right of the
    // node line, so the platform starts just clear of them on either side.
    const double inner = side < 0 ? -1 : gen::kCarWidth + 1;
    const double outer = inner + side * kPlatformWidth;
    const double s0 = sp.stop - kPlatformBack, s1 = sp.stop + kPlatformFront;
    const double h = Degrees(LineHeading(t, sp.stop));
    if (st.setting == line::Setting::Underground) {
      const double back = outer + side * 4;
      b.map.underground.push_back(Strip(t, s0, s1, std::min(inner, back), std::max(inner, back)));
      continue;
    }
    b.map.platforms.push_back(Strip(t, s0, s1, std::min(inner, outer), std::max(inner, outer)));
    PlacePlatformLamps(b, sp.stop, (inner + outer) / 2 + side * 4);
    // The canopy over the platform and the track beside it.
    b.map.objects.push_back({LinePoint(t, sp.stop - 75, side < 0 ? -5 : 15), gen::kCanopy, h});
    // The station building behind the platform, its front to the track.
    const bool large = st.setting == line::Setting::City || i + 1 == t.Stations().size();
    const int slot = large ? gen::kStationLarge : gen::kStationSmall;
    const double depth = gen::kSizes[slot].h;
    const double lat = outer + side * (3 + depth / 2);
    b.map.houses.push_back({LinePoint(t, sp.stop - 80, lat), slot, side < 0 ? h : h + 180});
    // A forecourt with a few parked cars beyond it.
    const double yard = lat + side * (depth / 2 + 8);
    for (int k = 0; k < 3 + static_cast<int>(i % 3); ++k)
      b.map.objects.push_back({LinePoint(t, sp.stop - 40 - 13 * k, yard), gen::kParkedCar, h + 90});
    if (st.setting == line::Setting::Rural || st.setting == line::Setting::Forest)
      b.map.houses.push_back({LinePoint(t, sp.stop + 60, side < 0 ? -14 : 24), gen::kSignalBox, side < 0 ? h : h + 180});
    b.terrain.Mark(Strip(t, s0 - 6, s1 + 6, std::min(inner, yard + side * 6) - 1, std::max(inner, yard + side * 6) + 1), kStation);
  }
}

void BuildTunnel(MapBuild& b) {
  const line::Track& t = b.track;
  const double in = t.TunnelEntrance(), out = t.TunnelExit();
  const double mid = gen::kTrackOffset;
  // Portals face the daylight; grassy covers over the first and last stretch
  // hide the track and the train until the tunnel's darkness sets in.
  const double portalOut = out + 40;
  b.map.objects.push_back({LinePoint(t, in + 15, mid), gen::kTunnelPortal, Degrees(LineHeading(t, in))});
  b.map.objects.push_back({LinePoint(t, portalOut - 15, mid), gen::kTunnelPortal, Degrees(LineHeading(t, portalOut)) + 180});
  for (double s = in + 60; s < in + 30 + 570; s += 60)
    b.map.objects.push_back({LinePoint(t, s, mid), gen::kTunnelCover, Degrees(LineHeading(t, s))});
  for (double s = portalOut - 60; s > portalOut - 30 - 570; s -= 60)
    b.map.objects.push_back({LinePoint(t, s, mid), gen::kTunnelCover, Degrees(LineHeading(t, s))});
  b.terrain.Mark(Strip(t, in - 40, in + 620, -45, 55), kStation);
  b.terrain.Mark(Strip(t, portalOut - 620, portalOut + 40, -45, 55), kStation);

  // Inside: the walls, lamps, and the halls of the two underground stations.
  std::vector<std::pair<double, double>> halls;
  for (const line::StationPlace& sp : t.Stations())
    if (sp.station->setting == line::Setting::Underground) halls.push_back({sp.stop - 200, sp.stop + 40});
  auto inHall = [&](double s) {
    for (auto [a, c] : halls)
      if (s > a - 25 && s < c + 25) return true;
    return false;
  };
  for (double s = in + 25; s < out + 30; s += 50)
    if (!inHall(s)) b.map.objects.push_back({LinePoint(t, s, mid), gen::kTunnelWall, Degrees(LineHeading(t, s))});
  int lamp = 0;
  for (double s = in + 60; s < out; s += 90, ++lamp)
    if (!inHall(s)) b.map.objects.push_back({LinePoint(t, s, mid + (lamp % 2 ? 14 : -14)), gen::kTunnelLamp, 0});
  for (std::size_t i = 0; i < t.Stations().size(); ++i) {
    const line::StationPlace& sp = t.Stations()[i];
    if (sp.station->setting != line::Setting::Underground) continue;
    const double side = sp.station->platformSide;
    for (double s = sp.stop - 140; s < sp.stop + 40; s += 120) {
      // The hall picture runs from the back wall behind the platform to the
      // wall beyond the track: its middle stands 4 units to the platform side.
      const double h = Degrees(LineHeading(t, s));
      b.map.objects.push_back({LinePoint(t, s, mid + side * 9), gen::kUndergroundHall, side < 0 ? h : h + 180});
    }
    for (double s = sp.stop - 190; s < sp.stop + 40; s += 30)
      b.map.objects.push_back({LinePoint(t, s, mid + side * 16), gen::kTunnelLamp, 0});
  }
}

}  // namespace map
