/*
 * Builds the line's geometry from a LineDescription: station gaps are summed into stop chainages,
 * each station's approach curves become circular arcs set between straights, and these are
 * integrated from the start node into a chain of pieces, each holding the pose at its start. At
 * and Curvature look up that chain, and BuildNodes samples it into whole-unit nodes. Any rule the
 * description breaks ends the program through Fail.
 */
#include "tools/line/track.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace line {

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kStartBehind = 160;    // nodes 1 to 4 stand 160, 120, 80 and 40 units behind
constexpr double kStraightNodes = 120;  // node spacing on straights
constexpr double kCurveNodes = 36;      // and on curves: long enough that whole-unit positions keep the heading smooth
constexpr double kStopClear = 70;       // no other node this close to a stop point
constexpr double kMinRadius = 700;

// Reports the broken rule with its chainage and exits with status 1, so a Track is only
// constructed when every check passes.
[[noreturn]] void Fail(const char* what, double where) {
  std::fprintf(stderr, "line description: %s (at chainage %.0f)\n", what, where);
  std::exit(1);
}
}  // namespace

double Pose::RightX() const { return -std::sin(heading); }
double Pose::RightY() const { return std::cos(heading); }
void Pose::Offset(double along, double right, double& ox, double& oy) const {
  ox = x + std::cos(heading) * along + RightX() * right;
  oy = y + std::sin(heading) * along + RightY() * right;
}

Track::Track(const LineDescription& line) : line_(line) {
  double chain = 0;
  for (const Station& s : line.stations) {
    chain += s.gap;
    // The signal stands at the stop less its lead: a stop at 3000 with lead 700 puts the signal at
    // 2300.
    if (s.signalLead < 600 || s.signalLead > 900) Fail("signal not 600 to 900 units before its stop", chain);
    stations_.push_back({&s, chain, chain - s.signalLead});
  }
  tunnelIn_ = stations_[static_cast<std::size_t>(line.tunnelFrom)].stop + line.tunnelEntranceAfter;
  tunnelOut_ = stations_[static_cast<std::size_t>(line.tunnelTo)].stop + line.tunnelExitAfter;
  endOfLine_ = stations_.back().stop + line.endOfLineAfter;
  begin_ = -kStartBehind;
  end_ = stations_.back().stop + line.bufferAfter;
  // BuildNodes calls At and Curvature, which read pieces_, so the pieces must be built first.
  BuildPieces();
  BuildNodes();
}

void Track::BuildPieces() {
  struct Bend {
    double start, length, curvature;
  };
  std::vector<Bend> bends;
  double previous = 0;
  for (const StationPlace& p : stations_) {
    for (const Curve& c : p.station->approach) {
      // The curve's middle sits at fraction `at` of the way from the previous stop: stops at 1000
      // and 3000 with at 0.4 give 1800. The first station measures from chainage 0.
      const double middle = previous + (p.stop - previous) * c.at;
      // Turn in degrees over length gives curvature: 30 degrees over 500 units is about 0.00105, a
      // radius near 955, which passes; 45 degrees over 500 (radius about 637) fails.
      const double k = (c.turn * kPi / 180.0) / c.length;
      if (std::fabs(k) > 1.0 / kMinRadius) Fail("curve too sharp", middle);
      bends.push_back({middle - c.length / 2, c.length, k});
    }
    previous = p.stop;
  }
  // Platforms stand on straight track: keep curves off every station.
  for (const Bend& b : bends) {
    // A bend must stay out of the stretch from 260 before each stop to 120 after it: a stop at
    // 3000 bars 2740 to 3120.
    for (const StationPlace& p : stations_)
      if (b.start < p.stop + 120 && b.start + b.length > p.stop - 260) Fail("curve runs into a station", p.stop);
    if (b.start < 200) Fail("curve runs into the starting station", b.start);
  }
  std::sort(bends.begin(), bends.end(), [](const Bend& a, const Bend& b) { return a.start < b.start; });
  Pose pose;  // the start node at the design origin, heading east
  double at = begin_;
  pose.x = begin_;
  // Records a piece starting at the current pose, then moves the pose to its end: straight along
  // the heading, or along an arc of radius 1/k, turning the heading by k times the length.
  auto advance = [&](double length, double k) {
    pieces_.push_back({at, length, k, pose});
    if (k == 0) {
      pose.x += std::cos(pose.heading) * length;
      pose.y += std::sin(pose.heading) * length;
    } else {
      const double h1 = pose.heading + k * length;
      pose.x += (std::sin(h1) - std::sin(pose.heading)) / k;
      pose.y += (std::cos(pose.heading) - std::cos(h1)) / k;
      pose.heading = h1;
    }
    at += length;
  };
  for (const Bend& b : bends) {
    // With the bends sorted by start, a start behind the current end means it overlaps the bend
    // before it.
    if (b.start < at) Fail("curves overlap", b.start);
    if (b.start > at) advance(b.start - at, 0);
    advance(b.length, b.curvature);
  }
  // The closing straight runs 10 units past end_, so the last node lies inside a piece.
  advance(end_ - at + 10, 0);
}

Pose Track::At(double chainage) const {
  const Piece* piece = &pieces_.front();
  for (const Piece& p : pieces_)
    if (p.start <= chainage) piece = &p;
  Pose pose = piece->pose;
  const double d = chainage - piece->start;
  const double k = piece->curvature;
  if (k == 0) {
    pose.x += std::cos(pose.heading) * d;
    pose.y += std::sin(pose.heading) * d;
  } else {
    const double h1 = pose.heading + k * d;
    pose.x += (std::sin(h1) - std::sin(pose.heading)) / k;
    pose.y += (std::cos(pose.heading) - std::cos(h1)) / k;
    pose.heading = h1;
  }
  return pose;
}

double Track::Curvature(double chainage) const {
  double k = 0;
  for (const Piece& p : pieces_)
    if (p.start <= chainage) k = p.curvature;
  return k;
}

void Track::BuildNodes() {
  struct Mark {
    double chainage;
    int code;
    std::string name;
  };
  std::vector<Mark> marks;
  // Codes: 1 signal, 2 stop carrying the station name, 4 and 5 tunnel entrance and exit, 6 end of
  // line; plain nodes get 0.
  for (const StationPlace& p : stations_) {
    marks.push_back({p.signal, 1, ""});
    marks.push_back({p.stop, 2, p.station->name});
  }
  marks.push_back({tunnelIn_, 4, ""});
  marks.push_back({tunnelOut_, 5, ""});
  marks.push_back({endOfLine_, 6, ""});
  std::sort(marks.begin(), marks.end(), [](const Mark& a, const Mark& b) { return a.chainage < b.chainage; });

  // Nodes 1 to 5: the start node is node 5, with four nodes behind it.
  for (int i = 4; i >= 0; --i) marks.push_back({-40.0 * i, 0, ""});
  std::vector<Mark> all = marks;
  auto clearOf = [&](double c) {
    for (const Mark& m : marks) {
      // Filler nodes keep 70 units from a stop point and 8 from any other mark, including the
      // start nodes.
      const double gap = m.code == 2 ? kStopClear : 8;
      if (std::fabs(m.chainage - c) < gap) return false;
    }
    return true;
  };
  double c = 0;
  while (c < end_) {
    // Spacing tightens to 36 while on a curve or when a curve is found 120 units ahead, so nodes
    // close up before the curve begins.
    const double step = Curvature(c) != 0 || Curvature(c + kStraightNodes) != 0 ? kCurveNodes : kStraightNodes;
    c += step;
    // end_ gets its own node below, so fillers stop short of it.
    if (c >= end_) break;
    if (clearOf(c)) all.push_back({c, 0, ""});
  }
  all.push_back({end_, 0, ""});
  std::sort(all.begin(), all.end(), [](const Mark& a, const Mark& b) { return a.chainage < b.chainage; });
  for (const Mark& m : all) {
    const Pose p = At(m.chainage);
    nodes_.push_back({m.chainage, static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)), m.code, m.name});
  }
  // The check runs on the rounded whole-unit positions, so two nodes that rounding brings under 2
  // units apart stop the program.
  for (std::size_t i = 1; i < nodes_.size(); ++i) {
    const double dx = nodes_[i].x - nodes_[i - 1].x, dy = nodes_[i].y - nodes_[i - 1].y;
    if (std::hypot(dx, dy) < 2.0) Fail("two nodes closer than 2 units", nodes_[i].chainage);
  }
}

}  // namespace line
