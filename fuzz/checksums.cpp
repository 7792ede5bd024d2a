/*
 * Rewrites checksums in place so that mutated PNG and Ogg bytes pass their checks. PNG chunks are
 * walked from after the signature, each CRC taken over type and data and written big-endian; Ogg
 * pages are found by their capture pattern and libogg sets their CRC.
 */
#include "fuzz/checksums.h"

#include <ogg/ogg.h>
#include <zlib.h>

#include <cstring>

namespace fuzz {
namespace {

std::uint32_t BigEndian32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         std::uint32_t{p[3]};
}

}  // namespace

void MendPngChecksums(std::vector<std::uint8_t>& png) {
  constexpr std::size_t kSignature = 8, kFrame = 12;  // length and type before the data, CRC after
  if (png.size() < kSignature) return;
  for (std::size_t at = kSignature; png.size() - at >= kFrame;) {
    std::uint8_t* chunk = png.data() + at;
    const std::uint32_t length = BigEndian32(chunk);
    // The loop keeps at least 12 bytes ahead, so this subtraction cannot wrap; a length reaching
    // past the end stops the walk.
    if (length > png.size() - at - kFrame) return;
    const uLong crc = crc32(0, chunk + 4, static_cast<uInt>(length) + 4);
    for (int i = 0; i < 4; ++i) chunk[8 + length + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
    at += kFrame + length;
  }
}

void MendOggChecksums(std::vector<std::uint8_t>& ogg) {
  constexpr std::size_t kHeader = 27;  // before the segment table
  std::size_t at = 0;
  while (ogg.size() >= kHeader && at <= ogg.size() - kHeader) {
    std::uint8_t* page = ogg.data() + at;
    if (std::memcmp(page, "OggS", 4) != 0) {
      // No capture pattern here: slide one byte and look again.
      ++at;
      continue;
    }
    const std::size_t segments = page[26];
    if (ogg.size() - at < kHeader + segments) return;
    std::size_t body = 0;
    for (std::size_t i = 0; i < segments; ++i) body += page[kHeader + i];
    const std::size_t header = kHeader + segments;
    // A page whose body runs past the end ends the scan.
    if (ogg.size() - at - header < body) return;
    ogg_page whole{page, static_cast<long>(header), page + header, static_cast<long>(body)};
    ogg_page_checksum_set(&whole);
    at += header + body;
  }
}

}  // namespace fuzz
