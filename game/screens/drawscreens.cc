// drawscreens OUTDIR SOURCE...: draws each screen source NAME.screen as OUTDIR/NAME.ans.
// Every source is read before anything is written, so a fault in one leaves all screen files
// as they were.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "game/screens/screen_art.h"

namespace {

// Binary mode keeps the bytes as they are, line ends included. An empty file is read as empty
// text, not as a fault, because only the state of `in` is looked at.
bool ReadFile(const std::filesystem::path& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  text = bytes.str();
  return !in.bad();
}

bool WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  // Closing writes out what is still buffered, so a fault such as a full disk shows in the check
  // below.
  out.close();
  return !out.fail();
}

int Run(int argc, char** argv) {
  // Wrong usage exits with 2; a fault in reading, drawing or writing exits with 1.
  if (argc < 3) {
    std::fprintf(stderr, "usage: drawscreens OUTDIR SOURCE...\n");
    return 2;
  }
  const std::filesystem::path out_dir = argv[1];
  std::vector<std::pair<std::filesystem::path, std::string>> screens;
  for (int i = 2; i < argc; ++i) {
    const std::filesystem::path source_path = argv[i];
    std::string source;
    if (!ReadFile(source_path, source)) {
      std::fprintf(stderr, "drawscreens: cannot read %s\n", argv[i]);
      return 1;
    }
    bramwell::Picture picture;
    std::string error;
    if (!bramwell::ReadPicture(source, source_path.filename().string(), picture, error)) {
      std::fprintf(stderr, "drawscreens: %s\n", error.c_str());
      return 1;
    }
    // Only the last extension is replaced and the source's directory is dropped: art/main.screen
    // becomes OUTDIR/main.ans.
    screens.emplace_back(out_dir / source_path.stem().concat(".ans"), bramwell::DrawAnsi(picture));
  }
  // Reached once the sources have all been drawn in memory. A write fault stops the loop, and the
  // files written before it stay.
  for (const auto& [path, bytes] : screens) {
    if (!WriteFile(path, bytes)) {
      std::fprintf(stderr, "drawscreens: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}

}  // namespace

// Exceptions, such as those of the path functions, end as a message and exit code 1.
int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "drawscreens: %s\n", e.what());
    return 1;
  }
}
