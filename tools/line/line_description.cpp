/*
 * Holds the fixed description of the line, which the generators read through TheLine.
 */
#include "tools/line/line_description.h"

namespace line {

// Station gaps stay close to the shortest allowed (2000 units): with the
// train's slow acceleration even this spacing makes a journey of some
// seventeen minutes of driving.
const LineDescription& TheLine() {
  // Built once on the first call and shared by reference. The trailing numbers fill the tunnel and
  // end fields in order. The tunnel opens 700 units past Brantholm Norra (station 0) and ends 900
  // past Kvarnbacken (station 2), so both underground stops lie inside it. The line ends 60 units
  // past Tavisk's stop point and the buffer stop stands 160 past it. Curve positions scale with
  // the gap: Ekdala's curves centre 787.5 and 1575 units along its 2250.
  static const LineDescription kLine = {
      "Brantholm",
      "Tavisk",
      "On time",
      {
          {"Brantholm Norra", 2100, 700, Setting::City, -1, {{0.42, 420, 12}}},
          {"Stortorget", 2050, 760, Setting::Underground, -1, {{0.45, 600, -22}}},
          {"Kvarnbacken", 2000, 680, Setting::Underground, -1, {{0.40, 520, 18}}},
          {"Ekdala", 2250, 820, Setting::Suburb, 1, {{0.35, 700, 20}, {0.70, 500, -14}}},
          {"Lindvik", 2100, 700, Setting::Suburb, -1, {{0.50, 800, -26}}},
          {"Harsby", 2200, 750, Setting::Village, 1, {{0.30, 500, 10}, {0.65, 700, 24}}},
          {"Mossberga", 2150, 650, Setting::Rural, -1, {{0.45, 900, -30}}},
          {"Tallmo", 2300, 800, Setting::Forest, 1, {{0.30, 600, 16}, {0.62, 600, -18}}},
          {"Ramsnas", 2200, 720, Setting::Lake, -1, {{0.45, 800, 22}}},
          {"Bjorkholm", 2050, 680, Setting::Village, 1, {{0.40, 700, -20}}},
          {"Ulvsta", 2250, 850, Setting::Rural, -1, {{0.30, 500, -12}, {0.62, 800, 28}}},
          {"Grenbacka", 2000, 700, Setting::Village, 1, {{0.45, 600, -16}}},
          {"Fjallsund", 2300, 780, Setting::Town, -1, {{0.35, 700, -18}, {0.66, 500, 12}}},
          {"Alvkvarn", 2150, 720, Setting::Forest, 1, {{0.45, 800, 20}}},
          {"Tavisk Sodra", 2100, 740, Setting::Town, -1, {{0.42, 700, -14}}},
          {"Tavisk", 2000, 660, Setting::Town, 1, {{0.40, 500, 8}}},
      },
      0,
      700,
      2,
      900,
      60,
      160,
  };
  return kLine;
}

}  // namespace line
