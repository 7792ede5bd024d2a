#include "platform/sdl_gl/png_decode.h"

#include <png.h>

#include <cstring>

namespace platform::sdl_gl {
namespace {

// Larger pictures than this are refused rather than allocated.
constexpr png_uint_32 kMaxSide = 16384;

}  // namespace

bool DecodePngPixels(const std::vector<std::uint8_t>& data, DecodedPng& out) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (data.empty() || !png_image_begin_read_from_memory(&image, data.data(), data.size()))
    return false;
  const bool hasAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
  if (image.width == 0 || image.height == 0 || image.width > kMaxSide || image.height > kMaxSide) {
    png_image_free(&image);
    return false;
  }
  image.format = PNG_FORMAT_RGBA;
  std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  if (!hasAlpha) {
    // Without an alpha channel, pure black is the transparent colour.
    for (std::size_t i = 0; i < rgba.size(); i += 4)
      if (rgba[i] == 0 && rgba[i + 1] == 0 && rgba[i + 2] == 0) rgba[i + 3] = 0;
  }
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.hasAlpha = hasAlpha;
  out.rgba = std::move(rgba);
  return true;
}

}  // namespace platform::sdl_gl
