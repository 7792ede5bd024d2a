#include "platform/sdl_gl/mixer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace platform::sdl_gl {
namespace {

// The audio subsystem starts with the first mixer and stays up until the
// process ends. Shutting it down joins the driver's device-watch thread,
// which would hold up start-up by a tenth of a second whenever no device opens.
bool StartAudio() {
  static bool started = false;
  if (!started && SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) started = true;
  return started;
}

}  // namespace

Mixer::~Mixer() { Close(); }

bool Mixer::Open() {
  if (device_) return true;
  if (!StartAudio()) {
    std::fprintf(stderr, "No sound: %s\n", SDL_GetError());
    return false;
  }
  SDL_AudioSpec want{};
  want.freq = 44100;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &Mixer::Callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                                SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device_ == 0) {
    std::fprintf(stderr, "No sound: %s\n", SDL_GetError());
    return false;
  }
  rate_ = have.freq;
  channels_ = have.channels;
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void Mixer::Close() {
  if (!device_) return;
  SDL_CloseAudioDevice(device_);  // waits for the callback to finish
  device_ = 0;
  voices_.clear();
}

void Mixer::Play(const Sound& sound) {
  const auto* gl = dynamic_cast<const GlSound*>(&sound);
  if (!device_ || !gl || !gl->pcm || gl->pcm->Frames() == 0) return;
  Voice voice;
  voice.pcm = gl->pcm;
  voice.step = static_cast<double>(gl->pcm->rate) / rate_;
  SDL_LockAudioDevice(device_);
  // Finished voices are let go here, so the callback never frees memory.
  std::erase_if(voices_, [](const Voice& v) { return v.done; });
  voices_.push_back(std::move(voice));
  SDL_UnlockAudioDevice(device_);
}

std::size_t Mixer::ActiveVoices() {
  if (!device_) return 0;
  SDL_LockAudioDevice(device_);
  const auto active = static_cast<std::size_t>(
      std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.done; }));
  SDL_UnlockAudioDevice(device_);
  return active;
}

void Mixer::Callback(void* self, std::uint8_t* stream, int bytes) {
  auto* mixer = static_cast<Mixer*>(self);
  if (mixer->channels_ <= 0) {
    std::memset(stream, 0, static_cast<std::size_t>(bytes));
    return;
  }
  const int frames = bytes / static_cast<int>(sizeof(float)) / mixer->channels_;
  mixer->Mix(reinterpret_cast<float*>(stream), frames);
}

void Mixer::Mix(float* out, int frames) {
  std::fill(out, out + static_cast<std::size_t>(frames) * channels_, 0.0f);
  for (Voice& voice : voices_) {
    if (voice.done) continue;
    const Pcm& pcm = *voice.pcm;
    const std::size_t length = pcm.Frames();
    for (int f = 0; f < frames; ++f) {
      const auto at = static_cast<std::size_t>(voice.position);
      if (at >= length) {
        voice.done = true;
        break;
      }
      // Linear steps between source frames when the rates differ.
      const float t = static_cast<float>(voice.position - static_cast<double>(at));
      const std::size_t next = std::min(at + 1, length - 1);
      for (int c = 0; c < channels_; ++c) {
        const int from = std::min(c, pcm.channels - 1);  // mono feeds every output channel
        const float a = pcm.samples[at * pcm.channels + from];
        const float b = pcm.samples[next * pcm.channels + from];
        out[static_cast<std::size_t>(f) * channels_ + c] += a + (b - a) * t;
      }
      voice.position += voice.step;
    }
  }
  for (std::size_t i = 0; i < static_cast<std::size_t>(frames) * channels_; ++i)
    out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace platform::sdl_gl
