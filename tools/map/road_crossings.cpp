#include "tools/map/road_crossings.h"

#include <algorithm>
#include <cmath>

#include "tools/common/picture_slots.h"

namespace map {

namespace {

const double kPieceLength = gen::kSizes[gen::kRoadBridge].w;
const double kPieceWidth = gen::kSizes[gen::kRoadBridge].h;
constexpr double kPieceStep = 20;          // deck pieces overlap a little
constexpr double kLongestBridgeRoad = 145;  // segments stay short of 150 units
constexpr std::size_t kAbutment = 3;       // samples of bank under each end of the deck
constexpr std::size_t kGap = 2;            // samples between the deck and the road beside it
constexpr std::size_t kIntoTile = 4;       // the road over the bridge starts this far past the edge
constexpr std::size_t kApproach = 6;       // open samples each side of a level crossing
constexpr double kLongestCrossing = 70;
constexpr double kStationClearance = 50;   // from any platform
constexpr double kSquareWithin = 12;       // degrees off a right angle
constexpr std::size_t kMostTracks = 2;     // crossed at one level crossing
constexpr double kOtherTrackClearance = 28;  // beyond the crossing, from any other track

bool AllInTile(const Frame& f, const std::vector<Vec2>& points, Tile t) {
  for (Vec2 p : points)
    if (f.TileOf(p) != t) return false;
  return true;
}

bool Straight(const std::vector<Vec2>& s, std::size_t i0, std::size_t i1, Vec2 a, Vec2 c, double within) {
  for (std::size_t j = std::min(i0, i1); j <= std::max(i0, i1); ++j)
    if (OffLine(s[j], a, c) > within) return false;
  return true;
}

bool AllOpen(const std::vector<Way>& way, std::size_t i0, std::size_t i1) {
  for (std::size_t j = i0; j <= i1; ++j)
    if (way[j] != Way::Open) return false;
  return true;
}

// No cell of `ground` within `radius` of p.
bool ClearOf(const Terrain& t, Vec2 p, double radius, Ground ground) {
  for (double dy = -radius; dy <= radius; dy += Terrain::kCell)
    for (double dx = -radius; dx <= radius; dx += Terrain::kCell)
      if (dx * dx + dy * dy <= radius * radius && t.At(p + Vec2{dx, dy}) == ground) return false;
  return true;
}

}  // namespace

std::optional<BridgeFit> FitBridge(const MapBuild& b, const RoadSamples& road, std::size_t runStart,
                                   std::size_t first, std::size_t last) {
  const std::vector<Vec2>& s = road.at;
  const Frame& f = b.frame;
  const std::size_t n = s.size();
  if (first < runStart + kAbutment + kGap || last + kAbutment + kGap >= n) return std::nullopt;
  const std::size_t deck0 = first - kAbutment, deck1 = last + kAbutment;
  if (!AllOpen(road.way, last + 1, deck1 + kGap)) return std::nullopt;
  const Tile a = f.TileOf(s[first]);
  for (std::size_t j = deck0 - kGap; j <= deck1 + kGap; ++j)
    if (f.TileOf(s[j]) != a) return std::nullopt;

  // The nearest edge into a later tile, past the far end of the deck or before
  // its near end, close enough for one line to reach over the whole deck.
  std::optional<BridgeFit> fit;
  Tile later;
  for (std::size_t k = deck1 + kGap + 1; k + kIntoTile < n && road.way[k] == Way::Open; ++k) {
    if (Length(s[k + kIntoTile] - s[deck0 - kGap]) > kLongestBridgeRoad) break;
    later = f.TileOf(s[k]);
    if (later == a) continue;
    if (a < later && AllOpen(road.way, k, k + kIntoTile) && f.TileOf(s[k + kIntoTile]) == later)
      fit = BridgeFit{deck0 - kGap, k + kIntoTile, s[k + kIntoTile], s[deck0 - kGap], {}, {}};
    break;
  }
  for (std::size_t k = deck0 - kGap - 1; !fit && deck0 > runStart + kGap + kIntoTile && k >= runStart + kIntoTile; --k) {
    if (Length(s[k - kIntoTile] - s[deck1 + kGap]) > kLongestBridgeRoad) break;
    later = f.TileOf(s[k]);
    if (later == a) continue;
    if (a < later && AllOpen(road.way, k - kIntoTile, deck0) && f.TileOf(s[k - kIntoTile]) == later)
      fit = BridgeFit{k - kIntoTile, deck1 + kGap, s[k - kIntoTile], s[deck1 + kGap], {}, {}};
    break;
  }
  if (!fit) return std::nullopt;
  if (!Straight(s, fit->keepTo, fit->resumeAt, fit->from, fit->to, 1.5)) return std::nullopt;
  // Every line of the road over the bridge starts in the later tile, whatever
  // whole-unit shift across the road it has.
  if (!AllInTile(f, {fit->from + Vec2{4, 4}, fit->from + Vec2{-4, 4}, fit->from + Vec2{4, -4}, fit->from + Vec2{-4, -4}}, later))
    return std::nullopt;

  // The deck, from bank to bank along the road's line.
  const Vec2 u = Normalised(fit->to - fit->from);
  const Vec2 p0 = fit->from + u * Dot(s[deck0] - fit->from, u), p1 = fit->from + u * Dot(s[deck1] - fit->from, u);
  const double span = Length(p1 - p0);
  const Vec2 along = Normalised(p1 - p0);
  const double heading = std::atan2(along.y, along.x);
  const int count = span <= kPieceLength ? 1 : static_cast<int>(std::ceil((span - kPieceLength) / kPieceStep)) + 1;
  for (int i = 0; i < count; ++i) {
    const Vec2 centre = count == 1 ? (p0 + p1) * 0.5
                                   : p0 + along * (kPieceLength / 2 + (span - kPieceLength) * i / (count - 1));
    // Whole in its tile, and far enough inside it that the brook lines under
    // it start there too.
    std::vector<Vec2> room = Box(centre, heading, kPieceLength / 2 + 2, kPieceWidth / 2 + 2);
    room.push_back(centre + Vec2{0, 25});
    room.push_back(centre - Vec2{0, 25});
    if (!AllInTile(f, room, a)) return std::nullopt;
    const std::vector<Vec2> under = Box(centre, heading, kPieceLength / 2, kPieceWidth / 2);
    if (!b.terrain.OnlyOn(under, {kFree, kWater, kReserved})) return std::nullopt;
    fit->pieces.push_back({centre, gen::kRoadBridge, Degrees(heading)});
    fit->footprint.push_back(Box(centre, heading, kPieceLength / 2 + 3, kPieceWidth / 2 + 3));
  }
  return fit;
}

std::optional<LevelCrossing> FitLevelCrossing(const MapBuild& b, const RailIndex& rails, const RoadSamples& road,
                                              std::size_t runStart, std::size_t first, std::size_t last,
                                              double width) {
  const std::vector<Vec2>& s = road.at;
  if (first < runStart + kApproach || last + kApproach >= s.size()) return std::nullopt;
  if (!AllOpen(road.way, last + 1, last + kApproach)) return std::nullopt;
  const Vec2 a = s[first - 1], c = s[last + 1];
  if (Length(c - a) > kLongestCrossing) return std::nullopt;
  if (!Straight(s, first - kApproach, last + kApproach, a, c, 1.0)) return std::nullopt;
  const Vec2 d = Normalised(c - a);
  const std::vector<Vec2> crossed = rails.Crossed(s[first - 3], s[last + 3]);
  if (crossed.empty() || crossed.size() > kMostTracks) return std::nullopt;
  // Not into the middle of a yard: clear of other tracks for a while beyond.
  for (std::size_t k = 10; k <= 20; ++k) {
    if (first >= k && rails.Nearest(s[first - k], kOtherTrackClearance).distance < kOtherTrackClearance) return std::nullopt;
    if (last + k < s.size() && rails.Nearest(s[last + k], kOtherTrackClearance).distance < kOtherTrackClearance)
      return std::nullopt;
  }
  const double most = std::sin(kSquareWithin * kPi / 180);
  for (Vec2 r : crossed)
    if (std::fabs(Dot(d, r)) > most) return std::nullopt;
  const Vec2 mid = (a + c) * 0.5;
  for (const auto* outlines : {&b.map.platforms, &b.map.underground})
    for (const auto& outline : *outlines)
      if (DistanceToOutline(outline, mid) < kStationClearance) return std::nullopt;
  if (!ClearOf(b.terrain, mid, 30, kStation) || !ClearOf(b.terrain, mid, 30, kWater)) return std::nullopt;
  // Road and rails filed in one tile: its rails pass draws over its roads.
  const Vec2 across = RightOf(d) * 12;
  if (!AllInTile(b.frame, {s[first - kApproach], s[last + kApproach], mid + across, mid - across}, b.frame.TileOf(mid)))
    return std::nullopt;
  return LevelCrossing{a, c, width / 2};
}

void ClearSleepers(MapContent& map, const std::vector<LevelCrossing>& crossings) {
  std::erase_if(map.rails, [&](const Polyline& line) {
    if (line.size() != 2 || Length(line[1] - line[0]) > 12) return false;  // a rail, not a sleeper
    const Vec2 m = (line[0] + line[1]) * 0.5;
    for (const LevelCrossing& x : crossings) {
      const Vec2 u = Normalised(x.c - x.a);
      const double t = Dot(m - x.a, u);
      if (t > -2 && t < Length(x.c - x.a) + 2 && OffLine(m, x.a, x.c) <= x.halfWidth + 2) return true;
    }
    return false;
  });
}

}  // namespace map
