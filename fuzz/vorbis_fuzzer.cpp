// The real backend's sound decoder, without a device, on the input with its
// page checksums mended.
#include <vector>

#include "fuzz/checksums.h"
#include "fuzz/fuzz_support.h"
#include "platform/sdl_gl/test_hooks.h"
#include "platform/sdl_gl/vorbis_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> bytes(data, data + size);
  fuzz::MendOggChecksums(bytes);
  const platform::SoundRef sound = platform::sdl_gl::DecodeVorbis(bytes);
  if (!sound) return 0;
  const auto& pcm = *static_cast<const platform::sdl_gl::GlSound&>(*sound).pcm;
  FUZZ_CHECK(pcm.channels > 0 && pcm.rate > 0);
  FUZZ_CHECK(pcm.samples.size() <= platform::sdl_gl::kMaxSoundSamples);
  FUZZ_CHECK(pcm.samples.size() % pcm.channels == 0);
  FUZZ_CHECK(platform::sdl_gl::SoundFrames(*sound) == pcm.Frames());
  return 0;
}
