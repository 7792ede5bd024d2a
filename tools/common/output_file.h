// Opening a generated file for writing.
#pragma once

#include <cstdio>
#include <string>

namespace gen {

// Creates the parent folders and opens `path` for binary writing; nullptr
// (with a message on stderr) when it cannot.
std::FILE* OpenForWriting(const std::string& path);

}  // namespace gen
