// Pictures, sounds and fonts of a few bytes that claim gigabytes: the real
// decoders refuse them, or cut them, before the claim can take the machine's
// memory.
#include <ogg/ogg.h>
#include <vorbis/codec.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "platform/sdl_gl/atlas.h"
#include "platform/sdl_gl/png_decode.h"
#include "platform/sdl_gl/text.h"
#include "platform/sdl_gl/vorbis_decode.h"
#include "tests/sdl/sdl_support.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using platform::sdl_gl::DecodedPng;
using platform::sdl_gl::DecodePngPixels;
using platform::sdl_gl::kMaxPicturePixels;
using platform::sdl_gl::kMaxPictureSide;
using platform::sdl_gl::kMaxSoundSamples;

// Far below what any of the claims below would take, far above what a
// refused or cut file may cost.
constexpr double kBoundMiB = 128;

// Scans /proc/self/status for the line that begins with field and parses the number after it, in
// kB. For example, "VmRSS:   51200 kB" gives 51200, because stol skips the spaces and stops at "
// kB". Returns -1 when no line matches.
long StatusKiB(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::strlen(field)));
  return -1;
}

// The resident memory the call adds at its peak. The kernel's peak mark is
// reset first, so what earlier tests took does not count.
double PeakGrowthMiB(const std::function<void()>& call) {
  std::ofstream("/proc/self/clear_refs") << "5";
  const long before = StatusKiB("VmRSS:");
  call();
  // Peak resident size after the call minus resident size before it, in KiB, turned into MiB: a
  // peak 40960 KiB above the start gives 40.
  return static_cast<double>(StatusKiB("VmHWM:") - before) / 1024.0;
}

// Writes the most significant byte first, as PNG stores lengths, sizes and CRCs: 0x01020304
// becomes 01 02 03 04.
void PutBigEndian(Bytes& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// Builds one PNG chunk from the data's length, the four-letter type, the data, and a CRC-32 taken
// over the type and data but not the length. With a correct CRC, a decoder cannot reject the chunk
// as corrupt before it reaches the claim under test.
Bytes Chunk(const char* type, const Bytes& data) {
  Bytes out;
  PutBigEndian(out, static_cast<std::uint32_t>(data.size()));
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type), 4);
  crc = crc32(crc, data.data(), static_cast<uInt>(data.size()));
  PutBigEndian(out, static_cast<std::uint32_t>(crc));
  return out;
}

// Builds an IHDR chunk from width, height, bit depth and colour type, followed by zero
// compression, filter and interlace bytes. PNG colour type 6 is RGBA and 0 is grey.
Bytes Header(std::uint32_t width, std::uint32_t height, std::uint8_t depth, std::uint8_t colour) {
  Bytes data;
  PutBigEndian(data, width);
  PutBigEndian(data, height);
  data.insert(data.end(), {depth, colour, 0, 0, 0});
  return Chunk("IHDR", data);
}

// Puts the eight-byte PNG signature in front of the chunks exactly as given, with no checks, so a
// case can leave out IEND or the image data.
Bytes Png(const std::vector<Bytes>& chunks) {
  Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  for (const Bytes& chunk : chunks) out.insert(out.end(), chunk.begin(), chunk.end());
  return out;
}

// Compresses at level 9 into a buffer of compressBound size, then trims it to the real length. The
// output is a zlib stream, the form that both IDAT and zTXt data take.
Bytes Deflate(const Bytes& raw) {
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  Bytes out(size);
  compress2(out.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 9);
  out.resize(size);
  return out;
}

// One opaque orange pixel, as an RGBA picture's image data.
Bytes OrangePixel() { return Chunk("IDAT", Deflate({0, 255, 128, 0, 255})); }

// A black picture of one bit a pixel: a large one costs little to make.
Bytes BlackPicture(std::uint32_t width, std::uint32_t height) {
  // Each row is one filter byte plus one bit per pixel, rounded up to whole bytes. At 16384 wide
  // that is 1 + 2048 = 2049 bytes a row, and 2049 × 16384 ≈ 33.6 MB of zeros. All-zero rows
  // deflate to a small fraction of that.
  const Bytes rows(static_cast<std::size_t>(1 + (width + 7) / 8) * height, 0);
  return Png({Header(width, height, 1, 0), Chunk("IDAT", Deflate(rows)), Chunk("IEND", {})});
}

// A named case whose maker builds the hostile bytes only when the case is run.
struct HostileCase {
  const char* name;
  std::function<Bytes()> make;
};

// Decodes the case's picture; its cost in memory must stay far below its claim.
bool DecodesCheaply(const HostileCase& c, DecodedPng& out) {
  // The bytes are made before the measurement starts, so only the decoding counts against
  // kBoundMiB. Building the rows of the 16384-square picture would take tens of MB by itself.
  const Bytes png = c.make();
  bool decoded = false;
  EXPECT_LT(PeakGrowthMiB([&] { decoded = DecodePngPixels(png, out); }), kBoundMiB);
  return decoded;
}

// Every case must be refused while the peak growth stays under the bound. One case is a chunk
// length with no data behind it. One is a 16384 × 16384 header whose IDAT is only eight bytes. The
// last is a real picture of that size, whose RGBA would be 16384 × 16384 × 4 bytes = 1 GiB.
TEST(HostileMediaTest, PicturesThatClaimMoreThanTheyHoldAreRefusedUnallocated) {
  const HostileCase cases[] = {
      {"a text chunk of 1.7 GB with nothing after its header (41 bytes)",
       [] {
         Bytes png = Png({Header(1, 1, 8, 6)});
         // The chunk length is written straight after IHDR with nothing behind it but a type. A
         // decoder that allocated the claimed length up front would take 1.7 GB.
         PutBigEndian(png, 1700000000u);
         png.insert(png.end(), {'t', 'E', 'X', 't'});
         return png;
       }},
      {"16384 by 16384 claimed by 65 bytes",
       [] {
         // The header claims 1 GiB of RGBA pixels, but the image data holds almost nothing, so the
         // claim cannot be met from the stream.
         return Png({Header(16384, 16384, 8, 6), Chunk("IDAT", {0x78, 0xDA, 0x63, 0, 0, 0, 0, 0}),
                     Chunk("IEND", {})});
       }},
      {"a valid black 16384 by 16384 picture of 32 KB",
       [] { return BlackPicture(16384, 16384); }},
  };
  for (const HostileCase& c : cases) {
    SCOPED_TRACE(c.name);
    DecodedPng out;
    EXPECT_FALSE(DecodesCheaply(c, out));
  }
}

// Both files bury one orange RGBA pixel among text chunks that are costly to honour. Each must
// still decode to that pixel, with the peak growth under the bound.
TEST(HostileMediaTest, TextChunksAreNeverReadAndTheirPictureStillLoads) {
  const HostileCase cases[] = {
      {"200 compressed text chunks of 7.9 MB each in a file of 1.6 MB",
       [] {
         // A zTXt chunk starts with the keyword "Comment", its zero terminator and compression
         // method 0; the compressed text follows.
         Bytes text = {'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 0};
         // 7,900,000 repeated bytes deflate to a few KB, so 200 copies fit in the 1.6 MB file.
         // Inflating all of them would need about 1.58 GB.
         const Bytes inflated = Deflate(Bytes(7900000, 'a'));
         text.insert(text.end(), inflated.begin(), inflated.end());
         std::vector<Bytes> chunks = {Header(1, 1, 8, 6),
                                      Chunk("tEXt", {'T', 'i', 't', 'l', 'e', 0, 'x'})};
         chunks.insert(chunks.end(), 200, Chunk("zTXt", text));
         chunks.push_back(OrangePixel());
         chunks.push_back(Chunk("IEND", {}));
         return Png(chunks);
       }},
      {"a text chunk after the image data that claims 1.7 GB",
       [] {
         // The file ends after the image data with no IEND. The last chunk's length claims 1.7 GB
         // but is followed by only its type and four bytes, so the pixel already read has to be
         // enough.
         Bytes png = Png({Header(1, 1, 8, 6), OrangePixel()});
         PutBigEndian(png, 1700000000u);
         png.insert(png.end(), {'t', 'E', 'X', 't', 0, 0, 0, 0});
         return png;
       }},
  };
  for (const HostileCase& c : cases) {
    SCOPED_TRACE(c.name);
    DecodedPng out;
    ASSERT_TRUE(DecodesCheaply(c, out));
    // OrangePixel's raw row is filter byte 0 followed by these four RGBA values, so the decoded
    // RGBA must match them exactly.
    EXPECT_EQ(out.rgba, Bytes({255, 128, 0, 255}));
  }
}

// The cases sit on each side of both limits. side × 1 and 1 × side load, and one more pixel in
// either direction is refused. A side-wide picture one row taller than kMaxPicturePixels allows is
// refused. 4096 × 4096 loads while 4096 × 4097 and 4097 × 4096 do not.
TEST(HostileMediaTest, PicturesUpToTheSizeBoundsLoadAndLargerOnesAreRefused) {
  const std::uint32_t side = kMaxPictureSide;
  struct Case {
    std::uint32_t width, height;
    bool loads;
  } cases[] = {{4096, 4096, true}, {4096, 4097, false}, {4097, 4096, false},
               {side, 1, true},    {1, side, true},     {side + 1, 1, false},
               {1, side + 1, false}, {side, kMaxPicturePixels / side + 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " by " << c.height);
    DecodedPng out;
    ASSERT_EQ(DecodePngPixels(BlackPicture(c.width, c.height), out), c.loads);
    if (c.loads) {
      EXPECT_EQ(out.width, static_cast<int>(c.width));
      EXPECT_EQ(out.height, static_cast<int>(c.height));
      // A black one-bit picture is expected as all-zero RGBA, with alpha zero too.
      EXPECT_EQ(out.rgba, Bytes(static_cast<std::size_t>(c.width) * c.height * 4, 0));
    }
  }
  // The pixels themselves come through as they are.
  const Bytes pixels(static_cast<std::size_t>(side) * 4, 200);
  DecodedPng out;
  ASSERT_TRUE(DecodePngPixels(sdl_test::EncodePng(static_cast<int>(side), 1, true, pixels), out));
  EXPECT_EQ(out.rgba, pixels);
}

// The packets of an Ogg stream of one logical stream, in order.
std::vector<Bytes> OggPackets(const Bytes& file) {
  // Hands the whole file to one sync buffer at once, then drains its pages and every packet on
  // them. The stream state is set up from the first page's serial number. It is cleared only if
  // some page was found, because otherwise it was never initialised.
  std::vector<Bytes> packets;
  ogg_sync_state sync;
  ogg_sync_init(&sync);
  char* buffer = ogg_sync_buffer(&sync, static_cast<long>(file.size()));
  std::memcpy(buffer, file.data(), file.size());
  ogg_sync_wrote(&sync, static_cast<long>(file.size()));
  ogg_stream_state stream;
  bool started = false;
  ogg_page page;
  while (ogg_sync_pageout(&sync, &page) == 1) {
    if (!started) ogg_stream_init(&stream, ogg_page_serialno(&page));
    started = true;
    ogg_stream_pagein(&stream, &page);
    ogg_packet packet;
    while (ogg_stream_packetout(&stream, &packet) == 1)
      packets.emplace_back(packet.packet, packet.packet + packet.bytes);
  }
  if (started) ogg_stream_clear(&stream);
  ogg_sync_clear(&sync);
  return packets;
}

// `frames` frames of silence in a few hundred KB: one silent packet of a
// second's encoding, repeated, as a long silent recording compresses.
Bytes LongSilence(int channels, int rate, long frames) {
  // A one-second clip at loudness 0 (frames equal to rate) gives the three header packets and a
  // run of silent audio packets.
  const std::vector<Bytes> clip = OggPackets(sdl_test::EncodeOgg(channels, rate, rate, 0.0f));
  vorbis_info info;
  vorbis_comment comment;
  vorbis_info_init(&info);
  vorbis_comment_init(&comment);
  Bytes out;
  ogg_stream_state stream;
  ogg_stream_init(&stream, 1);
  ogg_page page;
  auto put = [&](Bytes& packetBytes, bool first, bool last, ogg_int64_t granule, ogg_int64_t number) {
    ogg_packet packet{packetBytes.data(), static_cast<long>(packetBytes.size()), first ? 1 : 0,
                      last ? 1 : 0, granule, number};
    ogg_stream_packetin(&stream, &packet);
    return packet;
  };
  auto pages = [&](bool flush) {
    while ((flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) != 0) {
      out.insert(out.end(), page.header, page.header + page.header_len);
      out.insert(out.end(), page.body, page.body + page.body_len);
    }
  };
  // The first three packets are the Vorbis identification, comment and setup headers. They are fed
  // to info so that vorbis_packet_blocksize can size the audio packets.
  std::vector<Bytes> headers(clip.begin(), clip.begin() + 3);
  for (int i = 0; i < 3; ++i) {
    ogg_packet packet = put(headers[i], i == 0, false, 0, i);
    vorbis_synthesis_headerin(&info, &comment, &packet);
  }
  // Flushing here gives the headers pages of their own before any audio page.
  pages(true);
  // A packet from the middle of the clip, away from the start and end of the stream, is reused as
  // every audio packet.
  Bytes silent = clip[clip.size() / 2];
  ogg_int64_t decoded = 0, number = 3;
  long previous = 0;
  while (decoded < frames) {
    ogg_packet probe{silent.data(), static_cast<long>(silent.size()), 0, 0, 0, 0};
    const long block = vorbis_packet_blocksize(&info, &probe);
    // Each packet after the first adds (previous block + this block) / 4 frames, and the first
    // adds none. For example, two blocks of 2048 yield (2048 + 2048) / 4 = 1024 frames.
    if (previous > 0) decoded += (previous + block) / 4;
    previous = block;
    // The granule is the frame count so far, capped at frames. The end-of-stream flag goes on the
    // packet that reaches frames, so the stream claims exactly that many.
    put(silent, false, decoded >= frames, std::min<ogg_int64_t>(decoded, frames), number++);
    pages(false);
  }
  pages(true);
  ogg_stream_clear(&stream);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

// An hour of stereo at 44100 Hz is 44100 × 3600 = 158,760,000 frames, packed into under 1 MB.
// Decoding must stay under the bound, keep kMaxSoundSamples / 2 frames (the two channels share the
// sample bound), and write its cut message to stderr.
TEST(HostileMediaTest, AnHourOfSilenceIsCutToTheBoundWithAMessage) {
  const Bytes hour = LongSilence(2, 44100, 44100L * 3600);
  ASSERT_LT(hour.size(), 1000000u);
  testing::internal::CaptureStderr();
  platform::SoundRef sound;
  EXPECT_LT(PeakGrowthMiB([&] { sound = platform::sdl_gl::DecodeVorbis(hour); }), kBoundMiB);
  const std::string said = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(sound);
  EXPECT_EQ(platform::sdl_gl::SoundFrames(*sound), kMaxSoundSamples / 2);
  EXPECT_EQ(platform::sdl_gl::SoundRate(*sound), 44100);
  EXPECT_NE(said.find("the rest of it is cut"), std::string::npos) << said;
}

TEST(HostileMediaTest, ASoundJustWithinTheBoundKeepsEveryFrameQuietly) {
  // One frame under the sample bound in mono keeps every frame and writes nothing to stderr.
  const long frames = static_cast<long>(kMaxSoundSamples) - 1;
  const Bytes file = LongSilence(1, 22050, frames);
  testing::internal::CaptureStderr();
  const platform::SoundRef sound = platform::sdl_gl::DecodeVorbis(file);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  ASSERT_TRUE(sound);
  EXPECT_EQ(platform::sdl_gl::SoundFrames(*sound), static_cast<std::size_t>(frames));
}

Bytes GameFont() {
  std::ifstream in(sdl_test::FontPath(), std::ios::binary);
  return Bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The game's font with its em made 16 font units instead of 1000: every
// glyph is then about 60 times its size.
Bytes FontOfHugeGlyphs() {
  Bytes font = GameFont();
  // Reads the big-endian 16-bit value at byte i. vector::at throws if the offset is past the end
  // of the font.
  const auto at = [&](std::size_t i) { return static_cast<std::size_t>(font.at(i) << 8 | font.at(i + 1)); };
  // The 16-bit value at byte 4 is the table count. Table records of 16 bytes each start at byte
  // 12: tag, checksum, offset, length.
  for (std::size_t table = 0; table < at(4); ++table) {
    const std::size_t entry = 12 + 16 * table;
    if (std::memcmp(&font.at(entry), "head", 4) != 0) continue;
    // The head table's offset is the 32-bit value at entry + 8, and unitsPerEm lies 18 bytes into
    // head. It is overwritten here with 16.
    const std::size_t units = (at(entry + 8) << 16 | at(entry + 10)) + 18;
    font.at(units) = 0;
    font.at(units + 1) = 16;
    return font;
  }
  ADD_FAILURE() << "the font has no head table";
  return font;
}

// The text is every printable ASCII character from ' ' to '~'. Measuring it in the huge face must
// stay under the memory bound and come out over 30 times as wide as in the game face. The atlas
// must keep one page, and the huge 'A' must have no ink width.
TEST(HostileMediaTest, GlyphsManyEmsLargeKeepTheirAdvanceAndInkNothing) {
  std::string text;
  for (char c = ' '; c <= '~'; ++c) text += c;
  const auto atlas = std::make_shared<platform::sdl_gl::Atlas>();
  const auto builtin = platform::sdl_gl::MakeBuiltinFace(atlas);
  const platform::FontRef game = platform::sdl_gl::DecodeTrueType(atlas, GameFont(), 32);
  const platform::FontRef huge = platform::sdl_gl::DecodeTrueType(atlas, FontOfHugeGlyphs(), 32);
  ASSERT_TRUE(game && huge);
  platform::sdl_gl::FontFace& gameFace = platform::sdl_gl::FaceOf(game.get(), *builtin);
  platform::sdl_gl::FontFace& hugeFace = platform::sdl_gl::FaceOf(huge.get(), *builtin);
  int width = 0;
  EXPECT_LT(PeakGrowthMiB([&] { width = platform::sdl_gl::MeasureText(hugeFace, text); }), kBoundMiB);
  EXPECT_GT(width, 30 * platform::sdl_gl::MeasureText(gameFace, text));
  EXPECT_EQ(atlas->PageCount(), 1u);
  const platform::sdl_gl::Glyph* hugeA = hugeFace.Find('A');
  const platform::sdl_gl::Glyph* gameA = gameFace.Find('A');
  ASSERT_TRUE(hugeA && gameA);
  EXPECT_EQ(hugeA->width, 0);
  EXPECT_GT(gameA->width, 10);  // the game's own font inks as before
}

}  // namespace
