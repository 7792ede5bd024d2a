/*
 * Encodes an Image to PNG through libpng, row by row from the picture's RGBA bytes, with every
 * setting fixed so the output repeats.
 */
#include "tools/common/png_file.h"

#include "tools/common/output_file.h"

#include <png.h>

#include <cstdio>

namespace gen {

bool WritePng(const std::string& path, const Image& image) {
  FILE* file = OpenForWriting(path);
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // libpng jumps back here through setjmp on any later encoding error, so this branch also handles
  // failures inside the calls below and frees the structures.
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    std::fprintf(stderr, "cannot encode %s\n", path.c_str());
    return false;
  }
  png_init_io(png, file);
  // Fixed settings and no time stamp: the same picture gives the same bytes.
  png_set_compression_level(png, 9);
  png_set_filter(png, 0, PNG_ALL_FILTERS);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.Width()),
               static_cast<png_uint_32>(image.Height()), 8, PNG_COLOR_TYPE_RGBA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  const auto& bytes = image.Bytes();
  for (int y = 0; y < image.Height(); ++y) {
    // Rows lie width * 4 bytes apart in Bytes(), top row first, which matches the 8-bit, RGBA,
    // non-interlaced header.
    png_write_row(png, const_cast<png_bytep>(bytes.data() + static_cast<std::size_t>(y) *
                                                                 static_cast<std::size_t>(image.Width()) * 4));
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(file) == 0;
}

}  // namespace gen
