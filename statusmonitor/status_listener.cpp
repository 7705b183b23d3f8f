#include "statusmonitor/status_listener.h"

#include "platform/spool/printer_store.h"
#include "platform/ui/application.h"
#include "platform/ui/ui_types.h"

namespace smon {

plat::Resources ListenerResources(const SmonLayout& layout) {
  switch (layout.model) {
    case SmonModel::A9: return plat::Resources::Load(u"qla9smres", u"qlsmon/Eng");
    case SmonModel::K9: return plat::Resources::Load(u"qlk9smres", u"qlsmon/Eng");
    case SmonModel::W4:
    case SmonModel::A7: break;
  }
  return plat::Resources::Load(u"qlsmon/Eng");
}

std::vector<std::u16string> StatusMonitorPrinters(const SmonLayout& layout) {
  std::vector<std::u16string> names;
  for (const plat::PrinterRecord& printer : plat::EnumPrinters()) {
    if (LayoutOfDriver(printer.driverName) != &layout) continue;
    names.push_back(printer.printerName.substr(0, 259));
    if (names.size() == kMaxStatusWindows) break;
  }
  return names;
}

CSampleDLLDlg::CSampleDLLDlg(const StatusTexts& texts) : plat::Dialog(10000), texts_(texts) {}

CSampleDLLDlg::~CSampleDLLDlg() { EndStatusWindows(); }

bool CSampleDLLDlg::OnInitDialog() {
  plat::Dialog::OnInitDialog();
  ShowWindow(plat::SW_HIDE);
  // The wait runs on a timer so that the loop keeps answering a shutdown meanwhile.
  if (!OpenStatusWindows()) {
    retriesLeft_ = kPrinterWaitRetries;
    SetTimer(kPrinterWaitTimer, kPrinterWaitMs);
  }
  return true;
}

bool CSampleDLLDlg::OpenStatusWindows() {
  if (plat::EnumPrinters().empty()) return false;
  for (const std::u16string& name : StatusMonitorPrinters(texts_.layout())) {
    auto window = std::make_unique<CSMONDLG>(name, texts_, this);
    if (window->Create(this)) windows_.push_back(std::move(window));
  }
  return true;
}

void CSampleDLLDlg::OnTimer(unsigned id) {
  if (id != kPrinterWaitTimer) return plat::Dialog::OnTimer(id);
  --retriesLeft_;
  if (OpenStatusWindows() || retriesLeft_ <= 0) {
    retriesLeft_ = 0;
    KillTimer(kPrinterWaitTimer);
  }
}

void CSampleDLLDlg::EndStatusWindows() {
  for (auto& window : windows_) {
    window->ForceRebuild();
    window->SaveSettings();
  }
  windows_.clear();
}

std::intptr_t CSampleDLLDlg::WindowProc(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
  if (message == kEndSessionMessage) {
    if (wParam != 0) {
      EndStatusWindows();
      if (auto* app = plat::Application::Current()) app->Quit(0);
    }
    return 0;
  }
  return plat::Dialog::WindowProc(message, wParam, lParam);
}

}  // namespace smon
