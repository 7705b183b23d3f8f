#pragma once
// The install engine: rights, the install wizard, then under the progress sheet the USB drivers,
// port monitors, the port, the option-UI services, the printer driver and the printer, and the
// final page. The service set-up and the diagnostic code serve the uninstall engine too.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "setup/info/setup_info.h"
#include "setup/support/support_table.h"

namespace plat {
class Window;
}

namespace kpssetup {

class CPrgSheet;

// Steps of the diagnostic code.
enum DiagnosticStep {
  kStepUsbDriver = 0, kStepPortMonitor = 1, kStepPort = 2, kStepDriverAndPrinter = 3, kStepMonitorRestart = 4,
  kStepRemoveDriver = 10, kStepDriverInUse = 11, kStepRemoveLangMonitor = 12, kStepRemoveMonitor = 13,
  kStepMonitorInUse = 14,
};

// n = (os * 100 + sp1 * 10 + sp2) * 100000 + (connection * 100 + step) * 100 + lib.
int DiagnosticCode(int os, int sp1, int sp2, int connection, int step, int lib);
// The code of a failed step of this run.
int RunDiagnosticCode(int step);
// The failure boxes shown when the error-information display is on.
void ShowErrorInformation(plat::Window* owner);

// -1 when the installed file is missing or older, 1 when the source is missing or older, 0 when
// both are alike. This system's programs carry no version resource: equal contents are alike,
// else the newer modification time is the newer file.
int CompareFileVersions(const std::filesystem::path& installed, const std::filesystem::path& source);

// Service programs of the option-UI services: installing copies a newer program into the system
// folder and registers it; removing takes the registration back and leaves every file in place.
bool InstallService(const std::u16string& service, const std::filesystem::path& sourceFolder,
                    const std::filesystem::path& systemFolder, const std::u16string& file, const FileList& dependents);
bool RemoveService(const std::u16string& service, const std::filesystem::path& systemFolder, const std::u16string& file,
                   bool showStartError = false);

// USB printers the kernel shows, by their device instance.
bool IsUsbPrinterConnected(const std::u16string& deviceInstance);
bool FindUsbPortNumber(const std::u16string& deviceInstance, unsigned& number);

class CIWzMain {
 public:
  int Install(plat::Window* parent);

  // How the engine waits (in ms, pumping the sheet's messages); tests make it instant.
  static void SetSleeper(std::function<void(int)> sleeper);
  static void Sleep(int ms);

 private:
  bool InstallUsbDrivers(int i, int c);
  bool InstallPortMonitors(int i, int c);
  bool AddPort(int i, int c, const std::u16string& monitorText, std::u16string& portName);
  bool InstallDriverAndPrinter(int i, int c, const std::u16string& printerName, std::u16string portName);
  bool InstallServices(int i);
  bool FinishInstall();
  int Fail(int step, unsigned stringId);

  CPrgSheet* sheet_ = nullptr;
};

}  // namespace kpssetup
