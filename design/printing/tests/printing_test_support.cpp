/*
 * Points the settings store at a temporary folder through an environment variable, fills it with
 * driver and printer records, and puts the former value back at the end. The printer helpers write
 * to whichever store is current, so a PrinterStoreFolder has to be alive before they run. Model
 * data takes another path: InstallModels leaves the flags in a file-level variable, and FillRecord
 * writes them into the record when the loader calls it.
 */
#include "design/printing/tests/printing_test_support.h"

#include <unistd.h>

#include <cstdlib>

#include <gtest/gtest.h>

#include "platform/base/le_bytes.h"
#include "platform/base/text.h"
#include "platform/spool/printer_store.h"
#include "platform/system/resources.h"
#include "platform/system/settings_store.h"

namespace printing_test {
namespace {

void AddDriver(const std::u16string& name, const std::string& library) {
  plat::DriverRecord d;
  d.name = name;
  d.configFile = plat::FromUtf8(library);
  // A fatal assertion returns from this function only, so the constructor goes on to the next
  // driver after a failure.
  ASSERT_EQ(plat::AddPrinterDriver(d), 0u) << plat::ToUtf8(name);
}

// FillRecord has no parameter for the flags, so they reach it through this variable.
ModelFlags g_installed = 0;

int FillRecord(void* out) {
  std::span<std::uint8_t> r(static_cast<std::uint8_t*>(out), CModelInfo::kRecordSize);
  // The 64 flags are split with the low half first: Bit(33) gives 0 at offset 0 and 2 at offset 4.
  plat::PutU32(r, 0, static_cast<std::uint32_t>(g_installed));
  plat::PutU32(r, 4, static_cast<std::uint32_t>(g_installed >> 32));
  plat::PutWideText(r, 456, 64, u"Kel QLP-A7");
  plat::PutWideText(r, 584, 64, u"Kel QLP-K7");
  return 256;
}

}  // namespace

PrinterStoreFolder::PrinterStoreFolder() {
  static int count = 0;
  // The process id separates programs running at once, and the counter separates folders within
  // one program.
  path_ = std::filesystem::path(::testing::TempDir()) /
          ("tavik_printing_" + std::to_string(::getpid()) + "_" + std::to_string(++count));
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
  // Copied into a string before setenv, which may invalidate the pointer getenv returned.
  if (const char* previous = std::getenv("TAVIK_SETTINGS_DIR")) previous_ = previous;
  ::setenv("TAVIK_SETTINGS_DIR", path_.c_str(), 1);
  plat::ResetSettingsCache();
  // The driver names of most models are string resources, copied beside the programs.
  static const bool loaded = [] {
    plat::Resources resources = plat::Resources::Load(u"Eng");
    const bool ok = resources.languageLoaded();
    plat::SetProgramResources(std::move(resources));
    return ok;
  }();
  EXPECT_TRUE(loaded);
  AddDriver(u"Kel QLP-K9", QLK9UI_PATH);
  AddDriver(u"Kel QLP-A9", QLA9UI_PATH);
  AddDriver(u"Kel QLP-W4", QLW4UI_PATH);
  AddDriver(u"Kel QLP-A7", QLA7UI_PATH);
  for (const char16_t* alias : {u"Kel QLP-K9X", u"Kel VN-1AJ", u"Kel  QLP-C2", u"Kel QLP-C2", u"Other Maker X"})
    AddDriver(alias, QLK9UI_PATH);
  AddDriver(kStandInDriver, STAND_IN_DRIVER_PATH);
  AddDriver(u"Kel QLP-W1", STAND_IN_DRIVER_PATH);
  AddDriver(u"Kel QLP-W1X", STAND_IN_DRIVER_PATH);
  AddDriver(u"Kel VN-8A", STAND_IN_DRIVER_PATH);
  // The folder has just been created empty, so this library path cannot exist.
  AddDriver(kMissingLibraryDriver, (path_ / "libmissing.so").string());
}

PrinterStoreFolder::~PrinterStoreFolder() {
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(path_, ec);
  if (previous_) ::setenv("TAVIK_SETTINGS_DIR", previous_->c_str(), 1);
  else ::unsetenv("TAVIK_SETTINGS_DIR");
  plat::ResetSettingsCache();
}

void AddPrinter(const std::u16string& name, const std::u16string& driver, const std::u16string& port) {
  plat::PrinterRecord r;
  r.printerName = name;
  r.driverName = driver;
  r.portName = port;
  ASSERT_EQ(plat::AddPrinter(r), 0u) << plat::ToUtf8(name);
}

void AddStoreEntry(const std::u16string& name, const std::u16string& driver, const std::u16string& port) {
  plat::RegKey key;
  ASSERT_EQ(plat::RegKey::Create(plat::Hive::LocalMachine,
                                 std::u16string(plat::kPrintKeyPath) + u"\\Printers\\" + name, key),
            plat::RegStatus::Success);
  ASSERT_EQ(key.SetString(u"Name", name), plat::RegStatus::Success);
  ASSERT_EQ(key.SetString(u"Printer Driver", driver), plat::RegStatus::Success);
  // An empty port leaves the entry without a Port value instead of storing an empty one.
  if (!port.empty()) {
    ASSERT_EQ(key.SetString(u"Port", port), plat::RegStatus::Success);
  }
}

void DeletePrinter(const std::u16string& name) { ASSERT_EQ(plat::DeletePrinter(name), 0u); }

void InstallModels(CTavikApp& app, ModelFlags installed) {
  // Must be set before LoadFrom, which gets its data from FillRecord.
  g_installed = installed;
  ASSERT_TRUE(app.m_modelInfo.LoadFrom(&FillRecord));
}

}  // namespace printing_test
