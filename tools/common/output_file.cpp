/*
 * Opens an output file for binary writing after creating its folders; a folder error is ignored
 * and left for fopen to report.
 */
#include "tools/common/output_file.h"

#include <filesystem>

namespace gen {

std::FILE* OpenForWriting(const std::string& path) {
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) std::fprintf(stderr, "cannot write %s\n", path.c_str());
  return file;
}

}  // namespace gen
