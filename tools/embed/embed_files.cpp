// Writes a C++ source that holds files as byte arrays, for the pictures the
// program carries inside itself.
// Usage: kestrune_embed <output .cpp> <name> <file> [<name> <file> ...]
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  if (argc < 4 || argc % 2 != 0) {
    std::fprintf(stderr, "usage: %s <output .cpp> <name> <file> ...\n", argv[0]);
    return 2;
  }
  std::string out =
      "// Made by the build from the generated pictures; do not edit.\n"
      "#include \"assets/embedded_assets.h\"\n\nnamespace {\n";
  std::string table;
  for (int i = 2; i + 1 < argc; i += 2) {
    std::ifstream in(argv[i + 1], std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "cannot read %s\n", argv[i + 1]);
      return 1;
    }
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::string id = "kData" + std::to_string(i / 2);
    out += "const unsigned char " + id + "[] = {";
    for (std::size_t k = 0; k < bytes.size(); ++k) {
      if (k % 24 == 0) out += "\n ";
      out += ' ' + std::to_string(bytes[k]) + ',';
    }
    out += "\n};\n";
    table += "      {\"" + std::string(argv[i]) + "\", " + id + ", sizeof " + id + "},\n";
  }
  out += "}  // namespace\n\nconst std::vector<EmbeddedPicture>& EmbeddedPictures() {\n"
         "  static const std::vector<EmbeddedPicture> kPictures = {\n" + table + "  };\n  return kPictures;\n}\n";
  std::ofstream file(argv[1], std::ios::binary);
  file << out;
  return file ? 0 : 1;
}
