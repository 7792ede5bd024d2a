// The shipped map, pictures and sounds, loaded the way the game loads them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "assets/embedded_assets.h"
#include "game/game_state.h"
#include "game/static_scene.h"
#include "game/title.h"
#include "game/world/node.h"
#include "game/world/object.h"
#include "game/world/polygon.h"
#include "game/world/segment.h"
#include "game/world/tile.h"
#include "platform/headless/headless.h"
#include "tests/content/map_index.h"
#include "tools/common/picture_slots.h"
#include "tools/line/line_description.h"

namespace {

namespace fs = std::filesystem;

class Content : public ::testing::Test {
 protected:
  void SetUp() override {
    backend_ = &platform::headless::InstallHeadless();
    platform::SetAppTitle("Kestrune");
    ResetGameState();
    // The index names its pictures relative to the game folder, as the game
    // reads it from there.
    fs::current_path(KESTRUNE_GAME_DIR);
  }
  void LoadMap() {
    platform::SetHandleCentring(true);
    LoadPictureIndex("Images/imageIndex.txt", "", 0);
    LoadJourneyMap();
    TNode::AssignAngles();
  }
  std::vector<std::shared_ptr<TNode>> Nodes() const {
    return {TNode::list.begin(), TNode::list.end()};
  }
  platform::headless::HeadlessBackend* backend_ = nullptr;
};

float Dist(const TNode& a, const TNode& b) { return distance(a.coord->x, b.coord->x, a.coord->y, b.coord->y); }

TEST_F(Content, TheRailLineCallsAtTheSixteenStationsOfTheLine) {
  LoadMap();
  const auto nodes = Nodes();
  ASSERT_GE(nodes.size(), 6u);
  ASSERT_NE(TNode::GetNode(5), nullptr);  // the start node, with four behind it
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(TNode::GetNode(i)->special, 0) << "node " << i;

  // Track distance along the nodes, from node 5.
  std::vector<double> at(nodes.size(), 0.0);
  for (std::size_t i = 5; i < nodes.size(); ++i) at[i] = at[i - 1] + Dist(*nodes[i - 1], *nodes[i]);

  const line::LineDescription& line = line::TheLine();
  std::vector<std::size_t> stops, signals, entrances, exits, ends;
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const TNode& n = *nodes[i];
    if (!n.stnName.empty()) {
      EXPECT_EQ(n.special, kStopPoint) << n.stnName;
    }
    if (n.special == kStopPoint) stops.push_back(i);
    if (n.special == kYellowSignal) signals.push_back(i);
    if (n.special == kTunnelEntrance) entrances.push_back(i);
    if (n.special == kTunnelExit) exits.push_back(i);
    if (n.special == kEndOfLine) ends.push_back(i);
    if (i > 0) {
      EXPECT_GE(Dist(*nodes[i - 1], n), 2.0f) << "node " << i + 1;
    }
  }
  ASSERT_EQ(stops.size(), 16u);
  ASSERT_EQ(line.stations.size(), 16u);
  EXPECT_EQ(TNode::GetStationName(TNode::GetNode(5).get()), line.stations.front().name);
  for (std::size_t k = 0; k < stops.size(); ++k) {
    EXPECT_EQ(nodes[stops[k]]->stnName, line.stations[k].name);
    const double previous = k == 0 ? 0.0 : at[stops[k - 1]];
    EXPECT_GE(at[stops[k]] - previous, 1990.0) << line.stations[k].name;
    EXPECT_LE(at[stops[k]] - previous, 4010.0) << line.stations[k].name;
    // Exactly one yellow signal 600 to 900 units before each stop point.
    int found = 0;
    for (std::size_t s : signals)
      if (s < stops[k] && (k == 0 || s > stops[k - 1])) {
        ++found;
        EXPECT_GE(at[stops[k]] - at[s], 599.0) << line.stations[k].name;
        EXPECT_LE(at[stops[k]] - at[s], 901.0) << line.stations[k].name;
      }
    EXPECT_EQ(found, 1) << line.stations[k].name;
    // A train at rest short of the stop point is scored only while the stop
    // point is its next node, and past it only until the following node.
    EXPECT_GT(Dist(*nodes[stops[k] - 1], *nodes[stops[k]]), 50.0f) << line.stations[k].name;
    if (stops[k] + 1 < nodes.size()) {
      EXPECT_GT(Dist(*nodes[stops[k]], *nodes[stops[k] + 1]), 25.0f);
    }
  }
  EXPECT_EQ(nodes[stops.back()]->stnName, "Tavisk");

  // One tunnel of several thousand units with two stations inside.
  ASSERT_EQ(entrances.size(), 1u);
  ASSERT_EQ(exits.size(), 1u);
  EXPECT_LT(entrances[0], exits[0]);
  EXPECT_GE(at[exits[0]] - at[entrances[0]], 3000.0);
  int inside = 0;
  for (std::size_t s : stops) inside += s > entrances[0] && s < exits[0] ? 1 : 0;
  EXPECT_EQ(inside, 2);

  // The end of the line follows the last stop point.
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_GT(ends[0], stops.back());

  // Gentle curves: the heading turns little from node to node.
  for (std::size_t i = 5; i + 2 < nodes.size(); ++i) {
    float turn = std::fabs(nodes[i + 1]->coord->angle - nodes[i]->coord->angle);
    turn = std::min(turn, 360.0f - turn);
    EXPECT_LE(turn, 4.0f) << "at node " << i + 2;
  }
}

TEST_F(Content, EveryObjectNamesAPictureOfTheIndex) {
  LoadMap();
  for (int slot = 1; slot < game.imageCount; ++slot) ASSERT_NE(game.images[slot], nullptr) << "slot " << slot;
  std::map<int, int> layers;
  std::size_t count = 0;
  TObject::list.ForEach([&](const std::shared_ptr<TObject>& o) {
    ++count;
    ASSERT_GE(o->status, 1);
    ASSERT_LT(o->status, game.imageCount);
    EXPECT_NE(game.images[o->status], nullptr);
    ++layers[game.imageLayers[o->status]];
  });
  EXPECT_GT(count, 10000u);
  EXPECT_GT(layers[1], 20) << "canopies, the train shed and tunnel covers";
  EXPECT_GT(layers[-1], 50) << "tunnel walls and lamps";
  EXPECT_GT(layers[0], 10000);
}

TEST_F(Content, LinesAndOutlinesStayWithinTheirTiles) {
  LoadMap();
  // The game culls by the tile of a segment's first end, of a polygon's last
  // point and of an object's position: nothing may reach beyond its tile's
  // widened square, or it would vanish while still on the screen (and the
  // static part could not be kept). Polygons are filled as convex outlines.
  const StaticMapJudgement judged = JudgeStaticMap();
  EXPECT_GT(judged.items, 100000u);
  EXPECT_EQ(judged.beyondReach, 0u) << "of " << judged.items << " items";
  std::size_t segments = 0;
  TSegment::list.ForEach([&](const std::shared_ptr<TSegment>& s) {
    ++segments;
    EXPECT_LE(s->coord1->getDistance(*s->coord2), 150.0f);
  });
  EXPECT_GT(segments, 1000u);
  std::map<int, int> kinds;
  TPolygon::list.ForEach([&](const std::shared_ptr<TPolygon>& p) {
    ++kinds[p->status];
    ASSERT_GE(p->coordinates, 6) << "a polygon without an outline";
    const int n = p->coordinates / 2;
    int left = 0, right = 0;
    for (int i = 0; i < n; ++i) {
      const float* a = &p->polygon[static_cast<std::size_t>(2 * i)];
      const float* b = &p->polygon[static_cast<std::size_t>(2 * ((i + 1) % n))];
      const float* c = &p->polygon[static_cast<std::size_t>(2 * ((i + 2) % n))];
      const double cross = (b[0] - a[0]) * (c[1] - b[1]) - (b[1] - a[1]) * (c[0] - b[0]);
      // Whole-unit corners may bend a near-straight edge by a hair.
      left += cross > 4.0 ? 1 : 0;
      right += cross < -4.0 ? 1 : 0;
    }
    EXPECT_TRUE(left == 0 || right == 0) << "not convex: " << left << " and " << right << " turns, ending at " << p->x << ", " << p->y;
  });
  EXPECT_GT(kinds[3], 20);  // water
  EXPECT_GE(kinds[4], 15);  // the platforms of the surface stations and Brantholm
  EXPECT_EQ(kinds[5], 2);   // the two underground stations
  EXPECT_EQ(std::count(backend_->printed.begin(), backend_->printed.end(), "Underground found!"), 2);
}

TEST_F(Content, TheTrainRunsOnItsRails) {
  LoadMap();
  // Cars extend to the right of the node line by their picture's height:
  // the drawn rails run half that far to the right, one each side of it.
  std::set<std::pair<int, int>> ends;
  TSegment::list.ForEach([&](const std::shared_ptr<TSegment>& s) {
    if (s->status != 2) return;
    for (const auto& c : {s->coord1, s->coord2})
      for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) ends.insert({static_cast<int>(c->x) / 4 + dx, static_cast<int>(c->y) / 4 + dy});
  });
  const auto nodes = Nodes();
  const double half = platform::ImageHeight(platform::LoadImage("Images/cab_1.png")) / 2.0;
  int missing = 0, checked = 0;
  for (std::size_t i = 4; i + 1 < nodes.size(); i += 7) {
    const TNode& n = *nodes[i];
    const double h = n.coord->angle * 3.14159265358979 / 180.0;
    const double x = n.coord->x - std::sin(h) * half, y = n.coord->y + std::cos(h) * half;
    // Sleepers every few units reach across both rails: one lies near.
    bool near = false;
    for (int k = -6; k <= 6 && !near; ++k)
      near = ends.count({static_cast<int>(x + std::cos(h) * k - std::sin(h) * 4.5) / 4,
                         static_cast<int>(y + std::sin(h) * k + std::cos(h) * 4.5) / 4}) > 0;
    ++checked;
    missing += near ? 0 : 1;
  }
  EXPECT_EQ(missing, 0) << "of " << checked << " nodes checked";
}

// Faults found on the map, each kind counted by the places it is found at
// (60 units apart), a few of them named.
class Faults {
 public:
  void Add(const std::string& kind, content::Point p) {
    auto& places = kinds_[kind];
    const auto key = std::make_pair(std::lround(p.x / 60), std::lround(p.y / 60));
    if (places.insert(key).second && places.size() <= 4)
      examples_[kind] += " (" + std::to_string(std::lround(p.x)) + ", " + std::to_string(std::lround(p.y)) + ")";
  }
  bool Empty() const { return kinds_.empty(); }
  std::string Summary() const {
    std::string out;
    for (const auto& [kind, places] : kinds_)
      out += "\n  " + kind + ": " + std::to_string(places.size()) + " places, at" + examples_.at(kind);
    return out;
  }

 private:
  std::map<std::string, std::set<std::pair<long, long>>> kinds_;
  std::map<std::string, std::string> examples_;
};

// The roads of the map with the water, track, platforms and bridges around
// them, for the checks of where roads may run.
class Roads : public Content {
 protected:
  void SetUp() override {
    Content::SetUp();
    LoadMap();
    order_ = content::DrawOrder();
    const platform::PictureRef bridge = game.images[gen::kRoadBridge];
    ASSERT_NE(bridge, nullptr);
    TSegment::list.ForEach([&](const std::shared_ptr<TSegment>& s) {
      if (s->status == 1) roads_.push_back(s.get());
      if (s->status == 2) rails_.push_back(s.get());
      if (s->status == 3) rivers_.push_back(s.get());
    });
    TPolygon::list.ForEach([&](const std::shared_ptr<TPolygon>& p) {
      if (p->status == 3) water_.push_back(p.get());
      if (p->status == 4 || p->status == 5) platforms_.push_back(p.get());
    });
    TObject::list.ForEach([&](const std::shared_ptr<TObject>& o) {
      if (o->status != gen::kRoadBridge) return;
      bridges_.push_back(content::RectOf(*o, platform::ImageWidth(bridge), platform::ImageHeight(bridge)));
      bridgeObjects_.push_back(o.get());
    });
    AddOutlines(water_, waterGrid_);
    AddOutlines(platforms_, platformGrid_);
    AddSegments(rivers_, riverGrid_);
    AddSegments(rails_, railGrid_);
    AddSegments(roads_, roadGrid_);
  }

  static void AddOutlines(const std::vector<const TPolygon*>& list, content::CellGrid& grid) {
    for (std::size_t i = 0; i < list.size(); ++i) {
      const TPolygon& p = *list[i];
      float minx = 1e9f, maxx = -1e9f, miny = 1e9f, maxy = -1e9f;
      for (int k = 0; k + 1 < p.coordinates; k += 2) {
        minx = std::min(minx, p.polygon[static_cast<std::size_t>(k)]);
        maxx = std::max(maxx, p.polygon[static_cast<std::size_t>(k)]);
        miny = std::min(miny, p.polygon[static_cast<std::size_t>(k + 1)]);
        maxy = std::max(maxy, p.polygon[static_cast<std::size_t>(k + 1)]);
      }
      grid.Add(static_cast<int>(i), minx, miny, maxx, maxy);
    }
  }
  static void AddSegments(const std::vector<const TSegment*>& list, content::CellGrid& grid) {
    for (std::size_t i = 0; i < list.size(); ++i)
      grid.Add(static_cast<int>(i), list[i]->coord1->x, list[i]->coord1->y, list[i]->coord2->x, list[i]->coord2->y);
  }
  // Points along a segment, about `step` apart, both ends included.
  template <class F>
  static void Walk(const TSegment& s, double step, F f) {
    const content::Point a = content::Start(s), b = content::End(s);
    const int n = std::max(1, static_cast<int>(std::ceil(std::hypot(b.x - a.x, b.y - a.y) / step)));
    for (int k = 0; k <= n; ++k) f(content::Point{a.x + (b.x - a.x) * k / n, a.y + (b.y - a.y) * k / n});
  }
  bool OnWater(content::Point p) const {
    for (int i : waterGrid_.At(p))
      if (content::InsideOutline(*water_[static_cast<std::size_t>(i)], p, 0.5)) return true;
    return false;
  }
  // The places where the segment crosses the lines of `others` found in `grid`.
  template <class F>
  static void Crossings(const TSegment& s, const std::vector<const TSegment*>& others, const content::CellGrid& grid, F f) {
    std::set<int> seen;
    Walk(s, 10, [&](content::Point p) {
      for (int i : grid.At(p)) {
        if (!seen.insert(i).second) continue;
        const TSegment& o = *others[static_cast<std::size_t>(i)];
        double t = 0;
        if (content::Crossing(content::Start(s), content::End(s), content::Start(o), content::End(o), t))
          f(o, content::Point{s.coord1->x + (s.coord2->x - s.coord1->x) * t, s.coord1->y + (s.coord2->y - s.coord1->y) * t});
      }
    });
  }
  std::vector<const TSegment*> roads_, rails_, rivers_;
  std::vector<const TPolygon*> water_, platforms_;
  std::vector<content::PictureRect> bridges_;  // each with its object in bridgeObjects_
  std::vector<const TObject*> bridgeObjects_;
  content::CellGrid waterGrid_{50}, platformGrid_{50}, riverGrid_{25}, railGrid_{25}, roadGrid_{25};
  content::DrawOrder order_;
};

TEST_F(Roads, EveryRoadOverWaterLiesOnABridge) {
  content::CellGrid bridgeGrid(25);
  for (std::size_t i = 0; i < bridges_.size(); ++i) {
    const content::PictureRect& r = bridges_[i];
    const double reach = std::hypot(r.halfW, r.halfH);
    bridgeGrid.Add(static_cast<int>(i), r.centre.x - reach, r.centre.y - reach, r.centre.x + reach, r.centre.y + reach);
  }
  auto bridged = [&](content::Point p) {
    for (int i : bridgeGrid.At(p))
      if (bridges_[static_cast<std::size_t>(i)].Holds(p, 0.5)) return true;
    return false;
  };
  Faults faults;
  std::size_t wet = 0;
  for (const TSegment* s : roads_) {
    Walk(*s, 1, [&](content::Point p) {
      if (!OnWater(p)) return;
      ++wet;
      if (!bridged(p)) faults.Add("a road over water without a bridge", p);
    });
    Crossings(*s, rivers_, riverGrid_, [&](const TSegment&, content::Point p) {
      ++wet;
      if (!bridged(p)) faults.Add("a road over a brook without a bridge", p);
    });
  }
  EXPECT_TRUE(faults.Empty()) << faults.Summary();
  EXPECT_GT(wet, 100u) << "roads still cross the rivers";
}

TEST_F(Roads, BridgesLieUnderTheirRoadsAndOverTheWater) {
  // A tile's objects draw after its roads and over its water; a later tile
  // draws over an earlier one. So a bridge's tile comes after the tiles of the
  // water under it and before the tiles of the roads over it.
  ASSERT_GE(bridges_.size(), 20u);
  Faults faults;
  for (std::size_t i = 0; i < bridges_.size(); ++i) {
    const content::PictureRect& r = bridges_[i];
    const int mine = order_.Of(bridgeObjects_[i]);
    std::set<int> roadsNear, riversNear, waterNear;
    for (double a = -r.halfW; a <= r.halfW; a += 2)
      for (double c = -r.halfH; c <= r.halfH; c += 2) {
        const content::Point p = r.At(a, c);
        for (int k : roadGrid_.At(p)) roadsNear.insert(k);
        for (int k : riverGrid_.At(p)) riversNear.insert(k);
        for (int k : waterGrid_.At(p)) waterNear.insert(k);
      }
    int carried = 0;
    for (int k : roadsNear) {
      const TSegment& s = *roads_[static_cast<std::size_t>(k)];
      bool over = false;
      Walk(s, 0.5, [&](content::Point p) { over = over || r.Holds(p, 0.5); });
      if (!over) continue;
      ++carried;
      if (order_.Of(&s) <= mine) faults.Add("a road drawn under its bridge", r.centre);
    }
    if (carried == 0) faults.Add("a bridge that carries no road", r.centre);
    for (int k : riversNear) {
      const TSegment& s = *rivers_[static_cast<std::size_t>(k)];
      bool under = false;
      Walk(s, 0.5, [&](content::Point p) { under = under || r.Holds(p, 0.5); });
      if (under && order_.Of(&s) > mine) faults.Add("a brook drawn over a bridge", r.centre);
    }
    for (int k : waterNear) {
      const TPolygon& w = *water_[static_cast<std::size_t>(k)];
      bool under = false;
      for (double a = -r.halfW + 0.5; a <= r.halfW - 0.5 && !under; a += 1)
        for (double c = -r.halfH + 0.5; c <= r.halfH - 0.5 && !under; c += 1)
          under = content::InsideOutline(w, r.At(a, c), 0.5);
      if (under && order_.Of(&w) > mine) faults.Add("water drawn over a bridge", r.centre);
    }
  }
  EXPECT_TRUE(faults.Empty()) << faults.Summary();
}

TEST_F(Roads, NoRoadRunsOnAPlatform) {
  Faults faults;
  for (const TSegment* s : roads_)
    Walk(*s, 1, [&](content::Point p) {
      for (int i : platformGrid_.At(p))
        if (content::InsideOutline(*platforms_[static_cast<std::size_t>(i)], p, 0.0)) faults.Add("a road on a platform", p);
    });
  EXPECT_TRUE(faults.Empty()) << faults.Summary();
}

TEST_F(Roads, RoadsCrossTheTrackAtLevelCrossingsNearARightAngle) {
  // Near a right angle, well clear of every platform, with the rails drawn
  // over the road (and no sleeper lying on it, which would run along it).
  Faults faults;
  std::set<std::pair<long, long>> places;
  for (const TSegment* s : roads_)
    Crossings(*s, rails_, railGrid_, [&](const TSegment& rail, content::Point p) {
      places.insert({std::lround(p.x / 60), std::lround(p.y / 60)});
      const double angle = content::AngleBetween(content::Start(*s), content::End(*s), content::Start(rail), content::End(rail));
      if (angle < 75) faults.Add("a road crossing the track more than 15 degrees off a right angle", p);
      for (const TPolygon* platform : platforms_)
        if (content::DistanceToOutline(*platform, p) < 40.0) faults.Add("a road crossing the track at a station", p);
      if (order_.Of(&rail) < order_.Of(s)) faults.Add("a road drawn over the rails", p);
    });
  EXPECT_TRUE(faults.Empty()) << faults.Summary();
  EXPECT_GE(places.size(), 10u) << "level crossings";
}

TEST_F(Content, PicturesSoundsAndFontStartUpLoads) {
  struct Expect {
    const char* path;
    int width, height;
  };
  for (const Expect& e : {Expect{"Images/grass_2.png", 256, 256}, Expect{"Images/cab_1.png", 24, 10},
                          Expect{"Images/cab_2.png", 24, 10}, Expect{"Images/headlight.png", 150, 10}}) {
    const platform::PictureRef p = platform::LoadImage(e.path);
    ASSERT_NE(p, nullptr) << e.path;
    EXPECT_EQ(platform::ImageWidth(p), e.width) << e.path;
    EXPECT_EQ(platform::ImageHeight(p), e.height) << e.path;
  }
  EXPECT_NE(platform::LoadSound("Sound/sound1.ogg"), nullptr);
  EXPECT_NE(platform::LoadSound("Sound/sound2.ogg"), nullptr);
  EXPECT_TRUE(fs::is_regular_file("Titillium-Bold.ttf"));
  EXPECT_TRUE(fs::is_regular_file("Titillium-Bold-OFL.txt"));

  // The whole map is read at every journey start: keep it small.
  std::uintmax_t bytes = 0;
  for (const char* f : {"tavisk_up.txt", "houses_2.csv", "objects.txt", "tavisk_roads_2.csv", "brantholm_rail.csv",
                        "brantholm_rivers.csv", "brantholm_platforms_2.csv", "brantholm_platforms_underground.csv",
                        "brantholm_rivers_polygons.csv"})
    bytes += fs::file_size(f);
  EXPECT_LT(bytes, 5u * 1024 * 1024);
}

TEST_F(Content, TheSevenEmbeddedPicturesHaveTheirSizes) {
  struct Expect {
    const char* name;
    int width, height;
  };
  const Expect expected[] = {{"Inc/door_left.png", 96, 250},       {"Inc/door_right.png", 96, 250},
                             {"Inc/signal_greenRed.png", 20, 55},  {"Inc/signal_redRed.png", 20, 55},
                             {"Inc/signal_redYellow.png", 20, 55}, {"Inc/title_display.png", 384, 304},
                             {"Inc/speed_panel.png", 130, 123}};
  const auto& pictures = EmbeddedPictures();
  ASSERT_EQ(pictures.size(), 7u);
  for (std::size_t i = 0; i < 7; ++i) {
    EXPECT_STREQ(pictures[i].name, expected[i].name);
    platform::RegisterEmbedded(pictures[i].name, pictures[i].data, pictures[i].size);
    const platform::PictureRef p = platform::LoadImage(std::string("incbin::") + expected[i].name);
    ASSERT_NE(p, nullptr) << expected[i].name;
    EXPECT_EQ(platform::ImageWidth(p), expected[i].width) << expected[i].name;
    EXPECT_EQ(platform::ImageHeight(p), expected[i].height) << expected[i].name;
  }
}

}  // namespace
