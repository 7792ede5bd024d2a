// The rules every map file is read by: opening, the load failure, fields,
// whole numbers and the map transform.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/platform.h"

using String = platform::String;

// Opens "utf8::" + folder + fileName for reading. When it cannot be opened the
// load failure follows and this does not return.
std::unique_ptr<platform::TextStream> OpenMapFile(const String& fileName, const String& folder);

// "Could not load " + fileName in a message box, then the end of the program.
[[noreturn]] void LoadFailure(const String& fileName);

// Takes the next field off the front of `line` (up to the separator, or the
// whole line when there is none). `line` views the rest of a line that the
// caller keeps: taking a field only moves its start, so taking a whole line
// apart costs its length once, however many fields it holds.
std::string_view nextField(std::string_view& line, char separator);
std::int32_t nextFieldInt(std::string_view& line, char separator);

// A text read as a signed 32-bit whole number: leading white space, one sign,
// decimal digits, or hexadecimal after "$" and binary after "%". No digit
// gives 0; digits past the 32-bit range wrap.
std::int32_t WholeNumber(std::string_view text);

// 32-bit arithmetic that wraps instead of overflowing.
inline std::int32_t WrapSub(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
inline std::int32_t WrapNeg(std::int32_t a) { return WrapSub(0, a); }

// The map transform: a map file's (x, y) stands at (x - minX, -y - minY).
float MapX(std::int32_t x);  // worked out in float
float MapY(std::int32_t y);
std::int32_t MapXInt(std::int32_t x);  // worked out in whole numbers
std::int32_t MapYInt(std::int32_t y);
