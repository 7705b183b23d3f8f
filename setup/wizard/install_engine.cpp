/*
 * Carries out the installation once the wizard's pages are answered. CIWzMain::Install runs the
 * steps in a fixed order (USB drivers, port monitors, port, driver and printer, last page) and
 * stops at the first that fails, which Fail shows with a diagnostic code. The steps share the
 * progress sheet through sheet_, set only while Install runs, and the application's setup info,
 * whose Load calls choose the entry that is read next. The free functions compare and copy files
 * and have service programs register or remove themselves.
 */
#include "setup/wizard/install_engine.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>
#include <thread>

#include "platform/base/text.h"
#include "platform/spool/last_error.h"
#include "platform/spool/usb_printers.h"
#include "platform/system/process.h"
#include "platform/ui/application.h"
#include "platform/ui/message_box.h"
#include "platform/ui/ui_types.h"
#include "setup/wizard/install_pages.h"
#include "setup/wizard/progress_sheet.h"
#include "setup/wizard/setup_app.h"

namespace kpssetup {
namespace {

namespace fs = std::filesystem;

CKPSSetupApp& App() { return CKPSSetupApp::Get(); }
// Follows the bound table without a check, so the support library must be loaded before any step
// runs.
const PrinterSetupSupport& Support() { return App().support->fn(); }

// Holds the one wait function by reference, so that SetSleeper can replace it. The default waits
// in slices of 10 ms and handles events between them, which keeps the progress sheet alive and its
// cancel button working.
std::function<void(int)>& Sleeper() {
  static std::function<void(int)> sleeper = [](int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
      plat::ProcessPendingEvents();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  };
  return sleeper;
}

std::u16string U16(const fs::path& p) { return plat::FromUtf8(p.string()); }
fs::path PathOf(const std::u16string& text) { return fs::path(plat::ToUtf8(text)); }

// The names of a list as the support library takes them.
struct ListText {
  // Owns the texts a setup record points into, so it must live until the support call with that
  // record has returned.
  explicit ListText(const FileList& list) : text(CSupportLib::JoinList(list.files)), folder(U16(list.folder)) {}
  std::u16string text, folder;
};

// The pointer borrows from the text, which must outlive the record it is put in.
const char16_t* OrNull(const std::u16string& text) { return text.empty() ? nullptr : text.c_str(); }

// Clears the owner's write bit being unneeded here: a read-only file is made writable before it
// is replaced or deleted.
void MakeWritable(const fs::path& file) {
  // An error is dropped here; a file that stays read-only shows up when the copy fails.
  std::error_code ec;
  fs::permissions(file, fs::perms::owner_write, fs::perm_options::add, ec);
}

// True means the target needs no copy or has been copied. With the source missing, an existing
// target still gives true, while a missing one goes on to the copy and fails there.
bool CopyNewer(const fs::path& sourceFolder, const fs::path& targetFolder, const std::u16string& name) {
  const fs::path source = sourceFolder / PathOf(name);
  const fs::path target = targetFolder / PathOf(name);
  if (CompareFileVersions(target, source) != -1) return true;
  std::error_code ec;
  if (fs::exists(target, ec) && fs::equivalent(source, target, ec)) return true;
  MakeWritable(source);
  MakeWritable(target);
  fs::create_directories(targetFolder, ec);
  return fs::copy_file(source, target, fs::copy_options::overwrite_existing, ec);
}

}  // namespace

void CIWzMain::SetSleeper(std::function<void(int)> sleeper) {
  // The static is set on the first call, before the assignment below, so it keeps the default wait
  // and an empty argument can bring it back.
  static const std::function<void(int)> real = Sleeper();
  Sleeper() = sleeper ? std::move(sleeper) : real;
}
void CIWzMain::Sleep(int ms) { Sleeper()(ms); }

int DiagnosticCode(int os, int sp1, int sp2, int connection, int step, int lib) {
  // A negative code would be subtracted and spoil the digits before it, so the two negative ones
  // take 98 and 99. For os 24, no service packs, connection 9, step 3 and lib -2 the sum is 2400 *
  // 100000 + 903 * 100 + 99 = 240090399, read as 24, 0, 0, 9, 03, 99. The digits stay apart only
  // while connection is below 10 and step and lib are below 100.
  if (lib == -1) lib = 98;
  if (lib == -2) lib = 99;
  return (static_cast<std::uint16_t>(os) * 100 + sp1 * 10 + sp2) * 100000 + (connection * 100 + step) * 100 + lib;
}

int RunDiagnosticCode(int step) {
  // A connection not chosen yet is negative and is shown as 9.
  const int connection = App().connection < 0 ? 9 : App().connection;
  return DiagnosticCode(GetOsCode(), 0, 0, connection, step, App().support->LastError());
}

void ShowErrorInformation(plat::Window* owner) {
  if (!App().errorInfoDisplay) return;
  // Taken before the first message box, which could change the system's last error.
  const std::uint32_t system = plat::GetLastError();
  plat::MessageBox(owner, plat::Format(u"%d:%s", int(system), plat::FromUtf8(std::error_code(int(system), std::system_category()).message())));
  // Indexed by the support code, so the order must follow SupportError from 0 to 17. Code 3 gives
  // RTER_PSSUP_DUPLICATE_NAME, and -2 falls through to UNKNOWN.
  static constexpr const char16_t* kNames[] = {
      u"NO_ERROR", u"NO_PERMISSION", u"NOT_ENOUGH_MEMORY", u"DUPLICATE_NAME", u"SUBSTRING_NAME", u"INVALID_NAME",
      u"INVALID_PARAMETER", u"PRINTER_BUSY", u"CANNOT_ANALYZE", u"MISMATCH_DEVNAME", u"FAILED_DELETE_PD",
      u"FAILED_DELETE_LM", u"FAILED_DELETE_PM", u"FAILED_DELETE_WDM", u"EXIST_NEW_FILE", u"EXIST_OLD_FILE",
      u"EXIST_FILE", u"FILE_NOT_FOUND"};
  const int lib = App().support->LastError();
  const std::u16string name = lib >= 0 && lib <= 17 ? u"RTER_PSSUP_" + std::u16string(kNames[lib])
                              : lib == -1           ? u"RTER_PSSUP_NO_DETAIL"
                                                    : u"UNKNOWN";
  plat::MessageBox(owner, plat::Format(u"%d:%s", lib, name));
}

// Answers -1 when the installed file is missing or older, 0 when both have the same bytes, and 1
// otherwise. The installed file is tested first, so -1 also comes back when both are missing.
int CompareFileVersions(const fs::path& installed, const fs::path& source) {
  std::error_code ec;
  if (!fs::is_regular_file(installed, ec)) return -1;
  if (!fs::is_regular_file(source, ec)) return 1;
  // Contents go before dates, so a copy with another date still counts as equal. The size test
  // spares reading files that cannot match.
  if (fs::file_size(installed, ec) == fs::file_size(source, ec)) {
    std::ifstream a(installed, std::ios::binary), b(source, std::ios::binary);
    if (std::equal(std::istreambuf_iterator<char>(a), {}, std::istreambuf_iterator<char>(b))) return 0;
  }
  // Different files with equal times give 1, which leaves the installed one in place.
  return fs::last_write_time(installed, ec) < fs::last_write_time(source, ec) ? -1 : 1;
}

// Puts the program and its dependents in the system folder, then lets the program register itself.
// The result rests on the service state asked for at the end, not on the program's exit code.
bool InstallService(const std::u16string& service, const fs::path& sourceFolder, const fs::path& systemFolder,
                    const std::u16string& file, const FileList& dependents) {
  const fs::path program = systemFolder / PathOf(file);
  if (CompareFileVersions(program, sourceFolder / PathOf(file)) == -1) {
    // The old program has to remove its own registration, so this must come before the copy
    // replaces it.
    if (Support().serviceState(service.c_str(), 0) == 1 && !RemoveService(service, systemFolder, file)) return false;
    if (!CopyNewer(sourceFolder, systemFolder, file)) return false;
  }
  for (const auto& name : dependents.files)
    if (!CopyNewer(dependents.folder.empty() ? sourceFolder : dependents.folder, systemFolder, name)) return false;
  plat::ProcessOptions options;
  // The state is asked for right after, so the program must have ended by then.
  options.wait = true;
  options.workingFolder = systemFolder;
  const plat::ProcessResult r = plat::StartProcess(program, {u"-install"}, options);
  if (!r.started) return false;
  return Support().serviceState(service.c_str(), 1) == 1;
}

// The service's registration goes; its program stays: the system folder is the installation's,
// which every settings store and every other printer of the model still use.
bool RemoveService(const std::u16string& service, const fs::path& systemFolder, const std::u16string& file,
                   bool showStartError) {
  const fs::path program = systemFolder / PathOf(file);
  std::error_code ec;
  // Without the program nothing here can remove the registration, so the answer is only whether it
  // is gone already.
  if (!fs::exists(program, ec)) return Support().serviceState(service.c_str(), 0) != 1;
  plat::ProcessOptions options;
  options.wait = true;
  const plat::ProcessResult r = plat::StartProcess(program, {u"-remove"}, options);
  if (!r.started) {
    if (showStartError) ShowErrorInformation(nullptr);
    return false;
  }
  return Support().serviceState(service.c_str(), 0) != 1;
}

// Compares instance ids without regard to case. The number is left as it was when no device
// matches.
bool FindUsbPortNumber(const std::u16string& deviceInstance, unsigned& number) {
  for (const auto& d : plat::EnumUsbPrinters()) {
    if (plat::EqualsNoCase(d.instanceId, deviceInstance)) {
      number = d.portNumber;
      return true;
    }
  }
  return false;
}

bool IsUsbPrinterConnected(const std::u16string& deviceInstance) {
  unsigned number = 0;
  return FindUsbPortNumber(deviceInstance, number);
}

// Needs sheet_ to be set. The error boxes come first, while the last errors are still those of the
// failed step; then the sheet waits for the user. The answer is 0, which Install passes on as its
// own result.
int CIWzMain::Fail(int step, unsigned stringId) {
  ShowErrorInformation(sheet_);
  sheet_->ShowDetail(plat::Format(u"[ E%d ]", RunDiagnosticCode(step)));
  sheet_->ShowText(App().String(stringId));
  sheet_->SetButtons(kPrgCancelOnly);
  sheet_->Wait();
  return 0;
}

int CIWzMain::Install(plat::Window* parent) {
  if (!Support().mayManagePrinters()) {
    ShowWarning(60, parent);
    return 0;
  }
  CIWzPropSheet wizard(parent);
  if (wizard.DoModal() != kFinishCode) return 0;
  const int i = wizard.printerIndex;
  // The choice steers all later steps: 0 or more is an index among the printer's port monitors, -1
  // means a monitor given by its text, and -2 means the port comes with the USB device.
  const int c = wizard.monitorChoice;
  CPrgSheet sheet(3, parent);
  if (!sheet.Open()) return 0;
  sheet_ = &sheet;
  int result = 0;
  // Empty unless the wizard already gave a port. AddPort may fill it in for the driver and printer
  // step.
  std::u16string portName = wizard.portName;
  // The order matters: a port is added through an installed monitor, and the printer needs both
  // port and driver. The chain ends at the first failure, and nothing already installed is taken
  // back.
  if (!InstallUsbDrivers(i, c)) result = Fail(kStepUsbDriver, 53);
  else if (!InstallPortMonitors(i, c)) result = Fail(kStepPortMonitor, 51);
  else if (!AddPort(i, c, c == -1 ? wizard.chosenMonitorText : std::u16string(), portName)) result = Fail(kStepPort, 52);
  else if (!InstallDriverAndPrinter(i, c, wizard.modelName, portName)) result = Fail(kStepDriverAndPrinter, 50);
  else if (FinishInstall()) result = 1;
  // The sheet is a local object, so the pointer must not outlast this call.
  sheet_ = nullptr;
  return result;
}

// Works in two parts: it first preinstalls the USB drivers of all the printer's monitors, then
// waits for the device of the chosen monitor to work.
bool CIWzMain::InstallUsbDrivers(int i, int c) {
  CSetupInfo& info = *App().info;
  const int monitors = info.PortMonitorCount(i);
  if (monitors == 0) return true;
  sheet_->ShowText(App().String(30));
  bool all = true;
  for (int m = monitors - 1; m >= 0; --m) {
    for (int w = info.UsbDriverCount(i, m) - 1; w >= 0; --w) {
      info.LoadUsbDriver(i, m, w);
      const UsbDriverEntry& e = info.usbDriver();
      const ListText depends(e.dependFiles);
      const std::u16string source = U16(e.sourceFolder);
      UsbDriverSetupRecord record{source.c_str(), e.wdmFile.c_str(), e.wdmInf.c_str(), depends.folder.c_str(),
                                  depends.text.c_str(), e.checkInf, e.expandedFile};
      // The call stands before the && so that the remaining drivers are still tried after one has
      // failed.
      all = Support().preinstallUsbDriver(e.displayName.c_str(), &record, e.wdmIds.c_str(), 8, 0) && all;
    }
  }
  // With a monitor given by its text, the printer's own USB drivers are not needed, so a failed
  // one does not stop the installation.
  if (c == -1) return true;
  if (!all) return false;
  // For -2 the device is waited for later, in InstallDriverAndPrinter.
  if (c == -2 || info.UsbDriverCount(i, c) == 0) return true;
  sheet_->ShowText(App().String(32));
  info.LoadUsbDriver(i, c, 0);
  const UsbDriverEntry e = info.usbDriver();
  bool result = false;
  // Ends as soon as the device works. A mismatched name leads to a driver update and an immediate
  // new check; any other error waits a second, so 127 such rounds take about two minutes. When the
  // rounds run out, the last update's result is the answer, or false if there was none.
  for (int round = 0; round < 127; ++round) {
    if (Support().usbDeviceWorks(e.displayName.c_str(), e.wdmIds.c_str(), 0, 0)) return true;
    if (App().support->LastError() != kSupportMismatchDevname) {
      if (sheet_->PollResult() == kPrgCancelled) return false;
      Sleep(1000);
      continue;
    }
    const ListText depends(e.dependFiles);
    const std::u16string source = U16(e.sourceFolder);
    UsbDriverSetupRecord record{source.c_str(), e.wdmFile.c_str(), e.wdmInf.c_str(), depends.folder.c_str(),
                                depends.text.c_str(), e.checkInf, e.expandedFile};
    result = Support().updateUsbDriver(e.displayName.c_str(), &record, e.wdmIds.c_str(), 1, 0) != 0;
    if (App().errorInfoDisplay)
      plat::MessageBox(sheet_, std::u16string(u"UpdateWdmUsb : ") + (result ? u"SUCCESS" : u"FAILURE"));
  }
  return result;
}

// Tries each of the printer's monitors, even after a failure, and succeeds only if all were
// installed.
bool CIWzMain::InstallPortMonitors(int i, int c) {
  CSetupInfo& info = *App().info;
  bool all = true;
  for (int m = info.PortMonitorCount(i) - 1; m >= 0; --m) {
    sheet_->ShowText(App().String(31));
    info.LoadPortMonitor(i, m);
    const PortMonitorEntry& e = info.portMonitor();
    const ListText depends(e.dependFiles);
    const std::u16string source = U16(e.sourceFolder);
    MonitorSetupRecord record{source.c_str(), e.portMonFile.c_str(), e.portMonInf.c_str(), depends.folder.c_str(),
                              depends.text.c_str(), e.checkInf, e.expandedFile};
    // Cleared for each monitor, so a restart asked for by one is not counted for the next.
    std::int32_t restart = 0;
    all = Support().installMonitor(e.displayName.c_str(), &record, 8, &restart) && all;
    // Only the chosen monitor's restart stops the installation. For -1 and -2 this is never true,
    // since m is not negative.
    if (restart && m == c) {
      sheet_->ShowDetail(plat::Format(u"[ E%d ]", RunDiagnosticCode(kStepMonitorRestart)));
      sheet_->ShowText(App().String(49));
      sheet_->Wait();
      all = false;
    }
  }
  return all;
}

// Changes portName only on success. For -2 it succeeds with the name still empty, and
// InstallDriverAndPrinter finds the port later.
bool CIWzMain::AddPort(int i, int c, const std::u16string& monitorText, std::u16string& portName) {
  if (!portName.empty()) return true;  // parallel
  sheet_->ShowText(App().String(35));
  if (c == -2) return true;  // the USB port comes with the device
  const std::u16string monitor = c == -1 ? monitorText : App().info->PortMonitorName(i, c);
  // Filled with zeros, so the text is empty if the entry succeeds without writing a name.
  char16_t buffer[260] = {};
  if (!Support().addPortThroughMonitor(sheet_, monitor.c_str(), buffer, 260)) return false;
  portName = buffer;
  return true;
}

// Installs the services named by the printer, its language monitor and its port monitors, skipping
// those without a service name. One failure does not keep the others from being tried.
bool CIWzMain::InstallServices(int i) {
  CSetupInfo& info = *App().info;
  info.LoadPrinter(i);
  // A copy, so the LoadPortMonitor calls below cannot change it.
  const PrinterEntry printer = info.printer();
  const fs::path system = PathOf(App().support->SystemFolder());
  bool all = true;
  if (!printer.optionUi.serviceName.empty())
    all = InstallService(printer.optionUi.serviceName, printer.sourceFolder, system, printer.optionUi.file,
                         printer.optionUi.dependFiles) && all;
  if (!printer.langMonOptionUi.serviceName.empty())
    all = InstallService(printer.langMonOptionUi.serviceName, printer.sourceFolder, system, printer.langMonOptionUi.file,
                         printer.langMonOptionUi.dependFiles) && all;
  for (int m = 0; m < info.PortMonitorCount(i); ++m) {
    info.LoadPortMonitor(i, m);
    const PortMonitorEntry& e = info.portMonitor();
    if (!e.optionUi.serviceName.empty())
      all = InstallService(e.optionUi.serviceName, e.sourceFolder, system, e.optionUi.file, e.optionUi.dependFiles) && all;
  }
  return all;
}

// The port name is taken by value because it may be replaced here by the USB device's port.
bool CIWzMain::InstallDriverAndPrinter(int i, int c, const std::u16string& printerName, std::u16string portName) {
  sheet_->ShowText(App().String(33));
  InstallServices(i);  // a service that cannot be installed does not stop the installation
  CSetupInfo& info = *App().info;
  // Loaded again because InstallServices has moved on to other entries.
  info.LoadPrinter(i);
  const PrinterEntry e = info.printer();
  const ListText depends(e.dependFiles);
  const ListText langDepends(e.langMonDependFiles);
  const std::u16string source = U16(e.sourceFolder);
  // Zeroed so that the reserved slots are 0. The pointers set below borrow from e, source and the
  // two list texts, which must all live until installDriver returns.
  DriverSetupRecord record{};
  record.sourceFolder = source.c_str();
  record.driverFile = e.driverFile.c_str();
  record.graphicsFile = e.graphicsFile.c_str();
  record.userInterfaceFile = e.userInterfaceFile.c_str();
  record.userModeFile = e.userModeFile.c_str();
  record.dataFile = e.dataFile.c_str();
  record.helpFile = e.helpFile.c_str();
  record.infFile = e.infFile.c_str();
  record.dependFolder = depends.folder.c_str();
  record.dependFiles = depends.text.c_str();
  // This and the four fields from manufacturer on, except none of the file names, go as null when
  // empty; the others go as empty texts.
  record.langMonName = OrNull(e.langMonName);
  record.langMonFile = e.langMonFile.c_str();
  record.langMonDependFolder = langDepends.folder.c_str();
  record.langMonDependFiles = langDepends.text.c_str();
  record.checkInf = e.checkInf;
  record.expandedFile = e.expandedFile;
  record.manufacturer = OrNull(e.manufacturer);
  record.oemUrl = OrNull(e.oemUrl);
  record.hardwareId = OrNull(e.hardwareId);
  record.provider = OrNull(e.provider);

  if (c == -2) {
    sheet_->ShowText(App().String(32));
    // Looks for the device every half second, for about two minutes (240 * 500 ms). A cancel ends
    // the wait with the port name still empty, which the test after the loop turns into a failure.
    for (int round = 0; round < 240; ++round) {
      unsigned number = 0;
      if (IsUsbPrinterConnected(e.deviceKey) && FindUsbPortNumber(e.deviceKey, number)) {
        portName = plat::UsbPortName(number);
        Sleep(1000);
        break;
      }
      if (sheet_->PollResult() == kPrgCancelled) break;
      Sleep(500);
    }
    sheet_->ShowText(App().String(33));
    if (portName.empty()) return false;
  }
  // Waits until the library reports the name as a duplicate, which means the port now exists.
  // After 240 rounds it goes on all the same, and addPrinter's answer settles the step.
  for (int round = 0; round < 240; ++round) {
    const bool free = Support().portIsFree(portName.c_str()) == 1;
    if (!free && App().support->LastError() == kSupportDuplicateName) break;
    Sleep(500);
  }
  Support().installDriver(e.modelName.c_str(), &record, 8, 0, 0);
  sheet_->ShowText(App().String(48));
  // "raw" in any case gives the first value; every other data type, an empty one included, gives
  // the second.
  const std::uint32_t attributes = plat::EqualsNoCase(e.dataType, u"RAW") ? 0x1000000 : 0x2000000;
  return Support().addPrinter(printerName.c_str(), e.modelName.c_str(), portName.c_str(), 0, 0, 0, attributes) != 0;
}

// Nothing installed here waits for a restart (every program reads the printer store afresh and
// loads the drivers when it prints), so the last page is the one the HIDE_REBOOT option gives: no
// restart is offered, and none is pretended.
bool CIWzMain::FinishInstall() {
  sheet_->ShowFinalText(App().Format(34, App().modelName));
  sheet_->GetDlgItem(2027)->ShowWindow(plat::SW_SHOW);
  // Closing the last page in another way makes Install answer 0, though the printer stays
  // installed.
  return sheet_->Wait() == kFinishCode;
}

}  // namespace kpssetup
