// Sounds: OGG Vorbis decoded to PCM at load, with no device.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/platform.h"

namespace platform::sdl_gl {

// One sound keeps at most this many samples (all channels together): 16 MiB,
// 47 seconds of stereo at 44.1 kHz. The rest is cut.
constexpr std::size_t kMaxSoundSamples = std::size_t{1} << 22;

struct Pcm {
  int channels = 0;
  int rate = 0;
  std::vector<float> samples;  // interleaved, -1..1
  std::size_t Frames() const { return channels > 0 ? samples.size() / channels : 0; }
};

struct GlSound : Sound {
  std::shared_ptr<const Pcm> pcm;
};

// nullptr when the bytes are not a Vorbis stream that decodes. A longer
// stream than kMaxSoundSamples is cut there, with a line on standard error.
SoundRef DecodeVorbis(const std::vector<std::uint8_t>& data);

}  // namespace platform::sdl_gl
