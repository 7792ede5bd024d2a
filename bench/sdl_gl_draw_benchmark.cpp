// Frames drawn through the real backend in a real window (a private Xvfb
// unless DISPLAY is set): 10 000 pictures, 20 000 lines, 500 polygons and
// 50 texts a frame. Reports frames per second and GL draw calls per frame.
// Not run by ./test.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/benchmark_main.h"
#include "bench/real_window.h"
#include "platform/platform.h"
#include "platform/sdl_gl/sdl_gl.h"
#include "platform/sdl_gl/test_hooks.h"

namespace {

struct Scene {
  platform::PictureRef sprite;
  platform::FontRef font;
  std::vector<float> pictures;  // x, y, rotation
  std::vector<float> lines;     // x1, y1, x2, y2
  std::vector<std::vector<float>> polygons;
};

// A fixed pseudo-random sequence, so every run draws the same frame.
float Next(std::uint32_t& seed, float range) {
  seed = seed * 1664525u + 1013904223u;
  return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * range;
}

Scene MakeScene() {
  Scene scene;
  scene.sprite = platform::LoadImage(KESTRUNE_BENCH_SPRITE);
  scene.font = platform::LoadImageFont(KESTRUNE_FONT, 16);
  std::uint32_t seed = 12345;
  for (int i = 0; i < 10000; ++i)
    scene.pictures.insert(scene.pictures.end(),
                          {Next(seed, 800), Next(seed, 600), Next(seed, 360)});
  for (int i = 0; i < 20000; ++i) {
    const float x = Next(seed, 800), y = Next(seed, 600);
    scene.lines.insert(scene.lines.end(), {x, y, x + Next(seed, 60) - 30, y + Next(seed, 60) - 30});
  }
  for (int i = 0; i < 500; ++i) {
    const float x = Next(seed, 800), y = Next(seed, 600);
    scene.polygons.push_back({x, y, x + 30, y + 5, x + 40, y + 25, x + 20, y + 40, x - 5, y + 20});
  }
  return scene;
}

void DrawFrame(const Scene& scene) {
  platform::Cls();
  platform::SetColor(255, 255, 255);
  for (std::size_t i = 0; i < scene.pictures.size(); i += 3) {
    platform::SetRotation(scene.pictures[i + 2]);
    platform::DrawImage(scene.sprite, scene.pictures[i], scene.pictures[i + 1]);
  }
  platform::SetRotation(0);
  platform::SetColor(138, 127, 113);
  for (std::size_t i = 0; i < scene.lines.size(); i += 4)
    platform::DrawLine(scene.lines[i], scene.lines[i + 1], scene.lines[i + 2], scene.lines[i + 3]);
  platform::SetColor(60, 90, 200);
  for (const std::vector<float>& polygon : scene.polygons) platform::DrawPoly(polygon);
  platform::SetColor(255, 255, 255);
  platform::SetImageFont(scene.font);
  for (int i = 0; i < 50; ++i)
    platform::DrawText("PERFECT STOP! 1234 Next: Tavisk", 10.0f + (i % 5) * 150, 10.0f + i * 11);
  platform::Flip();
}

void BM_DrawFrame(benchmark::State& state) {
  const Scene scene = MakeScene();
  if (!scene.sprite) return bench_support::Failed(state, "the sprite " KESTRUNE_BENCH_SPRITE " did not load");
  if (!scene.font) return bench_support::Failed(state, "the font " KESTRUNE_FONT " did not load");
  DrawFrame(scene);  // uploads the picture and fills the glyph atlas
  for (auto _ : state) DrawFrame(scene);
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                             benchmark::Counter::kIsRate);
  state.counters["draw_calls_per_frame"] =
      static_cast<double>(platform::sdl_gl::DrawCallsLastFrame(platform::CurrentBackend()));
}
BENCHMARK(BM_DrawFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  return bench_support::BenchmarkMain(argc, argv, [] {
    bench_support::OpenDisplay();
    platform::Install(platform::sdl_gl::CreateBackend());
    platform::SetAppTitle("Kestrune draw benchmark");
    platform::Graphics(800, 600);  // without a window the run ends here
    platform::SetBlend(platform::BlendMode::Alpha);
  });
}
