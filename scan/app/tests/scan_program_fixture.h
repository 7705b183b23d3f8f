#pragma once
// The scan application in the test's process: a private runtime folder (sockets, instance lock)
// and settings store, and the start-up services that keep it apart from a real tavikscan.
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/system/tests/test_support.h"
#include "scan/app/tavik_scan_app.h"
#include "scan/app/tests/symbol_record.h"
#include "scan/editor/tests/sane_test_config.h"

namespace scan_test {

inline bool WaitFor(const std::function<bool()>& ready, int milliseconds) {
  for (int waited = 0; waited < milliseconds; waited += 20) {
    if (ready()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return ready();
}

class ScanProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(::mkdtemp(runtime_), nullptr);
    ::setenv("XDG_RUNTIME_DIR", runtime_, 1);
    ::setenv("TAVIK_RESOURCE_DIR", TAVIK_RESOURCE_DIR, 1);
    // The program looks for scanners as it starts; SANE keeps the first configuration it reads
    // for the whole process, so every test gives it the same one, of its test backend.
    scan::UseSaneTestBackend();
  }
  void TearDown() override {
    ::unsetenv("XDG_RUNTIME_DIR");
    ::unsetenv("SANE_CONFIG_DIR");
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
