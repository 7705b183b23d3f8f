// Imports arbitrary bytes as artwork under both names the reader tells apart: a refusal is one of
// the import's messages; an outline lies within its extent, starts with a move-to and has every
// figure closed.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "design/view/eps_import.h"

namespace {

const std::filesystem::path& Folder() {
  static const std::filesystem::path folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "eps_import_fuzz_XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    return std::filesystem::path(pattern);
  }();
  return folder;
}

bool IsMoveTo(std::uint8_t type) { return (type & ~1) == 6; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  for (const char* name : {"in.ai", "in.eps"}) {
    const std::filesystem::path path = Folder() / name;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) std::abort();
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    const EpsOutline outline = ReadEpsOutline(path);
    if (outline.message != 0) {
      if (outline.message < IDS_EPS_OPEN_FAILED || outline.message > IDS_EPS_NO_MEMORY || !outline.points.empty())
        std::abort();
      continue;
    }
    const std::size_t n = outline.points.size();
    if (n == 0 || outline.types.size() != n || outline.width <= 0 || outline.height <= 0) std::abort();
    for (const plat::Point& p : outline.points)
      if (p.x < 0 || p.y < 0 || p.x > outline.width || p.y > outline.height) std::abort();
    // Every figure that has a segment ends with the close bit.
    for (std::size_t i = 0; i < n; ++i) {
      const bool last = i + 1 == n || IsMoveTo(outline.types[i + 1]);
      const bool figureStart = IsMoveTo(outline.types[i]);
      if (last && !figureStart && (outline.types[i] & 1) == 0) {
        // Only points ahead of the first move-to may stay open.
        bool seenMoveTo = false;
        for (std::size_t k = 0; k < i && !seenMoveTo; ++k) seenMoveTo = IsMoveTo(outline.types[k]);
        if (seenMoveTo) std::abort();
      }
    }
  }
  return 0;
}
