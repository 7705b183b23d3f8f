#pragma once
// Shared pieces of the spooler tests: a private settings store and spool folder per test, the
// second-process probe and the built driver libraries.

#include <filesystem>
#include <map>
#include <ostream>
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

struct ModelBuild {
  const char* id;             // K9, A9, W4, A7
  std::u16string driverName;  // the printer driver's name
  const char* uiLibrary;      // the built user-interface driver
};
const std::vector<ModelBuild>& ModelBuilds();
inline void PrintTo(const ModelBuild& build, std::ostream* out) { *out << build.id; }

// Registers the model's driver with its user-interface library.
void AddModelDriver(const ModelBuild& model);

}  // namespace plat::testing
