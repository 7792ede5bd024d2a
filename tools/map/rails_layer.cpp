#include <algorithm>
#include <cmath>

#include "tools/common/picture_slots.h"
#include "tools/map/layers.h"

namespace map {

Vec2 LinePoint(const line::Track& track, double chainage, double lateral) {
  const line::Pose p = track.At(chainage);
  return {p.x + p.RightX() * lateral, p.y + p.RightY() * lateral};
}

double LineHeading(const line::Track& track, double chainage) { return track.At(chainage).heading; }

namespace {

double Smooth(double t) {
  t = std::clamp(t, 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

// The centre of a track that runs beside the line, `lateral(s)` to the right
// of the line's own track, from chainage s0 to s1.
template <class F>
Polyline BesideLine(const line::Track& track, double s0, double s1, F lateral) {
  Polyline out;
  for (double s = s0; s < s1; s += 6) out.push_back(LinePoint(track, s, gen::kTrackOffset + lateral(s)));
  out.push_back(LinePoint(track, s1, gen::kTrackOffset + lateral(s1)));
  return out;
}

// Two rails and the sleepers under them, drawn as rail lines.
void DrawTrack(MapBuild& b, const Polyline& centre, bool markGround) {
  Polyline left, right;
  const double g = gen::kGauge / 2;
  double carry = 0;
  for (std::size_t i = 0; i < centre.size(); ++i) {
    const Vec2 d = Normalised(centre[std::min(i + 1, centre.size() - 1)] - centre[i > 0 ? i - 1 : 0]);
    const Vec2 r = RightOf(d);
    left.push_back(centre[i] - r * g);
    right.push_back(centre[i] + r * g);
    if (i + 1 < centre.size()) {
      // Sleepers every 4 units, a little wider than the gauge.
      const Vec2 a = centre[i], e = centre[i + 1] - centre[i];
      const double len = Length(e);
      const Vec2 u = Normalised(e), n = RightOf(u);
      for (double t = carry; t < len; t += 4) {
        const Vec2 p = a + u * t;
        b.map.rails.push_back({p - n * (g + 1.5), p + n * (g + 1.5)});
      }
      carry = std::fmod(carry - len, 4.0);
      if (carry < 0) carry += 4;
    }
  }
  b.map.rails.push_back(left);
  b.map.rails.push_back(right);
  b.railCentres.push_back(centre);
  if (markGround)
    for (std::size_t i = 0; i + 1 < centre.size(); ++i) {
      const Vec2 m = (centre[i] + centre[i + 1]) * 0.5;
      const double h = std::atan2(centre[i + 1].y - centre[i].y, centre[i + 1].x - centre[i].x);
      b.terrain.Mark(Box(m, h, Length(centre[i + 1] - centre[i]) / 2 + 1, 11), kTrack);
    }
}

}  // namespace

void LayRails(MapBuild& b) {
  const line::Track& t = b.track;
  // The line itself, from the buffers at Brantholm to those at Tavisk. It
  // lies half a car to the right of the node line, under the cars.
  const double buffers = t.Begin() - 12;
  const double tunnelIn = t.TunnelEntrance() + 40, tunnelOut = t.TunnelExit() - 40;
  DrawTrack(b, BesideLine(t, buffers, tunnelIn, [](double) { return 0.0; }), true);
  DrawTrack(b, BesideLine(t, tunnelIn, tunnelOut, [](double) { return 0.0; }), false);
  DrawTrack(b, BesideLine(t, tunnelOut, t.End() + 12, [](double) { return 0.0; }), true);

  // Brantholm: three more platform tracks. One joins the line past the
  // platforms, one leaves to the north as the other line, one runs into the
  // goods yard with its sidings.
  DrawTrack(b, BesideLine(t, buffers, 620, [](double s) { return 28.0 * (1 - Smooth((s - 260) / 360)); }), true);
  DrawTrack(b, BesideLine(t, buffers, 1900, [](double s) { return -28.0 - 440.0 * Smooth((s - 200) / 1500); }), true);
  DrawTrack(b, BesideLine(t, buffers, 1080, [](double) { return 56.0; }), true);
  for (int k = 1; k <= 3; ++k)
    DrawTrack(b, BesideLine(t, 240, 1020, [k](double s) { return 56.0 + 22.0 * k * Smooth((s - 240) / 220); }), true);
  // Sidings at the line's end in Tavisk, beside the last platform.
  const double tav = t.Stations().back().stop;
  DrawTrack(b, BesideLine(t, tav - 560, tav + 150, [tav](double s) { return -30.0 * Smooth((s - (tav - 560)) / 220); }), true);

  // Buffer stops at the platform ends.
  const double h = Degrees(LineHeading(t, buffers));
  for (double lat : {0.0, 28.0, -28.0, 56.0})
    b.map.objects.push_back({LinePoint(t, buffers + 3, gen::kTrackOffset + lat), gen::kBufferStop, h});
  b.map.objects.push_back({LinePoint(t, t.End() + 9, gen::kTrackOffset), gen::kBufferStop, Degrees(LineHeading(t, t.End())) + 180});
  b.map.objects.push_back({LinePoint(t, tav + 147, gen::kTrackOffset - 30), gen::kBufferStop, Degrees(LineHeading(t, t.End())) + 180});
  for (int k = 0; k <= 3; ++k) {
    const double s = k == 0 ? 1077 : 1017;
    b.map.objects.push_back({LinePoint(t, s, gen::kTrackOffset + 56 + 22 * k), gen::kBufferStop, Degrees(LineHeading(t, s)) + 180});
  }
}

}  // namespace map
