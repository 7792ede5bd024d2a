// Whole frames of the shipped map read back from the real window, to compare
// two builds of the renderer pixel by pixel: the title screen and a grid of
// driving views (stations along the line at every darkness, tile edges, far
// and negative cameras). Not run by ./test.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "bench/failing.h"
#include "bench/game_folder.h"
#include "bench/options.h"
#include "bench/real_window.h"
#include "game/game_state.h"
#include "game/loop.h"
#include "game/title.h"
#include "game/train/player.h"
#include "platform/sdl_gl/sdl_gl.h"
#include "platform/sdl_gl/test_hooks.h"
#include "tests/support/densest_station.h"

namespace {

namespace fs = std::filesystem;

// One view of the grid. Its name becomes the file name with the darkness appended, x and y are
// written into game.cameraX and game.cameraY, darkness is 0 to 9, and for stops `train` is the
// node the train is moved to before the shot.
struct Camera {
  std::string name;
  std::int32_t x, y, darkness;
  const TNode* train = nullptr;  // where the train stands, if in view
};

// Stations along the line, each at a darkness of its own, then the edges of
// the densest station's tile and cameras far away from the map.
std::vector<Camera> Grid() {
  std::vector<Camera> grid;
  std::vector<const TNode*> stops;
  for (const auto& node : TNode::list)
    if (node->special == kStopPoint || node->special == kServedStop) stops.push_back(node.get());
  // Darkness cycles with the stop's index, so stop3 is drawn at darkness 3 and stop10 at 0 again.
  for (std::size_t i = 0; i < stops.size(); ++i) {
    const TNode& node = *stops[i];
    Camera camera{"stop" + std::to_string(i), 0, 0, static_cast<std::int32_t>(i % 10), &node};
    // CameraOn only fills camera.x and camera.y from the node's position; the train itself is
    // moved there later, in Write, just before this view's shot.
    TPlayer::CameraOn(node.coord->x, node.coord->y, camera.x, camera.y);
    grid.push_back(camera);
  }
  // Forty nodes spread along the line, each darkness in turn.
  const std::size_t step = std::max<std::size_t>(1, TNode::list.Size() / 40);
  // i counts every node, shot or not, so names carry the node's index in the list: with 850 nodes
  // the step is 21 and the shots are node0, node21, node42 and so on up to node840.
  std::size_t i = 0;
  // d advances only on nodes that are shot, so successive node views take darkness 0, 1, ..., 9,
  // 0.
  std::int32_t d = 0;
  for (const auto& node : TNode::list) {
    if (i++ % step != 0) continue;
    Camera camera{"node" + std::to_string(i - 1), 0, 0, d};
    TPlayer::CameraOn(node->coord->x, node->coord->y, camera.x, camera.y);
    grid.push_back(camera);
    d = (d + 1) % 10;
  }
  std::size_t items = 0;
  // When DensestStation returns null, the edge views are left out and only the stop, node and far
  // views remain.
  if (auto densest = test_map::DensestStation(items)) {
    // Rounds the station's position to a multiple of 1000 toward zero: x = 4321.7 gives 4000, and
    // -4321.7 gives -4321, then -4000.
    const std::int32_t tx = static_cast<std::int32_t>(densest->coord->x) / 1000 * 1000;
    const std::int32_t ty = static_cast<std::int32_t>(densest->coord->y) / 1000 * 1000;
    // Six horizontal by five vertical offsets give thirty views, named like edge-1_200. They carry
    // no train node, so the train stays where the last stop view put it, and all are drawn at
    // darkness 0.
    for (std::int32_t dx : {-1200, -1, 0, 1, 200, 201})
      for (std::int32_t dy : {-1200, -800, 0, 1, 200})
        grid.push_back({"edge" + std::to_string(dx) + "_" + std::to_string(dy), tx + dx, ty + dy, 0});
  }
  grid.push_back({"far_negative", -123457, -98765, 0});
  grid.push_back({"far_positive", 2000001, 1999999, 5});
  return grid;
}

std::vector<std::uint8_t> Load(const fs::path& path) {
  // A missing or unreadable file yields an empty vector, which Compare then reports as empty or
  // unreadable.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::uint8_t> Shot() {
  // The pixels are read between DrawGame and Flip, so the file holds exactly this frame's drawing.
  platform::Cls();
  DrawGame();
  std::vector<std::uint8_t> pixels = platform::sdl_gl::ReadPixels(platform::CurrentBackend());
  platform::Flip();
  return pixels;
}

int Write(const fs::path& folder, bool glLines) {
  // The folder first: a run that cannot save its frames has nothing to show.
  std::error_code error;
  // Made absolute now because EnterGameFolder, below, changes the working folder, which would move
  // a relative FOLDER elsewhere.
  const fs::path out = fs::absolute(folder, error);
  if (!error) fs::create_directories(out, error);
  // is_directory also catches a name that exists but is not a folder, which the message calls a
  // file in the way.
  if (error || !fs::is_directory(out))
    bench_support::Fail("cannot make the folder " + folder.string() +
                        (error ? ": " + error.message() : ": a file is in the way"));
  bench_support::OpenDisplay();
  bench_support::EnterGameFolder();
  platform::Backend& backend = bench_support::StartGameInWindow();
  platform::sdl_gl::DrawLinesAsGlLines(backend, glLines);
  // Shot before StartMeasuredJourney, while the title screen still shows.
  bench_support::WriteFrame(out / "title.rgba", Shot());
  bench_support::StartMeasuredJourney();
  // Starts at 1 for the title frame already written.
  int written = 1;
  for (const Camera& camera : Grid()) {
    if (camera.train) test_map::PlaceTrainAt(*camera.train);
    game.cameraX = camera.x;
    // Set after the train is placed, so the grid's camera is the one drawn, whatever placing the
    // train did to the camera.
    game.cameraY = camera.y;
    game.darkness = camera.darkness;
    // Zeroed for every view, so each shot starts from the same fade whatever earlier views or the
    // journey's start left.
    game.tunnelFade = 0;
    // Names like stop3_d3.rgba or far_positive_d5.rgba; Compare pairs the two folders' views by
    // these names.
    bench_support::WriteFrame(out / (camera.name + "_d" + std::to_string(camera.darkness) + ".rgba"),
                              Shot());
    ++written;
  }
  std::printf("%d frames written\n", written);
  return 0;
}

// The views of a folder: its RGBA files by name.
std::set<fs::path> Views(const fs::path& folder) {
  std::set<fs::path> names;
  // Lists only the folder's own entries. A folder that cannot be opened throws filesystem_error,
  // which Guarded reports.
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().extension() == ".rgba") names.insert(entry.path().filename());
  return names;
}

int Compare(const fs::path& a, const fs::path& b, double percent, int levels) {
  // The union of both folders, so a view present on one side only is still visited and counted as
  // over.
  const std::set<fs::path> inA = Views(a), inB = Views(b);
  std::set<fs::path> names = inA;
  names.insert(inB.begin(), inB.end());
  if (names.empty())
    bench_support::Fail("no views to compare: neither folder holds an .rgba file");
  bool failed = false;
  std::size_t compared = 0;
  long long allPixels = 0, allDiffering = 0;
  int worstLevel = 0;
  for (const fs::path& name : names) {
    if (!inA.count(name) || !inB.count(name)) {
      std::printf("%-28s only in %s  OVER\n", name.c_str(), (inA.count(name) ? a : b).c_str());
      failed = true;
      continue;
    }
    const std::vector<std::uint8_t> x = Load(a / name), y = Load(b / name);
    // Both files must be the same non-zero multiple of 4 bytes, one RGBA pixel each; 800 by 600
    // pixels is 1,920,000 bytes.
    if (x.size() != y.size() || x.empty() || x.size() % 4 != 0) {
      std::printf("%-28s empty, unreadable or of another size  OVER\n", name.c_str());
      failed = true;
      continue;
    }
    long long differing = 0;
    int most = 0;
    for (std::size_t i = 0; i < x.size(); i += 4) {
      int d = 0;
      // A pixel's difference is its largest channel difference over red, green and blue, ignoring
      // alpha: (10,20,30) against (12,20,25) gives 5. Any non-zero difference, even one level,
      // counts the pixel as differing.
      for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(int{x[i + c]} - int{y[i + c]}));
      differing += d > 0;
      most = std::max(most, d);
    }
    const long long pixels = static_cast<long long>(x.size() / 4);
    // In percent: 1920 differing pixels out of 480,000 gives 0.4, over the default 0.1.
    const double share = 100.0 * static_cast<double>(differing) / static_cast<double>(pixels);
    // Either limit alone makes a view over; a share exactly at PERCENT or a difference exactly at
    // LEVELS still passes.
    const bool bad = share > percent || most > levels;
    failed |= bad;
    ++compared;
    allPixels += pixels;
    allDiffering += differing;
    worstLevel = std::max(worstLevel, most);
    // Identical views print nothing here, though the summary still counts them.
    if (differing > 0 || bad)
      std::printf("%-28s %7lld pixels differ (%.4f %%), by at most %d%s\n", name.c_str(), differing,
                  share, most, bad ? "  OVER" : "");
  }
  // Totals cover only compared views: missing or unreadable ones count in names.size() but add no
  // pixels, and allPixels is checked so that zero compared views divide by nothing.
  std::printf("%zu of %zu views compared: %lld of %lld pixels differ (%.4f %%), by at most %d "
              "levels: %s\n",
              compared, names.size(), allDiffering, allPixels,
              allPixels ? 100.0 * static_cast<double>(allDiffering) / static_cast<double>(allPixels)
                        : 0.0,
              worstLevel, failed ? "over the limits" : "within the limits");
  // 1 when any view was missing, unreadable or over a limit.
  return failed ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  bench_support::Options options(
      "write FOLDER [--gl-lines] | compare FOLDER_A FOLDER_B [PERCENT [LEVELS]]",
      "Whole frames of the shipped map written by one build and compared with another's, pixel "
      "by pixel.\n  write    one RGBA file a view into FOLDER\n"
      "  compare  fails when a view is in one folder only, when more than PERCENT (0.1) of a "
      "view's\n           pixels differ, or any by more than LEVELS (16)");
  options.Switch("--gl-lines", "write: lines drawn by GL_LINES itself, to compare them with their triangles");
  options.Parse(argc, argv);
  const std::vector<std::string>& words = options.Words();
  // Empty when no word was given, which the final Refuse turns into the question "write or
  // compare?".
  const std::string mode = words.empty() ? "" : words[0];
  if (mode == "write" && words.size() == 2) {
    const bool glLines = options.On("--gl-lines");
    return bench_support::Guarded([&] { return Write(words[1], glLines); });
  }
  // --gl-lines together with compare falls through to "wrong arguments for compare", since the
  // switch only concerns writing.
  if (mode == "compare" && words.size() >= 3 && words.size() <= 5 && !options.On("--gl-lines")) {
    // Both folders are checked before any work, so a missing one is refused as a command-line
    // error rather than failing inside Guarded.
    for (std::size_t i : {1, 2})
      if (std::error_code error; !fs::is_directory(words[i], error))
        options.Refuse("no folder " + words[i]);
    // 0.1 percent and 16 levels apply when the optional words are absent; given values must lie
    // within 0 to 100 and 0 to 255.
    const double percent =
        words.size() > 3 ? options.RealOf("PERCENT", words[3], 0.0, 100.0) : 0.1;
    const int levels =
        words.size() > 4 ? static_cast<int>(options.WholeOf("LEVELS", words[4], 0, 255)) : 16;
    return bench_support::Guarded([&] { return Compare(words[1], words[2], percent, levels); });
  }
  options.Refuse(mode.empty() ? "write or compare?" : "wrong arguments for " + mode);
}
