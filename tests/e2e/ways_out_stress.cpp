// Plays every way out of the program (or those named) many times, in turn,
// and prints the runs and failures of each; every failure's account goes to
// standard error. The load beside it is the caller's (scripts/ways-out-stress.sh).
//
//   kestrune_ways_out [--runs N] [--cold] [--no-sound] [--game DIR] [WAY...]
//
// --cold starts each run on a fresh Xvfb with an empty shader cache; without
// it the runs share one Xvfb and the shader cache the programs fill.
// --no-sound names an audio driver that does not exist, so the program opens
// no sound device; by default it gets SDL's dummy device.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/game_session.h"
#include "tests/e2e/ways_out.h"

namespace fs = std::filesystem;

namespace {

struct Options {
  int runs = 50;
  bool cold = false;
  bool sound = true;
  fs::path game = KESTRUNE_GAME_DIR;
  std::vector<e2e::WayOut> ways;
};

bool Parse(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    e2e::WayOut way;
    if (arg == "--runs" && i + 1 < argc) {
      options.runs = std::atoi(argv[++i]);
    } else if (arg == "--game" && i + 1 < argc) {
      options.game = argv[++i];
    } else if (arg == "--cold") {
      options.cold = true;
    } else if (arg == "--no-sound") {
      options.sound = false;
    } else if (e2e::WayOutNamed(arg, way)) {
      options.ways.push_back(way);
    } else {
      std::fprintf(stderr, "unknown argument %s; the ways out are:", arg.c_str());
      for (e2e::WayOut w : e2e::EveryWayOut()) std::fprintf(stderr, " %s", e2e::NameOf(w).c_str());
      std::fprintf(stderr, "\n");
      return false;
    }
  }
  if (options.ways.empty()) options.ways = e2e::EveryWayOut();
  return options.runs > 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!Parse(argc, argv, options)) return 2;

  const fs::path scratch = fs::temp_directory_path() / ("kestrune-ways-out-" + std::to_string(getpid()));
  fs::create_directories(scratch);
  e2e::WaysOut ways(options.game, scratch);
  std::unique_ptr<e2e::GameSession> session;
  std::map<e2e::WayOut, int> failures;
  int played = 0;

  for (int run = 1; run <= options.runs; ++run) {
    for (e2e::WayOut way : options.ways) {
      std::vector<std::string> env;
      if (!options.sound) env.push_back("SDL_AUDIODRIVER=none");
      fs::path cache;
      if (options.cold) {
        session.reset();  // a fresh X server
        cache = scratch / ("shader-cache-" + std::to_string(played));
        env.push_back("MESA_SHADER_CACHE_DIR=" + cache.string());
      }
      if (!session) session = std::make_unique<e2e::GameSession>();
      if (!session->Ok()) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return 2;
      }
      const e2e::Ending ending = ways.Play(way, *session, env);
      ++played;
      if (!ending.ok) {
        ++failures[way];
        std::fprintf(stderr, "=== %s, run %d: %s\n", e2e::NameOf(way).c_str(), run,
                     ending.failure.c_str());
      }
      if (!cache.empty()) fs::remove_all(cache);
    }
  }
  session.reset();
  fs::remove_all(scratch);

  int failed = 0;
  for (e2e::WayOut way : options.ways) {
    std::printf("%-18s runs %4d  failures %4d\n", e2e::NameOf(way).c_str(), options.runs,
                failures[way]);
    failed += failures[way];
  }
  return failed == 0 ? 0 : 1;
}
