/*
 * Tests the printer store by its results: a change is made through one call and then read back by
 * another route, such as a new enumeration, a second handle, the drivers' interface or a separate
 * process. The fixture gives every test a private store holding one registered driver and no
 * printer, so each test adds its printer first. Refusals are checked by exact error code. Two
 * tests go beyond plain calls: one takes write permission off the store's file, the other forks a
 * child that edits the store behind an open handle.
 */
#include "platform/spool/printer_store.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include <gtest/gtest.h>

#include "platform/spool/devmode.h"
#include "platform/spool/last_error.h"
#include "platform/spool/tests/spool_test_support.h"
#include "platform/system/settings_store.h"

namespace plat {
namespace {

using testing::Probe;

// The folder member is built before SetUp runs, so the driver registered there lands in the
// private store and not in the user's own. The printer record is only prepared here; a test
// decides when to add it.
class PrinterStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A failed assertion inside this helper leaves only the helper, so SetUp still fills in the
    // record and the test body would then fail at AddPrinter.
    testing::AddTestDriver(u"Test Label Driver");
    printer_.printerName = u"Label Printer";
    printer_.driverName = u"Test Label Driver";
    printer_.portName = u"KELTCP_QLP-K9";
    printer_.comment = u"front desk";
  }

  // The test's own name goes into the folder name, which keeps tests of this fixture apart.
  testing::SpoolFolder folder_{::testing::UnitTest::GetInstance()->current_test_info()->name()};
  PrinterRecord printer_;
};

TEST_F(PrinterStoreTest, AddedPrinterPersistsAndASecondProcessSeesIt) {
  ASSERT_EQ(AddPrinter(printer_), ERROR_SUCCESS);
  const auto printers = EnumPrinters();
  ASSERT_EQ(printers.size(), 1u);
  EXPECT_EQ(printers[0].printerName, u"Label Printer");
  EXPECT_EQ(printers[0].driverName, u"Test Label Driver");
  EXPECT_EQ(printers[0].portName, u"KELTCP_QLP-K9");
  EXPECT_EQ(printers[0].comment, u"front desk");
  EXPECT_EQ(printers[0].attributes, PRINTER_ATTRIBUTE_LOCAL);
  // The driver's DEVMODE was stored with the printer.
  ASSERT_TRUE(CheckDevModeExtent(printers[0].devMode));
  // The record was added without a DEVMODE, so a device name equal to the printer's shows that one
  // was made for it. The extent is asserted first because taking the public part needs at least
  // kDevModePublicSize bytes.
  EXPECT_EQ(DevModePublic::Read(ConstByteSpan(printers[0].devMode).first(kDevModePublicSize)).dmDeviceName,
            u"Label Printer");

  // Another process opens it by a name in other case and reads the same record.
  auto seen = Probe(u"label printer");
  // A key the probe did not write reads as an empty string through operator[], so a failed open
  // shows up as mismatches here and not as a crash.
  EXPECT_EQ(seen["open"], "1");
  EXPECT_EQ(seen["name"], "Label Printer");
  EXPECT_EQ(seen["driver"], "Test Label Driver");
  EXPECT_EQ(seen["port"], "KELTCP_QLP-K9");
  // The probe prints attributes in decimal: 64 is the PRINTER_ATTRIBUTE_LOCAL checked above.
  EXPECT_EQ(seen["attributes"], "64");
  EXPECT_EQ(seen["devmode"], testing::Hex(printers[0].devMode));

  // Deleting ignores case too. After it the name must be gone for the list, for another process
  // and for a second delete.
  ASSERT_EQ(DeletePrinter(u"LABEL PRINTER"), ERROR_SUCCESS);
  EXPECT_TRUE(EnumPrinters().empty());
  EXPECT_EQ(Probe(u"Label Printer")["open"], "0");
  EXPECT_EQ(DeletePrinter(u"Label Printer"), ERROR_INVALID_PRINTER_NAME);
}

TEST_F(PrinterStoreTest, AddPrinterRefusals) {
  ASSERT_EQ(AddPrinter(printer_), ERROR_SUCCESS);
  // Registering a driver does not load its library, so this succeeds; the missing file matters
  // only once a printer is to be set up with it.
  DriverRecord broken{u"Broken Driver", u"", u"/nonexistent/libnothing.so", u"", u""};
  ASSERT_EQ(AddPrinterDriver(broken), ERROR_SUCCESS);
  // The name cases use a working driver and the driver cases use a free, valid name, so each row
  // has just one reason to be refused. The long name is one character over the limit, and the
  // duplicate differs from the existing printer only in case.
  struct Case {
    std::u16string name;
    std::u16string driver;
    std::uint32_t error;
  } cases[] = {
      {u"", u"Test Label Driver", ERROR_INVALID_PRINTER_NAME},
      {u"Server\\Printer", u"Test Label Driver", ERROR_INVALID_PRINTER_NAME},
      {u"Printer,LPT1", u"Test Label Driver", ERROR_INVALID_PRINTER_NAME},
      {std::u16string(kMaxPrinterNameChars + 1, u'P'), u"Test Label Driver", ERROR_INVALID_PRINTER_NAME},
      {u"LABEL printer", u"Test Label Driver", ERROR_PRINTER_ALREADY_EXISTS},
      {u"Other", u"No Such Driver", ERROR_UNKNOWN_PRINTER_DRIVER},
      {u"Other", u"Broken Driver", ERROR_MOD_NOT_FOUND},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name.begin(), c.name.end()));
    // Starts from the good record each time, so nothing carries over from the row before.
    PrinterRecord r = printer_;
    r.printerName = c.name;
    r.driverName = c.driver;
    EXPECT_EQ(AddPrinter(r), c.error);
  }
  // A printer whose driver could not set it up is not left half made.
  const auto printers = EnumPrinters();
  ASSERT_EQ(printers.size(), 1u);
  EXPECT_EQ(printers[0].printerName, u"Label Printer");

  // A DEVMODE that claims more bytes than it has is refused.
  PrinterRecord bad = printer_;
  bad.printerName = u"Bad DevMode";
  DevMode dm;
  dm.driverExtra.assign(16, 0);
  bad.devMode = dm.ToBytes();
  // The DEVMODE was written with 16 driver bytes and is cut here to 8 of them, so its header
  // promises 8 bytes more than the vector holds.
  bad.devMode.resize(kDevModePublicSize + 8);
  EXPECT_EQ(AddPrinter(bad), ERROR_INVALID_PARAMETER);
}

TEST_F(PrinterStoreTest, PrinterDataResultCodes) {
  ASSERT_EQ(AddPrinter(printer_), ERROR_SUCCESS);
  // Both handles belong to one process and one store, so a different answer to the same call can
  // come only from the access asked for at opening.
  auto admin = OpenSpoolPrinter(u"Label Printer", PrinterAccess::All);
  auto user = OpenSpoolPrinter(u"Label Printer", PrinterAccess::Default);
  ASSERT_TRUE(admin && user);

  const std::vector<std::uint8_t> value{1, 2, 3, 4, 5, 6};
  EXPECT_EQ(admin->SetPrinterData(u"Block", REG_BINARY, value), ERROR_SUCCESS);
  EXPECT_EQ(user->SetPrinterData(u"Block", REG_BINARY, value), ERROR_ACCESS_DENIED);
  EXPECT_EQ(user->DeletePrinterData(u"Block"), ERROR_ACCESS_DENIED);

  std::uint32_t type = 0, needed = 0;
  // A size query: with no buffer the call still reports the type and the 6 bytes needed, and
  // answers ERROR_MORE_DATA rather than success.
  EXPECT_EQ(user->GetPrinterData(u"Block", &type, nullptr, 0, &needed), ERROR_MORE_DATA);
  EXPECT_EQ(needed, 6u);
  EXPECT_EQ(type, REG_BINARY);
  std::uint8_t buffer[8] = {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
  // Cleared so that the next check cannot pass on the 6 left by the size query.
  needed = 0;
  EXPECT_EQ(user->GetPrinterData(u"block", &type, buffer, 5, &needed), ERROR_MORE_DATA);
  EXPECT_EQ(needed, 6u);
  EXPECT_EQ(buffer[0], 0xEE);  // a short buffer is left alone
  // With room for 8 bytes, the size reported is the value's 6, and the byte after the value keeps
  // its 0xEE.
  EXPECT_EQ(user->GetPrinterData(u"Block", &type, buffer, sizeof buffer, &needed), ERROR_SUCCESS);
  EXPECT_EQ(needed, 6u);
  EXPECT_EQ(std::vector<std::uint8_t>(buffer, buffer + 6), value);
  EXPECT_EQ(buffer[6], 0xEE);
  EXPECT_EQ(user->GetPrinterData(u"Missing", &type, buffer, sizeof buffer, &needed), ERROR_FILE_NOT_FOUND);

  // The settings sheet's write probe: allowed for the administrator's open, and it stays.
  const std::vector<std::uint8_t> one{1, 0, 0, 0};
  EXPECT_EQ(admin->SetPrinterData(u"Permission", REG_DWORD, one), ERROR_SUCCESS);
  std::vector<std::uint8_t> read;
  EXPECT_EQ(user->GetPrinterData(u"Permission", type, read), ERROR_SUCCESS);
  EXPECT_EQ(type, REG_DWORD);
  EXPECT_EQ(read, one);

  EXPECT_EQ(admin->DeletePrinterData(u"Block"), ERROR_SUCCESS);
  EXPECT_EQ(user->GetPrinterData(u"Block", type, read), ERROR_FILE_NOT_FOUND);
  // The vector still held the four bytes of the read before, so being empty now shows that a
  // failed read clears it.
  EXPECT_TRUE(read.empty());

  // A deleted printer's handle answers that the printer is gone.
  ASSERT_EQ(DeletePrinter(u"Label Printer"), ERROR_SUCCESS);
  // This value existed until the printer was deleted; the answer names the missing printer, not a
  // missing value.
  EXPECT_EQ(user->GetPrinterData(u"Permission", type, read), ERROR_INVALID_PRINTER_NAME);
  EXPECT_EQ(admin->SetPrinterData(u"Permission", REG_DWORD, one), ERROR_INVALID_PRINTER_NAME);
  EXPECT_FALSE(user->GetInfo());
}

TEST_F(PrinterStoreTest, AReadOnlyStoreRefusesChanges) {
  ASSERT_EQ(AddPrinter(printer_), ERROR_SUCCESS);
  EXPECT_TRUE(MayChangePrinters());
  const auto hive = SettingsFilePath(Hive::LocalMachine);
  ASSERT_EQ(::chmod(hive.c_str(), 0444), 0);

  EXPECT_FALSE(MayChangePrinters());
  // Cleared so that the code checked below must come from this open.
  SetLastError(0);
  EXPECT_EQ(OpenSpoolPrinter(u"Label Printer", PrinterAccess::All), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  // Drivers open through the installed opener and get the same answer.
  EXPECT_EQ(OpenPrinter(u"Label Printer", PrinterAccess::All), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  // Default access needs no right to change the store, so it still opens and reads.
  auto user = OpenPrinter(u"Label Printer", PrinterAccess::Default);
  ASSERT_NE(user, nullptr);
  EXPECT_EQ(user->GetInfo()->driverName, u"Test Label Driver");

  // Name and driver are both acceptable, which leaves the read-only file as the only ground for
  // refusal.
  PrinterRecord other = printer_;
  other.printerName = u"Other";
  EXPECT_EQ(AddPrinter(other), ERROR_ACCESS_DENIED);
  EXPECT_EQ(DeletePrinter(u"Label Printer"), ERROR_ACCESS_DENIED);
  EXPECT_EQ(AddPrinterDriver({u"Another", u"", u"x.so", u"", u""}), ERROR_ACCESS_DENIED);
  EXPECT_EQ(AddPrintMonitor(u"Another Monitor", u"libx.so"), ERROR_ACCESS_DENIED);
  ::chmod(hive.c_str(), 0644);
}

TEST_F(PrinterStoreTest, DriverFilesAndDevModeThroughTheDriversInterface) {
  ASSERT_EQ(AddPrinter(printer_), ERROR_SUCCESS);
  auto printer = OpenPrinter(u"Label Printer", PrinterAccess::All);
  ASSERT_NE(printer, nullptr);
  const auto files = printer->GetDriverInfo();
  ASSERT_TRUE(files);
  EXPECT_EQ(files->dataFile, u"qlmodel.dat");
  EXPECT_EQ(files->helpFile, u"qlhelp.chm");
  EXPECT_FALSE(printer->GetDriverDirectory().value_or(u"").empty());
  // An absolute path is kept as it is; a bare file name is looked up in the driver directory.
  EXPECT_EQ(ResolveDriverFile(u"/abs/lib.so"), std::filesystem::path("/abs/lib.so"));
  EXPECT_EQ(ResolveDriverFile(u"lib.so"), GetPrinterDriverDirectory() / "lib.so");

  // The DEVMODE is set through this handle and read back through the one opened earlier, so the
  // older handle must see the change.
  auto store = OpenSpoolPrinter(u"Label Printer", PrinterAccess::All);
  DevMode dm;
  dm.pub.dmDeviceName = u"Label Printer";
  dm.pub.dmSpecVersion = DM_SPECVERSION;
  dm.driverExtra.assign(8, 0x5A);
  auto bytes = dm.ToBytes();
  // Only the DEVMODE's own bytes are kept, not what trails it in the caller's buffer.
  std::vector<std::uint8_t> padded = bytes;
  padded.resize(bytes.size() + 40, 0xCC);
  EXPECT_EQ(store->SetDevMode(padded), ERROR_SUCCESS);
  EXPECT_EQ(printer->GetInfo()->devMode, bytes);
  // One byte less than the DEVMODE states for itself is already too short.
  padded.resize(bytes.size() - 1);
  EXPECT_EQ(store->SetDevMode(padded), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(OpenSpoolPrinter(u"Label Printer", PrinterAccess::Default)->SetDevMode(bytes), ERROR_ACCESS_DENIED);
}

// Printer and driver records read are kept only while the store stays as it was: what another
// process (tavikprinters, a second program) changes or removes is seen at the next call, by an
// open handle and by a new one.
TEST_F(PrinterStoreTest, AnOpenHandleSeesWhatAnotherProcessChanged) {
  ASSERT_EQ(AddPrinter(printer_), ERROR_SUCCESS);
  auto printer = OpenSpoolPrinter(u"Label Printer", PrinterAccess::Default);
  ASSERT_NE(printer, nullptr);
  // These first reads matter: they give the store something to keep, so that the later checks can
  // tell a fresh record from a stale one.
  ASSERT_EQ(printer->GetRecord()->portName, u"KELTCP_QLP-K9");
  ASSERT_EQ(printer->GetDriverInfo()->dataFile, u"qlmodel.dat");
  // Runs the change in a forked child, which inherits the environment and so works on the same
  // store, while its memory is separate: the parent can learn of the change only from the store.
  // The child leaves by _exit, without running exit handlers or flushing copied output buffers.
  // True is returned only if it ended normally with status 0.
  auto inAnotherProcess = [](const std::function<bool()>& change) {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(change() ? 0 : 1);
    int status = -1;
    return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  };
  const std::u16string key = std::u16string(kPrintKeyPath) + u"\\Printers\\Label Printer";
  ASSERT_TRUE(inAnotherProcess([&] {
    RegKey k;
    // Adding a driver under a name already registered replaces its record, so only the data file
    // differs afterwards.
    DriverRecord driver = *GetPrinterDriver(u"Test Label Driver");
    driver.dataFile = u"other.dat";
    return RegKey::Open(Hive::LocalMachine, key, KeyAccess::ReadWrite, k) == RegStatus::Success &&
           k.SetString(u"Port", u"KELFILE_OTHER") == RegStatus::Success &&
           k.SetString(u"Description", u"back office") == RegStatus::Success &&
           AddPrinterDriver(driver) == ERROR_SUCCESS;
  }));
  const auto changed = printer->GetRecord();
  ASSERT_TRUE(changed);
  EXPECT_EQ(changed->portName, u"KELFILE_OTHER");
  EXPECT_EQ(changed->comment, u"back office");
  EXPECT_EQ(printer->GetInfo()->portName, u"KELFILE_OTHER");
  EXPECT_EQ(printer->GetRecord(), changed) << "read again with nothing changed";
  EXPECT_EQ(printer->GetDriverInfo()->dataFile, u"other.dat");
  EXPECT_EQ(OpenSpoolPrinter(u"Label Printer", PrinterAccess::Default)->GetRecord(), changed);

  ASSERT_TRUE(inAnotherProcess([] { return DeletePrinter(u"Label Printer") == ERROR_SUCCESS; }));
  EXPECT_FALSE(printer->GetRecord());
  SetLastError(0);
  EXPECT_EQ(OpenSpoolPrinter(u"Label Printer", PrinterAccess::Default), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PRINTER_NAME);
  // Cleared again because the failed open just above left the same code behind.
  SetLastError(0);
  EXPECT_FALSE(printer->GetInfo());
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PRINTER_NAME);
  // Job number 0 means that no job was started.
  EXPECT_EQ(printer->StartDocPrinter(u"gone"), 0u);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PRINTER_NAME);
}

}  // namespace
}  // namespace plat
