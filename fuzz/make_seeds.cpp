// Makes the seed corpora of the fuzz targets from the shipped data in the
// game folder, cut down so that each seed is small: the same bytes on every
// run. Usage: make_seeds GAME_FOLDER FIXTURES_FOLDER OUT_FOLDER
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// The root every Write puts its target folders under; main sets it before any seed is made.
fs::path out;
// Set by an unreadable file, a failed write or a failed PNG step. The other seeds are still
// written, and main turns this into exit status 1.
bool failed = false;

// A file that cannot be opened is reported and gives empty bytes, so the caller goes on with an
// empty seed rather than stopping.
Bytes Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "make_seeds: cannot read %s\n", path.c_str());
    failed = true;
  }
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The target folder is made on first use, and the write is checked afterwards through the stream
// state.
void Write(const std::string& target, const std::string& name, const Bytes& bytes) {
  fs::create_directories(out / target);
  std::ofstream file(out / target / name, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!file) failed = true;
}

void Write(const std::string& target, const std::string& name, const std::string& text) {
  Write(target, name, Bytes(text.begin(), text.end()));
}

// Splits on '\n' only, so a '\r' stays in its line. A last line without a newline is kept, but an
// empty one is not: "a\n\nb" gives "a", "", "b".
std::vector<std::string> Lines(const fs::path& path) {
  const Bytes bytes = Read(path);
  std::vector<std::string> lines;
  std::string line;
  for (std::uint8_t b : bytes) {
    if (b == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line += static_cast<char>(b);
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// The end is clamped to the number of lines and each line gets its '\n' back. A `from` past the
// end gives an empty text.
std::string Join(const std::vector<std::string>& lines, std::size_t from, std::size_t count) {
  std::string text;
  for (std::size_t i = from; i < std::min(lines.size(), from + count); ++i) text += lines[i] + "\n";
  return text;
}

// The first `count` lines, each cut after its first `points` points.
std::string PointLines(const fs::path& path, std::size_t count, std::size_t points) {
  std::string text;
  const std::vector<std::string> lines = Lines(path);
  for (std::size_t i = 0; i < std::min(count, lines.size()); ++i) {
    std::size_t at = 0;
    // Each pass moves `at` just past the next comma. With fewer commas than `points`, `at` becomes
    // npos and the whole line is kept. For "a,b,c" with points 2, `at` ends at 4 and the line is
    // cut to "a,b".
    for (std::size_t p = 0; p < points && at != std::string::npos; ++p) {
      at = lines[i].find(',', at);
      if (at != std::string::npos) ++at;
    }
    text += (at == std::string::npos ? lines[i] : lines[i].substr(0, at - 1)) + "\n";
  }
  return text;
}

void RailLineSeeds(const fs::path& game) {
  const std::vector<std::string> lines = Lines(game / "tavisk_up.txt");
  Write("rail_line", "head.txt", Join(lines, 0, 60));
  Write("rail_line", "tail.txt", Join(lines, 0, 1) + Join(lines, lines.size() - std::min<std::size_t>(lines.size(), 40), 40));
  // Around the first node of each special code.
  for (char code = '1'; code <= '7'; ++code) {
    for (std::size_t i = 1; i < lines.size(); ++i) {
      // The code is the character after the second tab. A line with fewer than two tabs gives npos
      // here and is skipped.
      const std::size_t tab = lines[i].find('\t', lines[i].find('\t') + 1);
      if (tab == std::string::npos || tab + 1 >= lines[i].size() || lines[i][tab + 1] != code) continue;
      const std::size_t from = i > 12 ? i - 12 : 1;
      Write("rail_line", std::string("code_") + code + ".txt", Join(lines, 0, 1) + Join(lines, from, 24));
      // Only the first node of each code becomes a seed.
      break;
    }
  }
}

// Line files are cut to 6 lines of 24 points, area files to 8 lines, and object files to their
// first 40 lines as they stand. The picture index is written whole and as its first 5 lines.
void MapItemSeeds(const fs::path& game) {
  for (const char* name : {"tavisk_roads_2.csv", "brantholm_rail.csv", "brantholm_rivers.csv"})
    Write("polylines", name, PointLines(game / name, 6, 24));
  for (const char* name : {"brantholm_platforms_2.csv", "brantholm_platforms_underground.csv",
                           "brantholm_rivers_polygons.csv"})
    Write("polygons", name, PointLines(game / name, 8, 24));
  for (const char* name : {"houses_2.csv", "objects.txt"})
    Write("objects", name, Join(Lines(game / name), 0, 40));
  const std::vector<std::string> index = Lines(game / "Images/imageIndex.txt");
  Write("picture_index", "imageIndex.txt", Join(index, 0, index.size()));
  Write("picture_index", "head.txt", Join(index, 0, 5));
}

void TextStreamSeeds(const fs::path& game, const fs::path& fixtures) {
  for (const char* name : {"tavisk_up.txt", "houses_2.csv", "brantholm_platforms_2.csv",
                           "Images/imageIndex.txt"})
    Write("text_stream", fs::path(name).filename().string(), PointLines(game / name, 10, 8));
  for (const auto& entry : fs::directory_iterator(fixtures / "rail")) {
    // Each rail fixture seeds both the text stream and the rail line targets.
    Write("text_stream", entry.path().filename().string(), Read(entry.path()));
    Write("rail_line", entry.path().filename().string(), Read(entry.path()));
  }
}

// A corner of a shipped picture in each of the formats a PNG can hold it.
void PngSeeds(const fs::path& game) {
  const fs::path images = game / "Images";
  std::vector<fs::path> small;
  for (const auto& entry : fs::directory_iterator(images))
    if (entry.path().extension() == ".png" && entry.file_size() <= 1024) small.push_back(entry.path());
  // Sorted so the same six small pictures are picked on every run, whatever order the folder lists
  // them in.
  std::sort(small.begin(), small.end());
  for (std::size_t i = 0; i < std::min<std::size_t>(small.size(), 6); ++i)
    Write("png", small[i].filename().string(), Read(small[i]));

  const Bytes grass = Read(images / "grass_2.png");
  const struct {
    const char* name;
    png_uint_32 format;
  } formats[] = {{"corner_rgba.png", PNG_FORMAT_RGBA}, {"corner_rgb.png", PNG_FORMAT_RGB},
                 {"corner_gray.png", PNG_FORMAT_GRAY}, {"corner_gray_alpha.png", PNG_FORMAT_GA},
                 {"corner_rgba16.png", PNG_FORMAT_LINEAR_RGB_ALPHA}};
  const png_uint_32 side = 12;
  for (const auto& f : formats) {
    // png_image_finish_read releases the read state, so each format starts a new read from the
    // header.
    png_image read;
    std::memset(&read, 0, sizeof read);
    read.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&read, grass.data(), grass.size())) {
      failed = true;
      return;
    }
    read.format = f.format;
    Bytes pixels(PNG_IMAGE_SIZE(read));
    if (!png_image_finish_read(&read, nullptr, pixels.data(), 0, nullptr)) {
      failed = true;
      return;
    }
    // Rows are packed tightly, so stride is width times pixel bytes. For example, RGBA at width 64
    // gives 256 bytes a row, of which 48 are copied. The linear format has 16-bit channels, so its
    // pixels are 8 bytes each.
    const std::size_t pixel = PNG_IMAGE_PIXEL_SIZE(f.format), stride = read.width * pixel;
    Bytes corner;
    for (std::size_t y = 0; y < side; ++y)
      corner.insert(corner.end(), pixels.begin() + y * stride, pixels.begin() + y * stride + side * pixel);
    png_image write;
    std::memset(&write, 0, sizeof write);
    write.version = PNG_IMAGE_VERSION;
    write.width = side;
    write.height = side;
    write.format = f.format;
    // A 64 KiB output buffer. On success `size` holds the bytes written, and the buffer is trimmed
    // to that.
    Bytes encoded(1 << 16);
    png_alloc_size_t size = encoded.size();
    if (!png_image_write_to_memory(&write, encoded.data(), &size, 0, corner.data(), 0, nullptr)) {
      failed = true;
      return;
    }
    encoded.resize(size);
    Write("png", f.name, encoded);
  }
}

// Each sound is written whole, and again as its first 2048 bytes. The min keeps a shorter file
// from being read past its end.
void MediaSeeds(const fs::path& game) {
  for (const char* name : {"sound1.ogg", "sound2.ogg"}) {
    const Bytes sound = Read(game / "Sound" / name);
    Write("vorbis", name, sound);
    // The first pages only: a sound that ends early.
    Write("vorbis", std::string("head_") + name, Bytes(sound.begin(), sound.begin() + std::min<std::size_t>(sound.size(), 2048)));
  }
  Write("font", "Titillium-Bold.ttf", Read(game / "Titillium-Bold.ttf"));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s GAME_FOLDER FIXTURES_FOLDER OUT_FOLDER\n", argv[0]);
    return 2;
  }
  const fs::path game = argv[1], fixtures = argv[2];
  out = argv[3];
  // Old seeds are removed first, so a seed that is no longer made does not linger.
  fs::remove_all(out);
  RailLineSeeds(game);
  MapItemSeeds(game);
  TextStreamSeeds(game, fixtures);
  PngSeeds(game);
  MediaSeeds(game);
  // Exit 2 means wrong arguments, 1 means some seed failed, and 0 means every seed was written.
  return failed ? 1 : 0;
}
