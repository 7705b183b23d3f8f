/*
 * Lets the user pick installed printer models and then removes what belongs to them.
 * CUWzMain::Uninstall runs a one-page wizard whose page leaves the chosen printer indices in the
 * sheet's picked vector, then walks that vector once for each kind of component while a progress
 * sheet shows texts and asks questions. The steps share App().info, whose Load calls set the entry
 * its accessors return, so an entry must be loaded before it is read and copied if a later load
 * may replace it. Services come last because the test for remaining users asks what is still
 * installed.
 */
#include "setup/wizard/uninstall.h"

#include <filesystem>

#include "platform/base/text.h"
#include "platform/spool/last_error.h"
#include "platform/ui/controls.h"
#include "platform/ui/ui_types.h"
#include "setup/wizard/install_engine.h"
#include "setup/wizard/install_pages.h"
#include "setup/wizard/progress_sheet.h"
#include "setup/wizard/setup_app.h"

namespace kpssetup {
namespace {

namespace fs = std::filesystem;
constexpr unsigned kList = 2015, kText = 2016, kNames = 2041;

CKPSSetupApp& App() { return CKPSSetupApp::Get(); }
const PrinterSetupSupport& Support() { return App().support->fn(); }
std::u16string U16(const fs::path& p) { return plat::FromUtf8(p.string()); }

}  // namespace

// The title gets an empty product string while no description is loaded. The page is a member and
// keeps a reference to this sheet, so both live equally long.
CUWzPropSheet::CUWzPropSheet(plat::Window* parent)
    : plat::PropertySheet(App().Format(4, App().info ? App().info->products() : u""), parent), page(*this) {
  SetWizardMode();
  AddPage(&page);
}

void CUWzPropSheet::OnInitSheet() { logo_.Place(*this, 2039); }

// Rebuilds the list from scratch at each activation, so coming back to the page adds no duplicate
// rows. With no installed model the page offers only Cancel and shows a warning in place of the
// names.
bool CUWzPrinter::OnSetActive() {
  sheet_.SetWindowText(App().Format(4, App().info->products()));
  auto* list = Item<plat::ListBox>(kList);
  list->ResetContent();
  for (int i = 0; i < App().info->PrinterCount(); ++i) {
    const std::u16string model = App().info->PrinterName(i);
    // The row carries the printer index as item data, because skipped models make row and index
    // differ: with only printers 0 and 2 installed, the second row stands for index 2.
    if (Support().isModelInstalled(model.c_str(), 0)) list->SetItemData(list->AddString(model), static_cast<std::uintptr_t>(i));
  }
  if (list->GetCount() > 0) {
    SetSheetButtons(sheet_, kWizInstall, 46);
  } else {
    SetSheetButtons(sheet_, kWizCancelOnly, 46);
    ShowWarning(22, this);
    SetDlgItemText(kText, App().String(24));
    SetDlgItemText(kNames, App().String(22));
  }
  return true;
}

// Collects the printers of all selected models, one per line. The line break goes in front of each
// name but the first, and an empty selection clears the text.
void CUWzPrinter::ShowPrinterNames() {
  auto* list = Item<plat::ListBox>(kList);
  std::u16string lines;
  for (int item : list->GetSelItems()) {
    for (const auto& name : App().support->PrinterNames(list->GetText(item))) {
      if (!lines.empty()) lines += u"\r\n";
      lines += name;
    }
  }
  SetDlgItemText(kNames, lines);
}

bool CUWzPrinter::OnChildNotify(unsigned id, int code, plat::Notification* note) {
  if (id == kList && code == plat::LBN_SELCHANGE) {
    ShowPrinterNames();
    return true;
  }
  return PropertyPage::OnChildNotify(id, code, note);
}

// Returns -1 on both paths. With a selection, the sheet is closed here through EndDialog, and
// kFinishCode is what tells Uninstall to go on; any other result of DoModal ends the uninstall
// before anything is removed.
int CUWzPrinter::OnWizardNext() {
  auto* list = Item<plat::ListBox>(kList);
  const auto selected = list->GetSelItems();
  if (selected.empty()) {
    ShowWarning(25, this);
    GotoDlgCtrl(kList);
    return -1;
  }
  // The sheet records the first sixteen picks.
  sheet_.picked.clear();
  for (int item : selected)
    if (int(sheet_.picked.size()) < CUWzPropSheet::kMaxPicked) sheet_.picked.push_back(int(list->GetItemData(item)));
  sheet_.EndDialog(kFinishCode);
  return -1;
}

bool CUWzPrinter::OnQueryCancel() {
  // With nothing listed there is nothing to lose, so the page closes without asking for
  // confirmation.
  if (Item<plat::ListBox>(kList)->GetCount() == 0) return true;
  return AskCancel(20, 21, this);
}

// Shows the diagnostic code for the step, then blocks until the user answers. The in-use question
// has its own pair of answer texts, 39 and 40; the other steps share 58 and 59. The buttons go
// back to Cancel only, since removal continues on the same sheet.
bool CUWzMain::AskToGoOn(int step, unsigned questionId) {
  sheet_->ShowDetail(plat::Format(u"[ E%d ]", RunDiagnosticCode(step)));
  sheet_->ShowQuestion(App().String(questionId), App().String(step == kStepMonitorInUse ? 39 : 58),
                       App().String(step == kStepMonitorInUse ? 40 : 59), 1);
  bool second = false;
  sheet_->WaitAnswer(second);
  sheet_->SetButtons(kPrgCancelOnly);
  return !second;
}

// Returns 0 when the user may not manage printers, leaves the wizard, answers a question with the
// second choice, or when the progress sheet does not open. Returns 1 once the passes have run,
// even if some removals failed and were reported on the way.
int CUWzMain::Uninstall(plat::Window* parent) {
  if (!Support().mayManagePrinters()) {
    ShowWarning(61, parent);
    return 0;
  }
  CUWzPropSheet wizard(parent);
  if (wizard.DoModal() != kFinishCode) return 0;
  CPrgSheet sheet(4, parent);
  if (!sheet.Open()) return 0;
  sheet_ = &sheet;
  for (int i : wizard.picked) {
    if (RemoveDriver(i)) continue;
    ShowErrorInformation(sheet_);
    if (App().support->LastError() == kSupportFailedDeleteLm) {
      if (!AskToGoOn(kStepRemoveLangMonitor, 55)) return 0;
    } else if (plat::GetLastError() == kErrorDriverInUse) {
      // A driver in use is only reported: after Wait the loop takes the next model, without
      // offering to stop.
      sheet_->ShowDetail(plat::Format(u"[ E%d ]", RunDiagnosticCode(kStepDriverInUse)));
      sheet_->ShowText(App().String(57), 1);
      sheet_->Wait();
      sheet_->SetButtons(kPrgCancelOnly);
    } else if (!AskToGoOn(kStepRemoveDriver, 54)) {
      return 0;
    }
  }
  for (int i : wizard.picked) {
    // Only 0 is a failure. A model without port monitors yields -1, which passes here like a
    // success.
    if (RemovePortMonitors(i) != 0) continue;
    ShowErrorInformation(sheet_);
    if (!AskToGoOn(kStepRemoveMonitor, 56)) return 0;
  }
  // Failures with USB drivers and services are shown but never stop the run, unlike those of the
  // two passes before.
  for (int i : wizard.picked)
    if (!RemoveUsbDrivers(i)) ShowErrorInformation(sheet_);
  for (int i : wizard.picked)
    if (!RemoveServices(i)) ShowErrorInformation(sheet_);
  FinishUninstall();
  sheet_ = nullptr;
  return 1;
}

bool CUWzMain::RemoveDriver(int i) {
  sheet_->ShowText(App().String(41));
  CSetupInfo& info = *App().info;
  info.LoadPrinter(i);
  // The entry is copied because the record below holds bare pointers into its strings. The
  // converted paths and joined lists are named variables for the same reason: they must outlive
  // the removeDriver calls.
  const PrinterEntry e = info.printer();
  const std::u16string source = U16(e.sourceFolder), folder = U16(e.dependFiles.folder);
  const std::u16string depends = CSupportLib::JoinList(e.dependFiles.files);
  const std::u16string langFolder = U16(e.langMonDependFiles.folder);
  const std::u16string langDepends = CSupportLib::JoinList(e.langMonDependFiles.files);
  DriverSetupRecord record{};
  record.sourceFolder = source.c_str();
  record.driverFile = e.driverFile.c_str();
  record.graphicsFile = e.graphicsFile.c_str();
  record.userInterfaceFile = e.userInterfaceFile.c_str();
  record.userModeFile = e.userModeFile.c_str();
  record.dataFile = e.dataFile.c_str();
  record.helpFile = e.helpFile.c_str();
  record.infFile = e.infFile.c_str();
  record.dependFolder = folder.c_str();
  record.dependFiles = depends.c_str();
  // A missing language monitor or hardware ID is passed as null, while the other fields are passed
  // as strings even when empty.
  record.langMonName = e.langMonName.empty() ? nullptr : e.langMonName.c_str();
  record.langMonFile = e.langMonFile.c_str();
  record.langMonDependFolder = langFolder.c_str();
  record.langMonDependFiles = langDepends.c_str();
  record.hardwareId = e.hardwareId.empty() ? nullptr : e.hardwareId.c_str();
  // Up to ten tries, with a spooler restart and a pause of half a second after each failed one, so
  // a driver that cannot be removed costs at least five seconds before false is returned.
  for (int attempt = 0; attempt < 10; ++attempt) {
    // The colour profiles stay with the installation's other files: the folder they were
    // placed in is shared by every settings store.
    if (Support().removeDriver(e.modelName.c_str(), &record, kRemoveDriverFlags, 0) == 1) return true;
    Support().stopService(u"spooler");
    Support().startService(u"spooler");
    CIWzMain::Sleep(500);
  }
  return false;
}

// Returns -1 if the model has no port monitors, 0 for a failure and nonzero otherwise. The
// monitors are handled from the highest index down to 0.
int CUWzMain::RemovePortMonitors(int i) {
  CSetupInfo& info = *App().info;
  const int count = info.PortMonitorCount(i);
  if (count == 0) return -1;
  int result = 1;
  for (int m = count - 1; m >= 0; --m) {
    sheet_->ShowText(App().String(37));
    info.LoadPortMonitor(i, m);
    const PortMonitorEntry e = info.portMonitor();
    const std::u16string source = U16(e.sourceFolder), folder = U16(e.dependFiles.folder);
    const std::u16string depends = CSupportLib::JoinList(e.dependFiles.files);
    MonitorSetupRecord record{source.c_str(), e.portMonFile.c_str(), e.portMonInf.c_str(), folder.c_str(), depends.c_str(), 0, 0};
    result = 1;
    // A monitor that is not installed counts as removed, so result keeps the 1 set just above.
    if (!Support().isMonitorInstalled(e.displayName.c_str(), 0)) continue;
    result = Support().removeMonitor(e.displayName.c_str(), &record, kRemoveMonitorFlags);
    if (!result && plat::GetLastError() == kErrorMonitorInUse) {
      // Only the in-use error leads to this question. The first answer repeats the removal with
      // the force flags, and the second leaves the monitor in place and counts as success, so
      // Uninstall does not report it again.
      if (AskToGoOn(kStepMonitorInUse, 38)) {
        sheet_->ShowText(App().String(37));
        result = Support().removeMonitor(e.displayName.c_str(), &record, kForceRemoveMonitorFlags);
      } else {
        result = 1;  // the monitor stays
      }
    }
  }
  return result;
}

// USB drivers hang below port monitors in the description, so a model without monitors returns -1
// at once; the caller tests for 0 and treats that as no error.
int CUWzMain::RemoveUsbDrivers(int i) {
  CSetupInfo& info = *App().info;
  const int count = info.PortMonitorCount(i);
  if (count == 0) return -1;
  int result = 1;
  for (int m = count - 1; m >= 0; --m) {
    for (int w = info.UsbDriverCount(i, m) - 1; w >= 0; --w) {
      sheet_->ShowText(App().String(36));
      info.LoadUsbDriver(i, m, w);
      const UsbDriverEntry e = info.usbDriver();
      const std::u16string source = U16(e.sourceFolder), folder = U16(e.dependFiles.folder);
      const std::u16string depends = CSupportLib::JoinList(e.dependFiles.files);
      UsbDriverSetupRecord record{source.c_str(), e.wdmFile.c_str(), e.wdmInf.c_str(), folder.c_str(), depends.c_str(), 0, 0};
      result = Support().removeUsbDriver(e.displayName.c_str(), &record, e.wdmIds.c_str(), kRemoveUsbDriverFlags, 0);
    }
  }
  return result;
}

// Searches the whole description, including the models being uninstalled, so it gives the right
// answer only after their drivers and monitors have gone. A model whose driver could not be
// removed still counts as a user. The name must not be empty, or it would match entries that have
// no service. The loaded printer and port monitor are different afterwards.
bool CUWzMain::IsServiceStillUsed(const std::u16string& name) {
  CSetupInfo& info = *App().info;
  for (int i = 0; i < info.PrinterCount(); ++i) {
    info.LoadPrinter(i);
    const PrinterEntry& p = info.printer();
    if (p.optionUi.serviceName == name && Support().isModelInstalled(p.modelName.c_str(), 0) == 1) return true;
    if (p.langMonOptionUi.serviceName == name &&
        Support().isLanguageMonitorInstalled(p.langMonName.c_str(), 1, p.langMonFile.c_str(), 0) == 1)
      return true;
    for (int m = 0; m < info.PortMonitorCount(i); ++m) {
      info.LoadPortMonitor(i, m);
      const PortMonitorEntry& e = info.portMonitor();
      if (e.optionUi.serviceName == name &&
          Support().isLanguageMonitorInstalled(e.displayName.c_str(), 1, e.portMonFile.c_str(), 0) == 1)
        return true;
    }
  }
  return false;
}

bool CUWzMain::RemoveServices(int i) {
  CSetupInfo& info = *App().info;
  const std::filesystem::path system = plat::ToUtf8(App().support->SystemFolder());
  bool all = true;
  // Each removal reloads its entry: the look-up for other users overwrites the loaded fields.
  auto removeIfUnused = [&](auto name, auto load) {
    // The name is a parameter by value, so it survives the reloads inside the look-up.
    if (name.empty() || IsServiceStillUsed(name)) return;
    const OptionUiService service = load();
    // RemoveService stands before the && so that it still runs after an earlier removal has
    // failed; all then stays false.
    all = RemoveService(service.serviceName, system, service.file, true) && all;
  };
  info.LoadPrinter(i);
  removeIfUnused(info.printer().optionUi.serviceName, [&] { info.LoadPrinter(i); return info.printer().optionUi; });
  // The first look-up may have left another printer loaded, so this one is loaded again before its
  // second service name is read.
  info.LoadPrinter(i);
  removeIfUnused(info.printer().langMonOptionUi.serviceName, [&] { info.LoadPrinter(i); return info.printer().langMonOptionUi; });
  for (int m = 0; m < info.PortMonitorCount(i); ++m) {
    removeIfUnused(info.PortMonitorServiceName(i, m), [&] { info.LoadPortMonitor(i, m); return info.portMonitor().optionUi; });
  }
  return all;
}

// As after an install, nothing removed waits for a restart: the last page offers none.
bool CUWzMain::FinishUninstall() {
  sheet_->ShowFinalText(App().String(42));
  sheet_->GetDlgItem(2027)->ShowWindow(plat::SW_SHOW);
  // Waits for the user to close the last page. Uninstall ignores this result and reports 1 either
  // way.
  return sheet_->Wait() == kFinishCode;
}

}  // namespace kpssetup
