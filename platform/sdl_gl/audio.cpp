/*
 * Decodes Ogg Vorbis files held in memory into interleaved float PCM, and mixes any number of
 * playing copies into one SDL audio device. DecodeVorbis feeds vorbisfile through the memory
 * callbacks below and stops at the end of the stream or at a link with a different channel count.
 * Play appends a Voice under the device lock. The callback thread then mixes every unfinished
 * voice into each buffer, stepping through the source at its rate divided by the device rate. Open
 * must succeed before Play does anything, and Close stops the callback before the voices are
 * dropped.
 */
#include "platform/sdl_gl/audio.h"

#include <SDL2/SDL.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace platform::sdl_gl {
namespace {

// vorbisfile reads the file from memory through these.
struct MemoryFile {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t position;
};

// Copies whole items only: with size 4 and 10 bytes left, 2 items (8 bytes) are copied. A size of
// 0 returns before the division.
std::size_t ReadMemory(void* out, std::size_t size, std::size_t count, void* source) {
  auto* file = static_cast<MemoryFile*>(source);
  if (size == 0) return 0;
  const std::size_t left = file->size - file->position;
  const std::size_t items = std::min(count, left / size);
  std::memcpy(out, file->data + file->position, items * size);
  file->position += items * size;
  return items;
}

// Rejects an unknown whence, and any target before the start or past the end; for example,
// SEEK_CUR by -50 from position 40 fails.
int SeekMemory(void* source, ogg_int64_t offset, int whence) {
  auto* file = static_cast<MemoryFile*>(source);
  ogg_int64_t base = 0;
  if (whence == SEEK_CUR) base = static_cast<ogg_int64_t>(file->position);
  else if (whence == SEEK_END) base = static_cast<ogg_int64_t>(file->size);
  else if (whence != SEEK_SET) return -1;
  if (offset < -base || offset > static_cast<ogg_int64_t>(file->size) - base) return -1;
  file->position = static_cast<std::size_t>(base + offset);
  return 0;
}

long TellMemory(void* source) { return static_cast<long>(static_cast<MemoryFile*>(source)->position); }

}  // namespace

SoundRef DecodeVorbis(const std::vector<std::uint8_t>& data) {
  MemoryFile file{data.data(), data.size(), 0};
  // No close callback: the bytes belong to `data`, which outlives the decode.
  const ov_callbacks callbacks{ReadMemory, SeekMemory, nullptr, TellMemory};
  OggVorbis_File vorbis;
  if (data.empty() || ov_open_callbacks(&file, &vorbis, nullptr, 0, callbacks) != 0) return nullptr;
  auto pcm = std::make_shared<Pcm>();
  // -1 asks for the current link's info.
  const vorbis_info* info = ov_info(&vorbis, -1);
  bool ok = info && info->channels > 0 && info->rate > 0;
  if (ok) {
    pcm->channels = info->channels;
    pcm->rate = static_cast<int>(info->rate);
  }
  int section = 0;
  while (ok) {
    float** channels = nullptr;
    // At most 4096 frames per call, one array per channel; `section` receives the link they came
    // from.
    const long frames = ov_read_float(&vorbis, &channels, 4096, &section);
    if (frames == 0) break;
    // OV_HOLE is checked before the general negative case so a gap is skipped rather than failing
    // the sound.
    if (frames == OV_HOLE) continue;  // a gap in the data; decoding goes on after it
    if (frames < 0) {
      ok = false;
      break;
    }
    const vorbis_info* link = ov_info(&vorbis, section);
    // Stops but keeps what was decoded; `ok` stays true.
    if (!link || link->channels != pcm->channels) break;  // a chained stream of another shape
    // Interleaves, so frame f's channels sit next to each other.
    for (long f = 0; f < frames; ++f)
      for (int c = 0; c < pcm->channels; ++c) pcm->samples.push_back(channels[c][f]);
  }
  ov_clear(&vorbis);
  if (!ok) return nullptr;
  auto sound = std::make_shared<GlSound>();
  sound->pcm = std::move(pcm);
  return sound;
}

Mixer::~Mixer() { Close(); }

// Opening again while a device is open does nothing and reports success.
bool Mixer::Open() {
  if (device_) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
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
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  // Play divides each sound's rate by this.
  rate_ = have.freq;
  channels_ = have.channels;
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void Mixer::Close() {
  if (!device_) return;
  SDL_CloseAudioDevice(device_);  // waits for the callback to finish
  device_ = 0;
  // Cleared only after the device is closed, so the callback can no longer be reading them.
  voices_.clear();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void Mixer::Play(const Sound& sound) {
  const auto* gl = dynamic_cast<const GlSound*>(&sound);
  if (!device_ || !gl || !gl->pcm || gl->pcm->Frames() == 0) return;
  Voice voice;
  voice.pcm = gl->pcm;
  // Source frames per output frame: 22050 into 44100 gives 0.5, so each source frame spans two
  // output frames.
  voice.step = static_cast<double>(gl->pcm->rate) / rate_;
  SDL_LockAudioDevice(device_);
  // Finished voices are let go here, so the callback never frees memory.
  std::erase_if(voices_, [](const Voice& v) { return v.done; });
  voices_.push_back(std::move(voice));
  SDL_UnlockAudioDevice(device_);
}

// Finished voices stay in the list until the next Play, so they are counted out here.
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
  // With 8192 bytes, 4-byte floats and 2 channels, this gives 1024 frames.
  const int frames = bytes / static_cast<int>(sizeof(float)) / mixer->channels_;
  mixer->Mix(reinterpret_cast<float*>(stream), frames);
}

void Mixer::Mix(float* out, int frames) {
  // Starts from silence, so the voices are summed.
  std::fill(out, out + static_cast<std::size_t>(frames) * channels_, 0.0f);
  for (Voice& voice : voices_) {
    if (voice.done) continue;
    const Pcm& pcm = *voice.pcm;
    const std::size_t length = pcm.Frames();
    for (int f = 0; f < frames; ++f) {
      const auto at = static_cast<std::size_t>(voice.position);
      // A voice ends the moment its position passes the last frame; the rest of the buffer stays
      // as the other voices leave it.
      if (at >= length) {
        voice.done = true;
        break;
      }
      // Linear steps between source frames when the rates differ.
      const float t = static_cast<float>(voice.position - static_cast<double>(at));
      // The last frame blends with itself rather than reading past the end.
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
  // Overlapping voices can sum beyond ±1, so clamping comes after all the mixing.
  for (std::size_t i = 0; i < static_cast<std::size_t>(frames) * channels_; ++i)
    out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace platform::sdl_gl
