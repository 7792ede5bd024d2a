#include "platform/sdl_gl/vorbis_decode.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>

namespace platform::sdl_gl {
namespace {

// vorbisfile reads the file from memory through these.
struct MemoryFile {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t position;
};

std::size_t ReadMemory(void* out, std::size_t size, std::size_t count, void* source) {
  auto* file = static_cast<MemoryFile*>(source);
  if (size == 0) return 0;
  const std::size_t left = file->size - file->position;
  const std::size_t items = std::min(count, left / size);
  std::memcpy(out, file->data + file->position, items * size);
  file->position += items * size;
  return items;
}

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
  const ov_callbacks callbacks{ReadMemory, SeekMemory, nullptr, TellMemory};
  OggVorbis_File vorbis;
  if (data.empty() || ov_open_callbacks(&file, &vorbis, nullptr, 0, callbacks) != 0) return nullptr;
  auto pcm = std::make_shared<Pcm>();
  const vorbis_info* info = ov_info(&vorbis, -1);
  // A stream may state a rate past what an int holds: that is no sound.
  bool ok = info && info->channels > 0 && info->rate > 0 &&
            info->rate <= std::numeric_limits<int>::max();
  if (ok) {
    pcm->channels = info->channels;
    pcm->rate = static_cast<int>(info->rate);
    // The length the stream states, as far as the bound allows: no growing
    // copies of a long sound. It is only room: what decodes is what counts.
    const ogg_int64_t stated = ov_pcm_total(&vorbis, -1);
    if (stated > 0)
      pcm->samples.reserve(static_cast<std::size_t>(
          std::min<ogg_int64_t>(stated, kMaxSoundSamples / pcm->channels) * pcm->channels));
  }
  int section = 0;
  while (ok) {
    float** channels = nullptr;
    const long frames = ov_read_float(&vorbis, &channels, 4096, &section);
    if (frames == 0) break;
    if (frames == OV_HOLE) continue;  // a gap in the data; decoding goes on after it
    if (frames < 0) {
      ok = false;
      break;
    }
    const vorbis_info* link = ov_info(&vorbis, section);
    if (!link || link->channels != pcm->channels) break;  // a chained stream of another shape
    const std::size_t room = (kMaxSoundSamples - pcm->samples.size()) / pcm->channels;
    const std::size_t kept = std::min(static_cast<std::size_t>(frames), room);
    for (std::size_t f = 0; f < kept; ++f)
      for (int c = 0; c < pcm->channels; ++c) pcm->samples.push_back(channels[c][f]);
    if (kept < static_cast<std::size_t>(frames)) {
      std::fprintf(stderr, "A sound is longer than %.1f seconds: the rest of it is cut\n",
                   static_cast<double>(pcm->Frames()) / pcm->rate);
      break;
    }
  }
  ov_clear(&vorbis);
  if (!ok) return nullptr;
  auto sound = std::make_shared<GlSound>();
  sound->pcm = std::move(pcm);
  return sound;
}

}  // namespace platform::sdl_gl
