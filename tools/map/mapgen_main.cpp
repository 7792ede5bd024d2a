// Makes the nine map files of the line from Brantholm to Tavisk.
// Usage: kestrune_mapgen <game folder>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/line/line_description.h"
#include "tools/line/track.h"
#include "tools/map/layers.h"
#include "tools/map/map_writer.h"

int main(int argc, char** argv) {
  // A wrong argument count exits with 2, apart from the 1 for a failed write.
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <game folder>\n", argv[0]);
    return 2;
  }
  const std::string dir = std::string(argv[1]) + "/";
  const line::Track track(line::TheLine());
  map::Terrain terrain(track);
  map::MapContent content;
  const map::Frame frame(track.Nodes());
  // The fixed seed makes each run give the same random choices.
  map::MapBuild build{track, terrain, content, frame, gen::Rng(20240607), {}, {}};

  // LayRoads indexes the rail centres that LayRails records and reads ground that earlier layers
  // mark, so these calls keep this order.
  map::LayRails(build);
  map::BuildStations(build);
  map::BuildTunnel(build);
  map::ReserveCountryRoad(build);
  map::LayWater(build);
  map::LayRoads(build);
  map::PlaceBuildings(build);
  map::PlaceCountryside(build);

  const map::MapWriter out(frame);
  // Bridges lead the houses file in tile order, ahead of the houses.
  std::vector<map::PlacedObject> houses = map::SortedByTile(frame, content.bridges);
  houses.insert(houses.end(), content.houses.begin(), content.houses.end());
  bool ok = true;
  // The call comes before "&& ok" so every file is still written after one fails; any failure
  // makes the exit code 1.
  ok = map::WriteText(dir + "tavisk_up.txt", out.RailLine(track.Nodes())) && ok;
  ok = map::WriteText(dir + "houses_2.csv", out.Objects(houses)) && ok;
  ok = map::WriteText(dir + "objects.txt", out.Objects(content.objects)) && ok;
  // The roads over bridges follow the ordinary roads in the same file.
  ok = map::WriteText(dir + "tavisk_roads_2.csv", out.Polylines(content.roads) + out.Polylines(content.bridgeRoads, 150)) && ok;
  ok = map::WriteText(dir + "brantholm_rail.csv", out.Polylines(content.rails)) && ok;
  ok = map::WriteText(dir + "brantholm_rivers.csv", out.Polylines(content.rivers)) && ok;
  ok = map::WriteText(dir + "brantholm_platforms_2.csv", out.Polygons(content.platforms)) && ok;
  ok = map::WriteText(dir + "brantholm_platforms_underground.csv", out.Polygons(content.underground)) && ok;
  ok = map::WriteText(dir + "brantholm_rivers_polygons.csv", out.Polygons(content.water)) && ok;
  return ok ? 0 : 1;
}
