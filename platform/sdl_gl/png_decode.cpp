#include "platform/sdl_gl/png_decode.h"

#include <png.h>

#include <cstring>

namespace platform::sdl_gl {
namespace {

constexpr std::size_t kSignatureSize = 8;
constexpr std::size_t kChunkFrame = 12;  // length and type before the data, CRC after

std::uint32_t BigEndian32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         std::uint32_t{p[3]};
}

// Critical chunks (libpng refuses the ones it does not know) and the
// ancillary chunks that change the pixels the simplified reader gives.
bool ShapesPixels(const std::uint8_t* type) {
  if ((type[0] & 0x20) == 0) return true;
  static const char* const kAncillary[] = {"tRNS", "gAMA", "cHRM", "sRGB", "iCCP", "sBIT", "bKGD"};
  for (const char* name : kAncillary)
    if (std::memcmp(type, name, 4) == 0) return true;
  return false;
}

// The file as libpng gets to read it. libpng allocates (and clears) a
// buffer of a chunk's stated length before reading the chunk, and the
// simplified reader only warns about a length past its limit: so a chunk
// that claims more bytes than follow its header refuses the picture. And it
// keeps every text chunk it meets, each inflated up to 8 MB: the game shows
// none, so they are dropped with the rest of the chunks that do not shape
// the pixels. Nothing after the image data shapes them either: the file
// ends there.
bool PixelChunks(const std::vector<std::uint8_t>& data, std::vector<std::uint8_t>& kept) {
  static const std::uint8_t kEnd[kChunkFrame] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
  kept.assign(data.begin(), data.begin() + kSignatureSize);
  std::size_t at = kSignatureSize;
  bool imageData = false;
  for (;;) {
    const std::size_t left = data.size() - at;
    const std::uint8_t* chunk = data.data() + at;
    const bool fits = left >= kChunkFrame && BigEndian32(chunk) <= left - kChunkFrame;
    const bool moreImageData = fits && std::memcmp(chunk + 4, "IDAT", 4) == 0;
    if (imageData && !moreImageData) break;
    if (!fits) return false;
    const std::uint8_t* type = chunk + 4;
    const std::size_t end = at + kChunkFrame + BigEndian32(chunk);
    if (ShapesPixels(type)) kept.insert(kept.end(), data.begin() + at, data.begin() + end);
    if (std::memcmp(type, "IEND", 4) == 0) return true;
    imageData = moreImageData;
    at = end;
  }
  kept.insert(kept.end(), kEnd, kEnd + kChunkFrame);
  return true;
}

}  // namespace

bool DecodePngPixels(const std::vector<std::uint8_t>& data, DecodedPng& out) {
  std::vector<std::uint8_t> file;
  if (data.size() < kSignatureSize || png_sig_cmp(data.data(), 0, kSignatureSize) != 0 ||
      !PixelChunks(data, file))
    return false;
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) return false;
  const bool hasAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
  if (image.width == 0 || image.height == 0 || image.width > kMaxPictureSide ||
      image.height > kMaxPictureSide ||
      std::uint64_t{image.width} * image.height > kMaxPicturePixels) {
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
