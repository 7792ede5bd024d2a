// Map loading and drawing costs.
//
// Filing: maps of 10 000 to 1 000 000 segments over a growing number of tiles
// (about 100 segments a tile); the time per item must stay flat as the map
// grows, where a lookup that walks the tile list grows with the tiles.
// Loading: the same through the polyline loader reading a generated file. Frame: both layers for a fixed, dense view over maps of growing size,
// drawn into a backend that only counts; the draws per frame stay the same.
// The off-map control times the one visibility test per tile and layer.
// Long lines: one 10 MB line through each loader, against reading it alone.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <string>
#include <vector>
#include <unistd.h>

#include "bench/benchmark_main.h"
#include "bench/failing.h"
#include "game/game_state.h"
#include "game/world/map_file.h"
#include "game/world/node.h"
#include "game/world/object.h"
#include "game/world/polygon.h"
#include "game/world/segment.h"
#include "game/world/tile.h"
#include "platform/headless/headless.h"

namespace {

constexpr std::int64_t kSegmentsPerTile = 100;

// A small deterministic generator, so that every run files the same map.
struct Random {
  std::uint64_t state;
  std::uint32_t Next() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return static_cast<std::uint32_t>(state >> 16);
  }
  float Below(std::uint32_t limit) { return static_cast<float>(Next() % limit); }
};

// A folder of this process's own in the temporary folder, removed afterwards.
class TempFolder {
 public:
  explicit TempFolder(const std::string& prefix) {
    std::error_code error;
    path_ = std::filesystem::temp_directory_path(error);
    path_ /= prefix + std::to_string(::getpid());
    if (!error) std::filesystem::create_directories(path_, error);
    if (error) bench_support::Fail("cannot make the folder " + path_.string() + ": " + error.message());
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& Path() const { return path_; }
  std::string Text() const { return path_.string() + "/"; }

 private:
  std::filesystem::path path_;
};

platform::headless::HeadlessBackend& CountingBackend() {
  return bench_support::InstallMeasuringHeadless();
}

std::int64_t TilesPerSide(std::int64_t segments) {
  return static_cast<std::int64_t>(std::ceil(std::sqrt(static_cast<double>(segments) / kSegmentsPerTile)));
}

void SecondsPerItem(benchmark::State& state, std::int64_t items) {
  state.SetItemsProcessed(state.iterations() * items);
  state.counters["per_item"] =
      benchmark::Counter(static_cast<double>(items),
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// A generated map: roads that wander across a square of tiles, 100 segments
// a line, about kSegmentsPerTile segments a tile. Points are x, y pairs; line
// k holds points 101k to 101k + 100.
std::vector<float> WanderingLines(std::int64_t segments) {
  const float side = static_cast<float>(TilesPerSide(segments) * 1000);
  const std::int64_t lines = segments / 100;
  std::vector<float> points;
  points.reserve(static_cast<std::size_t>(lines * 101 * 2));
  Random random{0x9E3779B97F4A7C15ull};
  for (std::int64_t line = 0; line < lines; ++line) {
    float x = random.Below(static_cast<std::uint32_t>(side));
    float y = random.Below(static_cast<std::uint32_t>(side));
    float heading = random.Below(360) * 0.0174533f;
    for (int point = 0; point <= 100; ++point) {
      points.push_back(x);
      points.push_back(y);
      heading += (random.Below(31) - 15) * 0.0174533f;
      const float step = 20 + random.Below(40);
      x = std::fmod(x + step * std::cos(heading) + side, side);
      y = std::fmod(y + step * std::sin(heading) + side, side);
    }
  }
  return points;
}

// Making the segments of a generated map and filing each into its tile, as
// the polyline loader does.
void FileLines(const std::vector<float>& points) {
  const std::size_t lines = points.size() / (101 * 2);
  for (std::size_t line = 0; line < lines; ++line) {
    const float* p = points.data() + line * 101 * 2;
    const auto kind = static_cast<std::int32_t>(1 + line % 3);
    for (int i = 0; i < 100; ++i, p += 2) {
      auto segment = TSegment::New();
      segment->coord1->setPosition(p[0], p[1]);
      segment->coord2->setPosition(p[2], p[3]);
      segment->status = kind;
      TTile::AddSegmentToTile(segment, kind);
    }
  }
}

void BM_FileSegments(benchmark::State& state) {
  CountingBackend();
  const std::int64_t count = state.range(0);
  const std::vector<float> points = WanderingLines(count);
  for (auto _ : state) {
    state.PauseTiming();
    ResetGameState();
    state.ResumeTiming();
    FileLines(points);
    benchmark::DoNotOptimize(TTile::list.Size());
  }
  state.counters["tiles"] = static_cast<double>(TTile::list.Size());
  SecondsPerItem(state, count);
  ResetGameState();
}
BENCHMARK(BM_FileSegments)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// The same with the lookup walking the tile list, as it does once a tile was
// made by hand: what the index saves.
void BM_FileSegmentsByWalk(benchmark::State& state) {
  CountingBackend();
  const std::int64_t count = state.range(0);
  const std::vector<float> points = WanderingLines(count);
  for (auto _ : state) {
    state.PauseTiming();
    ResetGameState();
    TTile::New()->x = -1000000;  // turns the lookup into the walk
    state.ResumeTiming();
    FileLines(points);
    benchmark::DoNotOptimize(TTile::list.Size());
  }
  state.counters["tiles"] = static_cast<double>(TTile::list.Size());
  SecondsPerItem(state, count);
  ResetGameState();
}
BENCHMARK(BM_FileSegmentsByWalk)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

// The polyline loader reading the same map from a generated file.
void BM_LoadSegmentFile(benchmark::State& state) {
  CountingBackend();
  const std::int64_t count = state.range(0);
  bench_support::Guard(state, [&] {
    const TempFolder folder("kestrune-bench-");
    {
      const std::vector<float> points = WanderingLines(count);
      std::ofstream out(folder.Path() / "lines.csv", std::ios::binary);
      for (std::size_t i = 0; i < points.size(); i += 2) {
        // Whole map units, never 0; y as the file holds it, negated.
        out << 1 + static_cast<std::int64_t>(points[i]) << ' '
            << -1 - static_cast<std::int64_t>(points[i + 1]);
        out << ((i / 2) % 101 == 100 ? '\n' : ',');
      }
      out.close();
      if (!out) bench_support::Fail("could not write " + (folder.Path() / "lines.csv").string());
    }
    for (auto _ : state) {
      state.PauseTiming();
      ResetGameState();
      state.ResumeTiming();
      TSegment::LoadFromFile("lines.csv", folder.Text(), 2);
      benchmark::DoNotOptimize(TSegment::list.Size());
    }
    if (TSegment::list.Size() == 0) bench_support::Fail("the polyline loader read no segment");
    state.counters["tiles"] = static_cast<double>(TTile::list.Size());
    SecondsPerItem(state, count);
  });
  ResetGameState();
}
BENCHMARK(BM_LoadSegmentFile)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// A dense tile: every list full, as in a town.
void FillTile(std::int32_t tx, std::int32_t ty, Random& random) {
  const float left = static_cast<float>(tx) * 1000;
  const float top = static_cast<float>(ty) * 1000;
  auto at = [&](float& x, float& y) {
    x = left + random.Below(1000);
    y = top + random.Below(1000);
  };
  for (int kind = 1; kind <= 3; ++kind) {
    for (int i = 0; i < (kind == 1 ? 20 : 10); ++i) {
      auto segment = TSegment::New();
      float x, y;
      at(x, y);
      segment->coord1->setPosition(x, y);
      segment->coord2->setPosition(x + 40, y + 15);
      segment->status = kind;
      TTile::AddSegmentToTile(segment, kind);
    }
  }
  for (int status : {3, 3, 4, 4, 4, 5}) {
    auto polygon = TPolygon::New();
    float x, y;
    at(x, y);
    const int corners = status == 3 ? 8 : 4;
    for (int c = 0; c < corners; ++c) {
      const float angle = static_cast<float>(c) * 6.2831853f / static_cast<float>(corners);
      polygon->polygon.push_back(std::floor(x + 60 * std::cos(angle)));
      polygon->polygon.push_back(std::floor(y + 60 * std::sin(angle)));
    }
    polygon->coordinates = static_cast<std::int32_t>(polygon->polygon.size());
    polygon->x = static_cast<std::int32_t>(left) + 500;
    polygon->y = static_cast<std::int32_t>(top) + 500;
    polygon->status = status;
    TTile::AddPolygonToTile(polygon, status);
  }
  for (int slot : {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3}) {
    auto object = TObject::New();
    float x, y;
    at(x, y);
    object->coord = TCoordinate::Create(x, y, 0);
    object->status = slot;
    object->objRotation = static_cast<std::int32_t>(random.Next() % 360);
    TTile::AddObjectToTile(object, slot);
  }
}

// Both layers of one frame, the view fixed, the map growing around it.
void BM_DrawFrame(benchmark::State& state) {
  auto& backend = CountingBackend();
  ResetGameState();
  const auto side = static_cast<std::int32_t>(state.range(0));
  for (int slot = 1; slot <= 3; ++slot) {
    game.images[static_cast<std::size_t>(slot)] = std::make_shared<platform::headless::HeadlessPicture>();
  }
  game.imageLayers[2] = 1;   // top objects
  game.imageLayers[3] = -1;  // tunnel objects
  Random random{777};
  for (std::int32_t ty = 0; ty < side; ++ty)
    for (std::int32_t tx = 0; tx < side; ++tx) FillTile(tx, ty, random);
  // Six tiles in view, whatever the size of the map around them; or, as the
  // control, none: then the frame is the visibility test of every tile alone.
  const bool offMap = state.range(1) != 0;
  game.cameraX = offMap ? -100000 : 4037;
  game.cameraY = offMap ? -100000 : 4061;
  game.darkness = 5;  // every pass draws something
  std::size_t visible = 0;
  for (const auto& tile : TTile::list) visible += tile->IsVisible() ? 1 : 0;

  backend.drawCount = 0;
  for (auto _ : state) {
    TTile::DrawBottomLayer();
    TTile::DrawTopLayer();
  }
  state.counters["tiles"] = static_cast<double>(TTile::list.Size());
  state.counters["visible"] = static_cast<double>(visible);
  state.counters["draws_per_frame"] =
      static_cast<double>(backend.drawCount) / static_cast<double>(state.iterations());
  ResetGameState();
}
BENCHMARK(BM_DrawFrame)
    ->ArgNames({"side", "offMap"})
    ->ArgsProduct({{8, 16, 32, 64, 128}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

// One line of 10 MB in each loader's file. Taking a line apart must cost its
// length once, however many fields it holds and however few of them are used
// (a map line keeps 2500 points; the object and rail-line loaders four
// fields). The floor is reading the same lines without taking them apart.
constexpr std::size_t kLongLine = 10u << 20;

enum class LongLineLoader { kRailLine, kPolyline, kPolygon, kObjects, kPictureIndex };

std::string LongLineText(LongLineLoader loader) {
  std::string line;
  line.reserve(kLongLine + 64);
  switch (loader) {
    case LongLineLoader::kPolyline:
    case LongLineLoader::kPolygon:
      // Valid points over a few tiles, never 0.
      for (std::uint32_t i = 0; line.size() < kLongLine; ++i) {
        if (i) line += ',';
        line += std::to_string(1000 + i % 997) + ' ' + std::to_string(1000 + i % 991);
      }
      break;
    case LongLineLoader::kRailLine:
      line = "100\t200\t2\ta name";
      while (line.size() < kLongLine) line += "\ta note";
      break;
    case LongLineLoader::kObjects:
      line = "120\t340\t1\t90";
      while (line.size() < kLongLine) line += "\t7";
      break;
    case LongLineLoader::kPictureIndex:
      line = "Images/none.png\t1";
      while (line.size() < kLongLine) line += "\t1";
      break;
  }
  return line + "\n";
}

// The file of one long line in a folder of its own, removed afterwards.
class LongLineFile {
 public:
  explicit LongLineFile(LongLineLoader loader) : folder_("kestrune-bench-long-") {
    std::ofstream out(folder_.Path() / "long.txt", std::ios::binary);
    out << LongLineText(loader);
    out.close();
    if (!out) bench_support::Fail("could not write " + (folder_.Path() / "long.txt").string());
  }
  std::string Folder() const { return folder_.Text(); }

 private:
  TempFolder folder_;
};

void BM_LongLine(benchmark::State& state, LongLineLoader loader) {
  CountingBackend();
  bench_support::Guard(state, [&] {
    const LongLineFile file(loader);
    const std::string folder = file.Folder();
    for (auto _ : state) {
      state.PauseTiming();
      ResetGameState();
      state.ResumeTiming();
      switch (loader) {
        case LongLineLoader::kRailLine:
          TNode::LoadFromFile("long.txt", folder);
          break;
        case LongLineLoader::kPolyline:
          TSegment::LoadFromFile("long.txt", folder, 1);
          break;
        case LongLineLoader::kPolygon:
          TPolygon::LoadFromFile("long.txt", folder, 4);
          break;
        case LongLineLoader::kObjects:
          TObject::LoadFromFile("long.txt", folder);
          break;
        case LongLineLoader::kPictureIndex:
          LoadPictureIndex("long.txt", folder, 0);
          break;
      }
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kLongLine));
  });
  ResetGameState();
}
// With repetitions, the spread of a noisy machine: min and max beside the median.
double Least(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }
double Most(const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); }
void LongLineSettings(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Least)->ComputeStatistics("max", Most);
}
BENCHMARK_CAPTURE(BM_LongLine, rail_line, LongLineLoader::kRailLine)->Apply(LongLineSettings);
BENCHMARK_CAPTURE(BM_LongLine, polyline, LongLineLoader::kPolyline)->Apply(LongLineSettings);
BENCHMARK_CAPTURE(BM_LongLine, polygon, LongLineLoader::kPolygon)->Apply(LongLineSettings);
BENCHMARK_CAPTURE(BM_LongLine, objects, LongLineLoader::kObjects)->Apply(LongLineSettings);
BENCHMARK_CAPTURE(BM_LongLine, picture_index, LongLineLoader::kPictureIndex)->Apply(LongLineSettings);

// The floor: the same long polyline read line by line, nothing taken apart.
void BM_LongLineReadOnly(benchmark::State& state) {
  CountingBackend();
  bench_support::Guard(state, [&] {
    const LongLineFile file(LongLineLoader::kPolyline);
    for (auto _ : state) {
      auto stream = OpenMapFile("long.txt", file.Folder());
      while (!stream->Eof()) benchmark::DoNotOptimize(stream->ReadLine());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kLongLine));
  });
}
BENCHMARK(BM_LongLineReadOnly)->Apply(LongLineSettings);

}  // namespace

int main(int argc, char** argv) {
  // Keep freed memory in the process between iterations: every iteration
  // frees a whole map, and handing it back to the system would time page
  // faults instead of the filing.
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  mallopt(M_MMAP_THRESHOLD, 1 << 30);
  return bench_support::BenchmarkMain(argc, argv);
}
