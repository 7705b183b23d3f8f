#include "platform/spool/tests/spool_test_support.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/base/text.h"
#include "platform/system/process.h"
#include "platform/system/settings_store.h"

namespace plat::testing {

SpoolFolder::SpoolFolder(const std::string& name) {
  path_ = std::filesystem::path(::testing::TempDir()) / ("plat_spool_" + name + "_" + std::to_string(::getpid()));
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_ / "settings");
  std::filesystem::create_directories(path_ / "spool");
  Activate();
}

SpoolFolder::~SpoolFolder() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
  ::unsetenv("TAVIK_SETTINGS_DIR");
  ::unsetenv("TAVIK_SPOOL_DIR");
  ResetSettingsCache();
}

void SpoolFolder::Activate() const {
  ::setenv("TAVIK_SETTINGS_DIR", (path_ / "settings").c_str(), 1);
  ::setenv("TAVIK_SPOOL_DIR", (path_ / "spool").c_str(), 1);
  ResetSettingsCache();
}

std::map<std::string, std::string> Probe(const std::u16string& printer, const std::vector<std::string>& values) {
  const std::filesystem::path out =
      std::filesystem::path(::testing::TempDir()) / ("plat_spool_probe_" + std::to_string(::getpid()) + ".txt");
  std::vector<std::u16string> args{FromUtf8(out.string()), printer};
  for (const auto& v : values) args.push_back(FromUtf8(v));
  ProcessOptions options;
  options.wait = true;
  const ProcessResult result = StartProcess(SPOOL_PROBE, args, options);
  EXPECT_TRUE(result.started);
  EXPECT_EQ(result.exitCode, 0);
  std::map<std::string, std::string> lines;
  std::ifstream in(out);
  std::string line;
  while (std::getline(in, line)) {
    const auto eq = line.find('=');
    if (eq != std::string::npos) lines[line.substr(0, eq)] = line.substr(eq + 1);
  }
  std::filesystem::remove(out);
  return lines;
}

std::string Hex(const std::vector<std::uint8_t>& bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  for (std::uint8_t b : bytes) {
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

void AddTestDriver(const std::u16string& name) {
  DriverRecord d;
  d.name = name;
  d.configFile = FromUtf8(TEST_UI_DRIVER_LIBRARY);
  d.dataFile = u"qlmodel.dat";
  d.helpFile = u"qlhelp.chm";
  ASSERT_EQ(AddPrinterDriver(d), 0u);
}

}  // namespace plat::testing
