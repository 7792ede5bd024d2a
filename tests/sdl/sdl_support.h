// Helpers for the real-window tests: pictures and sounds made on the spot,
// a fresh window per test, and the frame read back.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl_gl/sdl_gl.h"
#include "platform/sdl_gl/test_hooks.h"

namespace sdl_test {

struct Rgb {
  int r, g, b;
};

// A PNG of width x height pixels, RGBA (4 bytes a pixel) or RGB (3 bytes).
std::vector<std::uint8_t> EncodePng(int width, int height, bool alpha,
                                    const std::vector<std::uint8_t>& pixels);
// Registers the bytes as an embedded file and returns "incbin::" + name.
std::string Embed(const std::string& name, const std::vector<std::uint8_t>& bytes);
// An OGG Vorbis stream of `frames` frames of a quiet tone (of silence at
// loudness 0).
std::vector<std::uint8_t> EncodeOgg(int channels, int rate, long frames, float loudness = 0.25f);

// The frame as read back from the window.
class Frame {
 public:
  Frame();  // reads the installed backend's frame now
  Rgb At(int x, int y) const;
  bool Lit(int x, int y) const;  // anything but (near) black
  int LitCount() const;
  // The smallest box holding every lit pixel; false when none is lit.
  bool LitBox(int& left, int& top, int& right, int& bottom) const;
  bool SameAs(const Frame& other) const { return pixels_ == other.pixels_; }
  int width = 800, height = 600;

 private:
  std::vector<std::uint8_t> pixels_;
};

testing::AssertionResult Near(const Rgb& seen, const Rgb& wanted, int tolerance = 40);

// Each test gets a fresh backend with its window open, alpha blending on.
class RealWindowTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // For tests that load before the window opens.
  void OpenWindow();
  bool openOnSetUp_ = true;
};

std::string FontPath();

}  // namespace sdl_test
