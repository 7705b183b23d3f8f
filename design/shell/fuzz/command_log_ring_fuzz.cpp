// Hostile heads of a full command log (a ring): the input is the start of the day's file, the
// rest of it up to the ring's size left as it was. An entry is written whole at the position the
// head names when that lies in the ring (after the banner, before the end), else right after the
// banner; the head then names the position after the entry, and nothing else changes.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "design/shell/command_log.h"
#include "design/shell/tavik_app.h"

namespace fs = std::filesystem;

namespace {

std::string Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static CTavikApp* app = [] {
    // The settings the application object reads are kept out of the user's own.
    setenv("TAVIK_SETTINGS_DIR", (fs::temp_directory_path() / "command_log_ring_fuzz_settings").c_str(), 1);
    auto* made = new CTavikApp;
    made->m_logFolder = fs::temp_directory_path() / "command_log_ring_fuzz";
    made->m_commandLog.m_clock = [] { return plat::LocalTime{2026, 3, 7, 6, 9, 5, 1, 0}; };
    return made;
  }();
  constexpr std::size_t kRing = CDailyLogFile::kWrapSize;
  const std::size_t banner = CDailyLogFile::kBanner.size();
  const std::string entry = "2026-03-07 09:05:01,0,0,-,-,-,-,-,-,-,ID_FILE_SAVE,\n";
  fs::create_directories(app->m_logFolder);
  const fs::path file = app->m_commandLog.FilePath(app->m_commandLog.m_clock());
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(std::min(size, kRing)));
  }
  if (size < kRing && ::truncate(file.c_str(), off_t(kRing)) != 0) std::abort();
  const std::string before = Bytes(file);

  std::size_t digits = 0;
  while (digits < 10 && before[digits] >= '0' && before[digits] <= '9') ++digits;
  const std::uint64_t stored = digits == 0 ? 0 : std::stoull(before.substr(0, digits));
  const std::size_t at = digits > 0 && stored >= banner && stored < kRing ? std::size_t(stored) : banner;

  if (app->m_commandLog.Write(57603, u"") != 1) std::abort();
  const std::string after = Bytes(file);
  std::size_t next = at + entry.size();
  if (next >= kRing) next = banner;
  std::string mark = std::to_string(next);
  mark.resize(10, ' ');
  std::string expected = before;
  if (expected.size() < at + entry.size()) expected.resize(at + entry.size());
  expected.replace(at, entry.size(), entry);
  expected.replace(0, 10, mark);
  if (after != expected) std::abort();
  return 0;
}
