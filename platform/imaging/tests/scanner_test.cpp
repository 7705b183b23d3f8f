// Scanning through SANE with its `test` backend, which needs no scanner.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/imaging/scanner.h"

namespace plat {
namespace {

namespace fs = std::filesystem;

// SANE reads its configuration from a folder of the test's own that enables only `test`.
class ScannerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tavik_sane_XXXXXX";
    folder_ = mkdtemp(pattern);
    std::ofstream(folder_ / "dll.conf") << "test\n";
    setenv("SANE_CONFIG_DIR", folder_.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("SANE_CONFIG_DIR");
    fs::remove_all(folder_);
  }
  fs::path folder_;
};

TEST_F(ScannerTest, TheTestBackendScansAColourAndAGreyPageAtTheAskedResolution) {
  auto session = ScannerSession::Open();
  ASSERT_TRUE(session);
  EXPECT_FALSE(ScannerSession::Open());  // one session at a time
  const auto devices = session->Devices();
  ASSERT_FALSE(devices.empty());
  EXPECT_EQ(devices.front().rfind("test:", 0), 0u);

  std::string error;
  const auto colour = session->Scan(devices.front(), 50, true, &error);
  ASSERT_TRUE(colour) << error;
  EXPECT_EQ(colour->dib.bitCount, 24);
  EXPECT_EQ(colour->dpi, 50);
  EXPECT_FALSE(colour->dib.TopDown());
  // The backend's page is 80 mm wide: 157 pixels at 50 dpi.
  EXPECT_NEAR(colour->dib.width, 157, 2);
  EXPECT_GT(colour->dib.AbsHeight(), 100);

  const auto grey = session->Scan(devices.front(), 100, false, &error);
  ASSERT_TRUE(grey) << error;
  EXPECT_EQ(grey->dib.bitCount, 8);
  EXPECT_NEAR(grey->dib.width, 2 * colour->dib.width, 3);
}

TEST_F(ScannerTest, AnUnknownScannerIsReported) {
  auto session = ScannerSession::Open();
  ASSERT_TRUE(session);
  std::string error;
  EXPECT_FALSE(session->Scan("nosuch:0", 50, true, &error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace plat
