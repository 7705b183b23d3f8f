// Reads arbitrary bytes as artwork in every name form that changes how the reader treats the
// file: both passes must agree (the count bounds what is kept) and stay inside the arrays.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "libs/artwork/artwork_reader.h"

namespace {

const std::string& Folder() {
  static const std::string folder = [] {
    // In the temporary folder of the run, which is memory-backed where the system has it: every
    // run writes its input to files.
    std::string pattern = (std::filesystem::temp_directory_path() / "artwork_fuzz_XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    return pattern + "/";
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  for (const char* name : {"in.ai", "in.eps"}) {
    const std::string path = Folder() + name;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) std::abort();
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    int count = 0;
    if (artwork::CountPass(path, &count) == 0) continue;
    if (count < 0) std::abort();
    std::vector<EpsPoint> points(std::size_t(count) + 1, EpsPoint{0x5A5A5A5A, 0x5A5A5A5A});
    std::vector<std::uint8_t> types(std::size_t(count) + 1, 0xA5);
    EpsPathRecord record{};
    record.points = points.data();
    record.types = types.data();
    int kept = -1;
    const int ok = artwork::ReadPass(path, &record, count, &kept);
    if (ok != (kept > 0 ? 1 : 0) || kept > count || types[count] != 0xA5) std::abort();
    for (int i = 0; i < kept; ++i) {
      if (points[i].x < 0 || points[i].y < 0 || points[i].x > record.header[20] || points[i].y > record.header[21]) std::abort();
      const int t = types[i];
      if (t != 2 && t != 3 && t != 4 && t != 5 && t != 6) std::abort();
    }
  }
  return 0;
}
