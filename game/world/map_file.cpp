/*
 * Implements the rules shared by the map loaders. A stream that cannot be opened ends the program.
 * Lines are split into fields by moving a view, without copying. Whole numbers are parsed with an
 * optional sign and a base prefix. Map points are moved by the origin game.minX, game.minY, which
 * the rail loader sets.
 */
#include "game/world/map_file.h"

#include "game/game_state.h"

std::unique_ptr<platform::TextStream> OpenMapFile(const String& fileName, const String& folder) {
  auto stream = platform::OpenStream("utf8::" + folder + fileName);
  // LoadFailure ends the program, so callers never receive a null stream.
  if (!stream) LoadFailure(fileName);
  return stream;
}

void LoadFailure(const String& fileName) {
  platform::Notify("Could not load " + fileName);
  platform::End();
}

// Example: on "12\t34" this returns "12" and leaves "34"; the next call returns "34" and empties
// the line. On "12\t" the line is empty after the first field, so a trailing separator yields no
// empty field.
std::string_view nextField(std::string_view& line, char separator) {
  const std::size_t at = line.find(separator);
  std::string_view field = line;
  if (at == std::string_view::npos) {
    line = {};
  } else {
    field = line.substr(0, at);
    line.remove_prefix(at + 1);
  }
  return field;
}

std::int32_t nextFieldInt(std::string_view& line, char separator) {
  return WholeNumber(nextField(line, separator));
}

std::int32_t WholeNumber(std::string_view text) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  auto isSpace = [](char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
  };
  while (i < n && isSpace(text[i])) ++i;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  std::uint32_t base = 10;
  if (i < n && text[i] == '$') {
    base = 16;
    ++i;
  } else if (i < n && text[i] == '%') {
    base = 2;
    ++i;
  }
  // Unsigned arithmetic: digits past the 32-bit range wrap, never overflow.
  std::uint32_t value = 0;
  for (; i < n; ++i) {
    const char c = text[i];
    std::uint32_t digit;
    if (c >= '0' && c <= '9') {
      digit = static_cast<std::uint32_t>(c - '0');
    } else if (c >= 'a' && c <= 'f') {
      digit = static_cast<std::uint32_t>(c - 'a' + 10);
    } else if (c >= 'A' && c <= 'F') {
      digit = static_cast<std::uint32_t>(c - 'A' + 10);
    } else {
      break;
    }
    // A digit valid in hexadecimal but not in the current base ends the number: "%102" reads
    // binary 10, which is 2, and "12ab" reads 12.
    if (digit >= base) break;
    value = value * base + digit;
  }
  // The negation is done in unsigned form: "-5" becomes 2^32 - 5, which the cast turns back into
  // -5.
  if (negative) value = 0u - value;
  return static_cast<std::int32_t>(value);
}

float MapX(std::int32_t x) { return static_cast<float>(x) - static_cast<float>(game.minX); }
// y is negated in whole numbers, as the rail line negates it for minY.
float MapY(std::int32_t y) {
  return static_cast<float>(WrapNeg(y)) - static_cast<float>(game.minY);
}
std::int32_t MapXInt(std::int32_t x) { return WrapSub(x, game.minX); }
// Example: y = 100 and minY = -500 give -100 + 500 = 400.
std::int32_t MapYInt(std::int32_t y) { return WrapSub(WrapNeg(y), game.minY); }
