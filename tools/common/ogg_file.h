// Encodes mono samples as an Ogg Vorbis file, the same bytes on every run.
#pragma once

#include <string>
#include <vector>

namespace gen {

// `samples` in -1..1 at `rate` samples a second. Returns false on failure.
bool WriteOggVorbis(const std::string& path, const std::vector<float>& samples, int rate,
                    float quality);

}  // namespace gen
