// The one description of the line from Brantholm to Tavisk: its stations in
// order, the curves between them and the tunnel. The rail-line file, the rest
// of the map and the departure board are all made from it, so the names the
// map carries are the names the board shows.
#pragma once

#include <string>
#include <vector>

namespace line {

// What lies around a station; it chooses the scenery there.
enum class Setting { City, Underground, Suburb, Village, Rural, Forest, Lake, Town };

// A curve of the approach to a station: its middle lies `at` (0..1) of the way
// from the previous stop point, it is `length` units long and turns `turn`
// degrees (positive: clockwise on the screen, to the right of travel).
struct Curve {
  double at;
  double length;
  double turn;
};

struct Station {
  std::string name;
  double gap;         // track distance from the previous stop point (the start, for the first)
  double signalLead;  // the yellow signal stands this far before the stop point
  Setting setting;
  int platformSide;   // +1 platform on the right of travel, -1 on the left
  std::vector<Curve> approach;
};

struct LineDescription {
  std::string origin;    // the starting station, where node 5 stands
  std::string terminus;  // the last calling point
  std::string status;    // the word the departure board shows at its top right
  std::vector<Station> stations;  // the calling points after the start, in order
  // The tunnel: its entrance stands `tunnelEntranceAfter` units past the stop
  // point of station `tunnelFrom` (0-based), its exit `tunnelExitAfter` units
  // past the stop point of station `tunnelTo`.
  int tunnelFrom;
  double tunnelEntranceAfter;
  int tunnelTo;
  double tunnelExitAfter;
  double endOfLineAfter;  // the end of the line, past the terminus's stop point
  double bufferAfter;     // the last node (the buffer stop), past the terminus's stop point
};

const LineDescription& TheLine();

}  // namespace line
