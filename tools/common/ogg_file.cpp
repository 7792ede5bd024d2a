/*
 * Encodes a mono float buffer to an Ogg Vorbis file with libvorbis. WriteOggVorbis sets up the
 * encoder and writes the three headers. It then feeds the samples in chunks and moves each
 * finished packet into Ogg pages, which WritePages writes out. All libvorbis and libogg state is
 * cleared before returning, even after a write error.
 */
#include "tools/common/ogg_file.h"

#include "tools/common/output_file.h"

#include <vorbis/vorbisenc.h>

#include <cstdio>

namespace gen {

namespace {
// With flush false, only pages libogg counts as full come out; with flush true, whatever is
// buffered is forced out. Stops at the first short write.
bool WritePages(ogg_stream_state& stream, FILE* file, bool flush) {
  ogg_page page;
  while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
    if (std::fwrite(page.header, 1, static_cast<std::size_t>(page.header_len), file) !=
            static_cast<std::size_t>(page.header_len) ||
        std::fwrite(page.body, 1, static_cast<std::size_t>(page.body_len), file) !=
            static_cast<std::size_t>(page.body_len))
      return false;
  }
  return true;
}
}  // namespace

bool WriteOggVorbis(const std::string& path, const std::vector<float>& samples, int rate,
                    float quality) {
  FILE* file = OpenForWriting(path);
  if (!file) return false;
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, 1, rate, quality) != 0) {
    vorbis_info_clear(&info);
    std::fclose(file);
    return false;
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 0x4B455354);  // a fixed serial number keeps the bytes stable

  ogg_packet header, headerComment, headerCode;
  vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &headerComment);
  ogg_stream_packetin(&stream, &headerCode);
  // Flushing here puts the headers on pages of their own, so the audio starts on a fresh page.
  bool ok = WritePages(stream, file, true);

  std::size_t done = 0;
  const std::size_t chunk = 1024;
  bool ended = false;
  while (ok && !ended) {
    const std::size_t n = std::min(chunk, samples.size() - done);
    // Once all samples are fed, a count of 0 tells the encoder that the stream has ended; empty
    // input reaches this on the first pass.
    if (n == 0) {
      vorbis_analysis_wrote(&dsp, 0);  // the end of the stream
      ended = true;
    } else {
      float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
      for (std::size_t i = 0; i < n; ++i) buffer[0][i] = samples[done + i];
      vorbis_analysis_wrote(&dsp, static_cast<int>(n));
      done += n;
    }
    // Drained after every chunk, so packets go out as soon as the encoder completes them.
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
        ogg_stream_packetin(&stream, &packet);
        ok = ok && WritePages(stream, file, false);
      }
    }
  }
  // Forces out the last, partly filled page.
  ok = ok && WritePages(stream, file, true);
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return std::fclose(file) == 0 && ok;
}

}  // namespace gen
