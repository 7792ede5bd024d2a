// Text streams and whole-file reads: the one place the game's data is read.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/platform.h"

namespace platform {
namespace {

void AppendUtf8(String& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Decodes one UTF-8 sequence at bytes[i]; returns its length, or 0 when the
// bytes there do not form a valid, shortest-form sequence.
std::size_t DecodeOne(const std::uint8_t* bytes, std::size_t size, std::size_t i, char32_t& cp) {
  const std::uint8_t b0 = bytes[i];
  std::size_t length;
  char32_t min;
  if (b0 < 0x80) {
    cp = b0;
    return 1;
  } else if ((b0 & 0xE0) == 0xC0) {
    length = 2, cp = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    length = 3, cp = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    length = 4, cp = b0 & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  if (i + length > size) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    const std::uint8_t b = bytes[i + k];
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return length;
}

}  // namespace

String SanitizeUtf8(const std::uint8_t* bytes, std::size_t size) {
  String out;
  out.reserve(size);
  std::size_t i = 0;
  while (i < size) {
    char32_t cp;
    const std::size_t length = DecodeOne(bytes, size, i, cp);
    if (length == 0) {
      AppendUtf8(out, 0xFFFD);
      ++i;
    } else {
      out.append(reinterpret_cast<const char*>(bytes + i), length);
      i += length;
    }
  }
  return out;
}

std::u32string DecodeUtf8(const String& text) {
  std::u32string out;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  std::size_t i = 0;
  while (i < text.size()) {
    char32_t cp;
    const std::size_t length = DecodeOne(bytes, text.size(), i, cp);
    if (length == 0) {
      out += U'\uFFFD';
      ++i;
    } else {
      out += cp;
      i += length;
    }
  }
  return out;
}

TextStream::TextStream(std::vector<std::uint8_t> data, bool utf8)
    : data_(std::move(data)), utf8_(utf8) {}

bool TextStream::Eof() const { return pos_ >= data_.size(); }

String TextStream::ReadLine() {
  std::vector<std::uint8_t> raw;
  while (pos_ < data_.size()) {
    const std::uint8_t b = data_[pos_++];
    if (b == '\n' || b == 0) break;
    if (b == '\r') continue;
    raw.push_back(b);
  }
  if (utf8_) return SanitizeUtf8(raw.data(), raw.size());
  String out;
  out.reserve(raw.size());
  for (std::uint8_t b : raw) AppendUtf8(out, b);
  return out;
}

bool ReadAllBytes(const String& location, std::vector<std::uint8_t>& out) {
  String name;
  if (SplitIncbin(location, name)) {
    const std::vector<std::uint8_t>* data = FindEmbedded(name);
    if (!data) return false;
    out = *data;
    return true;
  }
  if (location.empty()) return false;
  // Only a regular file can be opened: a folder, a device that never ends
  // (/dev/zero) or a pipe that never comes is a file that cannot be opened.
  // The check is on the opened file itself, and opening never waits.
  const int fd = ::open(location.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info;
  bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  // Room for the file as it stands and a byte more, to meet its end; a file
  // that grows meanwhile is read on.
  std::vector<std::uint8_t> bytes(ok ? static_cast<std::size_t>(info.st_size) + 1 : 0);
  std::size_t have = 0;
  while (ok) {
    if (have == bytes.size()) bytes.resize(2 * bytes.size());
    const ssize_t got = ::read(fd, bytes.data() + have, bytes.size() - have);
    if (got == 0) break;
    if (got < 0) {
      ok = errno == EINTR;
      continue;
    }
    have += static_cast<std::size_t>(got);
  }
  ::close(fd);
  if (!ok) return false;
  bytes.resize(have);
  out = std::move(bytes);
  return true;
}

std::unique_ptr<TextStream> OpenStream(const String& location) {
  static const String kUtf8 = "utf8::";
  bool utf8 = false;
  String path = location;
  if (location.compare(0, kUtf8.size(), kUtf8) == 0) {
    utf8 = true;
    path = location.substr(kUtf8.size());
  }
  std::vector<std::uint8_t> bytes;
  if (!ReadAllBytes(path, bytes)) return nullptr;
  String name;
  if (SplitIncbin(path, name)) utf8 = false;  // embedded sources read a byte a character
  return std::make_unique<TextStream>(std::move(bytes), utf8);
}

}  // namespace platform
