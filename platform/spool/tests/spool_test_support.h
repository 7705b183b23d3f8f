#pragma once
// Shared pieces of the spooler tests, also used by the tests of the drivers and the port monitor
// that go through the spooler: a private settings store and spool folder per test, the
// second-process probe and a test driver.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/spool/printer_store.h"

namespace plat::testing {

// Moves the settings store and the spool folder into a fresh folder for its lifetime.
class SpoolFolder {
 public:
  explicit SpoolFolder(const std::string& name);
  ~SpoolFolder();
  SpoolFolder(const SpoolFolder&) = delete;
  SpoolFolder& operator=(const SpoolFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Points the environment at this folder again (after another test moved it).
  void Activate() const;

 private:
  std::filesystem::path path_;
};

// Runs plat_spool_probe on the printer and returns its "key=value" lines.
std::map<std::string, std::string> Probe(const std::u16string& printer, const std::vector<std::string>& values = {});

std::string Hex(const std::vector<std::uint8_t>& bytes);

// Registers a driver of that name backed by the spooler tests' own user-interface driver
// (data file "qlmodel.dat", help file "qlhelp.chm").
void AddTestDriver(const std::u16string& name);

}  // namespace plat::testing

namespace plat::testing {

// A USB printer for tests: a sysfs tree under `folder`/sys with one lpN entry of the given ids
// and serial, and a pseudo-terminal in raw mode standing in for `folder`/dev/usb/lpN. The
// environment points the USB discovery at both roots. What a program writes to the device is
// read from the terminal's master side; what the test queues there, the program reads.
class FakeUsbPrinter {
 public:
  FakeUsbPrinter(const std::filesystem::path& folder, unsigned minor, const std::string& vendor,
                 const std::string& product, const std::string& serial);
  ~FakeUsbPrinter();
  FakeUsbPrinter(const FakeUsbPrinter&) = delete;
  FakeUsbPrinter& operator=(const FakeUsbPrinter&) = delete;

  // The bytes written to the device: waits up to `firstMs` for the first, then until nothing
  // new came for `quietMs`.
  std::vector<std::uint8_t> Received(int quietMs = 200, int firstMs = 0);
  // Bytes the device will answer with.
  void Queue(const std::vector<std::uint8_t>& bytes);

 private:
  int master_ = -1;
  int slave_ = -1;
};

}  // namespace plat::testing
