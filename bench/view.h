// A view of the driving screen as plain data: the camera, the darkness and
// the six cars. Found on one backend and shown on another, so a benchmark can
// choose its view headless and measure it in the real window.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace bench_support {

struct View {
  struct Car {
    float x = 0.0f, y = 0.0f, angle = 0.0f;
  };
  std::int32_t cameraX = 0;
  std::int32_t cameraY = 0;
  std::int32_t darkness = 0;
  float speed = 0.0f;
  std::array<Car, 6> cars;  // the lead car first
  std::string nextStation;  // as the dashboard names it
  std::string nearStation;  // the station whose stop point is nearest the lead car
  long tick = 0;            // ticks into the journey where it was seen
  std::size_t draws = 0;    // platform draw calls of one frame there
};

// The view the game state shows now.
View CaptureView();
// Puts the cars, camera and darkness of `view` into the game state (the
// journey must have started, so that the cars exist).
void ApplyView(const View& view);

// Drives a whole journey with ENTER held over a headless backend, on the map
// of the working folder, and returns the view whose frame makes the most
// platform draw calls (every `every` ticks is looked at). Installs the headless
// backend and leaves it installed; the caller installs its own afterwards.
// Fails the run when the game refuses the journey or no frame draws.
View CostliestView(long every = 5);

// "near <station>: camera (x, y), darkness d, n draws, tick t".
std::string Describe(const View& view);

}  // namespace bench_support
