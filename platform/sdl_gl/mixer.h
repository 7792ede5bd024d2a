// The mixer: our own audio callback, so that every play is a fresh voice and
// plays of one sound overlap.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl_gl/vorbis_decode.h"

namespace platform::sdl_gl {

class Mixer {
 public:
  Mixer() = default;
  ~Mixer();
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  // Opens the default output device; false (and silence) when there is none.
  bool Open();
  void Close();
  bool IsOpen() const { return device_ != 0; }

  void Play(const Sound& sound);
  std::size_t ActiveVoices();

 private:
  struct Voice {
    std::shared_ptr<const Pcm> pcm;
    double position = 0.0;  // in source frames
    double step = 1.0;      // source frames per output frame
    bool done = false;
  };

  static void Callback(void* self, std::uint8_t* stream, int bytes);
  void Mix(float* out, int frames);

  std::uint32_t device_ = 0;
  int rate_ = 0;
  int channels_ = 0;
  std::vector<Voice> voices_;  // touched only with the device locked
};

}  // namespace platform::sdl_gl
