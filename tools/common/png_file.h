// Writes a picture as an 8-bit RGBA PNG, byte for byte the same on every run.
#pragma once

#include <string>

#include "tools/common/image.h"

namespace gen {

// Creates the parent folders. Returns false (with a message on stderr) on failure.
bool WritePng(const std::string& path, const Image& image);

}  // namespace gen
