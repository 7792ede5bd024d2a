// Checksums mended in a mutated file: a mutation inside a PNG chunk or an
// Ogg page then reaches the decoder instead of stopping at the checksum. A
// chunk or page cut short by the end of the file keeps what it has.
#pragma once

#include <cstdint>
#include <vector>

namespace fuzz {

// Each whole chunk after the signature gets the CRC of its type and data.
void MendPngChecksums(std::vector<std::uint8_t>& png);
// Each whole page, wherever its capture pattern starts, gets its CRC.
void MendOggChecksums(std::vector<std::uint8_t>& ogg);

}  // namespace fuzz
