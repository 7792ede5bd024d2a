// The real backend's picture decoder, without a window, on the input with
// its chunk checksums mended: the pixels, then the picture the backend makes
// of them.
#include <memory>
#include <vector>

#include "fuzz/checksums.h"
#include "fuzz/fuzz_support.h"
#include "platform/sdl_gl/picture.h"
#include "platform/sdl_gl/png_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> bytes(data, data + size);
  fuzz::MendPngChecksums(bytes);
  platform::sdl_gl::DecodedPng decoded;
  if (!platform::sdl_gl::DecodePngPixels(bytes, decoded)) return 0;
  FUZZ_CHECK(decoded.width > 0 && decoded.height > 0);
  FUZZ_CHECK(static_cast<std::uint32_t>(decoded.width) <= platform::sdl_gl::kMaxPictureSide);
  FUZZ_CHECK(static_cast<std::uint32_t>(decoded.height) <= platform::sdl_gl::kMaxPictureSide);
  FUZZ_CHECK(std::uint64_t{static_cast<std::uint32_t>(decoded.width)} * decoded.height <=
             platform::sdl_gl::kMaxPicturePixels);
  FUZZ_CHECK(decoded.rgba.size() == static_cast<std::size_t>(decoded.width) * decoded.height * 4);
  // An atlas of each run's own: pictures of earlier inputs never fill it.
  const auto atlas = std::make_shared<platform::sdl_gl::Atlas>();
  const platform::PictureRef picture = platform::sdl_gl::DecodePng(atlas, bytes, true);
  FUZZ_CHECK(picture && picture->width == decoded.width && picture->height == decoded.height);
  FUZZ_CHECK(picture->handleX == decoded.width / 2.0f);
  return 0;
}
