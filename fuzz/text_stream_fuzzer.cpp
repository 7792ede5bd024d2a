// Text streams: the same bytes read from a file, as UTF-8 and a byte a
// character, and from an embedded file, line by line.
#include <vector>

#include "fuzz/fuzz_support.h"

namespace {

std::vector<platform::String> Lines(platform::TextStream& stream) {
  std::vector<platform::String> lines;
  while (!stream.Eof()) lines.push_back(stream.ReadLine());
  return lines;
}

std::vector<platform::String> Lines(const platform::String& location) {
  const std::unique_ptr<platform::TextStream> stream = platform::OpenStream(location);
  FUZZ_CHECK(stream);
  return Lines(*stream);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::GameRun run;
  const std::vector<std::uint8_t> bytes(data, data + size);
  fuzz::WriteFile("stream.txt", data, size);
  platform::RegisterEmbedded("stream", data, size);

  platform::TextStream utf8(bytes, true);
  const std::vector<platform::String> utf8Lines = Lines(utf8);
  FUZZ_CHECK(Lines("utf8::stream.txt") == utf8Lines);
  for (const platform::String& line : utf8Lines) {
    FUZZ_CHECK(line.find_first_of(platform::String("\n\r\0", 3)) == platform::String::npos);
    // Text that came through a stream is valid UTF-8 already.
    FUZZ_CHECK(platform::SanitizeUtf8(reinterpret_cast<const std::uint8_t*>(line.data()),
                                      line.size()) == line);
    FUZZ_CHECK(platform::DecodeUtf8(line).size() <= line.size());
  }

  platform::TextStream raw(bytes, false);
  const std::vector<platform::String> rawLines = Lines(raw);
  FUZZ_CHECK(Lines("stream.txt") == rawLines);
  FUZZ_CHECK(Lines("incbin::stream") == rawLines);
  std::size_t characters = 0;
  for (const platform::String& line : rawLines) {
    const std::u32string points = platform::DecodeUtf8(line);
    for (char32_t point : points) FUZZ_CHECK(point < 256 && point != '\n' && point != '\r');
    characters += points.size();
  }
  FUZZ_CHECK(characters <= size);
  return 0;
}
