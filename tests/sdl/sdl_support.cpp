/*
 * Helpers shared by the SDL tests. They encode PNG and Ogg Vorbis in memory, register bytes as
 * embedded files, read the backend's pixels into a Frame, and compare colours within a tolerance.
 * The RealWindowTest fixture installs a fresh SDL/GL backend in SetUp and opens an 800 × 600
 * window, unless a subclass has cleared openOnSetUp_; such a test calls OpenWindow itself.
 * TearDown uninstalls the backend and clears the embedded files, so no test sees another's
 * registrations. A Frame copies the pixels once, when it is built, so it must be built after the
 * drawing it checks.
 */
#include "tests/sdl/sdl_support.h"

#include <png.h>
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>

namespace sdl_test {

// libpng's simplified API is called twice: first to size the output, then to write into a buffer
// of that size. Pixels must be rows packed with no padding, 4 bytes a pixel with alpha and 3
// without. Any failure gives an empty vector.
std::vector<std::uint8_t> EncodePng(int width, int height, bool alpha,
                                    const std::vector<std::uint8_t>& pixels) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  if (!png_image_write_get_memory_size(image, size, 0, pixels.data(), 0, nullptr)) return {};
  std::vector<std::uint8_t> out(size);
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr)) return {};
  out.resize(size);
  return out;
}

// The returned "incbin::" name is the path LoadImage and LoadSound are given for embedded bytes.
std::string Embed(const std::string& name, const std::vector<std::uint8_t>& bytes) {
  // The registry keeps its own copy; the bytes need not outlive the call.
  platform::RegisterEmbedded(name, bytes.data(), bytes.size());
  return "incbin::" + name;
}

std::vector<std::uint8_t> EncodeOgg(int channels, int rate, long frames, float loudness) {
  std::vector<std::uint8_t> out;
  vorbis_info info;
  vorbis_info_init(&info);
  // Uses VBR at quality 0.3. If the encoder rejects the channels and rate, an empty vector is
  // returned.
  if (vorbis_encode_init_vbr(&info, channels, rate, 0.3f) != 0) {
    vorbis_info_clear(&info);
    return out;
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 7);
  ogg_page page;
  auto putPage = [&out](const ogg_page& p) {
    out.insert(out.end(), p.header, p.header + p.header_len);
    out.insert(out.end(), p.body, p.body + p.body_len);
  };
  ogg_packet header, commentPacket, codebooks;
  // The three header packets are flushed onto pages of their own before any audio.
  vorbis_analysis_headerout(&dsp, &comment, &header, &commentPacket, &codebooks);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &commentPacket);
  ogg_stream_packetin(&stream, &codebooks);
  while (ogg_stream_flush(&stream, &page) != 0) putPage(page);

  long written = 0;
  bool ended = false;
  while (!ended) {
    // Writes at most 1024 frames a step. Once all are written, chunk is 0 and an empty write marks
    // the end. For frames = 2500 the steps are 1024, 1024, 452 and then 0. The loop ends only when
    // a page flagged end-of-stream comes out.
    const long chunk = std::min(1024L, frames - written);
    if (chunk > 0) {
      float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(chunk));
      for (long f = 0; f < chunk; ++f)
        for (int c = 0; c < channels; ++c)
          buffer[c][f] = loudness * static_cast<float>(std::sin((written + f) * 0.05));
      vorbis_analysis_wrote(&dsp, static_cast<int>(chunk));
      written += chunk;
    } else {
      vorbis_analysis_wrote(&dsp, 0);  // the end of the stream
    }
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page) != 0) {
          putPage(page);
          if (ogg_page_eos(&page)) ended = true;
        }
      }
    }
  }
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

// The resize keeps At inside the buffer even when the read returned fewer bytes than expected.
Frame::Frame() : pixels_(platform::sdl_gl::ReadPixels(platform::CurrentBackend())) {
  EXPECT_EQ(pixels_.size(), static_cast<std::size_t>(width) * height * 4) << "no frame to read";
  pixels_.resize(static_cast<std::size_t>(width) * height * 4);
}

Rgb Frame::At(int x, int y) const {
  // Reads outside the frame return black, so they count as unlit.
  if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0};
  const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
  return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
}

bool Frame::Lit(int x, int y) const {
  const Rgb c = At(x, y);
  // A pixel is lit when any channel is above 40.
  return c.r > 40 || c.g > 40 || c.b > 40;
}

int Frame::LitCount() const {
  int count = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) count += Lit(x, y);
  return count;
}

// With no lit pixel, the box stays left = width, right = -1 and the result is false.
bool Frame::LitBox(int& left, int& top, int& right, int& bottom) const {
  left = width, top = height, right = -1, bottom = -1;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (Lit(x, y)) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  return right >= 0;
}

// Each channel must be within tolerance on its own. On a mismatch, both colours are written into
// the failure message.
testing::AssertionResult Near(const Rgb& seen, const Rgb& wanted, int tolerance) {
  if (std::abs(seen.r - wanted.r) <= tolerance && std::abs(seen.g - wanted.g) <= tolerance &&
      std::abs(seen.b - wanted.b) <= tolerance)
    return testing::AssertionSuccess();
  return testing::AssertionFailure() << "saw (" << seen.r << ", " << seen.g << ", " << seen.b
                                     << "), wanted (" << wanted.r << ", " << wanted.g << ", "
                                     << wanted.b << ")";
}

void RealWindowTest::SetUp() {
  platform::Install(platform::sdl_gl::CreateBackend());
  platform::SetAppTitle("Kestrune test");
  if (openOnSetUp_) OpenWindow();
}

void RealWindowTest::OpenWindow() {
  platform::Graphics(800, 600);
  platform::SetBlend(platform::BlendMode::Alpha);
  platform::Cls();
}

void RealWindowTest::TearDown() {
  platform::Install(nullptr);  // closes the window
  // Clearing the registry keeps one test's embedded names from carrying into the next.
  platform::ClearEmbedded();
}

std::string FontPath() { return KESTRUNE_TEST_FONT; }

}  // namespace sdl_test
