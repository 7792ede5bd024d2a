// The line's centre as a curve: straights and circular curves by chainage
// (track distance from the start node), and the rail-line nodes sampled on it.
#pragma once

#include <string>
#include <vector>

#include "tools/line/line_description.h"

namespace line {

struct Pose {
  double x = 0, y = 0;  // design units, y down the screen
  double heading = 0;   // radians, clockwise on the screen
  double RightX() const;  // the unit vector to the right of travel
  double RightY() const;
  // The point `along` ahead and `right` to the right of this pose.
  void Offset(double along, double right, double& ox, double& oy) const;
};

struct StationPlace {
  const Station* station;
  double stop;    // chainage of the stop point
  double signal;  // chainage of the yellow signal
};

struct Node {
  double chainage;
  int x, y;  // design units, whole
  int code;
  std::string name;
};

class Track {
 public:
  explicit Track(const LineDescription& line);

  Pose At(double chainage) const;
  double Begin() const { return begin_; }  // node 1
  double End() const { return end_; }      // the last node
  double Curvature(double chainage) const;  // 1/radius, signed
  const std::vector<StationPlace>& Stations() const { return stations_; }
  double TunnelEntrance() const { return tunnelIn_; }
  double TunnelExit() const { return tunnelOut_; }
  double EndOfLine() const { return endOfLine_; }
  bool InTunnel(double chainage) const { return chainage >= tunnelIn_ && chainage <= tunnelOut_; }
  const std::vector<Node>& Nodes() const { return nodes_; }
  const LineDescription& Description() const { return line_; }

 private:
  struct Piece {
    double start, length, curvature;
    Pose pose;  // at its start
  };
  void BuildPieces();
  void BuildNodes();

  const LineDescription& line_;
  std::vector<Piece> pieces_;
  std::vector<StationPlace> stations_;
  double begin_ = 0, end_ = 0, tunnelIn_ = 0, tunnelOut_ = 0, endOfLine_ = 0;
  std::vector<Node> nodes_;
};

}  // namespace line
