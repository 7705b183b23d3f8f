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
