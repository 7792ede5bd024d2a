// What kind of land lies at each chainage of the line: the city of Brantholm,
// suburbs, villages and towns around stations, and countryside between them.
#pragma once

#include "tools/line/track.h"

namespace map {

enum class Land { City, Suburb, Town, Village, Country };

struct Zone {
  Land land = Land::Country;
  line::Setting setting = line::Setting::Rural;  // of the nearest station
  int station = -1;                              // nearest station, -1 for the start
  double fromStop = 0;                           // chainage less its stop point
};

Zone ZoneAt(const line::Track& track, double chainage);
// The half length along the line of the settlement around a station.
double SettlementReach(const line::Track& track, int station);

}  // namespace map
