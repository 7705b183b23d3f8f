#pragma once
// A private printer store per test with the real user-interface driver of each build, the tests'
// stand-in driver, and a model definition for the application object.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "design/shell/tavik_app.h"

namespace printing_test {

// Moves the settings store (and with it the printer store) into a fresh folder for its lifetime
// and registers the drivers below; the store in use before (a test program's own) comes back.
class PrinterStoreFolder {
 public:
  PrinterStoreFolder();
  ~PrinterStoreFolder();
  PrinterStoreFolder(const PrinterStoreFolder&) = delete;
  PrinterStoreFolder& operator=(const PrinterStoreFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  std::optional<std::string> previous_;
};

// Drivers: the four builds under their own names; the K9 build also under "Kel QLP-K9X",
// "Kel VN-1AJ", "Kel  QLP-C2" (two blanks), "Kel QLP-C2" (one blank) and "Other Maker X"; the
// stand-in driver under "Kel QLP-B5"; "Kel QLP-B4" with a library that does not exist.
inline constexpr char16_t kMissingLibraryDriver[] = u"Kel QLP-B4";
inline constexpr char16_t kStandInDriver[] = u"Kel QLP-B5";

// Adds a printer through the store (its driver initialises it); fails the test on error.
void AddPrinter(const std::u16string& name, const std::u16string& driver, const std::u16string& port = u"KELNULL");
// Writes a printer's entry straight into the store, without its driver.
void AddStoreEntry(const std::u16string& name, const std::u16string& driver, const std::u16string& port);
void DeletePrinter(const std::u16string& name);

// Gives the application a model definition with these installed models and the driver names
// "Kel QLP-A7" (MD17) and "Kel QLP-K7" (MD18).
void InstallModels(CTavikApp& app, ModelFlags installed);

inline ModelFlags Bit(int b) { return ModelFlags{1} << b; }

}  // namespace printing_test
