/*
 * Builds the surroundings the spooler tests run in: temporary folders for settings and spool
 * files, a driver record, a second process that reports what it sees, and an imitation USB
 * printer. The code under test is steered through environment variables, which belong to the whole
 * process, so only one SpoolFolder and one FakeUsbPrinter are in effect at a time. Their
 * destructors unset the variables rather than restore earlier values.
 */
#include "platform/spool/tests/spool_test_support.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/base/text.h"
#include "platform/system/process.h"
#include "platform/system/settings_store.h"

namespace plat::testing {

SpoolFolder::SpoolFolder(const std::string& name) {
  path_ = std::filesystem::path(::testing::TempDir()) / ("plat_spool_" + name + "_" + std::to_string(::getpid()));
  // Removes leftovers of an earlier run that had the same name and process number.
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_ / "settings");
  std::filesystem::create_directories(path_ / "spool");
  Activate();
}

SpoolFolder::~SpoolFolder() {
  // With an error code the removal does not throw, which a destructor must not do.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
  ::unsetenv("TAVIK_SETTINGS_DIR");
  ::unsetenv("TAVIK_SPOOL_DIR");
  ResetSettingsCache();
}

void SpoolFolder::Activate() const {
  ::setenv("TAVIK_SETTINGS_DIR", (path_ / "settings").c_str(), 1);
  ::setenv("TAVIK_SPOOL_DIR", (path_ / "spool").c_str(), 1);
  // Must follow the change of variables, so that settings kept from the previous folder are not
  // used for this one.
  ResetSettingsCache();
}

std::map<std::string, std::string> Probe(const std::u16string& printer, const std::vector<std::string>& values) {
  const std::filesystem::path out =
      std::filesystem::path(::testing::TempDir()) / ("plat_spool_probe_" + std::to_string(::getpid()) + ".txt");
  std::vector<std::u16string> args{FromUtf8(out.string()), printer};
  for (const auto& v : values) args.push_back(FromUtf8(v));
  ProcessOptions options;
  // The probe has to end before its file is read, or lines could be missing.
  options.wait = true;
  const ProcessResult result = StartProcess(SPOOL_PROBE, args, options);
  EXPECT_TRUE(result.started);
  EXPECT_EQ(result.exitCode, 0);
  std::map<std::string, std::string> lines;
  std::ifstream in(out);
  std::string line;
  while (std::getline(in, line)) {
    const auto eq = line.find('=');
    // Splits at the first '=', so a value may contain more of them: "data:Block=3:0102" gives the
    // key "data:Block" and the value "3:0102".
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

namespace plat::testing {

FakeUsbPrinter::FakeUsbPrinter(const std::filesystem::path& folder, unsigned minor, const std::string& vendor,
                               const std::string& product, const std::string& serial) {
  namespace fs = std::filesystem;
  const std::string lp = "lp" + std::to_string(minor);
  // Minor 0 gives the entry lp0, the device folder "1-1" and its interface "1-1:1.0".
  const fs::path device = folder / "sys" / "devices" / "usb1" / ("1-" + std::to_string(minor + 1));
  const fs::path usbInterface = device / (device.filename().string() + ":1.0");
  fs::create_directories(usbInterface / "usbmisc" / lp);
  std::ofstream(device / "idVendor") << vendor << "\n";
  std::ofstream(device / "idProduct") << product << "\n";
  // An empty serial creates no file at all, as for a device that has none.
  if (!serial.empty()) std::ofstream(device / "serial") << serial << "\n";
  // Relative to the lpN folder, "../.." is the interface folder; the id files lie one level above
  // that.
  fs::create_directory_symlink(fs::path("../..") , usbInterface / "usbmisc" / lp / "device");
  fs::create_directories(folder / "sys" / "class" / "usbmisc");
  fs::create_directory_symlink(usbInterface / "usbmisc" / lp, folder / "sys" / "class" / "usbmisc" / lp);

  master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  EXPECT_GE(master_, 0);
  ::grantpt(master_);
  ::unlockpt(master_);
  const std::string slaveName = ::ptsname(master_);
  // Held open for the object's lifetime, so the master sees no hang-up when the program under test
  // closes the device.
  slave_ = ::open(slaveName.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  // Raw mode keeps the bytes unaltered: without it the terminal could echo input or turn a line
  // feed into two bytes.
  termios t{};
  ::tcgetattr(slave_, &t);
  ::cfmakeraw(&t);
  ::tcsetattr(slave_, TCSANOW, &t);
  ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
  fs::create_directories(folder / "dev" / "usb");
  fs::create_symlink(slaveName, folder / "dev" / "usb" / lp);
  ::setenv("TAVIK_SYSFS_ROOT", (folder / "sys").c_str(), 1);
  ::setenv("TAVIK_DEVICE_ROOT", (folder / "dev").c_str(), 1);
}

FakeUsbPrinter::~FakeUsbPrinter() {
  ::close(slave_);
  ::close(master_);
  ::unsetenv("TAVIK_SYSFS_ROOT");
  ::unsetenv("TAVIK_DEVICE_ROOT");
}

std::vector<std::uint8_t> FakeUsbPrinter::Received(int quietMs, int firstMs) {
  std::vector<std::uint8_t> out;
  for (;;) {
    pollfd p{master_, POLLIN, 0};
    // The first wait is the longer of the two times: Received(200, 1000) gives the first byte a
    // second, then stops after 200 ms of silence. A timeout or an error ends the loop with what
    // has arrived so far.
    if (::poll(&p, 1, out.empty() ? std::max(quietMs, firstMs) : quietMs) <= 0) break;
    std::uint8_t buffer[4096];
    const ssize_t n = ::read(master_, buffer, sizeof buffer);
    if (n <= 0) break;
    out.insert(out.end(), buffer, buffer + n);
  }
  return out;
}

// The master does not block, so bytes that do not fit the terminal's buffer give a short write,
// which fails the test.
void FakeUsbPrinter::Queue(const std::vector<std::uint8_t>& bytes) {
  EXPECT_EQ(::write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
}

}  // namespace plat::testing
