// A small game folder for the tests that run start-up, the loop and whole
// journeys: the files start-up reads, a short rail line and empty map files,
// with the working folder changed into it for the test's lifetime.
#pragma once

#include <unistd.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "game/startup.h"
#include "platform/headless/headless.h"
#include "tests/unit/test_support.h"

namespace game_fixture {

inline std::string Bytes(const std::vector<std::uint8_t>& data) {
  return std::string(data.begin(), data.end());
}

// The seven embedded pictures at their sizes, as headers the headless
// backend reads the size from.
inline const std::vector<EmbeddedPicture>& Pictures() {
  struct Entry {
    const char* name;
    int width, height;
  };
  static const Entry entries[] = {
      {"Inc/door_left.png", 96, 250},      {"Inc/door_right.png", 96, 250},
      {"Inc/signal_greenRed.png", 20, 55}, {"Inc/signal_redRed.png", 20, 55},
      {"Inc/signal_redYellow.png", 20, 55}, {"Inc/title_display.png", 384, 304},
      {"Inc/speed_panel.png", 130, 123},
  };
  static std::vector<std::vector<std::uint8_t>> data;
  static std::vector<EmbeddedPicture> table;
  if (table.empty()) {
    for (const Entry& e : entries) data.push_back(platform::headless::FakePng(e.width, e.height));
    for (std::size_t i = 0; i < data.size(); ++i)
      table.push_back({entries[i].name, data[i].data(), data[i].size()});
  }
  return table;
}

// A rail line along x (y 0): start node 5 at x 200, a stop point "Harbour"
// at 600, a tunnel entrance at 700, a yellow signal at 750, the end of the
// line at 1000 and one node after it.
inline std::string RailLine(const std::vector<std::string>& nodes) {
  std::string out;
  for (const auto& node : nodes) out += node + "\n";
  return out;
}

// File coordinates are offset by (1000, 500): a 0 in either field would mark
// a line the loader skips. After the map transform the line runs along y 0
// from x 0.
inline const std::string kRailLine = RailLine({
    "1000\t500", "1050\t500", "1100\t500", "1150\t500", "1200\t500", "1300\t500", "1400\t500",
    "1600\t500\t2\tHarbour", "1700\t500\t4", "1750\t500\t1", "1850\t500\t0\tTavisk",
    "2000\t500\t6", "2100\t500"});

inline const char* kMapFiles[] = {
    "houses_2.csv",          "objects.txt",          "tavisk_roads_2.csv",
    "brantholm_rail.csv",    "brantholm_rivers.csv", "brantholm_platforms_2.csv",
    "brantholm_platforms_underground.csv", "brantholm_rivers_polygons.csv",
};

class GameFolder {
 public:
  explicit GameFolder(const std::string& railLine = kRailLine) {
    dir_.Write("Titillium-Bold.ttf", "font");
    dir_.Write("Images/grass_2.png", Bytes(platform::headless::FakePng(64, 64, false)));
    dir_.Write("Images/cab_1.png", Bytes(platform::headless::FakePng(50, 20)));
    dir_.Write("Images/cab_2.png", Bytes(platform::headless::FakePng(50, 20)));
    dir_.Write("Images/headlight.png", Bytes(platform::headless::FakePng(100, 60)));
    dir_.Write("Images/house.png", Bytes(platform::headless::FakePng(40, 30)));
    dir_.Write("Images/imageIndex.txt", "Images/house.png\n");
    dir_.Write("Sound/sound1.ogg", "ogg1");
    dir_.Write("Sound/sound2.ogg", "ogg2");
    dir_.Write("tavisk_up.txt", railLine);
    for (const char* name : kMapFiles) dir_.Write(name, "");
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_.Path());
  }
  ~GameFolder() {
    std::error_code error;
    std::filesystem::current_path(previous_, error);
  }
  GameFolder(const GameFolder&) = delete;
  GameFolder& operator=(const GameFolder&) = delete;

  void Remove(const std::string& name) { std::filesystem::remove(dir_.Path() / name); }
  void Write(const std::string& name, const std::string& bytes) { dir_.Write(name, bytes); }

 private:
  test_support::TempDir dir_;
  std::filesystem::path previous_;
};

}  // namespace game_fixture
