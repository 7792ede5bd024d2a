// A measured run of the real program's work in a real window: start-up to
// the first frame, the start of a journey, the frame rate at the densest
// station, and a whole journey with ENTER held (for its peak memory, under
// /usr/bin/time -v). Usage: kestrune_measure GAME_FOLDER [SECONDS]
// With --start-up in place of SECONDS it ends after the first frame, so that
// start-up can be measured again and again (once a process), as in
//   for i in 1 2 3 4 5; do SDL_AUDIODRIVER=dummy kestrune_measure build/game --start-up; done
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "assets/embedded_assets.h"
#include "bench/densest_station.h"
#include "game/game_state.h"
#include "game/hud/label.h"
#include "game/loop.h"
#include "game/startup.h"
#include "game/title.h"
#include "game/train/driving.h"
#include "game/train/player.h"
#include "game/train/tunnel_sound.h"
#include "platform/sdl_gl/sdl_gl.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point from) {
  return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

void Frame() {
  platform::Cls();
  DrawGame();
  platform::Flip();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s GAME_FOLDER [SECONDS | --start-up]\n", argv[0]);
    return 2;
  }
  const bool startUpOnly = argc > 2 && std::strcmp(argv[2], "--start-up") == 0;
  const double seconds = argc > 2 && !startUpOnly ? std::atof(argv[2]) : 5.0;
  std::filesystem::current_path(argv[1]);

  const auto start = Clock::now();
  platform::Install(platform::sdl_gl::CreateBackend());
  std::vector<EmbeddedPicture> pictures;
  for (const EmbeddedAsset& asset : EmbeddedPictures())
    pictures.push_back({asset.name, asset.data, asset.size});
  try {
    StartUp(pictures);
    Frame();
    std::printf("start-up to the first frame shown: %.1f ms\n", Ms(start));
    if (startUpOnly) {
      platform::CloseGraphics();
      return 0;
    }

    const auto journey = Clock::now();
    StartJourney();
    std::printf("StartJourney: %.1f ms\n", Ms(journey));

    std::size_t items = 0;
    auto station = bench_support::DensestStation(items);
    if (station) {
      bench_support::PlaceTrainAt(*station);
      Frame();
      const auto from = Clock::now();
      long frames = 0;
      while (Ms(from) < seconds * 1000.0) {
        Frame();
        ++frames;
      }
      std::printf("densest station \"%s\" (%zu items in view): %.0f frames a second\n",
                  TNode::GetStationName(station.get()).c_str(), items,
                  static_cast<double>(frames) / (Ms(from) / 1000.0));
    }

    // A whole journey with ENTER held from start to end, one frame drawn
    // every tenth tick; the ticks run as the driving tick runs them.
    StartJourney();
    const auto drive = Clock::now();
    long ticks = 0;
    while (game.showTitle == 0 && ticks < 500'000) {
      DriveStep();
      game.leadCar->Update();
      TPlayer::UpdateCars();
      TLabel::UpdateItems();
      UpdateTunnelFade();
      UpdateRunningSounds();
      if (++ticks % 10 == 0) Frame();
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("whole journey: %ld ticks (%.0f s of play) in %.1f s; peak resident memory %ld KiB\n",
                ticks, static_cast<double>(ticks) / 100.0, Ms(drive) / 1000.0, usage.ru_maxrss);
  } catch (const platform::ProgramEnd&) {
    // No window (its reason is on standard error) or a way out taken: no figures.
    std::fprintf(stderr, "the program ended early\n");
    platform::CloseGraphics();
    return 1;
  }
  platform::CloseGraphics();
  return 0;
}
