/*
 * Classifies the land at a chainage by finding the nearest station stop, then forcing City up to
 * 700 past the tunnel exit and Town from 850 before the second-last stop onward. Otherwise it uses
 * the nearest station's setting within that setting's reach.
 */
#include "tools/map/zones.h"

#include <cmath>

namespace map {

double SettlementReach(const line::Track& track, int station) {
  switch (track.Stations()[static_cast<std::size_t>(station)].station->setting) {
    case line::Setting::City:
    case line::Setting::Underground: return 1200;
    case line::Setting::Suburb: return 800;
    case line::Setting::Town: return 850;
    case line::Setting::Village: return 520;
    case line::Setting::Lake: return 380;
    case line::Setting::Forest: return 300;
    case line::Setting::Rural: return 260;
  }
  return 300;
}

Zone ZoneAt(const line::Track& track, double chainage) {
  Zone z;
  const auto& st = track.Stations();
  // Starting from the distance to chainage 0 keeps station at -1 whenever the line start is nearer
  // than every stop, e.g. chainage 100 with the first stop at 500.
  double best = std::fabs(chainage);
  for (std::size_t i = 0; i < st.size(); ++i) {
    const double d = std::fabs(chainage - st[i].stop);
    if (d < best) {
      best = d;
      z.station = static_cast<int>(i);
    }
  }
  z.fromStop = z.station < 0 ? chainage : chainage - st[static_cast<std::size_t>(z.station)].stop;
  z.setting = z.station < 0 ? line::Setting::City : st[static_cast<std::size_t>(z.station)].station->setting;
  // Brantholm reaches from the buffers past the tunnel's far end.
  if (chainage < track.TunnelExit() + 700) {
    z.land = Land::City;
    return z;
  }
  // Tavisk runs on from its southern station to the end of the line.
  if (chainage > st[st.size() - 2].stop - 850) {
    z.land = Land::Town;
    return z;
  }
  // E.g. a Town stop 600 away lies within reach 850 and gives Town; at 900 it stays Country.
  if (z.station >= 0 && std::fabs(z.fromStop) < SettlementReach(track, z.station)) {
    switch (z.setting) {
      case line::Setting::Suburb: z.land = Land::Suburb; break;
      case line::Setting::Town: z.land = Land::Town; break;
      default: z.land = Land::Village; break;
    }
  }
  return z;
}

}  // namespace map
