#pragma once
// The scan application in the test's process: a private runtime folder (sockets, instance lock)
// and settings store, and the start-up services that keep it apart from a real tavikscan.
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/system/tests/test_support.h"
#include "scan/app/tavik_scan_app.h"
#include "symbolfile/symbol_data.h"

namespace scan_test {

inline bool WaitFor(const std::function<bool()>& ready, int milliseconds) {
  for (int waited = 0; waited < milliseconds; waited += 20) {
    if (ready()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return ready();
}

// A symbol record over points and codes it keeps, as a read symbol file gives it; a width and
// height (0.1 mm) of 0 leave the size to the points.
struct SymbolRecord {
  SymbolRecord(std::vector<TAG_SymbolPoint> p, std::vector<std::uint8_t> c, std::int32_t width = 0, std::int32_t height = 0)
      : points(std::move(p)), codes(std::move(c)) {
    std::memcpy(record.header.bytes, "Tavik PictSign", 15);
    std::memcpy(record.header.bytes + tvsymbolrw::kHeaderWidthOffset, &width, 4);
    std::memcpy(record.header.bytes + tvsymbolrw::kHeaderHeightOffset, &height, 4);
    record.count = std::int32_t(points.size());
    record.points = points.data();
    record.codes = codes.data();
  }
  std::vector<TAG_SymbolPoint> points;
  std::vector<std::uint8_t> codes;
  TAG_SymbolData record{};
};

class ScanProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(::mkdtemp(runtime_), nullptr);
    ::setenv("XDG_RUNTIME_DIR", runtime_, 1);
    ::setenv("TAVIK_RESOURCE_DIR", TAVIK_RESOURCE_DIR, 1);
  }
  void TearDown() override {
    ::unsetenv("XDG_RUNTIME_DIR");
    std::filesystem::remove_all(runtime_);
  }
  static ScanStartupServices Services() {
    ScanStartupServices s;
    s.instanceLock = u"scan_program_test";
    s.tableName = u"ScanProgramTestTable";
    return s;
  }
  char runtime_[32] = "/tmp/scanprogramXXXXXX";
  plat::testing::TempFolder folder_;
};

}  // namespace scan_test
